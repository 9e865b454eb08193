// miss005 on a synthetic mission of its name: the set-up's counters and
// deposits, the turn hook finding the human fortress in box 1, the landmarks
// that hold the strike fleets back, the west strike fleet founding its
// fortress once the camp is gone, the cast kinds of the strike fleets, and
// the mission won and lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss005 {

constexpr Side human{1, 0};

std::size_t of_class(const Scene& scene, std::uint32_t class_id) {
    return static_cast<std::size_t>(
        std::count_if(scene.objects.begin(), scene.objects.end(),
                      [&](const Object& o) { return o.kind.class_id == class_id; }));
}

TEST(Miss005, SetUpCountersAndDeposits) {
    test::SyntheticGame game(test::miss005_text(), {}, "miss005");
    test::MissionRun run(game, "miss005", 1);
    ASSERT_EQ(run.brain().fleets.size(), 12U);
    EXPECT_EQ(run.fleet(3).vars, (std::array<std::uint32_t, 4>{15000, 3, 1, 0}));
    EXPECT_EQ(run.fleet(10).vars, (std::array<std::uint32_t, 4>{0, 5, 0, 2}));
    EXPECT_EQ(run.fleet(11).vars, (std::array<std::uint32_t, 4>{0, 3, 0, 1}));
    EXPECT_EQ(of_class(run.scene, 400), 3U);
    EXPECT_EQ(of_class(run.scene, 401), 1U);
    EXPECT_EQ(mission_script("miss005"), &miss005_script());
    EXPECT_TRUE(script_faults(miss005_script()).empty());
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> west;
    std::vector<std::uint32_t> war;
    std::vector<std::uint32_t> support;
    std::array<std::uint32_t, 4> casts{};
    std::optional<Outcome> outcome;
};

void remove_at(test::MissionRun& run, std::initializer_list<Cell> cells) {
    std::erase_if(run.scene.objects, [&](const Object& o) {
        return !o.ship && std::find(cells.begin(), cells.end(), o.cell) != cells.end();
    });
}

Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss005", 1);
    Played played;
    ObjectId town = no_object;
    ObjectId other = no_object;
    for (const Object& o : run.scene.objects)
        if (o.owner == human && o.kind.class_id == 51) (o.cell == Cell{0, 0} ? town : other) = o.id;
    EXPECT_NE(town, no_object);
    // Hero 0 waits at the other town; the mission is won when he is at (0, 0).
    run.scene.script.site_heroes[other] = {0};
    run.fleet(11).ships = {run.ship_at({12, 14}), run.ship_at({13, 14}), run.ship_at({12, 15})};
    run.fleet(3).ships = {run.ship_at({5, 26}), run.ship_at({6, 26}), run.ship_at({7, 26})};
    run.fleet(1).ships.clear();

    // The fortress in box 1 is seen on the war fleet's turns.
    run.turns(12);
    EXPECT_EQ(run.brain().fields[2], 1U);
    EXPECT_EQ(run.brain().fields[4], 1U);
    EXPECT_FALSE(run.brain().gone[0]);
    EXPECT_FALSE(run.brain().gone[1]);

    // While the camp stands the west strike fleet starts over.
    EXPECT_TRUE(run.until_state(11, 5, 100));
    const std::uint32_t kind = run.fleet(11).vars[2];
    EXPECT_TRUE(kind == 9 || kind == 12 || kind == 15) << kind;
    run.age(11, run.fleet(11).vars[0]);
    EXPECT_TRUE(run.until_state(11, 25, 100));
    EXPECT_TRUE(run.until_state(11, 5, 100)) << "back through state 0";

    // The camp gone: its fortress site next.
    remove_at(run, {{3, 29}});
    run.turns(2);
    EXPECT_TRUE(run.brain().gone[1]);
    EXPECT_FALSE(run.brain().gone[0]);
    run.age(11, run.fleet(11).vars[0]);
    EXPECT_TRUE(run.until_state(11, 45, 100));
    run.age(11, 3000);
    for (std::uint32_t k = 0; k < 100 && run.fleet(11).state == 45; ++k)
        run.turn();
    EXPECT_EQ(run.fleet(0).vars[3], 1U) << "fleet 0 records the founding";
    const std::vector<std::uint32_t> founding = run.take_states(11);
    EXPECT_TRUE(std::find(founding.begin(), founding.end(), 50U) != founding.end())
        << "the founding ends in state 50: " << ::testing::PrintToString(founding);
    played.west = founding;
    const std::uint32_t again = run.fleet(11).vars[2];
    EXPECT_TRUE(again == 0 || again == 9 || again == 12 || again == 15) << again;

    // The landmarks gone as well.
    remove_at(run, {{23, 20}, {26, 19}});
    run.turns(2);
    EXPECT_TRUE(run.brain().gone[0]);

    // The war fleet's strike: the support fleet is sent to the box.
    EXPECT_TRUE(run.until_state(3, 6, 100));
    run.age(3, run.fleet(3).vars[0]);
    EXPECT_TRUE(run.until_state(1, 50, 100)) << "sent with the first draw of the strike";
    if (run.fleet(3).state == 40) {
        EXPECT_EQ(run.fleet(3).last_area, (CellRect::from_size(13, 25, 9, 7)));
    }
    played.war = run.take_states(3);
    played.support = run.take_states(1);
    played.casts = run.fleet(10).vars;

    if (win) {
        for (Object& o : run.scene.objects)
            if (o.ship) o.ship->heroes.clear();
        run.scene.script.site_heroes.erase(other);
        run.scene.script.site_heroes[town] = {0, 7};
        hero_joins(run.scene, human, true, 7);
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss005, TheStrikeFleetsLandmarksTheBoxStrikeAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss005_text(), {}, "miss005");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_TRUE(std::find(won.west.begin(), won.west.end(), 45U) != won.west.end())
        << ::testing::PrintToString(won.west);
    EXPECT_TRUE(std::find(won.war.begin(), won.war.end(), 40U) != won.war.end())
        << ::testing::PrintToString(won.war);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

} // namespace miss005
} // namespace
} // namespace saltmarch
