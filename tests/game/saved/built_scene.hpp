#pragma once
// A scene built from a mission of the synthetic world, for the saved games'
// tests to save, restore and compare.

#include "game/scene/scene.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace saltmarch::test {

inline Scene built(const SyntheticGame& game, const std::string& mission,
                   std::uint32_t difficulty = 1) {
    SpriteTables sprites;
    std::ostringstream warnings;
    SceneRequest request;
    request.mission = mission;
    request.difficulty = difficulty;
    share_table(game, sprites);
    auto scene = build_scene(game.data, sprites, request, warnings);
    if (!scene) throw std::runtime_error(scene.error().display());
    return std::move(*scene);
}

} // namespace saltmarch::test
