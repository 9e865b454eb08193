// miss012 on a synthetic mission of its name: the two Persian sides
// recorded and credited, each caster casting in its own side's name, the
// rich side's strike fleet and its call-off, the hunter's choice of prey,
// and the mission won and lost.

#include "game/scene/purse.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss012 {

// Checks the miss012 script with two Persian sides at once, where the point is that each keeps its
// own record, purse and caster. Fleet 9 records the north side and fleet 18 the south, and fleets
// 10 and 19 cast for them. The hunter, fleet 8, either takes a prey itself or hands a target to
// the strike fleet, fleet 7, which goes on attacking only while the north purse is full enough.
// The tests set fleet states and purses by hand to reach each branch, then play whole games for
// the two outcomes.
constexpr Side human{1, 0};
constexpr Side north{3, 3};
constexpr Side south{3, 2};

const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss012_text(), {}, "miss012");
    return game;
}

TEST(Miss012, SetUpRecordsAndCreditsBothPersianSides) {
    for (std::uint32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        test::MissionRun run(world(), "miss012", d);
        ASSERT_EQ(run.brain().fleets.size(), 20U);
        // Indexed by difficulty. The sides differ only at d = 0, where the purses come to 11000
        // for the north and 16000 for the south.
        constexpr std::array<std::uint32_t, 3> north_amber{10000, 15000, 25000};
        constexpr std::array<std::uint32_t, 3> south_amber{15000, 15000, 25000};
        EXPECT_EQ(purse_of(run.scene, north).amber, 1000 + north_amber[d]);
        EXPECT_EQ(purse_of(run.scene, south).amber, 1000 + south_amber[d]);
        EXPECT_EQ(run.fleet(9).vars[0], 3U);
        // The player plus one, as for the south below: north is player 3 and gives 4, south is
        // player 2 and gives 3.
        EXPECT_EQ(run.fleet(9).vars[1], 4U);
        EXPECT_EQ(run.fleet(18).vars[1], 3U);
        for (std::size_t k : {0, 4, 12})
            EXPECT_EQ(run.fleet(k).vars[3], 0xFFFFFFFFU);
        EXPECT_EQ(run.fleet(3).vars[3], 2U);
        EXPECT_EQ(run.fleet(7).vars[3], 1U);
        EXPECT_EQ(run.fleet(8).vars[3], 1U);
        EXPECT_TRUE(persian_side_rich(run.scene));
    }
    EXPECT_EQ(mission_script("miss012"), &miss012_script());
    EXPECT_TRUE(script_faults(miss012_script()).empty());
}

TEST(Miss012, EachCasterCastsInItsOwnSidesName) {
    test::MissionRun run(world(), "miss012", 2);
    std::vector<QueuedCast> north_casts;
    std::vector<QueuedCast> south_casts;
    for (std::uint32_t k = 0; k < 600; ++k) {
        // Both casters take their turn at the same clock value, which moves on by 50 with each
        // pass.
        run.brain().tick = 35 + 50 * k;
        miss012_script().turn(run.scene, 10);
        north_casts.insert(north_casts.end(), run.scene.tick.queued_casts.begin(),
                           run.scene.tick.queued_casts.end());
        // Both casters write to one queue, so it is emptied between their turns; otherwise the
        // north's casts would be counted for the south as well.
        run.scene.tick.queued_casts.clear();
        miss012_script().turn(run.scene, 19);
        south_casts.insert(south_casts.end(), run.scene.tick.queued_casts.begin(),
                           run.scene.tick.queued_casts.end());
        run.scene.tick.queued_casts.clear();
    }
    // Difficulty 2 gives three casts for each side, so neither uses up the other's share.
    ASSERT_EQ(north_casts.size(), 3U);
    ASSERT_EQ(south_casts.size(), 3U);
    for (const QueuedCast& cast : north_casts) {
        EXPECT_EQ((std::pair{cast.x, cast.y}), (std::pair{25U, 26U}));
        EXPECT_EQ(cast.target, queued_caster_key(north));
    }
    for (const QueuedCast& cast : south_casts) {
        EXPECT_EQ((std::pair{cast.x, cast.y}), (std::pair{8U, 48U}));
        EXPECT_EQ(cast.target, queued_caster_key(south));
    }
}

TEST(Miss012, TheHuntersPreyAndTheStrikeCalledOffWhenTheSideRunsShort) {
    test::MissionRun run(world(), "miss012", 1);
    // The Argo carries a hero: the hunter's 35 on the box around it.
    Object* argo = nullptr;
    // With no break in the loop, the last human ship in object order is taken.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) argo = &o;
    ASSERT_NE(argo, nullptr);
    argo->ship->heroes = {0};
    set_brain_fleet_state(run.scene, 8, 10);
    ASSERT_TRUE(run.until_state(8, 35, 100));
    // The corner lies two cells back from the middle in both directions, so this box is centred on
    // (40, 66).
    EXPECT_EQ(run.fleet(8).area, (CellRect::from_size(38, 64, 5, 5)));
    // Without a hero aboard, a human town is picked for the strike fleet.
    argo->ship->heroes.clear();
    set_brain_fleet_state(run.scene, 8, 10);
    // Fleet 7 is watched although fleet 8 was set: the hunter passes the target on and falls back
    // to state 0 itself.
    ASSERT_TRUE(run.until_state(7, 35, 100));
    EXPECT_EQ(run.fleet(8).state, 0U);
    // Rich, the strike fleet attacks from 25; once short it is called off.
    set_brain_fleet_state(run.scene, 7, 25);
    ASSERT_TRUE(run.until_state(7, 26, 100));
    miss012_script().turn(run.scene, 7);
    EXPECT_EQ(run.fleet(7).state, 26U) << "still rich";
    // The whole purse is replaced, and the next single turn of the strike fleet must already
    // notice it.
    run.scene.sides.purses[north] = {100, 100};
    miss012_script().turn(run.scene, 7);
    EXPECT_EQ(run.fleet(7).state, 0U);
    // The state it was called off from is kept as the previous one.
    EXPECT_EQ(run.fleet(7).previous, 26U);
}

// The trace and the result of one game, compared between two runs with the same ending.
struct Played {
    std::vector<std::uint64_t> checks;
    std::optional<Outcome> outcome;
};

// Plays 400 turns at difficulty 2, then forces the end: the hero and the Fleece go to the human
// town on (8, 48), or the ships marked as the Argo are erased.
Played play(bool win) {
    test::MissionRun run(world(), "miss012", 2);
    Played played;
    // Each human ship is marked here, so both endings below work on the flag and need no pointer
    // kept across the turns.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) {
            o.ship->argo = true;
            o.ship->heroes = {0};
        }
    run.turns(400);
    if (win) {
        for (Object& o : run.scene.objects)
            if (o.ship && o.ship->argo) o.ship->heroes.clear();
        ObjectId town = no_object;
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{8, 48}) town = o.id;
        EXPECT_NE(town, no_object);
        run.scene.script.site_heroes[town] = {0};
        run.scene.script.held.push_back({town, {16, 0, 0}});
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

// The victory is played twice to compare the checks; for the defeat only the outcome matters.
TEST(Miss012, TheMissionEndsTheSameWayTwice) {
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss012
} // namespace
} // namespace saltmarch
