/*
 * Translates between panel codes and ship classes, spells and research in both directions. For
 * ships and spells the function that reads a code holds the table, and the reverse one searches it
 * by calling that function over the code range. For research it is the other way round:
 * `research_code` holds the arithmetic and `research_of_code` tries kinds and levels until one
 * matches. Each mapping therefore has one main place to edit.
 */
#include "game/ui/command_codes.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

// The grouped kind of variant `index` with the item `level`.
UpgradeKind grouped(std::size_t index, std::uint8_t level) {
    switch (index) {
    case 4:
        return {UpgradeKind::Arms{level}};
    case 5:
        return {UpgradeKind::Rate{level}};
    case 6:
        return {UpgradeKind::Reach{level}};
    case 7:
        return {UpgradeKind::Special{level}};
    case 8:
        return {UpgradeKind::ArmourKind{level}};
    default:
        return {UpgradeKind::RamKind{level}};
    }
}

} // namespace

std::optional<std::uint8_t> ship_class_of_code(std::uint8_t code) {
    // Holds 0 to 11 once each, which lets `ship_code` find a unique code back: code 35 reads index
    // 2 and gives class 7, and class 7 finds 35.
    constexpr std::array<std::uint8_t, 12> classes = {0, 1, 7, 6, 4, 5, 3, 2, 8, 9, 10, 11};
    if (code < 33 || code > 44) return std::nullopt;
    return classes[code - 33u];
}

std::optional<SpellKind> spell_of_code(std::uint8_t code) {
    switch (code) {
    case 85:
        return SpellKind::ViewMap;
    case 86:
        return SpellKind::Wind;
    case 96:
        return SpellKind::Waterspout;
    case 97:
        return SpellKind::Whirlpool;
    case 98:
        return SpellKind::Reef;
    case 99:
        return SpellKind::Monster;
    case 101:
        return SpellKind::ProtectWeapons;
    case 102:
        return SpellKind::Phantom;
    case 103:
        return SpellKind::Flame;
    case 104:
        return SpellKind::ProtectMagic;
    case 105:
        return SpellKind::Lightning;
    case 106:
        return SpellKind::Fireball;
    default:
        return std::nullopt;
    }
}

std::uint8_t spell_code(SpellKind spell) {
    for (std::uint8_t code = 85; code <= 106; ++code)
        if (spell_of_code(code) == spell) return code;
    return 0;
}

std::optional<std::uint8_t> ship_code(std::uint32_t ship_class) {
    for (std::uint8_t code = 33; code <= 44; ++code)
        if (ship_class_of_code(code) == ship_class) return code;
    return std::nullopt;
}

std::uint8_t research_code(const UpgradeKind& kind, std::uint8_t level) {
    // Three-step kinds share the button of level 2 from there up. Case 7 uses the raw `level`
    // instead, having four buttons.
    const auto l = static_cast<std::uint8_t>(std::min<std::uint8_t>(level, 2));
    switch (kind.value.index()) {
    case 0:
        return 60;
    case 1:
        return 72;
    case 2:
        return 71;
    case 3:
        return 79;
    case 4:
        // Codes 62 to 70 go rate, strength, range for one weapon group and then repeat for the
        // next, hence the step of 3: strength at level 1 is 63 + 3 = 66.
        return static_cast<std::uint8_t>(63 + 3 * l);
    case 5:
        return static_cast<std::uint8_t>(62 + 3 * l);
    case 6:
        return static_cast<std::uint8_t>(64 + 3 * l);
    case 7:
        return static_cast<std::uint8_t>(level >= 3 ? 83 : 80 + level);
    case 8:
        return static_cast<std::uint8_t>(73 + l);
    default:
        return static_cast<std::uint8_t>(76 + l);
    }
}

std::optional<ResearchButton> research_of_code(std::uint8_t code) {
    switch (code) {
    case 60:
        return ResearchButton{{UpgradeKind::Weapons{}}, 0};
    case 71:
        return ResearchButton{{UpgradeKind::Armour{}}, 0};
    case 72:
        return ResearchButton{{UpgradeKind::Ram{}}, 0};
    case 79:
        return ResearchButton{{UpgradeKind::Speed{}}, 0};
    default:
        break;
    }
    // Code 61 passes this check but no kind yields it, so the search below ends with none.
    if (code < 60 || code > 83) return std::nullopt;
    constexpr std::array<std::size_t, 6> kinds = {4, 5, 6, 8, 9, 7};
    for (std::size_t index : kinds) {
        // Special has levels 0 to 3; stopping at 2 would leave code 83 unread.
        const std::uint8_t last = index == 7 ? 3 : 2;
        for (std::uint8_t level = 0; level <= last; ++level) {
            UpgradeKind kind = grouped(index, level);
            if (research_code(kind, level) == code) return ResearchButton{kind, level};
        }
    }
    return std::nullopt;
}

} // namespace saltmarch
