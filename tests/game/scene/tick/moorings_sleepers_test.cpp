// Planks, sails and rocking of ships at rest, deposits growing back, and
// sleepers waking when their own side comes near.

#include "game/assets/game_data.hpp"
#include "game/scene/movement/moorings.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/tick/sleepers.hpp"
#include "tests/game/scene/tick/small_scene.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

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
    step(s, 0.04F);
    ASSERT_EQ(s.scene.combat.planks.size(), 1U);
    EXPECT_EQ(s.scene.combat.planks[0].age_ms, 40.0F);
    EXPECT_FLOAT_EQ(s.scene.objects[0].ship->furl, 1.2F);
    EXPECT_FLOAT_EQ(s.scene.objects[1].ship->furl, 3.8F);
    EXPECT_EQ(s.scene.objects[3].ship->furl, 2.0F); // in a grapple: unchanged
    for (int i = 0; i < 15; ++i)
        step(s, 0.04F);
    EXPECT_EQ(s.scene.objects[0].ship->furl, 4.0F);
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
    step(s, 0.1F);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 2));
    EXPECT_NEAR(s.scene.objects[0].ship->rock_clock, 0.02F, 1e-6F);
    EXPECT_EQ(s.scene.objects[0].ship->rock_ticks, 2U);
    EXPECT_EQ(s.scene.objects[1].ship->rock, 0);
    EXPECT_EQ(s.scene.objects[1].ship->rock_ticks, 0U);

    std::vector<std::uint8_t> rocks{s.scene.objects[0].ship->rock};
    std::vector<int> gaps;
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
    EXPECT_EQ(rocks, (std::vector<std::uint8_t>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1}));
    for (int gap : gaps) {
        EXPECT_GE(gap, 16);
        EXPECT_LE(gap, 22);
    }
    EXPECT_EQ(s.scene.objects[0].ship->way, 0); // halved at every change
}

Object& sleeping(Small& s, std::uint32_t type, Side owner, Cell cell, float asleep = 0.0F) {
    Object& o = s.building(type, owner, cell);
    o.asleep = asleep;
    o.record.fields.assign(8, 7);
    return o;
}

TEST(Sleepers, OnlyTheirOwnSideWakesThemAndTheWakeSpreadsToNeighbours) {
    Small s;
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 16;
    sleeping(s, 50, persian, {4, 4});   // 2 × 2: cells 4-5
    sleeping(s, 55, persian, {6, 5});   // touches the settlement's ring
    sleeping(s, 55, persian, {7, 5});   // touches the one before
    sleeping(s, 55, persian, {11, 11}); // far away
    s.ship(greek, {3, 3});              // another side: no waker
    step_sleepers(s.scene, 0.04F);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(s.scene.objects[i].asleep) << i;
    // Every sleeper looked around and waits 15 ticks for the next look.
    EXPECT_EQ(*s.scene.objects[0].asleep, -0.04F + 15.0F * 0.04F);
    EXPECT_EQ(s.scene.combat.building_lcgs.size(), 4U);

    s.ship(persian, {6, 6});
    for (auto i : {0, 1, 2, 3})
        s.scene.objects[static_cast<std::size_t>(i)].asleep = 0.0F;
    step_sleepers(s.scene, 0.0F);
    EXPECT_FALSE(s.scene.objects[0].asleep);
    EXPECT_FALSE(s.scene.objects[1].asleep);
    EXPECT_FALSE(s.scene.objects[2].asleep);
    EXPECT_TRUE(s.scene.objects[3].asleep);
    EXPECT_EQ(s.scene.objects[0].word(4), 0U);
    EXPECT_FALSE(s.scene.tick.woken); // not the human side
}

// A sleeper's first look-around time is drawn from its own generator, which
// is seeded from the scene's per-object base (two steps of `rng`): here 0 s
// for the first sleeper and 0.56 s for the second, then every 0.6 s.
TEST(Sleepers, LookAroundEveryFifteenTicksAndTheThirdMissionsBonusOnce) {
    Small s;
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 16;
    s.scene.mission.mission = "miss003";
    s.scene.script.brain = Brain{};
    s.scene.script.brain->fleets.resize(10);
    for (Fleet& fleet : s.scene.script.brain->fleets)
        fleet.state = 7;
    sleeping(s, 55, greek, {4, 4}, 0.3F);
    sleeping(s, 55, greek, {10, 10}, 0.3F);
    s.ship(greek, {5, 5});
    s.ship(greek, {11, 11});

    const std::uint32_t base = test::lcg_seed_base(initial_scene_rng.value);
    const auto drawn_wait = [&](ObjectId id) {
        return static_cast<float>((test::lcg_after(id_seed(id, base), 1) >> 16) % 15) * 0.04F;
    };
    ASSERT_EQ(drawn_wait(ObjectId{1}), 0.0F);
    ASSERT_EQ(drawn_wait(ObjectId{2}), 0.56F);

    step_sleepers(s.scene, 0.2F);
    EXPECT_EQ(s.scene.tick.rnd_init, base);
    EXPECT_EQ(s.scene.tick.rng.value, test::lcg_after(initial_scene_rng.value, 2));
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{1}).value, test::lcg_after(base, 1));
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{2}).value, test::lcg_after(2 * base, 1));
    // The first looked at once and its ship woke it; the second waits on.
    EXPECT_FALSE(s.scene.objects[0].asleep);
    ASSERT_TRUE(s.scene.objects[1].asleep);
    EXPECT_EQ(*s.scene.objects[1].asleep, drawn_wait(ObjectId{2}) - 0.2F);
    EXPECT_TRUE(s.scene.tick.woken);
    EXPECT_EQ(s.scene.sides.amber, 2000U);
    EXPECT_EQ(s.scene.sides.fish, 500U);
    EXPECT_EQ(s.scene.sides.stats.amber_earned, 2000U);
    EXPECT_EQ(s.scene.script.brain->fleets[2].state, 0U);
    EXPECT_EQ(s.scene.script.brain->fleets[9].state, 0U);
    EXPECT_EQ(s.scene.script.brain->fleets[3].state, 7U);

    s.scene.script.brain->fleets[2].state = 7;
    step_sleepers(s.scene, 0.2F);
    EXPECT_TRUE(s.scene.objects[1].asleep); // 0.16 s left
    step_sleepers(s.scene, 0.2F);
    EXPECT_FALSE(s.scene.objects[1].asleep);
    // The bonus came with the first wake-up only; no draw was added.
    EXPECT_EQ(s.scene.sides.amber, 2000U);
    EXPECT_EQ(s.scene.sides.fish, 500U);
    EXPECT_EQ(s.scene.sides.stats.amber_earned, 2000U);
    EXPECT_EQ(s.scene.script.brain->fleets[2].state, 7U);
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{2}).value, test::lcg_after(2 * base, 1));
}

} // namespace
} // namespace saltmarch
