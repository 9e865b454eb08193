// miss003 on a synthetic mission of its name: the war fleets' clocks, the
// Persian strike west or centre, the barbarian strike on a random site, the
// two ambushes (once each, by difficulty, not on a taken cell), the volcanoes
// of the goods, and the mission won and lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss003 {

constexpr Side human{1, 0};

// Returns the first human ship of the given class, or null. The pointer leads into scene.objects,
// so callers fetch it afresh instead of keeping it across turns.
Object* human_ship(test::MissionRun& run, std::uint8_t ship_class) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == ship_class) return &o;
    return nullptr;
}

TEST(Miss003, ClocksByDifficulty) {
    test::SyntheticGame game(test::miss003_text(), {}, "miss003");
    for (std::uint32_t d : {0U, 1U, 2U}) {
        SCOPED_TRACE(d);
        test::MissionRun run(game, "miss003", d);
        ASSERT_EQ(run.brain().fleets.size(), 11U);
        const std::array<std::uint32_t, 3> war{9, 7, 5};
        const std::array<std::uint32_t, 3> raid{11, 9, 7};
        for (const auto& [fleet, base] :
             {std::pair<std::size_t, std::uint32_t>{2, war[d]}, {10, raid[d]}}) {
            const std::uint32_t clock = run.fleet(fleet).vars[0];
            // Together with the two bounds this leaves four possible clocks. For fleet 2 at
            // difficulty 0 they are 13500, 15000, 16500 and 18000, that is 9 to 12 times 1500.
            EXPECT_EQ(clock % 1500, 0U);
            EXPECT_GE(clock, base * 1500);
            EXPECT_LE(clock, (base + 3) * 1500);
        }
        EXPECT_EQ(run.fleet(2).vars[1], 2U);
        EXPECT_EQ(run.fleet(2).ships,
                  (std::vector<ObjectId>{run.ship_at({51, 0}), run.ship_at({52, 1})}));
        EXPECT_EQ(run.fleet(9).ships.size(), 3U);
        const Object* argo = human_ship(run, 2);
        ASSERT_NE(argo, nullptr);
        EXPECT_TRUE(argo->ship->argo) << "the Royal Ship is the Argo";
    }
}

using Queue = std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>>;

// Builds the queue the southern ambush should leave, row by row in the order the script fills it,
// since the comparison is ordered. Difficulty 0 gives 4 + 3 + 3 = 10 entries, difficulty 1 gives 6
// + 4 + 4 = 14.
Queue expected_walkers(std::uint32_t d, bool taken) {
    const std::array<std::uint32_t, 3> first{4, 6, 6};
    const std::array<std::uint32_t, 3> second{3, 4, 4};
    Queue queue;
    queue.insert(queue.end(), first[d], {501, 53, 24});
    // A taken cell drops this row alone and moves nothing elsewhere: at difficulty 0 seven entries
    // remain, at difficulty 1 ten.
    if (!taken) queue.insert(queue.end(), second[d], {502, 48, 26});
    queue.insert(queue.end(), second[d], {502, 55, 30});
    return queue;
}

// Calls the script's last hook directly instead of playing turns, so ships stay where they are put
// and the queue holds just what the hook adds.
TEST(Miss003, TheSouthernAmbushHappensOnce) {
    test::SyntheticGame game(test::miss003_text(), {}, "miss003");
    const MissionScript& script = miss003_script();
    for (std::uint32_t d : {0U, 1U}) {
        for (bool taken : {false, true}) {
            SCOPED_TRACE(::testing::Message() << d << (taken ? " taken" : ""));
            test::MissionRun run(game, "miss003", d);
            if (taken) {
                // A Persian ship aground on the cell of the second row.
                Object* ship = object_by_id(run.scene.objects, run.ship_at({56, 8}));
                ASSERT_NE(ship, nullptr);
                // The same cell as the middle row of expected_walkers.
                test::move_to(*ship, {48, 26});
            }
            // Drops whatever the set-up may have queued, so that the checks below see the hook's
            // entries alone.
            run.scene.combat.queued_walkers.clear();
            // A call without a human ship in place must not use up the ambush: the next call still
            // has to set it off.
            script.last(run.scene);
            EXPECT_TRUE(run.scene.combat.queued_walkers.empty()) << "no human ship there yet";
            test::move_to(*human_ship(run, 4), {50, 27});
            script.last(run.scene);
            EXPECT_EQ(run.scene.combat.queued_walkers, expected_walkers(d, taken));
            // Entry 0 marks the southern ambush and entry 1 the northern one; each is kept apart,
            // so setting off one leaves the other open.
            EXPECT_TRUE(run.brain().landed[0]);
            EXPECT_FALSE(run.brain().landed[1]);
            run.scene.combat.queued_walkers.clear();
            // A second human ship comes near while the first still stands at (50, 27), so an empty
            // queue shows that the ambush is spent, not that its trigger is missing.
            test::move_to(*human_ship(run, 2), {51, 28});
            script.last(run.scene);
            EXPECT_TRUE(run.scene.combat.queued_walkers.empty()) << "once";
        }
    }
}

