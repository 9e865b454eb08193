#pragma once
// What a blow does to the crews and weapons of a ship or fort, and what a ram
// does to two ships. Nothing here touches a hull or looks an object up: the
// callers pass the condition lists and the figures of the two ships and apply
// the results. Every draw comes from the random state the caller passes.

#include "game/scene/rng.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

// Per arms category 0 to 8, a unit's condition in percent, in list order.
using ConditionLists = std::array<std::vector<std::uint8_t>, 9>;

// A unit's weight at full condition, by category.
inline constexpr std::array<std::uint32_t, 9> unit_weight{2860, 2990, 3120, 5450, 5590,
                                                          5720, 8840, 9360, 9100};

// ---- The ram tables (index: ship class mod 12) ----

inline constexpr std::array<std::uint32_t, 12> class_ram_strength{10, 12, 100, 60, 30,  140,
                                                                  20, 40, 10,  10, 190, 10};
// By 3 × min(ram kind, 2) + min(ram level, 2).
inline constexpr std::array<std::uint32_t, 9> ram_kind_factor{100, 110, 117, 125, 135,
                                                              145, 160, 175, 200};
// By angle class 0 (other), 1 (same heading), 2 (head on).
inline constexpr std::array<std::uint32_t, 3> forward_share{90, 55, 20};
inline constexpr std::array<std::uint32_t, 3> return_share{4, 12, 20};
// By min(rammer's speed level, 2).
inline constexpr std::array<std::int64_t, 3> speed_divisor{60000, 69000, 78000};

// One ship's figures for a ram.
struct RamRecord {
    // Only the low three bits count.
    std::uint8_t heading = 0;
    float speed = 0.0F;
    std::uint32_t ship_class = 0;
    std::uint8_t ram_kind = 0;
    std::uint8_t ram_level = 0;
    std::uint8_t speed_level = 0;
};

// 1 for equal headings, 2 for opposite ones, else 0.
std::uint32_t ram_angle_class(std::uint8_t rammer_heading, std::uint8_t target_heading);

// Spreads `points` over the units of categories first .. end − 1 in a random
// order and writes their new conditions; true when one was written as 0.
// With `non_lethal` no written condition drops below 10.
bool spread_blow(ConditionLists& lists, std::uint32_t first, std::uint32_t end,
                 std::uint32_t points, bool non_lethal, RngState& rng);

// A shot's crew and weapon losses: removes destroyed units and wears the last
// one hit; true when a unit was removed.
bool kill_units(ConditionLists& lists, std::uint32_t first, std::uint32_t end, std::uint32_t points,
                RngState& rng);

// The damage to the rammed ship and the recoil to the rammer, in hull points.
std::pair<float, float> ram_impact(const RamRecord& rammer, const RamRecord& target,
                                   std::uint32_t angle_class);

// The worth of ramming the candidate, a percentage of at most 200.
std::int32_t ram_advantage(const RamRecord& chooser, const RamRecord& candidate, std::int32_t way);

// The ship class of the fire rammer.
inline constexpr std::uint8_t fire_rammer = 10;

} // namespace saltmarch
