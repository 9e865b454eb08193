// miss001 on a synthetic mission of its name: the set-up's deposits and the
// war fleet's counters, the request the camp takes up, the war fleet's
// attack and its break-off, and the mission won and lost.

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
namespace miss001 {

constexpr Side barbarian{4, 0};
constexpr Side human{1, 0};

std::size_t deposits(const Scene& scene) {
    std::size_t n = 0;
    for (const Object& o : scene.objects)
        n += o.kind.class_id == 400 ? 1 : 0;
    return n;
}

TEST(Miss001, SetUpDepositsAndTheWarFleetsCounters) {
    test::SyntheticGame game(test::miss001_text(), {}, "miss001");
    for (std::uint32_t d : {0U, 1U, 2U}) {
        SCOPED_TRACE(d);
        test::MissionRun run(game, "miss001", d);
        EXPECT_EQ(deposits(run.scene), d == 2 ? 2U : 3U);
        ASSERT_EQ(run.brain().fleets.size(), 5U);
        const auto vars = run.fleet(4).vars;
        const std::array<std::uint32_t, 3> base{8, 6, 4};
        EXPECT_GE(vars[0], base[d] * 1500);
        EXPECT_LE(vars[0], (base[d] + 3) * 1500);
        EXPECT_EQ(vars[0] % 1500, 0U);
        EXPECT_EQ(vars[1], (std::array<std::uint32_t, 3>{2, 3, 4})[d]);
        EXPECT_EQ(vars[2], (std::array<std::uint32_t, 3>{1, 1, 3})[d]);
        EXPECT_EQ(run.fleet(1).ships,
                  (std::vector<ObjectId>{run.ship_at({23, 4}), run.ship_at({23, 7})}));
        EXPECT_EQ(run.fleet(0).ships.size(), 2U) << "the two camps";
    }
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::optional<FleetShipAsk> build;
    std::vector<std::uint32_t> war;
    std::optional<Outcome> outcome;
    std::vector<std::uint32_t> texts;
};

// At Easy the war fleet gets the patrol's two ships: before its clock it
// stays on patrol, at vars[0] it attacks, down to one ship it breaks off.
Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss001", 0);
    Played played;
    // The camp takes up the lowest order's request of its group: at Easy
    // the merchant fleet (order 2) lacks its Merchant.
    for (std::uint32_t k = 0; k < 200 && !run.fleet(0).build; ++k)
        run.turn();
    played.build = run.fleet(0).build;
    run.fleet(4).ships = run.fleet(1).ships;
    run.fleet(1).ships.clear();
    EXPECT_TRUE(run.until_state(4, 5, 100));
    const std::uint32_t clock = run.fleet(4).vars[0];
    run.age(4, clock - 200);
    run.turns(30);
    EXPECT_EQ(run.fleet(4).state, 5U) << "not before its clock";
    run.age(4, clock);
    EXPECT_TRUE(run.until_state(4, 10, 40));
    run.turns(30);
    EXPECT_EQ(run.fleet(4).state, 10U);
    const ObjectId lost = run.fleet(4).ships.back();
    std::erase_if(run.scene.objects, [&](const Object& o) { return o.id == lost; });
    EXPECT_TRUE(run.until_state(4, 0, 40)) << "down to one ship it breaks off";
    played.war = run.take_states(4);
    ObjectId town = no_object;
    for (const Object& o : run.scene.objects)
        if (o.owner == human && !o.ship) town = o.id;
    if (win) {
        run.remove_side(barbarian);
        // The scroll from the boat into the town; hero 0 taken from his
        // house and staying there.
        for (Object& o : run.scene.objects)
            if (o.ship)
                std::erase_if(o.ship->treasures, [](const Treasure& t) { return t.kind == 27; });
        run.scene.script.held.push_back({town, {27, 0, 0}});
        story_item_taken(run.scene, human, true, town, 0, 27, true);
        hero_joins(run.scene, human, true, 0);
        run.scene.script.site_heroes[town] = {0};
    } else {
        for (Object& o : run.scene.objects)
            if (o.ship) o.ship->treasures.clear();
    }
    played.texts = run.scene.script.story_texts;
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss001, TheCampTheWarFleetAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss001_text(), {}, "miss001");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.outcome, Outcome::Victory);
    EXPECT_EQ(won.texts, (std::vector<std::uint32_t>{2120, 2121}));
    EXPECT_EQ(won.build, (FleetShipAsk{2, 1}));
    EXPECT_EQ(won.war, (std::vector<std::uint32_t>{0, 5, 10, 0}));
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

TEST(Miss001, TheScriptIsRegistered) {
    EXPECT_EQ(mission_script("miss001"), &miss001_script());
}

} // namespace miss001
} // namespace
} // namespace saltmarch