TEST(Miss003, TheNorthernAmbushAndTheVolcanoes) {
    test::SyntheticGame game(test::miss003_text(), {}, "miss003");
    test::MissionRun run(game, "miss003", 2);
    test::move_to(*human_ship(run, 4), {49, 12});
    run.scene.combat.queued_walkers.clear();
    miss003_script().last(run.scene);
    // Parentheses choose the constructor taking a count: five equal entries, followed by five for
    // the second cell, ten in all at difficulty 2.
    Queue wanted(5, {502, 46, 14});
    wanted.insert(wanted.end(), 5, {502, 52, 14});
    EXPECT_EQ(run.scene.combat.queued_walkers, wanted);
    EXPECT_TRUE(run.brain().landed[1]);
    EXPECT_TRUE(run.scene.combat.volcanoes.empty());
    // The volcanoes are checked right after this call with no turn between, so taking the item
    // must start all three at once.
    story_item_taken(run.scene, human, false, std::nullopt, 0, 6, true);
    EXPECT_EQ(run.scene.combat.volcanoes.size(), 3U);
    for (const auto& [id, volcano] : run.scene.combat.volcanoes) {
        EXPECT_TRUE(volcano.erupting);
        EXPECT_EQ(volcano.n, 9U);
    }
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> persian;
    std::vector<std::uint32_t> barbarian;
    std::optional<Outcome> outcome;
};

// Leads the Persian fleet through both of its strikes, then the barbarian fleet through one, and
// only then sets up the win or the loss. The steps depend on each other: each wait starts from the
// state the previous one reached.
Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss003", 1);
    Played played;
    Object* argo = human_ship(run, 2);
    EXPECT_NE(argo, nullptr);
    argo->ship->heroes = {0};
    // Five ships for the Persian war fleet, three for the barbarian one.
    for (std::int32_t x = 54; x <= 56; ++x)
        run.fleet(2).ships.push_back(run.ship_at({x, 8}));
    // Fleet 10 takes over the three ships of fleet 9, which is then emptied so that no ship
    // belongs to two fleets.
    run.fleet(10).ships = run.fleet(9).ships;
    run.fleet(9).ships.clear();
    EXPECT_TRUE(run.until_state(2, 6, 100));
    // The clock is drawn within a range, so the fleet is aged by the value it holds now and not by
    // a fixed number. It is read again before the second strike for the same reason.
    run.age(2, run.fleet(2).vars[0]);
    EXPECT_TRUE(run.until_state(2, 46, 60)) << "nobody armed in the west: the centre";
    // Ends the strike on the centre early, so that the fleet returns to state 6 and can choose a
    // target again.
    run.age(2, 3000);
    EXPECT_TRUE(run.until_state(2, 6, 200));
    // This ship is the one thing the test changes between the two choices, and it turns the target
    // from the centre (46) to the west (45).
    test::move_to(*human_ship(run, 4), {10, 8});
    run.age(2, run.fleet(2).vars[0]);
    EXPECT_TRUE(run.until_state(2, 45, 60)) << "an armed human ship in the west";
    EXPECT_TRUE(run.until_state(10, 6, 100));
    run.age(10, run.fleet(10).vars[0]);
    EXPECT_TRUE(run.until_state(10, 10, 60)) << "the patrol's clock runs out: a random site";
    // This strike is played out without ageing the fleet, hence the much larger limit than for the
    // other waits.
    EXPECT_TRUE(run.until_state(10, 0, 1500)) << "the strike ends";
    played.persian = run.take_states(2);
    played.barbarian = run.take_states(10);
    if (win) {
        // The strikes are over; the rivals leave the towns standing.
        run.remove_side({4, 0});
        run.remove_side({3, 3});
        // Makes good any damage from the strikes, so that the winning play goes on with whole
        // towns and ships.
        for (Object& o : run.scene.objects)
            if (o.owner == human && o.combat) o.combat->hull = o.combat->max_hull;
        ObjectId south = no_object;
        // The human side has more than one site to tell apart, so the southern town is found by
        // its cell.
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{1, 42}) south = o.id;
        EXPECT_NE(south, no_object);
        // Hero 0 came aboard at the start of the play; he is taken off here so that he is not
        // listed both on the ship and in the town.
        human_ship(run, 2)->ship->heroes.clear();
        run.scene.script.site_heroes[south] = {0, 1};
        hero_joins(run.scene, human, true, 1);
    } else {
        // The set-up has already flagged the Argo in this mission, so the flag is enough to find
        // it.
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss003, TheStrikesAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss003_text(), {}, "miss003");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    const auto contains = [](const std::vector<std::uint32_t>& states, std::uint32_t s) {
        return std::find(states.begin(), states.end(), s) != states.end();
    };
    // Checks only that both strikes occur in the list; their order, centre before west, is already
    // fixed by the waits in play.
    EXPECT_TRUE(contains(won.persian, 46) && contains(won.persian, 45))
        << ::testing::PrintToString(won.persian);
    EXPECT_TRUE(contains(won.barbarian, 10)) << ::testing::PrintToString(won.barbarian);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

} // namespace miss003
} // namespace
} // namespace saltmarch
