/*
 * Runs the two computer phases on a small scene and checks when they act. The counting phase comes
 * first: once the record exists and is on, it makes the players from the purses and advances the
 * tick. The stepping phase then gives those players their turns, so it needs a counting call
 * before it. Both depend on the record's on switch, and turning it off keeps players and tick as
 * they are.
 */
#include "game/assets/game_data.hpp"
#include "game/scene/computer/phases.hpp"
#include "game/scene/script/phases.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

TEST(ComputerPhases, MadeOnceAndCountedOnlyWhileOn) {
    Small s;
    s.scene.sides.purses = {{persian, {}}};
    GameData data{};
    SpriteTables sprites{};
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_FALSE(s.scene.computer.computers); // a scene without the record
    s.scene.computer.computers = Computers{};
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_FALSE(s.scene.computer.computers->started);
    EXPECT_EQ(s.scene.computer.computers->tick, 0U);
    s.scene.computer.computers->on = true;
    // The call that makes the players counts as well, so three calls give tick 3, not 2.
    for (int k = 0; k < 3; ++k)
        count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_TRUE(s.scene.computer.computers->started);
    EXPECT_EQ(s.scene.computer.computers->players.size(), 1U);
    EXPECT_EQ(s.scene.computer.computers->tick, 3U);
    s.scene.computer.computers->on = false;
    count_script_and_computer_steps(s.scene, data, sprites);
    EXPECT_EQ(s.scene.computer.computers->tick, 3U);
}

// The list ends up in the opposite order to the purses, so a place in it does not identify a
// player across a step; go by the owner.
TEST(ComputerPhases, APlayerIsAbsentFromTheListDuringItsTurn) {
    Small s;
    s.scene.sides.purses = {{persian, {}}, {{2, 0}, {}}};
    s.ship(persian, {3, 3});
    s.ship({{2, 0}}, {6, 6});
    s.scene.computer.computers = Computers{};
    s.scene.computer.computers->on = true;
    GameData data{};
    SpriteTables sprites{};
    count_script_and_computer_steps(s.scene, data, sprites);
    const std::vector<Computer> made = s.scene.computer.computers->players;
    ASSERT_EQ(made.size(), 2U);
    step_computer_players(s.scene, data, sprites);
    const auto& players = s.scene.computer.computers->players;
    ASSERT_EQ(players.size(), 2U);
    EXPECT_EQ(players[0].owner, (Side{2, 0}));
    EXPECT_EQ(players[1].owner, persian);
    // Each took its turn: its flotillas started.
    for (const Computer& c : players)
        EXPECT_TRUE(c.flotillas.at(c.manager).started);
    // Nothing happens while off.
    s.scene.computer.computers->on = false;
    // This has to be a copy: players refers to the live list, which would always equal itself
    // after the step.
    const std::vector<Computer> before = players;
    step_computer_players(s.scene, data, sprites);
    EXPECT_EQ(s.scene.computer.computers->players, before);
}

} // namespace
} // namespace saltmarch
