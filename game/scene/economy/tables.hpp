#pragma once
// The economy's fixed numbers: ship classes with their prices and default
// arming, building prices, stock item and fitting prices, the fort arming
// lists, and the price and duration of every research step. Each table is
// written down once here; everything that pays or arms reads it.

#include "game/scene/building_type.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/ship_class.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace saltmarch {

inline constexpr std::size_t stock_item_count = 9;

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

inline constexpr std::uint8_t small_fort_wanted[] = {4, 5, 6};
inline constexpr std::uint8_t small_fort_spare[] = {4, 4, 4, 4};
inline constexpr std::uint8_t medium_fort_wanted[] = {0, 4, 4, 6, 7};
inline constexpr std::uint8_t medium_fort_spare[] = {0, 0, 4, 4, 4, 4, 4};
inline constexpr std::uint8_t big_fort_wanted[] = {0, 1, 4, 5, 6, 7, 8};
inline constexpr std::uint8_t big_fort_spare[] = {0, 0, 4, 4, 4, 4, 4, 6, 6};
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

inline constexpr std::array<std::uint16_t, 13> building_prices{400, 500, 600, 1000, 1500, 700, 800,
                                                               200, 400, 600, 900,  1000, 1000};

// The price of a building type; 0 outside 50 to 62.
constexpr std::uint32_t building_price(std::uint32_t type) {
    return is_settlement_building(type) ? building_prices[type - 50] : 0;
}

inline constexpr std::array<std::string_view, stock_item_count> ITEM_NAMES{
    "bowmen",         "javelin men", "swordsmen",    "TRANS", "gastraphetes",
    "small catapult", "ballista",    "big catapult", "onager"};

// The crews' prices come from their own pairs; the weapons cost 50 (items 3
// to 5) or 70 (items 6 to 8) amber and no fish.
inline constexpr std::array<std::array<std::uint32_t, 2>, 3> crew_prices{
    {{30, 200}, {30, 200}, {30, 300}}};

constexpr std::uint32_t item_amber(std::uint32_t item) {
    if (item < 3) return crew_prices[item][0];
    return item < 6 ? 50 : 70;
}
constexpr std::uint32_t item_fish(std::uint32_t item) {
    return item < 3 ? crew_prices[item][1] : 0;
}

// Items 6 to 8 take two places, the others one.
constexpr std::uint32_t item_places(std::uint32_t item) {
    return item >= 6 ? 2 : 1;
}

// The price of an armour or ram fitting made new, by level (0 none).
inline constexpr std::array<std::uint32_t, 3> armour_fitting_prices{0, 30, 60};
inline constexpr std::array<std::uint32_t, 3> ram_fitting_prices{0, 25, 50};

constexpr std::uint32_t armour_fitting_price(std::uint32_t level) {
    return armour_fitting_prices[level > 2 ? 2 : level];
}
constexpr std::uint32_t ram_fitting_price(std::uint32_t level) {
    return ram_fitting_prices[level > 2 ? 2 : level];
}

// The fort arming lists of types 52 to 54: wanted items and spare items.
struct FortLists {
    std::span<const std::uint8_t> wanted;
    std::span<const std::uint8_t> spare;
};
constexpr FortLists fort_lists(std::uint32_t type) {
    switch (type) {
    case 52:
        return {economy_lists::small_fort_wanted, economy_lists::small_fort_spare};
    case 53:
        return {economy_lists::medium_fort_wanted, economy_lists::medium_fort_spare};
    case 54:
        return {economy_lists::big_fort_wanted, economy_lists::big_fort_spare};
    default:
        return {};
    }
}

// Per kind 0 to 9, per index row 0 to 2: (level 0, any higher level).
using UpgradeTable = std::array<std::array<std::array<std::uint32_t, 2>, 3>, 10>;

inline constexpr UpgradeTable upgrade_prices{{
    {{{1300, 1300}, {1300, 1300}, {1300, 1300}}},
    {{{1000, 1500}, {1000, 1500}, {1000, 1500}}},
    {{{1000, 1500}, {1000, 1500}, {1000, 1500}}},
    {{{2000, 3000}, {2000, 3000}, {2000, 3000}}},
    {{{1500, 1700}, {1700, 1800}, {1800, 2600}}},
    {{{0, 0}, {1500, 0}, {1700, 1900}}},
    {{{1000, 1900}, {1800, 2400}, {1900, 2800}}},
    {{{2000, 2000}, {2000, 2000}, {2000, 2000}}},
    {{{300, 600}, {400, 700}, {500, 900}}},
    {{{500, 700}, {600, 800}, {700, 900}}},
}};

inline constexpr UpgradeTable upgrade_ticks{{
    {{{450, 450}, {450, 450}, {450, 450}}},
    {{{600, 700}, {600, 700}, {600, 700}}},
    {{{600, 700}, {600, 700}, {600, 700}}},
    {{{600, 700}, {600, 700}, {600, 700}}},
    {{{100, 125}, {100, 170}, {170, 150}}},
    {{{0, 0}, {200, 0}, {250, 290}}},
    {{{150, 285}, {270, 360}, {240, 420}}},
    {{{400, 400}, {400, 400}, {400, 400}}},
    {{{465, 480}, {470, 485}, {475, 495}}},
    {{{465, 480}, {470, 485}, {475, 495}}},
}};

// The kind number 0 to 9 of an upgrade and its index byte (0 for the kinds
// without one).
std::uint32_t upgrade_kind_number(const UpgradeKind& kind);
std::uint32_t upgrade_index(const UpgradeKind& kind);

std::uint32_t upgrade_price(std::uint32_t kind, std::uint32_t index, std::uint32_t level);
std::uint32_t upgrade_price(const UpgradeKind& kind, std::uint32_t level);
// Whole ticks × 0.04.
float upgrade_seconds(std::uint32_t kind, std::uint32_t index, std::uint32_t level);
float upgrade_seconds(const UpgradeKind& kind, std::uint32_t level);

// The item's name as the player sees it ("rigging", "silver armour", ...).
std::string_view upgrade_name(const UpgradeKind& kind);

// The names by Levels field: weapons, ram, armour, speed (one each), arms,
// rate, reach (three), special (four), armour_kinds, ram_kinds (three).
inline constexpr std::array<std::string_view, 23> upgrade_names{"weapons",
                                                                "rams",
                                                                "armour",
                                                                "rigging",
                                                                "marines' strength",
                                                                "medium weapons' strength",
                                                                "strong weapons' strength",
                                                                "marines' rate of fire",
                                                                "medium weapons' rate of fire",
                                                                "strong weapons' rate of fire",
                                                                "marines' range",
                                                                "medium weapons' range",
                                                                "strong weapons' range",
                                                                "Greek fire ships",
                                                                "quick lime ships",
                                                                "fire rammers",
                                                                "ships of the dead",
                                                                "regular armour",
                                                                "silver armour",
                                                                "golden armour",
                                                                "regular rams",
                                                                "silver rams",
                                                                "golden rams"};

} // namespace saltmarch
