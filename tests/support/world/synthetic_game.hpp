#pragma once
// The synthetic world written to a fresh folder and opened as the engine's
// data set, in one step, with a mission of the test's own beside the shipped
// ones:
//
//   test::SyntheticGame game(test::MissionText{.map = {"~~~", "~S~"}, ...});
//   build_scene(game.data, pictures, game.mission, ...);   // the mission "test"
//
//   test::SyntheticGame shared;                 // only the shipped missions
//   build_scene(shared.data, pictures, "two_sides", ...);

#include "game/assets/game_data.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"

#include <filesystem>
#include <string>

namespace saltmarch::test {

class SyntheticGame {
public:
    // Throws std::runtime_error with the engine's message when the world does
    // not open, so a broken world fails the test that made it.
    explicit SyntheticGame(const WorldOptions& options = {});
    explicit SyntheticGame(const MissionText& mission, const WorldOptions& options = {},
                           const std::string& name = "test");

    const std::filesystem::path& dir() const { return dir_.path(); }
    // The mission archive of that name, opened through the data set.
    Archive open(const std::string& name) const;

private:
    TempDir dir_;

public:
    GameData data;
    // The test's own mission; empty without one.
    std::string mission;
};

} // namespace saltmarch::test
