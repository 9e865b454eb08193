#pragma once
// The human side's statistics of the running mission and the campaign score
// brought in. Arrays by ship class count a class above 11 under 11.

#include "game/scene/ship_class.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

inline constexpr std::size_t monster_class_count = 10;

struct Stats {
    std::array<std::uint32_t, ship_class_count> ships_destroyed{};
    std::array<std::uint32_t, ship_class_count> ships_boarded{};
    // Class ids 50 to 65.
    std::uint32_t buildings_destroyed = 0;
    // By class id - 500.
    std::array<std::uint32_t, monster_class_count> monsters_killed{};
    // Class ids 66 to 73.
    std::uint32_t lairs_destroyed = 0;
    std::array<std::uint32_t, ship_class_count> ships_lost{};
    // Class ids 50 to 67.
    std::uint32_t buildings_lost = 0;
    std::uint64_t fish_caught = 0;
    std::uint64_t amber_earned = 0;
    std::uint32_t treasures_found = 0;
    // The campaign score of the earlier missions.
    std::uint64_t earlier = 0;

    bool operator==(const Stats&) const = default;
};

} // namespace saltmarch
