// Planks, sails and rocking of ships at rest, and deposits growing back.

#include "game/assets/game_data.hpp"
#include "game/scene/movement/moorings.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/game/scene/world_phases.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using test::WorldPhases;

// The ships' upkeep at rest, as the tick runs it; none of these scenes holds a
// deposit to grow back, so no game data is read.
void step(Small& s, float dt) {
    const GameData data{};
    SpriteTables sprites;
    step_moorings(s.scene, dt, data, sprites);
}

Task gathering(GatherPhase phase) {
    return Task{Task::Gather{.deposit = ObjectId{50}, .phase = phase}};
}

TEST(Planks, KeptWhileCollectingAmberAndTheSailsFurlMeanwhile) {
    Small s;
    // Each reference is used up before the next ship is made, and the checks below go by index,
    // because adding an object may move the others in the list.
    Object& collecting = s.ship(greek, {1, 1});
    collecting.ship->task = gathering(GatherPhase{GatherPhase::Collecting{}});
    Object& to_port = s.ship(greek, {2, 1});
    to_port.ship->task = gathering(GatherPhase{GatherPhase::ToPort{ObjectId{7}}});
    to_port.ship->furl = 4.0F;
    Object& fishing = s.ship(greek, {3, 1});
    fishing.ship->task = gathering(GatherPhase{GatherPhase::Collecting{}});
    fishing.ship->cargo_kind = Resource::Fish;
    Object& held = s.ship(greek, {4, 1});
    held.ship->furl = 2.0F;
    held.ship->grapple = Grapple{};
    // Ids 1 to 3, in the order made.
    s.scene.combat.planks = {{.ship = ObjectId{1}},
                             {.ship = ObjectId{2}},
                             {.ship = ObjectId{3}},
                             {.ship = ObjectId{99}}};
    // Ship 2 is on its way to port, ship 3 carries fish and ship 99 does not exist, so just ship
    // 1's plank stays, aged 0.04 s or 40 ms. With a plank out the furl starts from 1 and gains 5 a
    // second, giving 1 + 0.2 = 1.2; ship 2 loses the same 0.2 from 4.0.
    step(s, 0.04F);
    ASSERT_EQ(s.scene.combat.planks.size(), 1U);
    EXPECT_EQ(s.scene.combat.planks[0].age_ms, 40.0F);
    EXPECT_FLOAT_EQ(s.scene.objects[0].ship->furl, 1.2F);
    EXPECT_FLOAT_EQ(s.scene.objects[1].ship->furl, 3.8F);
    EXPECT_EQ(s.scene.objects[3].ship->furl, 2.0F); // in a grapple: unchanged
    // Fifteen more steps would bring 1.2 + 15 * 0.2 = 4.2, so the exact 4.0 shows the furl
    // stopping at its upper limit.
    for (int i = 0; i < 15; ++i)
        step(s, 0.04F);
    EXPECT_EQ(s.scene.objects[0].ship->furl, 4.0F);
}

