// miss004 on a synthetic mission of its name (in place of the world's own
// descriptor sample): the set-up's counters, the linked war fleets, the
// barbarian patrol turning into an attack fleet, and the mission won and
// lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss004 {

constexpr Side human{1, 0};

TEST(Miss004, SetUpCountersAndFleets) {
    test::SyntheticGame game(test::miss004_text(), {}, "miss004");
    test::MissionRun run(game, "miss004", 1);
    ASSERT_EQ(run.brain().fleets.size(), 16U);
    EXPECT_EQ(run.brain().fields[0], 2250U);
    EXPECT_EQ(run.fleet(4).vars[1], 2U);
    EXPECT_EQ(run.fleet(7).vars[0], 2250U);
    EXPECT_EQ(run.fleet(10).vars, (std::array<std::uint32_t, 4>{7500, 3, 0, 0}));
    EXPECT_EQ(run.fleet(13).vars[1], 2U);
    EXPECT_EQ(run.fleet(10).ships.size(), 3U);
    EXPECT_EQ(run.fleet(5).ships.size(), 1U) << "the (3, 3) home";
    EXPECT_EQ(run.fleet(14).ships.size(), 1U) << "the (3, 2) home";
    EXPECT_EQ(mission_script("miss004"), &miss004_script());
    EXPECT_TRUE(script_faults(miss004_script()).empty());
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> guard;
    std::vector<std::uint32_t> south;
    std::vector<std::uint32_t> patrol;
    std::optional<Outcome> outcome;
};

Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss004", 1);
    Played played;
    // Hero 0 stays at the human town from the start.
    ObjectId town = no_object;
    for (const Object& o : run.scene.objects)
        if (o.owner == human && !o.ship) town = o.id;
    EXPECT_NE(town, no_object);
    run.scene.script.site_heroes[town] = {0};
    run.fleet(3).ships = {run.ship_at({8, 12}), run.ship_at({9, 12})};
    EXPECT_TRUE(run.until_state(3, 7, 600)) << "two Royal Ships wait at their post";
    // An armed human ship at the post: the guard engages and sends the
    // (3, 2) war fleet north once.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) test::move_to(o, {7, 9});
    EXPECT_TRUE(run.until_state(3, 20, 100));
    EXPECT_TRUE(run.until_state(13, 90, 100));
    EXPECT_EQ(run.brain().fields[3], 1U);
    run.age(13, 6000);
    EXPECT_TRUE(run.until_state(13, 0, 100)) << "its attack times out";
    EXPECT_EQ(run.brain().fields[3], 1U) << "not again until the guard starts over";
    // The barbarian patrol turns into an attack fleet after 7500 ticks.
    EXPECT_TRUE(run.until_state(10, 5, 100));
    run.age(10, 7500);
    EXPECT_TRUE(run.until_state(10, 40, 100));
    played.guard = run.take_states(3);
    played.south = run.take_states(13);
    played.patrol = run.take_states(10);
    if (win) {
        run.remove_side({3, 3});
        run.remove_side({3, 2});
        for (Object& o : run.scene.objects)
            if (o.ship) o.ship->heroes.clear();
        run.scene.script.site_heroes[town] = {0, 8};
        hero_joins(run.scene, human, true, 8);
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss004, TheLinkedWarFleetsAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss004_text(), {}, "miss004");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    const auto ends = [](const std::vector<std::uint32_t>& states,
                         const std::vector<std::uint32_t>& wanted) {
        return states.size() >= wanted.size() &&
               std::equal(wanted.rbegin(), wanted.rend(), states.rbegin());
    };
    const auto sent = std::find(won.south.begin(), won.south.end(), 90U);
    EXPECT_TRUE(sent != won.south.end() && sent + 1 != won.south.end() && *(sent + 1) == 0)
        << ::testing::PrintToString(won.south);
    EXPECT_EQ(std::count(won.south.begin(), won.south.end(), 90U), 1) << "sent once";
    EXPECT_TRUE(ends(won.patrol, {5, 40})) << ::testing::PrintToString(won.patrol);
    EXPECT_TRUE(std::find(won.guard.begin(), won.guard.end(), 20U) != won.guard.end())
        << ::testing::PrintToString(won.guard);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

} // namespace miss004
} // namespace
} // namespace saltmarch
