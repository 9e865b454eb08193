// The fleet tick through the scene tick: a campaign-named mission of the
// synthetic world whose brain fleet sails in formation while the human
// player's group sails under a group command, twice with the same check
// values.

#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/shared_steps.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// 20 × 20 cells of open sea: barbarian ships B in the north-west, Greek
// ships G (the human side) in the south-west.
test::MissionText fleet_sea() {
    std::vector<std::string> map(20, std::string(20, '~'));
    map[1][1] = 'B';
    map[2][2] = 'B';
    map[1][3] = 'B';
    map[16][2] = 'G';
    map[17][3] = 'G';
    return {.map = map,
            .things = {{'B', test::ship(4, {4, 0})}, {'G', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0})}};
}

StepAction sail_east(std::uint32_t state) {
    if (state == 0) return {StepAction::MoveTo{{}, 15, 3, 1, 1, 1, 1500}};
    return {StepAction::Wait{1, 100000}};
}

struct SeaRun {
    std::vector<std::uint64_t> checks;
    Scene scene;
};

SeaRun run_sea(const test::SyntheticGame& game) {
    MissionScript script{};
    script.steps = {{{CellRect::from_size(0, 0, 5, 5)}, sail_east, {}, 0, 1}};
    ScriptOverride active(script_mission, script);
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, script_mission);
    std::vector<ObjectId> greeks;
    for (const Object& o : scene.objects)
        if (o.ship && o.owner == Side{1, 0}) greeks.push_back(o.id);
    const std::vector<test::ScriptedOrder> orders = {
        {2, 0, Order{Order::FleetMove{greeks, 15, 15}}}};
    auto turns = test::run_turns(scene, orders, 500, 0, game.data, sprites);
    return {std::move(turns.checks), std::move(scene)};
}

TEST(FleetTickScenario, ABrainFleetAndAHumanGroupSailTheSameWayTwice) {
    test::SyntheticGame game(fleet_sea(), {}, script_mission);
    const SeaRun first = run_sea(game);
    const SeaRun second = run_sea(game);
    EXPECT_EQ(first.checks, second.checks);
    ASSERT_TRUE(first.scene.script.brain);
    const Brain& brain = *first.scene.script.brain;
    ASSERT_EQ(brain.fleets.size(), 1U);
    const Fleet& fleet = brain.fleets[0];
    ASSERT_EQ(fleet.ships.size(), 3U);
    // The tick rewrote the fleet's player from its group.
    EXPECT_EQ(fleet.player, (Side{4, 0}));
    for (ObjectId id : fleet.ships) {
        const Object* ship = object_by_id(first.scene.objects, id);
        ASSERT_NE(ship, nullptr);
        const Cell at = position_cell(*ship);
        EXPECT_LE(std::abs(at.x - 15), 2) << "ship " << id.value;
        EXPECT_LE(std::abs(at.y - 3), 2) << "ship " << id.value;
    }
    ASSERT_EQ(first.scene.groups.human_groups.size(), 1U);
    for (ObjectId id : first.scene.groups.human_groups[0].ships) {
        const Object* ship = object_by_id(first.scene.objects, id);
        ASSERT_NE(ship, nullptr);
        const Cell at = position_cell(*ship);
        EXPECT_LE(std::abs(at.x - 15), 2) << "ship " << id.value;
        EXPECT_LE(std::abs(at.y - 15), 2) << "ship " << id.value;
    }
}

// A red island with a town and a dock facing north, and three damaged red
// ships to the west. Far to the east the human side has its own town and a
// royal ship, so the campaign's set-up finds its start town and its Argo
// there and adds nothing near the red side.
test::MissionText harbour_text() {
    test::MissionText text;
    text.map = {
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~B~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~~~B~~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~B~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~A~~", //
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~~d~~~~~~~~~~~~~~~~", //
        "~~~~~~~~~~~~...t..~~~~~~..h..~", //
        "~~~~~~~~~~~~......~~~~~~.....~", //
        "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", //
    };
    text.things['B'] = test::ship(4, {3, 3});
    text.things['A'] = test::ship(2, {1, 0});
    text.things['t'] = test::building(50, {3, 3});
    text.things['h'] = test::building(51, {1, 0});
    text.things['d'] = test::building(59, {3, 3}, 2);
    text.things['d'].ground = '.';
    // The dock belongs to the town at (15, 7).
    text.things['d'].words[8] = 15;
    text.things['d'].words[9] = 7;
    text.sides = {test::human_side({1, 0}, 100, 10), test::computer_side({3, 3})};
    return text;
}

struct HoldRun {
    std::vector<std::uint64_t> checks;
    ObjectId dock = no_object;
    std::set<ObjectId> repairing;
    std::uint32_t block = 0;
};

HoldRun run_hold(const test::SyntheticGame& game) {
    MissionScript script{};
    // Step (1, 0) holds the red town; step (1, 1) the red ships, which hold
    // at that town's dock.
    script.steps = {{{CellRect::from_size(10, 5, 10, 5)}, long_idle, {}, 1, 0},
                    {{CellRect::from_size(0, 0, 8, 5)}, hold_step_0, {}, 1, 1}};
    ScriptOverride active(script_mission, script);
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, script_mission);
    HoldRun out;
    for (Object& o : scene.objects) {
        // The dock's berth is known from its pictures' count, as the game
        // loads them.
        if (building_type(o) == 59U) {
            o.frames.resize(11);
            out.dock = o.id;
        }
        if (o.ship && o.owner == Side{3, 3}) o.combat->hull = o.combat->max_hull / 2;
    }
    for (std::uint32_t turn = 0; turn < 600; ++turn) {
        out.checks.push_back(advance_turn(scene, {}, 0, 5, 0.02F, game.data, sprites).check);
        for (const Object& o : scene.objects)
            if (o.ship && o.ship->task && std::holds_alternative<Task::Repair>(o.ship->task->value))
                out.repairing.insert(o.id);
    }
    if (scene.script.brain && scene.script.brain->fleets.size() > 1) {
        const Fleet& fleet = scene.script.brain->fleets[1];
        out.block = fleet.block;
        if (fleet.repair && fleet.repair->dock != out.dock) out.dock = no_object;
    }
    return out;
}

TEST(FleetTickScenario, AHoldingFleetSendsItsDamagedShipsToItsTownsDock) {
    test::SyntheticGame game(harbour_text(), {}, script_mission);
    const HoldRun first = run_hold(game);
    const HoldRun second = run_hold(game);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.block, 130U);
    EXPECT_NE(first.dock, no_object) << "the fleet's repair order names the town's dock";
    EXPECT_EQ(first.repairing.size(), 3U) << "every damaged ship was sent to the dock";
}

} // namespace
} // namespace saltmarch
