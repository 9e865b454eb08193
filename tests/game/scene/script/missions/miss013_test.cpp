// miss013 on a synthetic mission of its name: the two Persian sides
// recorded and credited, the mailbox packed and unpacked, the hunter's
// choice posted to the strike fleet through it, the south alarm on the first
// human ship only and its re-arming, each caster casting in its own side's
// name (none without a recorded side), and the mission won and lost.

#include "game/scene/purse.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss013 {

constexpr Side human{1, 0};
constexpr Side west{3, 3};
constexpr Side south{3, 2};

const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss013_text(), {}, "miss013");
    return game;
}

Object* human_ship(test::MissionRun& run, std::uint8_t ship_class) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == ship_class) return &o;
    return nullptr;
}

TEST(Miss013, SetUpRecordsAndCreditsBothPersianSides) {
    for (std::uint32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        test::MissionRun run(world(), "miss013", d);
        ASSERT_EQ(run.brain().fleets.size(), 19U);
        constexpr std::array<std::uint32_t, 3> west_amber{10000, 15000, 25000};
        constexpr std::array<std::uint32_t, 3> south_fish{10000, 10000, 15000};
        EXPECT_EQ(purse_of(run.scene, west).amber, 1000 + west_amber[d]);
        EXPECT_EQ(purse_of(run.scene, south).fish, 500 + south_fish[d]);
        EXPECT_EQ((std::pair{run.fleet(9).vars[0], run.fleet(9).vars[1]}), (std::pair{3U, 4U}));
        EXPECT_EQ((std::pair{run.fleet(17).vars[0], run.fleet(17).vars[1]}), (std::pair{3U, 3U}));
        for (std::size_t k : {0, 4, 11})
            EXPECT_EQ(run.fleet(k).vars[3], 0xFFFFFFFFU);
        for (std::size_t k : {3, 7})
            EXPECT_EQ(run.fleet(k).vars[3], 1U);
        for (std::size_t k : {8, 15, 16})
            EXPECT_EQ(run.fleet(k).vars[3], 2U);
        EXPECT_EQ(run.fleet(4).vars[1], 0U) << "the mailbox starts unwritten";
        EXPECT_EQ(run.fleet(3).ships.size(), 2U);
        EXPECT_EQ(run.fleet(16).ships.size(), 1U);
    }
    EXPECT_EQ(mission_script("miss013"), &miss013_script());
    EXPECT_TRUE(script_faults(miss013_script()).empty());
}

