// miss008 on a synthetic mission of its name: the set-up by difficulty, the
// request slots and the camps and homes that serve them (a refused class
// included), the strike fleet held back without warships, the patrols'
// spells paid on entering battle, the reinforcements of the strike fleet,
// and the mission won and lost.

#include "game/scene/combat/spells.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/registry.hpp"
#include "tests/game/scene/script/campaign_texts.hpp"
#include "tests/game/scene/script/mission_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {
// Each mission's test keeps its play and its sides under the mission's name.
namespace miss008 {

constexpr Side human{1, 0};
constexpr Side persian{3, 3};

const test::SyntheticGame& world() {
    static const test::SyntheticGame game(test::miss008_text(), {}, "miss008");
    return game;
}

Object* find_ship(test::MissionRun& run, Side side, std::uint8_t ship_class) {
    for (Object& o : run.scene.objects)
        if (o.ship && o.owner == side && o.ship->kind == ship_class) return &o;
    return nullptr;
}

std::vector<ObjectId> spare_warships(test::MissionRun& run, std::size_t n) {
    std::vector<ObjectId> ids;
    for (std::size_t x = 36; x <= 40 && ids.size() < n; ++x)
        ids.push_back(run.ship_at({static_cast<std::int32_t>(x), 20}));
    return ids;
}

TEST(Miss008, SetUpByDifficulty) {
    struct Row {
        std::uint32_t d;
        std::size_t amber;
        std::size_t fish;
        std::uint32_t bonus;
    };
    for (const Row& row : {Row{0, 2, 1, 0}, Row{1, 4, 2, 5000}, Row{2, 2, 1, 10000}}) {
        SCOPED_TRACE(row.d);
        test::MissionRun run(world(), "miss008", row.d);
        ASSERT_EQ(run.brain().fleets.size(), 21U);
        std::size_t amber = 0;
        std::size_t fish = 0;
        for (const Object& o : run.scene.objects) {
            amber += o.kind.class_id == 400 ? 1 : 0;
            fish += o.kind.class_id == 401 ? 1 : 0;
        }
        EXPECT_EQ(amber, row.amber);
        EXPECT_EQ(fish, row.fish);
        const Purse purse = purse_of(run.scene, persian);
        EXPECT_EQ(purse.amber, 5000 + row.bonus);
        EXPECT_EQ(purse.fish, 500 + row.bonus);
        EXPECT_EQ(run.fleet(4).vars, (std::array<std::uint32_t, 4>{0, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(5).vars, (std::array<std::uint32_t, 4>{0, 4500, 0, 2}));
        EXPECT_EQ(run.fleet(13).vars, (std::array<std::uint32_t, 4>{4, 7500, 0, 0}));
        EXPECT_EQ(run.fleet(0).ships.size(), 3U) << "the barbarian buildings";
        EXPECT_EQ(run.fleet(7).ships.size(), 9U) << "the Persian buildings";
        EXPECT_EQ(run.fleet(8).ships.size(), 1U) << "a home";
    }
    EXPECT_EQ(mission_script("miss008"), &miss008_script());
    EXPECT_TRUE(script_faults(miss008_script()).empty());
}

// The turn hook's requests, called by itself: which slot it writes and
// whether it draws.
TEST(Miss008, RequestSlotsOfTheTurnHook) {
    struct Row {
        std::size_t fleet;
        std::array<std::uint32_t, 3> slots_before; // of fleets 1, 2 and the fleet
        std::array<std::uint32_t, 3> slots_after;
        bool draws;
    };
    // A Ship Killer, Bomber or Royal Ship by the draw (a Royal Ship or
    // Bomber for fleet 12).
    constexpr std::uint32_t drawn = 99;
    const auto matches = [](std::uint32_t slot, std::uint32_t wanted) {
        return wanted == drawn ? slot == 7 || slot == 4 || slot == 3 : slot == wanted;
    };
    const Row rows[] = {
        {4, {0, 0, 0}, {drawn, 0, 0}, true}, // camp 1 first
        {4, {5, 0, 0}, {5, drawn, 0}, true}, // then camp 2
        {4, {5, 7, 0}, {5, 7, 0}, false},    // both pending: nothing, no draw
        {6, {0, 0, 0}, {0, 0, 2}, false},    // the barbarian merchant asks for a Merchant
        {10, {0, 0, 0}, {0, 0, 2}, false},
        {11, {0, 0, 4}, {0, 0, 4}, false}, // an occupied slot is kept
        {19, {0, 0, 0}, {0, 0, 4}, false},
        {12, {0, 0, 0}, {0, 0, drawn}, true},
        {12, {0, 0, 6}, {0, 0, 6}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fleet);
        test::MissionRun run(world(), "miss008", 1);
        run.fleet(1).vars[2] = row.slots_before[0];
        run.fleet(2).vars[2] = row.slots_before[1];
        if (row.fleet > 2) run.fleet(row.fleet).vars[2] = row.slots_before[2];
        const RngState before = run.brain().rng;
        miss008_script().turn(run.scene, row.fleet);
        EXPECT_TRUE(matches(run.fleet(1).vars[2], row.slots_after[0])) << run.fleet(1).vars[2];
        EXPECT_TRUE(matches(run.fleet(2).vars[2], row.slots_after[1])) << run.fleet(2).vars[2];
        if (row.fleet > 2) {
            EXPECT_TRUE(matches(run.fleet(row.fleet).vars[2], row.slots_after[2]))
                << run.fleet(row.fleet).vars[2];
        }
        EXPECT_EQ(run.brain().rng != before, row.draws);
    }
    // The shared slot: written only while free.
    test::MissionRun run(world(), "miss008", 1);
    missions::set_ship_request(run.scene, 17, 5);
    missions::set_ship_request(run.scene, 17, 2);
    EXPECT_EQ(run.fleet(17).vars[2], 6U);
    missions::set_ship_request(run.scene, 99, 2);
    EXPECT_FALSE(missions::ship_request_free(run.scene, 99));
}

TEST(Miss008, YardsServeTheirClientsAndRefuseWhatTheyDoNotBuild) {
    test::MissionRun run(world(), "miss008", 1);
    // A Ship of the Dead is no camp's class: the west camp gives the
    // merchant's request up without an ask.
    run.fleet(6).vars[2] = 12;
    EXPECT_TRUE(run.until_state(3, 10, 100));
    EXPECT_EQ(run.fleet(3).vars[3], 6U);
    EXPECT_TRUE(run.until_state(3, 0, 100));
    EXPECT_EQ(run.take_states(3), (std::vector<std::uint32_t>{0, 10, 13, 0}));
    // The merchant's own hook then asks for a Merchant, which the camp orders.
    EXPECT_TRUE(run.until_state(3, 10, 200));
    EXPECT_EQ(run.fleet(6).vars[2], 2U);
    // The southern home serves the first of its clients with a request.
    test::MissionRun fresh(world(), "miss008", 1);
    fresh.fleet(12).vars[2] = 3;
    fresh.fleet(11).vars[2] = 2;
    EXPECT_TRUE(fresh.until_state(8, 10, 200));
    EXPECT_EQ(fresh.fleet(8).vars[3], 11U) << "the first client with a request";
    // A client number beyond the fleets (from a save) is none and cleared.
    run.fleet(8).vars[3] = 40;
    EXPECT_EQ(missions::served_client(run.scene, 8), std::nullopt);
    EXPECT_EQ(run.fleet(8).vars[3], missions::no_client);
}

TEST(Miss008, TheStrikeFleetWaitsForWarshipsAndTakesReinforcementsThreeTimes) {
    test::MissionRun run(world(), "miss008", 1);
    run.turns(100);
    EXPECT_EQ(run.take_states(14), std::vector<std::uint32_t>{0}) << "no warship: vetoed";
    // An armed human ship in the barbarian waters calls fleet 13 to the
    // strike fleet while it has d + 2 warships, at most three times.
    Object* scout = find_ship(run, human, 4);
    ASSERT_NE(scout, nullptr);
    test::move_to(*scout, {12, 10});
    for (std::uint32_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        run.fleet(13).ships = spare_warships(run, 3);
        run.fleet(14).ships.clear();
        miss008_script().turn(run.scene, 13);
        EXPECT_EQ(run.fleet(13).vars[3], std::min<std::uint32_t>(k, 3));
        EXPECT_EQ(run.fleet(13).ships.empty(), k <= 3);
    }
    // With warships the strike fleet goes on to its attack.
    run.fleet(14).ships = spare_warships(run, 1);
    EXPECT_TRUE(run.until_state(14, 5, 100));
}

TEST(Miss008, PatrolSpellsArePaidOnTheFirstTurnOfTheBattle) {
    test::MissionRun run(world(), "miss008", 1);
    run.fleet(12).ships = spare_warships(run, 2);
    set_brain_fleet_state(run.scene, 12, 30);
    const Purse before = purse_of(run.scene, persian);
    const SpellPrice& price = spell_prices[static_cast<std::size_t>(SpellKind::ProtectWeapons)];
    miss008_script().turn(run.scene, 12);
    const Purse paid = purse_of(run.scene, persian);
    EXPECT_EQ(paid.amber, before.amber + price.amber);
    EXPECT_EQ(paid.fish, before.fish + price.fish);
    const auto& queue = run.brain().lands.at(9).queue;
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(),
                            [](const AgendaEntry& e) {
                                return std::holds_alternative<computer::Job::Cast>(e.job.value);
                            }),
              2)
        << "one cast per ship, by the northern home";
    run.fleet(12).started = true;
    miss008_script().turn(run.scene, 12);
    EXPECT_EQ(purse_of(run.scene, persian).amber, paid.amber) << "once per entry";
}

struct Played {
    std::vector<std::uint64_t> checks;
    std::vector<std::uint32_t> west;
    std::optional<Outcome> outcome;
};

Played play(bool win) {
    test::MissionRun run(world(), "miss008", 2);
    Played played;
    Object* argo = find_ship(run, human, 2);
    EXPECT_NE(argo, nullptr);
    argo->ship->argo = true;
    argo->ship->heroes = {0};
    // The barbarian war fleet gets ships and patrols.
    run.fleet(4).ships = spare_warships(run, 2);
    run.turns(600);
    played.west = run.take_states(4);
    if (win) {
        Object* ship = find_ship(run, human, 2);
        EXPECT_NE(ship, nullptr);
        ship->ship->heroes.clear();
        test::move_to(*ship, {58, 4});
        ObjectId town = no_object;
        for (const Object& o : run.scene.objects)
            if (o.owner == human && !o.ship && o.cell == Cell{56, 1}) town = o.id;
        EXPECT_NE(town, no_object);
        run.scene.script.site_heroes[town] = {0};
    } else {
        std::erase_if(run.scene.objects,
                      [](const Object& o) { return o.owner == human && o.cell == Cell{0, 30}; });
    }
    EXPECT_TRUE(run.until_outcome(800));
    played.outcome = run.scene.tick.outcome;
    played.checks = run.checks;
    return played;
}

TEST(Miss008, TheMissionEndsTheSameWayTwice) {
    const Played won = play(true);
    const Played again = play(true);
    EXPECT_EQ(won.checks, again.checks);
    EXPECT_EQ(won.outcome, Outcome::Victory);
    ASSERT_GE(won.west.size(), 2U) << ::testing::PrintToString(won.west);
    EXPECT_EQ(won.west[0], 0U);
    EXPECT_TRUE(won.west[1] == 5 || won.west[1] == 10) << ::testing::PrintToString(won.west);
    EXPECT_EQ(play(false).outcome, Outcome::Defeat);
}

} // namespace miss008
} // namespace
} // namespace saltmarch
