#pragma once
// The per-class and per-building numbers the order handlers share, each
// written down once. Index = ship class (Boat 0 ... Ship of the Dead 11); a
// building's price is the economy's (`building_price`, economy/tables.hpp).

#include "game/scene/building_type.hpp"

#include <array>
#include <cstdint>

namespace saltmarch::order_tables {

using ByClass = std::array<std::uint8_t, 12>;

// Squads plus hundreds of goods; only boats and merchants carry goods.
inline constexpr ByClass hold_places{4, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr ByClass highest_armour{0, 0, 2, 2, 1, 1, 0, 1, 0, 1, 0, 0};
inline constexpr ByClass highest_ram{0, 0, 2, 0, 0, 2, 1, 0, 0, 0, 0, 0};
// The load panel's armour and ram slots.
inline constexpr ByClass armour_slot{0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0};
inline constexpr ByClass ram_slot{0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0};

// Weight of an arms piece: the strong weapons (6 to 8) take two places.
constexpr std::uint32_t arms_weight(std::uint32_t kind) {
    return kind >= 6 && kind <= 8 ? 2 : 1;
}

// A fort holds class id × 3 − 152 weight units (4, 7, 10).
constexpr std::uint32_t fort_places(std::uint32_t class_id) {
    return is_fortress(class_id) ? class_id * 3 - 152 : 0;
}

// The price of upgrading to a Town (51) or a Dock (59).
constexpr std::uint32_t upgrade_price_of(std::uint32_t type) {
    return is_type(type, BuildingType::Town) ? 500 : is_type(type, BuildingType::Dock) ? 600 : 0;
}

// By stock item group (items 0-2, 3-5, 6-8): make and mend time in ticks and
// amber price; fish value of the crews (items 0 to 2), a hundredth of it
// refunded.
inline constexpr std::array<std::uint32_t, 3> item_ticks{70, 80, 95};
inline constexpr std::array<std::uint32_t, 3> item_amber{30, 50, 70};
inline constexpr std::array<std::uint32_t, 9> item_fish{200, 200, 300, 0, 0, 0, 0, 0, 0};

} // namespace saltmarch::order_tables
