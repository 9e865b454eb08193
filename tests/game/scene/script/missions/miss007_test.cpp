// miss007 on a synthetic mission of its name: the set-up's reef, resources
// and wanted counts, the reef of the channel once only, a war fleet's ship
// request and its camp taking it up, the Persian requests filed once, the
// guard of item 22 aimed at the last holder and sent hunting, and the
// mission won and lost.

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
namespace miss007 {

constexpr Side human{1, 0};

std::size_t of_class(const Scene& scene, std::uint32_t class_id) {
    return static_cast<std::size_t>(
        std::count_if(scene.objects.begin(), scene.objects.end(),
                      [&](const Object& o) { return o.kind.class_id == class_id; }));
}

TEST(Miss007, SetUpByDifficulty) {
    test::SyntheticGame game(test::miss007_text(), {}, "miss007");
    EXPECT_EQ(mission_script("miss007"), &miss007_script());
    EXPECT_TRUE(script_faults(miss007_script()).empty());
    struct Row {
        std::uint32_t difficulty;
        std::size_t amber;
        std::size_t fish;
    };
    for (const Row row : {Row{0, 6, 3}, Row{1, 2, 1}, Row{2, 0, 0}}) {
        SCOPED_TRACE(row.difficulty);
        test::MissionRun run(game, "miss007", row.difficulty);
        ASSERT_EQ(run.brain().fleets.size(), 19U);
        EXPECT_EQ(of_class(run.scene, 400), row.amber);
        EXPECT_EQ(of_class(run.scene, 401), row.fish);
        EXPECT_EQ(of_class(run.scene, 601), 1U) << "the set-up's reef";
        EXPECT_EQ(run.brain().fields[0], 2U);
        const std::uint32_t d = row.difficulty;
        const auto within = [&](std::size_t fleet, std::uint32_t low, std::uint32_t spread) {
            const std::uint32_t v = run.fleet(fleet).vars[0];
            EXPECT_TRUE(v >= low && v < low + spread) << fleet << ": " << v;
            EXPECT_EQ(run.fleet(fleet).vars[3], 2U) << fleet;
        };
        within(6, 3, d + 2);
        within(7, 4, d + 1);
        within(8, 3, d + 2);
        within(9, 3, d + 2);
        within(10, 4, d + 3);
        within(17, d + 3, 1);
        EXPECT_GE(run.fleet(11).ships.size(), 1U) << "the guard's ships";
    }
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::size_t reefs = 0;
    std::uint32_t request = 0;
    std::vector<std::uint32_t> camp;
    std::vector<std::uint32_t> guard;
    std::optional<Outcome> outcome;
};

Played play(const test::SyntheticGame& game, bool win) {
    test::MissionRun run(game, "miss007", 1);
    Played played;
    ObjectId east_town = no_object;
    ObjectId west_town = no_object;
    for (const Object& o : run.scene.objects) {
        if (o.owner != human || o.kind.class_id != 51) continue;
        (o.cell == Cell{52, 1} ? east_town : west_town) = o.id;
    }
    EXPECT_NE(east_town, no_object);
    EXPECT_NE(west_town, no_object);
    run.scene.script.site_heroes[west_town] = {0};
    const std::size_t reefs = of_class(run.scene, 601);

    // A human ship in the channel raises the reef once.
    ObjectId rammer = no_object;
    for (const Object& o : run.scene.objects)
        if (o.ship && o.owner == human && o.ship->kind == 5) rammer = o.id;
    const auto move_rammer = [&](Cell cell) {
        if (Object* o = object_by_id(run.scene.objects, rammer)) test::move_to(*o, cell);
    };
    EXPECT_NE(rammer, no_object);
    move_rammer({15, 20});
    run.turns(2);
    EXPECT_EQ(run.fleet(0).vars[0], 1U);
    EXPECT_EQ(of_class(run.scene, 601), reefs + 1);
    move_rammer({18, 28});
    run.turns(20);
    played.reefs = of_class(run.scene, 601);
    EXPECT_EQ(played.reefs, reefs + 1) << "once per mission";

    // War fleet 6 has no ships: it asks its camp for one.
    run.turns(20);
    played.request = run.fleet(6).vars[2];
    const std::uint32_t code = played.request >> 16;
    EXPECT_TRUE(code == 202 || code == 206) << played.request;
    const std::uint32_t delay = played.request & 0xFFFF;
    EXPECT_TRUE(delay % 25 == 0 && delay >= 60 * 25 && delay <= 120 * 25) << delay;
    run.turns(20);
    EXPECT_EQ(run.fleet(6).vars[2], played.request) << "pending: only the wanted count moves";
    run.turns(20);
    played.camp = run.take_states(1);
    EXPECT_TRUE(std::find(played.camp.begin(), played.camp.end(), 10U) != played.camp.end())
        << "the camp takes the request up: " << ::testing::PrintToString(played.camp);

    // The Persian merchant fleet without a Merchant files one request.
    for (std::uint32_t k = 0; k < 30; ++k) {
        run.turn();
        EXPECT_LE(std::count_if(run.brain().requests.begin(), run.brain().requests.end(),
                                [](const FleetShipAsk& a) { return a.fleet == 14; }),
                  1);
    }

    // Item 22 at both human towns and aboard no ship: the guard ends aimed at
    // the holder that comes last in object order.
    run.brain().fields[0] = 2;
    run.scene.script.held.push_back({west_town, Treasure{.kind = 22, .param = 0, .amount = 1}});
    run.scene.script.held.push_back({east_town, Treasure{.kind = 22, .param = 1, .amount = 1}});
    Cell last{};
    for (const Object& o : run.scene.objects)
        if (o.id == west_town || o.id == east_town) last = o.cell;
    run.take_states(11);
    run.turns(30);
    const std::vector<std::uint32_t> aimed = run.take_states(11);
    EXPECT_TRUE(std::find(aimed.begin(), aimed.end(), 25U) != aimed.end())
        << ::testing::PrintToString(aimed);
    EXPECT_EQ(run.fleet(11).last_area, (CellRect::from_size(last.x, last.y, 1, 1)));
    // Taken from the human side: the guard hunts it over the map.
    run.scene.script.held.clear();
    run.brain().fields[0] = 0;
    run.turns(30);
    played.guard = run.take_states(11);
    EXPECT_TRUE(std::find(played.guard.begin(), played.guard.end(), 15U) != played.guard.end())
        << ::testing::PrintToString(played.guard);

    if (win) {
        std::erase_if(run.scene.objects, [](const Object& o) { return o.kind.class_id == 66; });
        run.scene.script.site_heroes[west_town] = {0, 4, 6};
        hero_joins(run.scene, human, true, 4);
        hero_joins(run.scene, human, true, 6);
    } else {
        std::erase_if(run.scene.objects, [&](const Object& o) { return o.id == east_town; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss007, TheReefOnceRequestsTheItemsGuardAndTheMissionsEnd) {
    test::SyntheticGame game(test::miss007_text(), {}, "miss007");
    const Played won = play(game, true);
    const Played again = play(game, true);
    EXPECT_EQ(won.checks, again.checks) << "the same run twice";
    EXPECT_EQ(won.request, again.request);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    const Played lost = play(game, false);
    EXPECT_EQ(lost.outcome, Outcome::Defeat);
}

} // namespace miss007
} // namespace
} // namespace saltmarch
