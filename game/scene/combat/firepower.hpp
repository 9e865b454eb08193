#pragma once
// The arms figures a firing turn works from: which categories are loaded and
// allowed to fire, how far each reaches at the owner's research, and how
// strong a category of arms is.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

// Arms categories 0 to 8 are the weapon kinds, 9 a Fire Ship's fire and 10 a
// Quick Lime Ship's lime; 11 has room everywhere and is never armed.
inline constexpr std::size_t category_slots = 12;
using UnitCounts = std::array<std::uint8_t, category_slots>;

// Fire Ships and Quick Lime Ships work with 11 categories and 4 groups.
constexpr bool has_special_group(std::uint32_t ship_class) {
    return ship_class == 8 || ship_class == 9;
}

// The rows of the arms strength table (weapon_damage).
inline constexpr std::size_t strength_rows = 19;

// The strength of a row at the level: the first triplet, else the second.
std::uint32_t arms_strength_of(std::size_t row, std::uint32_t level);

// Per category the squads (0 to 2) or weapons (3 to 11) aboard, each capped
// at 255; all 0 for an object without a ship part.
UnitCounts unit_counts(const Object& object);

// The research levels of the object's owner; all 0 without one.
Levels owner_levels(const Scene& scene, const Object& object);

struct ReadyBits {
    bool ram_due = false;
    bool board_due = false;
    // Bits 0-3 the groups with a loaded and allowed category, bit 4 the ram
    // check, bit 5 the board check.
    std::uint8_t groups = 0;
};

// Marks the categories and groups that may fire this turn and whether ram
// and board checks are due. The object must have a ship part.
ReadyBits refresh_ready_weapons(Scene& scene, std::size_t index);

// The reach level of an arms group for the object: 2 with hero 1 aboard or
// for the special group, else the owner's research.
std::uint32_t weapon_level(const Scene& scene, std::size_t index, std::uint32_t group);

// A category's strength in fifteenths of a hull point.
std::uint32_t category_firepower(const Scene& scene, std::size_t index, std::uint32_t category);

// Drops from the object's unit mend the units it no longer has.
void prune_unit_mends(Scene& scene, ObjectId id);

} // namespace saltmarch
