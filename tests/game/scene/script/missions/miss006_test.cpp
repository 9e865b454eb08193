// miss006 on a synthetic mission of its name: the set-up's counters, guards
// and skipped step, the waterspout watcher (a paid cast, a count below the
// threshold, never a third time), the last hook's homes, and the mission
// won and lost.

#include "game/scene/purse.hpp"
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
namespace miss006 {

constexpr Side human{1, 0};
constexpr Side barbarian{4, 0};
constexpr Side red{3, 3};

TEST(Miss006, SetUpCountersGuardsAndTheSkippedStep) {
    test::SyntheticGame game(test::miss006_text(), {}, "miss006");
    test::MissionRun run(game, "miss006", 1);
    ASSERT_EQ(run.brain().fleets.size(), 20U);
    EXPECT_EQ(run.fleet(3).vars, (std::array<std::uint32_t, 4>{0, 6, 2, 0}));
    EXPECT_EQ(run.fleet(8).vars, (std::array<std::uint32_t, 4>{0, 4, 0, 2}));
    EXPECT_EQ(run.fleet(16).vars, (std::array<std::uint32_t, 4>{0, 6, 0, 0}));
    EXPECT_EQ(run.fleet(18).ships.size(), 3U);
    EXPECT_EQ(run.fleet(19).ships.size(), 4U);
    EXPECT_EQ(run.brain().watch, (std::array<std::uint32_t, 3>{1, 0, 0}));
    EXPECT_EQ(mission_script("miss006"), &miss006_script());
    EXPECT_TRUE(script_faults(miss006_script()).empty());
    run.turns(30);
    // While the (3, 3) home stands the barbarian war fleet's clock is drawn
    // anew on every brain step, with the short base.
    const std::uint32_t clock = run.fleet(3).vars[0];
    EXPECT_TRUE(clock % 1500 == 0 && clock >= 9000 && clock <= 16500) << clock;
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::array<std::uint32_t, 3> watch_after_first{};
    Purse paid_first{};
    Purse paid_second{};
    std::array<std::uint32_t, 3> watch_at_end{};
    std::uint32_t north_clock = 0;
    std::optional<Outcome> outcome;
};

std::vector<Object*> human_rammers(test::MissionRun& run) {
    std::vector<Object*> out;
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == 5) out.push_back(&o);
    return out;
}

Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss006", 1);
    Played played;
    ObjectId town = no_object;
    ObjectId other = no_object;
    for (const Object& o : run.scene.objects)
        if (o.owner == human && o.kind.class_id == 51) (o.cell == Cell{4, 3} ? town : other) = o.id;
    EXPECT_NE(town, no_object);
    // Hero 0 waits at the other town; the mission is won when he is at T.
    run.scene.script.site_heroes[other] = {0};

    // Four armed human ships at the first row's trigger: one cast paid
    // with enough for one only.
    const std::vector<Object*> rammers = human_rammers(run);
    EXPECT_EQ(rammers.size(), 4U);
    for (std::size_t k = 0; k < rammers.size(); ++k)
        test::move_to(*rammers[k], {static_cast<std::int32_t>(21 + k % 3), 59});
    run.scene.sides.purses[red] = {3000, 700};
    for (std::uint32_t k = 0; k < 40 && run.brain().watch[1] == 0; ++k)
        run.turn();
    played.watch_after_first = run.brain().watch;
    played.paid_first = purse_of(run.scene, red);
    EXPECT_EQ(played.watch_after_first[1], 1U);
    EXPECT_EQ(played.watch_after_first[0], 0U);
    EXPECT_EQ(played.paid_first, (Purse{1000, 200})) << "one waterspout, not two";

    // Re-armed 1500 ticks later: two ships at the third row count the event
    // without a cast.
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == human) test::move_to(o, {5, 10});
    int placed = 0;
    for (Object* o : human_rammers(run))
        if (placed++ < 2) test::move_to(*o, {32, 62});
    run.scene.sides.purses[red] = {9000, 9000};
    for (std::uint32_t k = 0; k < 1000 && run.brain().watch[1] < 2; ++k)
        run.turn();
    played.paid_second = purse_of(run.scene, red);
    EXPECT_EQ(run.brain().watch[1], 2U);
    EXPECT_EQ(played.paid_second, (Purse{9000, 9000})) << "too few ships: nothing cast";

    // Never a third time.
    for (Object* o : human_rammers(run))
        test::move_to(*o, {21, 59});
    run.turns(800);
    played.watch_at_end = run.brain().watch;
    EXPECT_EQ(played.watch_at_end[1], 2U);

    // The homes gone, the (3, 2) war fleet's clock is drawn short.
    std::erase_if(run.scene.objects, [](const Object& o) { return o.owner == red && !o.ship; });
    run.turns(2);
    EXPECT_FALSE(run.brain().yards[0]);
    EXPECT_TRUE(run.brain().yards[1]);
    std::erase_if(run.scene.objects,
                  [](const Object& o) { return o.owner == barbarian && !o.ship; });
    run.turns(2);
    EXPECT_FALSE(run.brain().yards[1]);
    played.north_clock = run.fleet(16).vars[0];
    EXPECT_TRUE(played.north_clock % 1500 == 0 && played.north_clock >= 9000 &&
                played.north_clock <= 13500)
        << played.north_clock;

    if (win) {
        for (Object& o : run.scene.objects)
            if (o.ship) o.ship->heroes.clear();
        run.scene.script.site_heroes.erase(other);
        run.scene.script.site_heroes[town] = {0, 3, 2};
        hero_joins(run.scene, human, true, 3);
        hero_joins(run.scene, human, true, 2);
    } else {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.ship && o.ship->argo; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss006, TheWatcherTwiceTheHomesAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss006_text(), {}, "miss006");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

} // namespace miss006
} // namespace
} // namespace saltmarch
