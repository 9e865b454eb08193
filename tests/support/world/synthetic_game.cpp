#include "tests/support/world/synthetic_game.hpp"

#include <stdexcept>

namespace saltmarch::test {

namespace {

GameData opened(const std::filesystem::path& dir) {
    DataExpected<GameData> data = open_game_data(dir);
    if (!data) throw std::runtime_error("synthetic world: " + data.error().display());
    return std::move(*data);
}

} // namespace

SyntheticGame::SyntheticGame(const WorldOptions& options) {
    write_world(dir_.path(), options);
    data = opened(dir_.path());
}

SyntheticGame::SyntheticGame(const MissionText& text, const WorldOptions& options,
                             const std::string& name)
    : mission(name) {
    write_world(dir_.path(), options);
    write_mission(dir_.path(), name, text);
    data = opened(dir_.path());
}

Archive SyntheticGame::open(const std::string& name) const {
    DataExpected<Archive> archive = open_mission(data, name);
    if (!archive) throw std::runtime_error("synthetic world: " + archive.error().display());
    return std::move(*archive);
}

} // namespace saltmarch::test
