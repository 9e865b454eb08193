/*
 * Maps keys, spells, building kinds and command panel codes to fixed values through tables and
 * switches. The functions hold no state and do not call one another. Most lookups report an
 * unknown input as an empty optional, whereas the two that return text always give a string.
 */
#include "game/ui/key_tables.hpp"

#include "game/ui/hotkeys.hpp"

#include <array>

namespace saltmarch {

std::optional<std::uint8_t> scan_code(std::string_view key) {
    // Rows not marked for the controls are skipped even when their code matches; the first
    // remaining match wins.
    for (const KeyName& row : key_names)
        if (row.controls && row.code == key) return row.scan;
    return std::nullopt;
}

std::optional<std::uint8_t> digit_group(std::string_view key) {
    // The length test comes first, so that reading key[5] stays in range.
    if (key.size() != 6 || !key.starts_with("Digit") || key[5] < '0' || key[5] > '9')
        return std::nullopt;
    const auto digit = static_cast<std::uint8_t>(key[5] - '0');
    return digit == 0 ? std::uint8_t{9} : static_cast<std::uint8_t>(digit - 1);
}

std::string_view spell_prompt(SpellKind spell) {
    switch (spell) {
    case SpellKind::Reef:
    case SpellKind::Whirlpool:
    case SpellKind::Waterspout:
    case SpellKind::Monster:
        return "Choose a place at sea";
    case SpellKind::ViewMap:
    case SpellKind::Lightning:
    case SpellKind::Fireball:
        return "Choose where to cast it";
    case SpellKind::Phantom:
    case SpellKind::ProtectWeapons:
    case SpellKind::ProtectMagic:
        return "Choose one of your ships or buildings";
    case SpellKind::Wind:
    case SpellKind::Flame:
        break;
    }
    // Shared by the spells that break out above and by a value outside the enumeration.
    return "";
}

std::optional<std::uint8_t> build_button_kind(std::uint8_t code) {
    // Indexed by code − 22 and not in rising order: code 26 gives 57, while code 28 gives 55.
    constexpr std::array<std::uint8_t, 11> kinds = {50, 52, 53, 54, 57, 58, 55, 56, 60, 61, 62};
    if (code < 22 || code > 32) return std::nullopt;
    return kinds[code - 22u];
}

std::string_view building_name(std::uint32_t kind) {
    constexpr std::array<std::string_view, 12> names = {
        "Settlement",   "Town",     "Small Fortress", "Medium Fortress",
        "Big Fortress", "Workshop", "Smithy",         "Port",
        "Shipyard",     "Dock",     "Sage School",    "Temple of the Sea",
    };
    // The table covers kinds 50 to 61; kind 62 and every other number get the name below.
    if (kind >= 50 && kind - 50 < names.size()) return names[kind - 50];
    return "Temple of War";
}

std::optional<RefitButton> refit_button(std::uint8_t code) {
    // These are button codes, a separate numbering from the building kinds above, though the
    // values overlap.
    switch (code) {
    case 54:
        return RefitButton{UpgradeKind{UpgradeKind::Armour{}}, 1};
    case 55:
        return RefitButton{UpgradeKind{UpgradeKind::Armour{}}, 2};
    case 56:
        return RefitButton{UpgradeKind{UpgradeKind::Ram{}}, 1};
    case 57:
        return RefitButton{UpgradeKind{UpgradeKind::Ram{}}, 2};
    default:
        return std::nullopt;
    }
}

} // namespace saltmarch