TEST(Miss013, TheMailboxPacksFourSignedBytes) {
    struct Row {
        CellRect rect;
        std::uint32_t packed;
        CellRect unpacked;
    };
    const Row rows[] = {
        {CellRect::from_size(0, 0, 0, 0), 0U, CellRect::from_size(0, 0, 0, 0)},
        {CellRect::from_size(14, 28, 2, 2), 0x02021C0EU, CellRect::from_size(14, 28, 2, 2)},
        {CellRect::from_size(35, 0, 15, 9), 0x090F0023U, CellRect::from_size(35, 0, 15, 9)},
        {CellRect::from_size(127, 71, 5, 5), 0x0505477FU, CellRect::from_size(127, 71, 5, 5)},
        // Beyond a signed byte: clamped on packing.
        {CellRect::from_size(200, -300, 128, 1000), 0x7F7F807FU,
         CellRect::from_size(127, -128, 127, 127)},
        // Negative x and y come back sign-extended; negative sizes as none.
        {CellRect::from_size(-1, -2, -3, -128), 0x80FDFEFFU, CellRect::from_size(-1, -2, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.packed);
        EXPECT_EQ(miss013_pack_mailbox(row.rect), row.packed);
        EXPECT_EQ(miss013_unpack_mailbox(row.packed), row.unpacked);
    }
}

TEST(Miss013, TheHunterPostsItsChoiceToTheStrikeFleet) {
    test::MissionRun run(world(), "miss013", 1);
    // Never written, the mailbox sends the rich strike fleet to (0, 0, 0, 0).
    set_brain_fleet_state(run.scene, 7, 35);
    ASSERT_TRUE(run.until_state(7, 36, 100));
    EXPECT_EQ(run.fleet(7).area, (CellRect::from_size(0, 0, 0, 0)));
    // A hero aboard the Argo: the box around it is posted; with the draw's
    // bit clear the hunter attacks it itself, with it set it falls through,
    // posting the north-east box and then a human town, and the strike
    // fleet is sent to read it.
    Object* argo = human_ship(run, 2);
    ASSERT_NE(argo, nullptr);
    argo->ship->heroes = {0};
    test::move_to(*argo, {1, 20});
    const CellRect box = CellRect::from_size(0, 18, 5, 5);
    std::optional<CellRect> town;
    bool hunted = false;
    for (int k = 0; k < 16 && !(hunted && town); ++k) {
        SCOPED_TRACE(k);
        set_brain_fleet_state(run.scene, 7, 0);
        set_brain_fleet_state(run.scene, 8, 10);
        for (int t = 0; t < 20 && run.fleet(8).state == 10; ++t)
            run.turn();
        const CellRect posted = miss013_unpack_mailbox(run.fleet(4).vars[1]);
        if (run.fleet(8).state == 35) {
            hunted = true;
            EXPECT_EQ(run.fleet(8).area, box);
            EXPECT_EQ(posted, box);
        } else {
            EXPECT_EQ(run.fleet(8).state, 0U);
            EXPECT_EQ(run.fleet(7).state, 35U);
            EXPECT_NE(posted, box);
            EXPECT_NE(posted, (CellRect::from_size(35, 0, 15, 9)));
            town = posted;
            ASSERT_TRUE(run.until_state(7, 36, 100));
            EXPECT_EQ(run.fleet(7).area, posted);
        }
    }
    ASSERT_TRUE(hunted);
    ASSERT_TRUE(town);
    set_brain_fleet_state(run.scene, 7, 36);
    // Once the side runs short the attack is called off.
    run.scene.sides.purses[west] = {100, 100};
    miss013_script().turn(run.scene, 7);
    EXPECT_EQ(run.fleet(7).state, 0U);
    EXPECT_EQ(run.fleet(7).previous, 36U);
    // And while poor, state 35 goes home instead.
    set_brain_fleet_state(run.scene, 7, 35);
    run.take_states(7);
    ASSERT_TRUE(run.until_state(7, 5, 40));
    EXPECT_EQ(run.take_states(7), (std::vector<std::uint32_t>{0, 35, 0, 5}));
}

TEST(Miss013, TheSouthAlarmLooksAtTheFirstHumanShipOnly) {
    test::MissionRun run(world(), "miss013", 2);
    // The Argo is first in object order, in the north: the armed ship in
    // the southern rows is not looked at.
    Object* armed = human_ship(run, 4);
    ASSERT_NE(armed, nullptr);
    ASSERT_EQ(position_cell(*armed).y, 46);
    run.turns(60);
    EXPECT_EQ(run.fleet(11).vars[0], 0U);
    for (std::size_t f : {15, 16})
        EXPECT_NE(run.fleet(f).state, 55U);
    struct Row {
        Cell at;
        bool fires;
        CellRect zone;
    };
    const Row rows[] = {
        {{20, 37}, false, {}},
        {{20, 38}, true, CellRect::from_size(17, 35, 7, 7)},
        {{1, 45}, true, CellRect::from_size(0, 42, 7, 7)},
        {{48, 54}, true, CellRect::from_size(45, 51, 5, 7)},
        {{20, 55}, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at.y);
        test::MissionRun alarm(world(), "miss013", 2);
        test::move_to(*human_ship(alarm, 2), row.at);
        miss013_script().turn(alarm.scene, 14);
        EXPECT_EQ(alarm.fleet(11).vars[0], row.fires ? 1U : 0U);
        for (std::size_t f : {15, 16}) {
            EXPECT_EQ(alarm.fleet(f).state == 55, row.fires);
            if (row.fires) {
                EXPECT_EQ(alarm.fleet(f).area, row.zone);
            }
        }
    }
    // Through the game: the Argo sails into the south and both raiders go.
    test::move_to(*human_ship(run, 2), {30, 44});
    ASSERT_TRUE(run.until_state(15, 55, 100));
    EXPECT_EQ(run.fleet(16).state, 55U);
    EXPECT_EQ(run.fleet(15).area, (CellRect::from_size(27, 41, 7, 7)));
    EXPECT_EQ(run.fleet(11).vars[0], 1U);
    // Fired, it stays quiet until a southern patrol starts over.
    set_brain_fleet_state(run.scene, 15, 6);
    set_brain_fleet_state(run.scene, 16, 8);
    miss013_script().turn(run.scene, 14);
    EXPECT_EQ(run.fleet(15).state, 6U);
    set_brain_fleet_state(run.scene, 14, 0);
    ASSERT_TRUE(run.until_state(14, 5, 100));
    EXPECT_EQ(run.fleet(11).vars[0], 0U);
    miss013_script().turn(run.scene, 14);
    EXPECT_EQ(run.fleet(15).state, 55U);
    EXPECT_EQ(run.fleet(11).vars[0], 1U);
}

std::vector<QueuedCast> casts_of(test::MissionRun& run, std::size_t caster) {
    std::vector<QueuedCast> casts;
    for (std::uint32_t k = 0; k < 600; ++k) {
        run.brain().tick = 35 + 50 * k;
        miss013_script().turn(run.scene, caster);
        casts.insert(casts.end(), run.scene.tick.queued_casts.begin(),
                     run.scene.tick.queued_casts.end());
        run.scene.tick.queued_casts.clear();
    }
    return casts;
}

TEST(Miss013, EachCasterCastsInItsOwnSidesName) {
    {
        test::MissionRun run(world(), "miss013", 2);
        const auto west_casts = casts_of(run, 10);
        const auto south_casts = casts_of(run, 18);
        ASSERT_EQ(west_casts.size(), 3U);
        ASSERT_EQ(south_casts.size(), 3U);
        for (const QueuedCast& cast : west_casts) {
            EXPECT_EQ((std::pair{cast.x, cast.y}), (std::pair{26U, 30U}));
            EXPECT_EQ(cast.target, queued_caster_key(west));
        }
        for (const QueuedCast& cast : south_casts) {
            EXPECT_EQ((std::pair{cast.x, cast.y}), (std::pair{1U, 59U}));
            EXPECT_EQ(cast.target, queued_caster_key(south));
        }
    }
    // Side 1 unrecorded: its caster never casts, its strike fleet never
    // leaves for the mailbox.
    test::MissionRun run(world(), "miss013", 1);
    run.fleet(9).vars = {};
    EXPECT_TRUE(casts_of(run, 10).empty());
    EXPECT_FALSE(persian_side_rich(run.scene));
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::optional<Outcome> outcome;
};

Played play(bool win) {
    test::MissionRun run(world(), "miss013", 2);
    Played played;
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == 2) {
            o.ship->argo = true;
            o.ship->heroes = {0};
        }
    run.turns(400);
    ObjectId town = no_object;
    for (const Object& o : run.scene.objects)
        if (o.owner == human && !o.ship && o.cell == Cell{1, 59}) town = o.id;
    EXPECT_NE(town, no_object);
    if (win) {
        for (Object& o : run.scene.objects)
            if (o.ship && o.ship->argo) o.ship->heroes.clear();
        run.scene.script.site_heroes[town] = {0};
        run.scene.script.held.push_back({town, {16, 0, 0}});
        // The heroes and the fleece are not enough while a Persian ship sails.
        run.turns(100);
        EXPECT_FALSE(run.scene.tick.outcome);
        run.remove_side(west);
        run.remove_side(south);
    } else {
        std::erase_if(run.scene.objects, [&](const Object& o) { return o.id == town; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss013, TheMissionEndsTheSameWayTwice) {
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss013
} // namespace
} // namespace saltmarch
