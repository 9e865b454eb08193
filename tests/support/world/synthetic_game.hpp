#pragma once
// The synthetic world opened as the engine's data set, in one step, with a
// mission of the test's own beside the shipped ones:
//
//   test::SyntheticGame game(test::MissionText{.map = {"~~~", "~S~"}, ...});
//   build_scene(game.data, pictures, game.mission, ...);   // the mission "test"
//
//   test::SyntheticGame shared;                 // only the shipped missions
//   build_scene(shared.data, pictures, "two_sides", ...);
//
// The world's files are written once: into the folder a test run names in
// SALTMARCH_SYNTHETIC_WORLD (ctest's fixture writes it before the tests), or
// else once per process. A game of the whole world opens that folder; a game
// with a mission of its own gets a folder of links to it beside the mission,
// and so does one that leaves whole files or folders out (the sounds, the
// films, the missions). Only a game that leaves entries out of the world's
// archives writes a world of its own.

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "tests/support/synthetic_world.hpp"
#include "tests/support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace saltmarch::test {

class SyntheticGame {
public:
    // Throws std::runtime_error with the engine's message when the world does
    // not open, so a broken world fails the test that made it.
    explicit SyntheticGame(const WorldOptions& options = {});
    explicit SyntheticGame(const MissionText& mission, const WorldOptions& options = {},
                           const std::string& name = "test");

    const std::filesystem::path& dir() const { return dir_; }
    // The mission archive of that name, opened through the data set.
    Archive open(const std::string& name) const;
    // The caches of the world's pictures, as the program keeps them beyond one
    // scene: one for every game of the whole world in the process (a game
    // with a mission of its own shares the world's objects), its own for a
    // game that leaves parts of the world out.
    SpriteTables& sprites() const;

private:
    // The game's own folder; none when it opens the shared world.
    std::unique_ptr<TempDir> own_;
    std::filesystem::path dir_;
    std::unique_ptr<SpriteTables> own_sprites_;

public:
    GameData data;
    // The test's own mission; empty without one.
    std::string mission;
};

// The folder of the whole world with the shipped missions, written once for
// the test run or the process; the tests only read it.
const std::filesystem::path& shared_world();

// A world in `into` for a test whose program writes into its data folder
// (saves, the campaign's reports): the world as folders of links to the
// shared world's files, as the program writes by rename or into new files,
// less the files and folders the options leave out; a world that leaves
// entries out of an archive written there on its own.
void world_to_write_in(const std::filesystem::path& into, const WorldOptions& options = {});

} // namespace saltmarch::test
