#pragma once
// The only way a scene is made: from a mission of the game data.

#include "game/assets/game_data.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct Carry;
struct SpriteTables;

struct SceneRequest {
    std::string mission;
    std::uint32_t difficulty = 1;
    // The report of the previous campaign mission.
    const Carry* carry = nullptr;
    // The sides that play; none means all.
    std::optional<std::vector<Side>> sides;
    // The mission script's seed for "miss007" to "miss010"; none takes it
    // from the clock, as a single-player game does. A multiplayer host sends
    // one seed to every machine.
    std::optional<std::uint32_t> brain_seed;
    // Sides a computer plays ("AI Weak", "AI Medium", "AI Strong" give 0, 1,
    // 2), never the human side nor a seat's; and sides no computer plays.
    // Either list switches the computer players on.
    std::vector<std::pair<Side, std::uint64_t>> computer_sides;
    std::vector<Side> computers_off;
};

// Warnings go to `warnings` (the error stream in the program).
DataExpected<Scene> build_scene(const GameData& data, SpriteTables& sprites,
                                const SceneRequest& request, std::ostream& warnings);

// The mission's permits row, for a campaign mission number.
uint128 campaign_permits(std::uint32_t number);
// The gulls of a map of width x height cells, with their start timers.
std::vector<Gull> initial_gulls(std::uint32_t width, std::uint32_t height);
// Whether the mission's script takes its seed from the clock: "miss007" to
// "miss010".
bool brain_seeded_by_clock(std::string_view mission);
// The milliseconds of the clock since 1970 truncated to 32 bits for those
// missions, 0 for other missions.
std::uint32_t mission_time_seed(std::string_view mission);

} // namespace saltmarch
