#pragma once
// The help panel's objective lines, from the mission's description and, for
// battles and single missions, its kill conditions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

inline constexpr std::size_t kill_condition_count = 11;

std::vector<std::string>
objective_lines(const std::vector<std::string>& description, bool battle_or_single,
                const std::array<std::uint8_t, kill_condition_count>& kills);

} // namespace saltmarch
