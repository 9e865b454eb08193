#pragma once
// The computer players' match: a "large" mission with both sides played by
// computers (Greek Strong, Persian Weak) and no human side, as the
// scenario, the saved-game tests and the check-value printer play it. A
// whole match is 18,000 turns of five 0.02 s ticks, thirty minutes of game
// time. Its "large" is the synthetic world's with beaches (beach_island_grid):
// the computers' boats land for amber and unload at their ports, which pays
// for the yards that fill their ship requests.

#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/build_kind.hpp"
#include "tests/support/world/synthetic_game.hpp"
#include "tests/support/world_table.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace saltmarch::test {

inline constexpr std::uint32_t computer_match_turns = 18'000;

// The part of the match a sanitizer or debug build plays: its run, its own
// printer's and the other builds' printers' fit a minute or two of a
// parallel test run.
inline constexpr std::uint32_t computer_match_checked_part = computer_match_turns / 36;

// The turns a long run of the match plays: the whole match in a release
// build, a part of it under the sanitizers and in a debug build;
// SALTMARCH_COMPUTER_TURNS sets another number.
inline std::optional<std::uint32_t> computer_match_turns_given() {
    const char* text = std::getenv("SALTMARCH_COMPUTER_TURNS");
    if (text == nullptr) return std::nullopt;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

inline std::uint32_t computer_match_long_turns() {
    return computer_match_turns_given().value_or(optimised_build ? computer_match_turns
                                                                 : computer_match_checked_part);
}

// The synthetic world with the match's own "large", made once a process.
inline const SyntheticGame& computer_match_game() {
    static const SyntheticGame game = [] {
        MissionText text = beach_island_grid(128);
        text.cloud = 1;
        // Both sides start rich enough for the part a sanitizer build plays
        // to see their first yards take ship requests.
        for (DescriptorSpec& side : text.sides)
            side.amber = 10'000;
        return SyntheticGame(text, {}, "large");
    }();
    return game;
}

// The match on computer_match_game(). Throws std::runtime_error when the
// mission does not build.
inline Scene computer_match_scene(const SyntheticGame& game, SpriteTables& sprites) {
    SceneRequest request;
    request.mission = "large";
    request.computer_sides = {{Side{1, 0}, 2}, {Side{3, 0}, 0}};
    std::ostringstream warnings;
    share_table(game, sprites);
    DataExpected<Scene> built = build_scene(game.data, sprites, request, warnings);
    if (!built) throw std::runtime_error("computer match: " + built.error().display());
    return std::move(*built);
}

// The match played a tick at a time, for the tests that look at something
// between the ticks of its first steps.
struct ComputerMatch {
    const SyntheticGame& game = computer_match_game();
    SpriteTables sprites{};
    Scene scene = computer_match_scene(game, sprites);

    void tick() { scene_tick(scene, tick_seconds, game.data, sprites); }
};

} // namespace saltmarch::test
