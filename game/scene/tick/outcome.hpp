#pragma once
// How a mission ends: the goal tests, the outcome check of missions without
// goal lists (also the lockstep turn's check), and the countdown the tick runs
// once per call after its fixed steps.

#include "game/scene/goal_test.hpp"
#include "game/scene/goals.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// Seconds between two checks of a mission without goal lists.
inline constexpr float outcome_check_seconds = 10.0F;
// Ticks the victory tests must hold, and the length of the defeat countdown.
inline constexpr std::uint32_t outcome_hold_ticks = 250;

// An index of 11 or more names no goal and is never met.
bool standard_goal_met(const Scene& scene, std::uint64_t index);
// The heroes the human side holds: its ships' first, then those staying in
// its settlements; duplicates kept.
std::vector<std::uint8_t> human_heroes(const Scene& scene);
bool goal_test_holds(const Scene& scene, const GoalTest& test);
std::optional<Outcome> check_outcome(const Scene& scene);
// One step of the countdown with the tick call's dt.
void outcome_countdown(Scene& scene, float dt);

} // namespace saltmarch
