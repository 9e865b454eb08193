// miss000 on a synthetic mission of its name: the set-up's purse, the three
// barbarian fleets, the raider's count of human warships and its raid, and
// the mission won and lost.

#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/registry.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss000 {

constexpr Side barbarian{4, 0};
constexpr Side human{1, 0};

TEST(Miss000, SetUpPursesByDifficultyAndTheFleetsOfTheAreas) {
    test::SyntheticGame game(test::miss000_text(), {}, "miss000");
    struct Row {
        std::uint32_t difficulty;
        std::uint32_t amber;
        std::uint32_t fish;
    };
    for (const Row& row : {Row{0, 4500, 2050}, Row{1, 2500, 1050}, Row{2, 500, 50}}) {
        SCOPED_TRACE(row.difficulty);
        test::MissionRun run(game, "miss000", row.difficulty);
        EXPECT_EQ(run.scene.sides.amber, row.amber);
        EXPECT_EQ(run.scene.sides.fish, row.fish);
        ASSERT_TRUE(run.scene.script.brain);
        ASSERT_EQ(run.brain().fleets.size(), 3U);
        EXPECT_EQ(run.fleet(0).ships,
                  (std::vector<ObjectId>{run.ship_at({9, 21}), run.ship_at({10, 22})}));
        EXPECT_EQ(run.fleet(1).ships, std::vector<ObjectId>{run.ship_at({11, 18})});
        EXPECT_EQ(run.fleet(2).ships,
                  (std::vector<ObjectId>{run.ship_at({6, 13}), run.ship_at({6, 14})}));
    }
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> raider;
    std::vector<std::uint32_t> merchant;
    std::optional<Outcome> outcome;
};

// At Normal: the raider's patrol times out with two human warships (not
// more than 2: back to 0), again with three (a raid), the merchant's first
// gathering times out; then the barbarians are gone and a scroll is aboard
// (`win`), or the town is lost.
Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss000", 1);
    Played played;
    EXPECT_TRUE(run.until_state(1, 5, 100));
    run.age(1, 7500);
    EXPECT_TRUE(run.until_state(1, 15, 40)) << "the first gathering times out";
    EXPECT_TRUE(run.until_state(2, 5, 100));
    run.age(2, 4500);
    EXPECT_TRUE(run.until_state(2, 40, 40));
    EXPECT_TRUE(run.until_state(2, 5, 80)) << "two warships are not a war fleet";
    // A third warship: the next time out sends the raid.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == 0) o.ship->kind = 6;
    run.age(2, 4500);
    EXPECT_TRUE(run.until_state(2, 50, 80));
    EXPECT_TRUE(run.until_state(2, 55, 400)) << "the move to the raid's start ends";
    played.raider = run.take_states(2);
    played.merchant = run.take_states(1);
    if (win) {
        run.remove_side(barbarian);
        for (Object& o : run.scene.objects)
            if (o.ship && o.owner == human) {
                o.ship->treasures.push_back({27, 0, 0});
                break;
            }
    } else {
        std::erase_if(run.scene.objects,
                      [](const Object& o) { return o.owner == human && !o.ship; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss000, TheRaiderCountsWarshipsAndTheMissionEnds) {
    test::SyntheticGame game(test::miss000_text(), {}, "miss000");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    ASSERT_GE(won.raider.size(), 7U);
    EXPECT_EQ(std::vector<std::uint32_t>(won.raider.begin(), won.raider.begin() + 5),
              (std::vector<std::uint32_t>{0, 5, 40, 0, 5}));
    EXPECT_EQ(won.raider[5], 40U);
    EXPECT_EQ(won.raider[6], 50U);
    const std::uint32_t raid = won.raider[7];
    EXPECT_TRUE(raid == 51 || raid == 52) << raid;
    EXPECT_EQ(won.raider.back(), 55U);
    ASSERT_GE(won.merchant.size(), 3U);
    EXPECT_EQ(std::vector<std::uint32_t>(won.merchant.begin(), won.merchant.begin() + 3),
              (std::vector<std::uint32_t>{0, 5, 15}));
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

TEST(Miss000, TheScriptIsRegistered) {
    EXPECT_EQ(mission_script("miss000"), &miss000_script());
    EXPECT_TRUE(script_faults(miss000_script()).empty());
}

} // namespace miss000
} // namespace
} // namespace saltmarch
