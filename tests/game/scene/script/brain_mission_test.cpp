// The brain of a campaign-named mission of the synthetic world, built as the
// game builds a scene and run by the scene tick, with the test's own script.

#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// 20 × 20 cells of open sea: barbarian ships B at (1, 1) and (2, 2), a
// barbarian town T, a Persian ship P at (16, 16).
test::MissionText brain_sea() {
    // Each string is a row, so the first index is y and the second x: map[12][3] puts Q, the other
    // Persian ship, at cell (3, 12).
    std::vector<std::string> map(20, std::string(20, '~'));
    map[1][1] = 'B';
    map[2][2] = 'B';
    map[16][16] = 'P';
    map[12][3] = 'Q';
    return {.map = map,
            .things = {{'B', test::ship(4, {4, 0})},
                       {'P', test::ship(4, {3, 3})},
                       {'Q', test::ship(4, {3, 3})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}),
                      test::computer_side({3, 3})}};
}

Scene build_brain_scene(const test::SyntheticGame& game, SpriteTables& sprites,
                        std::uint32_t difficulty) {
    SceneRequest request;
    request.mission = script_mission;
    request.difficulty = difficulty;
    request.brain_seed = 321;
    std::ostringstream warnings;
    test::share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    // Thrown, not asserted: GoogleTest's ASSERT macros return without a value, so they cannot be
    // used in a function that returns a scene.
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

// The set-up hook captures nothing, so it leaves what it saw in these two variables for the test
// to read after the build.
bool setup_saw_brain = false;
std::size_t setup_fleets = 0;

// Fleets follow the order of the steps, so fleets[i] belongs to script.steps[i]; the group and
// order at the end of a step do not choose the index.
TEST(BrainMission, CreatedAfterTheObjectsWithItsFleetsCollectedFromTheAreas) {
    test::SyntheticGame game(brain_sea(), {}, script_mission);
    MissionScript script{};
    script.steps = {
        // Step (0, 0) of this mission collects barbarian buildings only.
        {{CellRect::from_size(0, 0, 4, 4)}, idle, {}, 0, 0},
        {{CellRect::from_size(0, 0, 4, 4)}, idle, {}, 0, 1},
        // Normalised to (0, 0, 2, 2): the ship at (1, 1) moves to this fleet.
        {{CellRect::from_size(2, 2, -2, -2)}, idle, {}, 0, 2},
        {{CellRect::from_size(15, 15, 3, 3), CellRect::from_size(0, 10, 5, 5)}, idle, {}, 1, 3},
        {{}, idle, {}, 1, 4},
        {{CellRect::from_size(0, 0, 20, 20)}, idle, {}, 2, 0},
    };
    script.setup = [](Scene& scene, const GameData&, SpriteTables&) {
        setup_saw_brain = scene.script.brain.has_value();
        setup_fleets = setup_saw_brain ? scene.script.brain->fleets.size() : 0;
    };
    // The override has to stand before the scene is built, because the steps and the set-up hook
    // are taken up during the build.
    ScriptOverride active(script_mission, script);
    setup_saw_brain = false;
    SpriteTables sprites;
    const Scene scene = build_brain_scene(game, sprites, 7);
    ASSERT_TRUE(scene.script.brain);
    const Brain& brain = *scene.script.brain;
    EXPECT_TRUE(setup_saw_brain) << "the set-up hook runs with the brain installed";
    EXPECT_EQ(setup_fleets, 6U);
    EXPECT_EQ(brain.mission, script_mission);
    // The request asked for 7; the brain holds 2 instead of that number.
    EXPECT_EQ(brain.difficulty, 2U);
    EXPECT_EQ(brain.watch, (std::array<std::uint32_t, 3>{1, 0, 0}));
    EXPECT_EQ(brain.layout, 1U);
    // Still the requested seed, so collecting the fleets has drawn nothing from the brain's
    // generator.
    EXPECT_EQ(brain.rng, RngState{321});
    EXPECT_EQ(brain.tick, 0U);
    // Looks at ships alone and gives no_object for a cell without one, so a misplaced ship shows
    // up as a failed comparison below.
    const auto id_at = [&](Cell cell) {
        for (const Object& o : scene.objects)
            if (o.ship && position_cell(o) == cell) return o.id;
        return no_object;
    };
    EXPECT_TRUE(brain.fleets[0].ships.empty());
    // The area of this step spans cells 0 to 3 on both axes and so covers both barbarian ships.
    // The next step's area spans 0 to 1 and takes the one at (1, 1) away, which leaves (2, 2)
    // here: a later step wins a ship from an earlier one.
    EXPECT_EQ(brain.fleets[1].ships, std::vector<ObjectId>{id_at({2, 2})});
    EXPECT_EQ(brain.fleets[2].ships, std::vector<ObjectId>{id_at({1, 1})});
    // The areas in turn, each row by row: (16, 16) of the first area, then (3, 12).
    EXPECT_EQ(brain.fleets[3].ships, (std::vector<ObjectId>{id_at({16, 16}), id_at({3, 12})}));
    EXPECT_TRUE(brain.fleets[4].ships.empty()) << "no areas";
    EXPECT_TRUE(brain.fleets[5].ships.empty()) << "group 2 has no side in this mission";
    // The group of a step picks the side: group 0 is the barbarians here and group 1 the Persians,
    // while group 2 gives no side at all.
    EXPECT_EQ(brain.fleets[1].player, (Side{4, 0}));
    EXPECT_EQ(brain.fleets[3].player, (Side{3, 3}));
    EXPECT_EQ(brain.fleets[5].player, std::nullopt);
}

// The script is registered under the very name the request uses, so a missing brain is due to the
// name and not to a missing script.
TEST(BrainMission, ANameThatIsNoCampaignHasNoBrain) {
    test::SyntheticGame game(brain_sea(), {}, "miss05");
    MissionScript script{};
    script.steps = {{{CellRect::from_size(0, 0, 4, 4)}, idle, {}, 0, 0}};
    ScriptOverride active("miss05", script);
    SpriteTables sprites;
    SceneRequest request;
    request.mission = "miss05";
    std::ostringstream warnings;
    test::share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    ASSERT_TRUE(scene) << scene.error().display();
    EXPECT_FALSE(scene->script.brain);
}

// The two-fleet script: the barbarians sail east, wait, patrol two points and
// go home; the Persian ship waits and then sails north.
StepAction barbarians(std::uint32_t state) {
    // Each action carries the number of the state that follows it, so the cases chain 0, 1, 2, 3,
    // 4. Wait{2, 100}, for example, leads from state 1 to state 2.
    switch (state) {
    case 0:
        return {StepAction::MoveTo{{}, 9, 2, 1, 1, 1, 1500}};
    case 1:
        return {StepAction::Wait{2, 100}};
    case 2:
        return {StepAction::Patrol{{{9, 8, 50}, {4, 8, 0}}, {}, 1, 3, 3, 900}};
    case 3:
        return {StepAction::MoveTo{{}, 2, 2, 4, 4, 1, 1500}};
    default:
        // Names its own state as the next one, so the fleet stays in 4; the wait is also far
        // longer than the 2,000 brain ticks of the run.
        return {StepAction::Wait{4, 100000}};
    }
}

StepAction persians(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Wait{1, 50}};
    case 1:
        return {StepAction::MoveTo{{}, 16, 6, 2, 2, 1, 1500}};
    default:
        return {StepAction::Wait{2, 100000}};
    }
}

