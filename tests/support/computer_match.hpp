#pragma once
// The computer players' match: the synthetic world's "large" mission with
// both sides played by computers (Greek Strong, Persian Weak) and no human
// side, as the scenario, the saved-game tests and the check-value printer
// play it. A whole match is 18,000 turns of five 0.02 s ticks, thirty
// minutes of game time.

#include "game/scene/build_scene.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace saltmarch::test {

inline constexpr std::uint32_t computer_match_turns = 18'000;

// Throws std::runtime_error when the mission does not build.
inline Scene computer_match_scene(const SyntheticGame& game, SpriteTables& sprites) {
    SceneRequest request;
    request.mission = "large";
    request.computer_sides = {{Side{1, 0}, 2}, {Side{3, 0}, 0}};
    std::ostringstream warnings;
    DataExpected<Scene> built = build_scene(game.data, sprites, request, warnings);
    if (!built) throw std::runtime_error("computer match: " + built.error().display());
    return std::move(*built);
}

} // namespace saltmarch::test
