#pragma once
// How a new ship of each class is built and armed: what it needs besides a
// settlement and a shipyard, the arms it is built with and their stand-ins,
// and its armour and ram fittings. Making an object from a map record arms
// its ship by this table, as the shipyard does.

#include "game/scene/ship_class.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace saltmarch {

// What a ship class needs besides a settlement and a shipyard.
enum NeedBits : std::uint8_t {
    need_town = 1,
    need_workshop = 2,
    need_smithy = 4,
};

// How a new ship of a class is built and armed; its name, price and arms
// places are the class's facts (ship_class.hpp).
struct ShipClassRow {
    std::uint8_t needs = 0;
    std::span<const std::uint8_t> required;
    std::span<const std::uint8_t> alternatives;
    // (wanted level, fallback level); 0 none.
    std::array<std::uint8_t, 2> armour{};
    std::array<std::uint8_t, 2> ram{};
};

namespace economy_lists {
inline constexpr std::uint8_t royal_required[] = {0, 2, 4, 8};
inline constexpr std::uint8_t royal_alternatives[] = {0, 2, 4, 5};
inline constexpr std::uint8_t bomber_items[] = {0, 1, 4, 6, 7};
inline constexpr std::uint8_t boarder_required[] = {1, 2, 2, 3};
inline constexpr std::uint8_t boarder_alternatives[] = {1, 1, 2, 2};
inline constexpr std::uint8_t rammer_required[] = {1, 4, 5};
inline constexpr std::uint8_t rammer_alternatives[] = {1, 4, 4};
inline constexpr std::uint8_t killer_required[] = {5, 4};
inline constexpr std::uint8_t killer_alternatives[] = {4, 4};
inline constexpr std::uint8_t men_killer_items[] = {3, 0};
inline constexpr std::uint8_t lime_items[] = {1};
} // namespace economy_lists

inline constexpr std::array<ShipClassRow, ship_class_count> ship_classes{{
    {0, {}, {}, {0, 0}, {0, 0}},         // Boat
    {need_town, {}, {}, {0, 0}, {0, 0}}, // Merchant
    {need_workshop | need_smithy,
     economy_lists::royal_required,
     economy_lists::royal_alternatives,
     {2, 0},
     {2, 0}}, // Royal Ship
    {need_workshop,
     economy_lists::bomber_items,
     economy_lists::bomber_items,
     {2, 1},
     {0, 0}}, // Bomber
    {need_workshop | need_smithy,
     economy_lists::boarder_required,
     economy_lists::boarder_alternatives,
     {1, 0},
     {0, 0}}, // Boarder
    {need_town,
     economy_lists::rammer_required,
     economy_lists::rammer_alternatives,
     {1, 0},
     {2, 1}}, // Rammer
    {need_workshop,
     economy_lists::killer_required,
     economy_lists::killer_alternatives,
     {0, 0},
     {1, 0}}, // Ship Killer
    {need_workshop,
     economy_lists::men_killer_items,
     economy_lists::men_killer_items,
     {1, 0},
     {0, 0}},                                            // Men Killer
    {need_town | need_workshop, {}, {}, {0, 0}, {0, 0}}, // Fire Ship
    {need_town | need_workshop,
     economy_lists::lime_items,
     economy_lists::lime_items,
     {1, 0},
     {0, 0}},                                                          // Quick Lime Ship
    {need_town | need_workshop, {}, {}, {0, 0}, {0, 0}},               // Fire Rammer
    {need_town | need_workshop | need_smithy, {}, {}, {0, 0}, {0, 0}}, // Ship of the Dead
}};

} // namespace saltmarch
