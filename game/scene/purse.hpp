#pragma once
// A side's purse, research levels and mission permits as every subsystem
// reads and changes them. The acting side's purse lives in the scene itself;
// every other side's in the purse map, where a missing entry reads as empty.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// For each of the nine stock items the conditions (percent) of its pieces.
using Stock = std::array<std::vector<std::uint8_t>, 9>;

// Adds the amounts (negative to pay) to the side's purse. Each sum is taken
// in 64 bits and saturated into 0 to 2^32 - 1, so a purse never wraps. What
// the acting side receives also counts into its statistics. No side: nothing.
void credit_purse(Scene& scene, std::optional<Side> side, std::int64_t amber, std::int64_t fish);

// Lowers both amounts by the price, each floored at 0, without statistics;
// the entry of a side other than the acting one is created when missing.
void pay_directly(Scene& scene, std::optional<Side> side, std::uint32_t amber, std::uint32_t fish);

// The side's purse in the purse map, made empty when missing.
Purse& side_purse_entry(Scene& scene, Side side);

// The side's (amber, fish); (0, 0) for no side or a side without an entry.
Purse purse_of(const Scene& scene, std::optional<Side> side);

// Both amounts at least the price's.
bool purse_holds(const Scene& scene, std::optional<Side> side, std::uint32_t amber,
                 std::uint32_t fish);

// The side's stored levels; all 0 for no side or a side without an entry.
Levels research_levels_of(const Scene& scene, std::optional<Side> side);

// Whether the mission permits bit n (0 to 127) to the acting side.
bool permitted(const Scene& scene, std::uint32_t bit);
// Clears permit bit n.
void clear_permit(Scene& scene, std::uint32_t bit);

} // namespace saltmarch
