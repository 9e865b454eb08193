/*
 * Looks up the price, duration and name of an upgrade step. The overloads taking an UpgradeKind
 * turn it into a kind number and an index, then call the ones taking plain numbers. Numbers past
 * the end of a table are clamped to its last row instead of being refused.
 */
#include "game/scene/economy/tables.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

std::uint32_t upgrade_kind_number(const UpgradeKind& kind) {
    // The position in the variant is the table row, so the order of its alternatives must match
    // both upgrade tables and the cases of upgrade_name.
    return static_cast<std::uint32_t>(kind.value.index());
}

std::uint32_t upgrade_index(const UpgradeKind& kind) {
    return std::visit(
        [](const auto& k) -> std::uint32_t {
            if constexpr (requires { k.item; })
                return k.item;
            else
                return 0;
        },
        kind.value);
}

namespace {

std::uint32_t upgrade_entry(const UpgradeTable& table, std::uint32_t kind, std::uint32_t index,
                            std::uint32_t level) {
    // Kind 4, index 1 costs 1700 at level 0 and 1800 at any higher level. Index 3 of kind 7 falls
    // back to row 2, which holds the same numbers as its other rows.
    const auto& row = table[std::min<std::uint32_t>(kind, 9)][std::min<std::uint32_t>(index, 2)];
    return row[level == 0 ? 0 : 1];
}

} // namespace

std::uint32_t upgrade_price(std::uint32_t kind, std::uint32_t index, std::uint32_t level) {
    return upgrade_entry(upgrade_prices, kind, index, level);
}

std::uint32_t upgrade_price(const UpgradeKind& kind, std::uint32_t level) {
    return upgrade_price(upgrade_kind_number(kind), upgrade_index(kind), level);
}

float upgrade_seconds(std::uint32_t kind, std::uint32_t index, std::uint32_t level) {
    return seconds_of_ticks(upgrade_entry(upgrade_ticks, kind, index, level));
}

float upgrade_seconds(const UpgradeKind& kind, std::uint32_t level) {
    return upgrade_seconds(upgrade_kind_number(kind), upgrade_index(kind), level);
}

std::string_view upgrade_name(const UpgradeKind& kind) {
    std::uint32_t index = upgrade_index(kind);
    switch (upgrade_kind_number(kind)) {
    case 0:
        return upgrade_names[0];
    case 1:
        return upgrade_names[1];
    case 2:
        return upgrade_names[2];
    case 3:
        return upgrade_names[3];
    case 4:
        return upgrade_names[4 + std::min<std::uint32_t>(index, 2)];
    case 5:
        return upgrade_names[7 + std::min<std::uint32_t>(index, 2)];
    case 6:
        return upgrade_names[10 + std::min<std::uint32_t>(index, 2)];
    case 7:
        // This kind has four names, 13 to 16, so its index may reach 3; the next group starts at
        // 17.
        return upgrade_names[13 + std::min<std::uint32_t>(index, 3)];
    case 8:
        return upgrade_names[17 + std::min<std::uint32_t>(index, 2)];
    default:
        return upgrade_names[20 + std::min<std::uint32_t>(index, 2)];
    }
}

} // namespace saltmarch
