#pragma once
// What a ship is by its class: one row per class, read by everything that
// sails, fights, loads, prices or names a ship. A ship keeps its class as
// the plain `kind` byte it is saved with; each reader clamps that byte its
// own way before it looks a row up.

#include <array>
#include <cstdint>
#include <string_view>

namespace saltmarch {

enum class ShipClass : std::uint8_t {
    Boat,
    Merchant,
    RoyalShip,
    Bomber,
    Boarder,
    Rammer,
    ShipKiller,
    MenKiller,
    FireShip,
    QuickLimeShip,
    FireRammer,
    ShipOfTheDead,
};

inline constexpr std::size_t ship_class_count = 12;

struct ShipClassFacts {
    std::string_view name;
    // Full hull in 650ths of a hit point unit (× 650 / 15 in fifteenths).
    std::uint32_t hull = 0;
    // Base of the sailing top speed.
    std::uint32_t speed = 0;
    // Base of the acceleration, also the battle speed figure.
    std::uint32_t accel = 0;
    // Squads plus weapon weights the ship can carry.
    std::uint32_t marines = 0;
    // Arms places of the load panel and the arming limit of a new ship (a
    // built-in weapon takes one).
    std::uint32_t arms_places = 0;
    std::uint32_t treasure_rooms = 0;
    std::uint32_t hero_rooms = 0;
    // Weight in a strike, also the ship's own share of its load.
    std::uint32_t strike_weight = 0;
    // What a shot at a ship of the class adds to its chance of missing.
    std::uint32_t evasion = 0;
    // Side of the picture in pixels; also the plank length.
    std::uint32_t size = 0;
    // Price of a new ship: amber, and fish in hundreds.
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    // Worth of a bare hull (what a sale gives a twentieth of; Fire Ship,
    // Fire Rammer and Ship of the Dead are worth less than they cost).
    std::uint32_t worth = 0;
};

// clang-format off
inline constexpr std::array<ShipClassFacts, ship_class_count> ship_class_table{{
    // name               hull speed accel marines arms treasure heroes weight evasion size amber fish worth
    {"Boat",               28, 150, 150,  4, 0, 1, 0,  7,  5, 56,  200,  0,  200},
    {"Merchant",           90, 140, 140, 10, 0, 1, 0, 10,  8, 64,  400,  2,  400},
    {"Royal Ship",        100, 100,  80,  5, 5, 2, 2, 21, 20, 80, 1100,  4, 1100},
    {"Bomber",            120,  60,  40,  7, 7, 1, 1, 18, 25, 80, 1300,  4, 1300},
    {"Boarder",            65,  90,  90,  4, 4, 1, 1, 10, 15, 72,  900,  2,  900},
    {"Rammer",             70, 150, 120,  3, 3, 1, 1, 12, 15, 72,  800,  3,  800},
    {"Ship Killer",        36, 120, 120,  2, 2, 1, 0,  6, 10, 72,  700,  2,  700},
    {"Men Killer",         36, 130, 130,  2, 2, 1, 0,  6, 10, 72,  600,  2,  600},
    {"Fire Ship",          65,  90,  90,  0, 0, 0, 0,  3, 10, 64,  700,  2,  600},
    {"Quick Lime Ship",    75, 100, 100,  1, 1, 0, 0,  4, 15, 72,  900,  2,  900},
    {"Fire Rammer",       110, 120, 120,  0, 1, 0, 0,  2, 10, 72,  700,  2,  600},
    {"Ship of the Dead",  120, 100, 100,  3, 3, 0, 0,  4, 15, 72,  990, 10,  900},
}};
// clang-format on

// The row of a class number taken mod 12, as most readers of the `kind`
// byte take it.
constexpr const ShipClassFacts& class_facts(std::uint64_t ship_class) {
    return ship_class_table[static_cast<std::size_t>(ship_class % ship_class_count)];
}

// The Royal Ship, the Bomber and the Rammer draw too much water for the
// shallow cells beside a deposit or a yard.
constexpr bool deep_draught(std::uint32_t ship_class) {
    return ship_class == 2 || ship_class == 3 || ship_class == 5;
}

} // namespace saltmarch