// Filled by the turn hook, which captures nothing, with the brain's tick, the fleet's index and
// the fleet's state.
std::vector<std::tuple<std::uint32_t, std::size_t, std::uint32_t>> history;

struct FleetRun {
    std::vector<std::uint64_t> checks;
    std::vector<std::tuple<std::uint32_t, std::size_t, std::uint32_t>> history;
    Scene scene;
};

FleetRun run_two_fleets(const test::SyntheticGame& game) {
    MissionScript script{};
    script.steps = {{{CellRect::from_size(0, 0, 4, 4)}, barbarians, {}, 0, 1},
                    {{CellRect::from_size(15, 15, 3, 3)}, persians, {}, 1, 3}};
    script.turn = [](Scene& scene, std::size_t i) {
        history.emplace_back(scene.script.brain->tick, i, scene.script.brain->fleets[i].state);
    };
    ScriptOverride active(script_mission, script);
    // Without this the second run would start with the rows of the first, and the two histories
    // could not be equal.
    history.clear();
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, script_mission);
    // These 800 turns are expected to bring the brain to tick 2,000, two and a half ticks a turn
    // on average.
    auto run = test::run_turns(scene, {}, 800, 0, game.data, sprites);
    // The history is copied, not moved or referred to, since the next run clears the shared list
    // while this result is still needed.
    return {std::move(run.checks), history, std::move(scene)};
}

TEST(BrainMission, TwoFleetsSailWaitPatrolAndGoHomeTheSameWayTwice) {
    test::SyntheticGame game(brain_sea(), {}, script_mission);
    const FleetRun first = run_two_fleets(game);
    const FleetRun second = run_two_fleets(game);
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.history, second.history);
    ASSERT_TRUE(first.scene.script.brain);
    const Brain& brain = *first.scene.script.brain;
    // Two fixed steps of 0.04 s in every turn of five 0.02 s ticks.
    EXPECT_EQ(brain.tick, 2000U);
    // Each state was passed through in order.
    std::vector<std::uint32_t> states;
    // Keeps a state only when it differs from the last one kept, so 0, 0, 1, 1, 2 becomes 0, 1, 2.
    // A fleet that fell back to an earlier state would add an extra entry and fail the comparison.
    for (const auto& [tick, fleet, state] : first.history)
        if (fleet == 0 && (states.empty() || states.back() != state)) states.push_back(state);
    EXPECT_EQ(states, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    // Index 1 is the Persian step's place in the list, not its order number 3. State 2 is the wait
    // that names itself.
    EXPECT_EQ(brain.fleets[1].state, 2U);
    // Home again.
    ASSERT_EQ(brain.fleets[0].ships.size(), 2U);
    // The way home ends at (2, 2), and a ship may rest up to two cells from it on each axis, so
    // any cell from (0, 0) to (4, 4) counts as home.
    for (ObjectId id : brain.fleets[0].ships) {
        const Object* ship = object_by_id(first.scene.objects, id);
        ASSERT_NE(ship, nullptr);
        const Cell at = position_cell(*ship);
        EXPECT_LE(std::abs(at.x - 2), 2);
        EXPECT_LE(std::abs(at.y - 2), 2);
    }
}

} // namespace
} // namespace saltmarch
