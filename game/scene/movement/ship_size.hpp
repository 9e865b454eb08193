#pragma once
// How big each ship class is drawn, in pixels: a ship's reach to what it
// shoots at and where its plank lies both start from half of it.

#include <array>
#include <cstdint>

namespace saltmarch {

inline constexpr std::array<std::int32_t, 12> ship_size_by_class{56, 64, 80, 80, 72, 72,
                                                                 72, 72, 64, 72, 72, 72};

constexpr std::int32_t ship_size(std::uint64_t ship_class) {
    return ship_size_by_class[static_cast<std::size_t>(ship_class % ship_size_by_class.size())];
}

} // namespace saltmarch
