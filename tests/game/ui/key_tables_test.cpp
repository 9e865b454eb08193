// The game screen's small key and button tables.

#include "game/ui/command_codes.hpp"
#include "game/ui/key_tables.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

// The tests probe small lookup tables that turn key codes, button numbers and command codes into
// game values. Most checks sit at the edges of a range or beside a gap, where a wrong bound or
// offset would show first. Lookups with no answer mostly return an empty optional, whereas
// building_name falls back to a fixed name. Research codes are also converted back, so both
// directions have to change together.
TEST(KeyTables, ScanCodes) {
    // An empty optional marks a key the input controls do not take. PageDown and F1 are such keys
    // although hotkey settings can name them. Matching is exact, so "keya" fails where "KeyA"
    // gives 0x1E.
    const std::vector<std::pair<std::string, std::optional<std::uint8_t>>> cases = {
        {"Escape", 0x01},       {"Digit1", 0x02},
        {"Digit9", 0x0A},       {"Digit0", 0x0B},
        {"KeyQ", 0x10},         {"Enter", 0x1C},
        {"ControlLeft", 0x1D},  {"KeyA", 0x1E},
        {"Backslash", 0x2B},    {"KeyM", 0x32},
        {"ShiftRight", 0x36},   {"AltLeft", 0x38},
        {"Space", 0x39},        {"NumpadEnter", 0x9C},
        {"ControlRight", 0x9D}, {"AltRight", 0xB8},
        {"Home", 0xC7},         {"ArrowUp", 0xC8},
        {"ArrowLeft", 0xCB},    {"ArrowRight", 0xCD},
        {"End", 0xCF},          {"ArrowDown", 0xD0},
        {"Insert", 0xD2},       {"Delete", 0xD3},
        {"PageUp", {}},         {"PageDown", {}},
        {"Numpad5", {}},        {"NumpadAdd", {}},
        {"CapsLock", {}},       {"F1", {}},
        {"MetaLeft", {}},       {"IntlBackslash", {}},
        {"Lang1", {}},          {"", {}},
        {"keya", {}},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(scan_code(key), code) << key;
}

TEST(KeyTables, DigitGroups) {
    // Groups follow the keyboard's digit row from 0: Digit1 is 0, Digit9 is 8, and Digit0 comes
    // last as 9.
    EXPECT_EQ(digit_group("Digit1"), 0);
    EXPECT_EQ(digit_group("Digit9"), 8);
    EXPECT_EQ(digit_group("Digit0"), 9);
    EXPECT_EQ(digit_group("Numpad1"), std::nullopt);
    // Exactly one digit must follow the prefix, so neither a bare "Digit" nor "Digit10" is read as
    // a group.
    EXPECT_EQ(digit_group("Digit"), std::nullopt);
    EXPECT_EQ(digit_group("Digit10"), std::nullopt);
}

TEST(KeyTables, SpellPrompts) {
    EXPECT_EQ(spell_prompt(SpellKind::Wind), "");
    EXPECT_EQ(spell_prompt(SpellKind::Flame), "");
    // The wording follows the sort of target, so spells share it: Monster and Reef ask for sea,
    // ViewMap and Fireball for any place, ProtectMagic for something the player owns.
    EXPECT_EQ(spell_prompt(SpellKind::Monster), "Choose a place at sea");
    EXPECT_EQ(spell_prompt(SpellKind::Reef), "Choose a place at sea");
    EXPECT_EQ(spell_prompt(SpellKind::ViewMap), "Choose where to cast it");
    EXPECT_EQ(spell_prompt(SpellKind::Fireball), "Choose where to cast it");
    EXPECT_EQ(spell_prompt(SpellKind::ProtectMagic), "Choose one of your ships or buildings");
}

TEST(KeyTables, BuildButtonsAndBuildingNames) {
    // Buttons 22 to 32 build. Their kinds are not a fixed offset away: 22 gives 50, but 26 gives
    // 57 and 28 drops back to 55, so each needs its own entry.
    EXPECT_EQ(build_button_kind(21), std::nullopt);
    EXPECT_EQ(build_button_kind(22), 50);
    EXPECT_EQ(build_button_kind(23), 52);
    EXPECT_EQ(build_button_kind(26), 57);
    EXPECT_EQ(build_button_kind(28), 55);
    EXPECT_EQ(build_button_kind(29), 56);
    EXPECT_EQ(build_button_kind(32), 62);
    EXPECT_EQ(build_button_kind(33), std::nullopt);
    // Kind 0 and the huge number below show the fallback, which is the same name as kind 62's.
    EXPECT_EQ(building_name(0), "Temple of War");
    EXPECT_EQ(building_name(50), "Settlement");
    EXPECT_EQ(building_name(59), "Dock");
    EXPECT_EQ(building_name(61), "Temple of the Sea");
    EXPECT_EQ(building_name(62), "Temple of War");
    // This number is above the signed 32-bit maximum of 2147483647, so the lookup has to cope with
    // the full unsigned range.
    EXPECT_EQ(building_name(4000000000u), "Temple of War");
}

TEST(KeyTables, RefitButtons) {
    EXPECT_EQ(refit_button(53), std::nullopt);
    // Codes come in pairs, one kind at levels 1 and 2. Counting from 54, code 57 is 3: the second
    // pair and its second level, so Ram at level 2.
    EXPECT_EQ(refit_button(54), (RefitButton{{UpgradeKind::Armour{}}, 1}));
    EXPECT_EQ(refit_button(55), (RefitButton{{UpgradeKind::Armour{}}, 2}));
    EXPECT_EQ(refit_button(56), (RefitButton{{UpgradeKind::Ram{}}, 1}));
    EXPECT_EQ(refit_button(57), (RefitButton{{UpgradeKind::Ram{}}, 2}));
    EXPECT_EQ(refit_button(58), std::nullopt);
}

TEST(CommandCodes, ShipClasses) {
    EXPECT_EQ(ship_class_of_code(32), std::nullopt);
    // Classes do not rise with the codes: 33 is class 0, 35 is class 7 and 40 is class 2. Codes
    // outside 33 to 44 have none.
    EXPECT_EQ(ship_class_of_code(33), 0);
    EXPECT_EQ(ship_class_of_code(35), 7);
    EXPECT_EQ(ship_class_of_code(40), 2);
    EXPECT_EQ(ship_class_of_code(41), 8);
    EXPECT_EQ(ship_class_of_code(43), 10);
    EXPECT_EQ(ship_class_of_code(44), 11);
    EXPECT_EQ(ship_class_of_code(45), std::nullopt);
}

TEST(CommandCodes, Spells) {
    EXPECT_EQ(spell_of_code(85), SpellKind::ViewMap);
    EXPECT_EQ(spell_of_code(86), SpellKind::Wind);
    // The spell codes are not contiguous: the nine between Wind and Waterspout must yield nothing,
    // as must 100 and 107 further on.
    for (std::uint8_t code = 87; code <= 95; ++code)
        EXPECT_EQ(spell_of_code(code), std::nullopt) << int(code);
    EXPECT_EQ(spell_of_code(96), SpellKind::Waterspout);
    EXPECT_EQ(spell_of_code(99), SpellKind::Monster);
    EXPECT_EQ(spell_of_code(100), std::nullopt);
    EXPECT_EQ(spell_of_code(106), SpellKind::Fireball);
    EXPECT_EQ(spell_of_code(107), std::nullopt);
}

TEST(CommandCodes, ResearchCodesAndTheirInverse) {
    // The level appears twice, inside the kind and beside it, and the two must agree.
    EXPECT_EQ(research_of_code(83), (ResearchButton{{UpgradeKind::Special{3}}, 3}));
    // A level past the top is held at the top: Special at level 5 gives 83, the code for level 3.
    EXPECT_EQ(research_code({UpgradeKind::Special{}}, 5), 83);
    EXPECT_EQ(research_of_code(61), std::nullopt);
    EXPECT_EQ(research_of_code(59), std::nullopt);
    EXPECT_EQ(research_of_code(84), std::nullopt);
    EXPECT_EQ(research_of_code(60), (ResearchButton{{UpgradeKind::Weapons{}}, 0}));
    // Speed and Weapons carry no level inside the kind, so the separate one is 0.
    EXPECT_EQ(research_of_code(79), (ResearchButton{{UpgradeKind::Speed{}}, 0}));
    EXPECT_EQ(research_of_code(62), (ResearchButton{{UpgradeKind::Rate{0}}, 0}));
    // Codes 69 and 70 are neighbours but belong to different kinds, both at level 2, so a level
    // cannot be read from the code alone.
    EXPECT_EQ(research_of_code(69), (ResearchButton{{UpgradeKind::Arms{2}}, 2}));
    EXPECT_EQ(research_of_code(70), (ResearchButton{{UpgradeKind::Reach{2}}, 2}));
    EXPECT_EQ(research_of_code(75), (ResearchButton{{UpgradeKind::ArmourKind{2}}, 2}));
    EXPECT_EQ(research_of_code(78), (ResearchButton{{UpgradeKind::RamKind{2}}, 2}));
    EXPECT_EQ(research_code({UpgradeKind::Arms{}}, 9), 69);
    // Every code but 61 in 60 to 83 maps back to itself.
    for (std::uint8_t code = 60; code <= 83; ++code) {
        const auto button = research_of_code(code);
        if (code == 61) continue;
        // An assertion that ends the test is needed here, because the next line dereferences the
        // optional.
        ASSERT_TRUE(button.has_value()) << int(code);
        EXPECT_EQ(research_code(button->kind, button->level), code);
    }
}

} // namespace
} // namespace saltmarch