// Each ship's sails by its furl, its plank, its bonds and the step's time,
// each case a ship of its own in one scene: a furl at a plain zero with no
// plank out is left unread of its bonds, and every other case reads them.
TEST(Planks, TheSailsFollowFurlPlankBondsAndTime) {
    enum class Bond { None, Grapple, Landing };
    struct Case {
        const char* label;
        float furl;
        bool plank;
        Bond bond;
        float dt;
        float after;
    };
    // A plank out lifts the furl to at least 1 and adds 5 * dt: 0 becomes 1.2 and 2 becomes 2.2.
    // Without one, 5 * dt is taken off and the result held at 0 or above, so 2 becomes 1.8 and a
    // step of -0.04 turns 0 into 0.2. A grapple or landing leaves the value untouched, down to the
    // sign of a negative zero, which is otherwise brought to plain zero.
    const Case cases[] = {
        {"furled down", 0.0F, false, Bond::None, 0.04F, 0.0F},
        {"furled down, grappled", 0.0F, false, Bond::Grapple, 0.04F, 0.0F},
        {"furled down, plank out", 0.0F, true, Bond::None, 0.04F, 1.2F},
        {"furled down, plank out, grappled", 0.0F, true, Bond::Grapple, 0.04F, 0.0F},
        {"furled down, plank out, landing", 0.0F, true, Bond::Landing, 0.04F, 0.0F},
        {"negative zero", -0.0F, false, Bond::None, 0.04F, 0.0F},
        {"negative zero, landing", -0.0F, false, Bond::Landing, 0.04F, -0.0F},
        {"half furled", 2.0F, false, Bond::None, 0.04F, 1.8F},
        {"half furled, landing", 2.0F, false, Bond::Landing, 0.04F, 2.0F},
        {"half furled, plank out", 2.0F, true, Bond::None, 0.04F, 2.2F},
        {"furled down, time backwards", 0.0F, false, Bond::None, -0.04F, 0.2F},
        {"furled down, time backwards, grappled", 0.0F, false, Bond::Grapple, -0.04F, 0.0F},
    };
    // A step has one dt for the whole scene, so the cases are split into one scene per dt. Both
    // inner loops skip by the same test, which keeps k pointing at the ship made for the case.
    for (const float dt : {0.04F, -0.04F}) {
        Small s;
        for (const Case& c : cases) {
            if (c.dt != dt) continue;
            Object& o = s.ship(greek, {static_cast<std::int32_t>(s.next), 1});
            o.ship->furl = c.furl;
            o.ship->task = gathering(GatherPhase{GatherPhase::Collecting{}});
            if (c.bond == Bond::Grapple) o.ship->grapple = Grapple{};
            if (c.bond == Bond::Landing) o.ship->landing = Landing{};
            if (c.plank) s.scene.combat.planks.push_back({.ship = o.id});
        }
        step(s, dt);
        std::size_t k = 0;
        for (const Case& c : cases) {
            if (c.dt != dt) continue;
            SCOPED_TRACE(c.label);
            const float furl = s.scene.objects[k++].ship->furl;
            EXPECT_FLOAT_EQ(furl, c.after);
            // EXPECT_FLOAT_EQ takes 0.0 and -0.0 as equal, so the sign is compared on its own.
            EXPECT_EQ(std::signbit(furl), std::signbit(c.after));
        }
    }
}

TEST(Rocking, AnIdleShipRocksOneDrawPerStepAndAMovingOneNever) {
    Small s;
    Object& idle = s.ship(greek, {1, 1});
    idle.ship->way = 100;
    Object& moving = s.ship(greek, {3, 3});
    moving.ship->path = {{0.0F, 0.0F}};
    moving.ship->rock = 2;
    moving.ship->rock_ticks = 9;
    const std::uint32_t s0 = s.scene.tick.gull_rng.value;
    // The step of 0.1 s is worked off in ticks of 0.04 s: two fit, 0.02 s stays on the clock, and
    // the generator moves on two draws. Both belong to the idle ship; the one with a path draws
    // nothing and has its rock and ticks set back to 0.
    step(s, 0.1F);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 2));
    EXPECT_NEAR(s.scene.objects[0].ship->rock_clock, 0.02F, 1e-6F);
    EXPECT_EQ(s.scene.objects[0].ship->rock_ticks, 2U);
    EXPECT_EQ(s.scene.objects[1].ship->rock, 0);
    EXPECT_EQ(s.scene.objects[1].ship->rock_ticks, 0U);

    std::vector<std::uint8_t> rocks{s.scene.objects[0].ship->rock};
    std::vector<int> gaps;
    // Two ticks have already run, so the first gap is counted from there. Each further step of
    // 0.04 s adds one tick, and rock_ticks reading 0 marks a change. Nine changes of at most 22
    // steps need no more than 198, well inside the loop's bound of 400.
    int since = 2;
    for (int i = 0; i < 400 && rocks.size() < 10; ++i) {
        step(s, 0.04F);
        ++since;
        const Ship& ship = *s.scene.objects[0].ship;
        if (ship.rock_ticks == 0) {
            rocks.push_back(ship.rock);
            gaps.push_back(since);
            since = 0;
        }
    }
    // The rock climbs from 0 to 3 and comes back, showing each end value twice in a row before it
    // turns.
    EXPECT_EQ(rocks, (std::vector<std::uint8_t>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1}));
    for (int gap : gaps) {
        EXPECT_GE(gap, 16);
        EXPECT_LE(gap, 22);
    }
    // Whole-number halving takes 100 through 50, 25, 12, 6, 3 and 1 to 0 in seven changes, and
    // nine have happened.
    EXPECT_EQ(s.scene.objects[0].ship->way, 0); // halved at every change
}

