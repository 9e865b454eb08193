#pragma once
// The economy's fixed numbers: building prices, stock item and fitting
// prices, the fort arming lists, and the price and duration of every
// research step; the ship classes' arming is in ship_arming.hpp. Each table
// is written down once; everything that pays or arms reads it.

#include "game/scene/building_type.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/ship_arming.hpp"
#include "game/scene/ship_class.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace saltmarch {

inline constexpr std::size_t stock_item_count = 9;

namespace economy_lists {
inline constexpr std::uint8_t small_fort_wanted[] = {4, 5, 6};
inline constexpr std::uint8_t small_fort_spare[] = {4, 4, 4, 4};
inline constexpr std::uint8_t medium_fort_wanted[] = {0, 4, 4, 6, 7};
inline constexpr std::uint8_t medium_fort_spare[] = {0, 0, 4, 4, 4, 4, 4};
inline constexpr std::uint8_t big_fort_wanted[] = {0, 1, 4, 5, 6, 7, 8};
inline constexpr std::uint8_t big_fort_spare[] = {0, 0, 4, 4, 4, 4, 4, 6, 6};
} // namespace economy_lists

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
