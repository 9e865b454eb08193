#pragma once
// The goal tables of the missions: the standard goals that a mission's
// CONDITIONS record picks from, and the victory and defeat lists of the
// campaign missions with the period of their checks.

#include "game/scene/goal_test.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace saltmarch {

struct MissionGoal {
    std::string_view text;
    // Empty for "Kill all enemies", which counts every enemy.
    std::span<const std::uint32_t> class_ids;
};

inline constexpr std::size_t standard_goal_count = 11;

// The standard goal table, indices 0 to 10.
const std::array<MissionGoal, standard_goal_count>& standard_goal_table();

struct MissionGoals {
    std::vector<GoalTest> victory;
    std::vector<GoalTest> defeat;
    // Ticks of 0.04 s between two checks (75 or 125).
    std::uint32_t period = 0;
};

// The goal lists of campaign missions "miss000" to "miss013"; none for any
// other name.
std::optional<MissionGoals> mission_goals(std::string_view mission);

} // namespace saltmarch