TEST_F(WorldPhases, ADormantDepositComesBackAfterFourSeconds) {
    Object& bank = building(ObjectId{900}, 55, {7, 7});
    bank.kind.value = ObjectKind::Amber{};
    // The pair's second value starts at 0, and the deposit is back after four steps of 1 s. Then
    // remaining takes the refill of 500 and regrows drops from 2 to 1, while the deposit below
    // with regrows 0 stays dormant.
    bank.dormant =
        std::pair{Deposit{.resource = Resource::Amber, .regrows = 2, .refill = 500.0F}, 0.0F};
    Object& spent = building(ObjectId{901}, 55, {7, 8});
    spent.kind.value = ObjectKind::Amber{};
    spent.dormant = std::pair{Deposit{.regrows = 0, .refill = 500.0F}, 0.0F};
    for (int i = 0; i < 3; ++i)
        step_moorings(scene, 1.0F, data(), sprites);
    EXPECT_TRUE(object_by_id(scene.objects, ObjectId{900})->dormant);
    step_moorings(scene, 1.0F, data(), sprites);
    const Object& back = *object_by_id(scene.objects, ObjectId{900});
    ASSERT_FALSE(back.dormant);
    ASSERT_TRUE(back.deposit);
    EXPECT_EQ(back.deposit->remaining, 500.0F);
    EXPECT_EQ(back.deposit->regrows, 1U);
    EXPECT_TRUE(object_by_id(scene.objects, ObjectId{901})->dormant); // waits for ever
}

// Every kind of deposit grows back where it stands among the other objects,
// the list's ships first, a building between them, and one object leaving
// the list in front of them halfway through the wait.
TEST_F(WorldPhases, EveryKindOfDormantDepositComesBackAmongTheOtherObjects) {
    struct Case {
        ObjectId id;
        ObjectKind kind;
        Resource resource;
    };
    const std::vector<Case> cases{
        {ObjectId{910}, ObjectKind{ObjectKind::FishZone{}}, Resource::Fish},
        {ObjectId{911}, ObjectKind{ObjectKind::Amber{}}, Resource::Amber},
        {ObjectId{912}, ObjectKind{ObjectKind::WhaleZone{}}, Resource::Leviathan},
        {ObjectId{913}, ObjectKind{ObjectKind::Amber{}}, Resource::Amber},
    };
    // This building stands ahead of the deposits, so erasing it later moves each of them one place
    // down the list while their waits are running.
    building(ObjectId{905}, 55, {3, 3});
    std::int32_t x = 5;
    for (const Case& c : cases) {
        Object& d = building(c.id, 55, {x++, 7});
        d.kind = c.kind;
        d.dormant =
            std::pair{Deposit{.resource = c.resource, .regrows = 3, .refill = 300.0F}, 0.0F};
        // With a plain building after each deposit, a place that is off by one lands on an object
        // that must not gain a deposit, which the last check would show.
        building(ObjectId{c.id.value + 100}, 55, {x++, 7});
    }
    for (int i = 0; i < 2; ++i)
        step_moorings(scene, 1.0F, data(), sprites);
    scene.objects.erase(scene.objects.begin() +
                        static_cast<std::ptrdiff_t>(*find_object(scene.objects, ObjectId{905})));
    // The wait goes on across the erasure: two seconds before it and two after make the four, so
    // after this third second the deposits are still dormant.
    step_moorings(scene, 1.0F, data(), sprites);
    for (const Case& c : cases)
        EXPECT_TRUE(object_by_id(scene.objects, c.id)->dormant) << c.id.value;
    step_moorings(scene, 1.0F, data(), sprites);
    for (const Case& c : cases) {
        const Object& back = *object_by_id(scene.objects, c.id);
        EXPECT_FALSE(back.dormant) << c.id.value;
        ASSERT_TRUE(back.deposit) << c.id.value;
        EXPECT_EQ(back.deposit->resource, c.resource);
        EXPECT_EQ(back.deposit->remaining, 300.0F);
        EXPECT_EQ(back.deposit->regrows, 2U);
        EXPECT_FALSE(object_by_id(scene.objects, ObjectId{c.id.value + 100})->deposit);
    }
}

} // namespace
} // namespace saltmarch
