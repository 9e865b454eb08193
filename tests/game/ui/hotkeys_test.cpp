// Key bindings from the defaults and the settings, and the key-name table.

#include "game/ui/hotkeys.hpp"
#include "game/ui/key_tables.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// These tests follow a binding from key name to scan code to slot. The key-name table supplies the
// names and codes, default_hotkeys fills the slots, and parse_hotkeys lays the settings entries
// over those defaults. An entry that cannot be read leaves its slot at the default, so the default
// table is the yardstick for both accepted and refused entries.
TEST(Hotkeys, KeyNameTable) {
    std::set<std::string_view> codes;
    std::set<std::uint8_t> scans;
    for (const KeyName& row : key_names) {
        EXPECT_FALSE(row.name.empty());
        // A failed insert means a duplicate. Codes and scan codes must be unique, but names may
        // repeat: 0x1D and 0x9D are both Ctrl.
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        EXPECT_TRUE(scans.insert(row.scan).second) << row.code;
        // Zero marks an unbound slot or an absent modifier, so no real key may use it.
        EXPECT_NE(row.scan, 0);
        // The input controls' lookup by physical key reads the same rows.
        EXPECT_EQ(scan_code(row.code), row.controls ? std::optional{row.scan} : std::nullopt)
            << row.code;
    }
    EXPECT_EQ(key_names.front().code, "Escape");
    // Fixed positions catch a row inserted or moved among the function keys: F1 to F10 spans nine
    // rows, just as 0x3B to 0x44 spans nine codes.
    EXPECT_EQ(key_names[58].code, "F1");
    EXPECT_EQ(key_names[67].code, "F10");
    EXPECT_EQ(key_names[67].scan, 0x44);
    EXPECT_EQ(key_names.back().code, "Delete");
    // A shared name resolves to one key, here the left Ctrl. Matching ignores case but needs the
    // whole name, so "Ctr" finds nothing.
    EXPECT_EQ(key_name_scan_code("Ctrl"), 0x1D);
    EXPECT_EQ(key_name_scan_code("Up"), 0xC8);
    EXPECT_EQ(key_name_scan_code("enter"), 0x1C);
    EXPECT_EQ(key_name_scan_code("/"), 0x35);
    EXPECT_EQ(key_name_scan_code("page down"), 0xD1);
    EXPECT_EQ(key_name_scan_code("Ctr"), std::nullopt);
    EXPECT_EQ(key_name_scan_code(""), std::nullopt);
    EXPECT_EQ(scan_code_name(0x9D), "Ctrl");
    EXPECT_EQ(scan_code_name(0xC8), "Up");
    EXPECT_EQ(scan_code_name(0x4F), "1");
    EXPECT_EQ(scan_code_name(0x00), std::nullopt);
}

TEST(Hotkeys, Defaults) {
    const HotkeyTable table = default_hotkeys();
    // Slot number to scan code. Slots left out, such as 23 and 25, must be unbound.
    const std::map<std::uint32_t, std::uint8_t> bound = {
        {1, 0x1F},  {2, 0x1F},  {3, 0x21},  {4, 0x32},  {5, 0x26},   {6, 0x19},   {7, 0x20},
        {8, 0x14},  {9, 0x30},  {10, 0x13}, {11, 0x16}, {12, 0x13},  {13, 0x21},  {14, 0x1E},
        {15, 0x2F}, {16, 0x20}, {17, 0x13}, {18, 0x12}, {19, 0x20},  {20, 0x13},  {21, 0x13},
        {22, 0x2E}, {24, 0x21}, {26, 0x32}, {27, 0x20}, {28, 0x14},  {29, 0x1F},  {30, 0x2E},
        {31, 0x11}, {32, 0x1E}, {33, 0x30}, {34, 0x14}, {35, 0x32},  {36, 0x1F},  {37, 0x20},
        {38, 0x13}, {39, 0x18}, {40, 0x25}, {41, 0x21}, {42, 0x10},  {43, 0x21},  {44, 0x20},
        {45, 0x30}, {46, 0x24}, {47, 0x1F}, {48, 0x14}, {49, 0x22},  {50, 0x2E},  {51, 0x30},
        {52, 0x17}, {53, 0x18}, {61, 0x1E}, {71, 0x32}, {72, 0x13},  {79, 0x1F},  {80, 0x21},
        {81, 0x10}, {82, 0x21}, {83, 0x20}, {84, 0x22}, {108, 0x2E}, {125, 0x1E}, {129, 0x01},
    };
    for (std::uint32_t slot = 1; slot <= hotkey_slot_count; ++slot) {
        auto found = bound.find(slot);
        // No default uses a modifier, so the expected modifier is 0 for every slot.
        HotkeyBinding want{.key = found == bound.end() ? std::uint8_t{0} : found->second,
                           .modifier = 0};
        EXPECT_EQ(table.slot(slot), want) << slot;
    }
    // Slot numbers run from 1 to 129, and those just outside give no binding rather than a
    // neighbour's.
    EXPECT_EQ(table.slot(0), std::nullopt);
    EXPECT_EQ(table.slot(130), std::nullopt);
    EXPECT_EQ(parse_hotkeys({}), table);
}

TEST(Hotkeys, SettingsEntries) {
    struct Row {
        std::map<std::string, std::string> entries;
        // Zero means that no slot may change, so there is no binding to compare.
        std::uint32_t slot;
        HotkeyBinding want;
    };
    // Slot 7's default, expected wherever its entry is refused.
    const HotkeyBinding d7 = default_hotkeys().slots[6];
    // Slot numbers may be decimal or hex after a lowercase 0x, with leading zeros or a plus:
    // "0x+1A" is 26. They are not cut to a byte, so "0x101", which is 257, leaves slot 1 alone. A
    // binding takes at most one modifier, joined by plus or minus, and spaces around the parts are
    // ignored. A lone "-" or "+" is the key itself, but "Ctrl+-" is refused.
    const std::vector<Row> rows = {
        {{{"7", "ctrl+s"}}, 7, {0x1F, 0x1D}},
        {{{"7", "  Ctrl  +  S "}}, 7, {0x1F, 0x1D}},
        {{{"7", "Shift-Up"}}, 7, {0xC8, 0x2A}},
        {{{"0x10", "F12"}}, 16, {0x58, 0}},
        {{{"0x+1A", "f11"}}, 26, {0x57, 0}},
        {{{"0x0a", "Tab"}}, 10, {0x0F, 0}},
        {{{"+7", "Q"}}, 7, {0x10, 0}},
        {{{"007", "Q"}}, 7, {0x10, 0}},
        {{{"7", "-"}}, 7, {0x0C, 0}},
        {{{"7", "+"}}, 7, {0x4E, 0}},
        {{{"7", "Ctrl+-"}}, 7, d7},
        {{{"7", "-Ctrl"}}, 7, d7},
        {{{"7", "Shift+Ctrl+S"}}, 7, d7},
        {{{"7", "Num Lock"}}, 7, {0x45, 0}},
        {{{"7", "Nope"}}, 7, d7},
        {{{"7", ""}}, 7, d7},
        {{{"129", "F1"}}, 129, {0x3B, 0}},
        {{{"0", "F1"}, {"130", "F1"}, {"300", "F1"}, {"-1", "F1"}, {"0x", "F1"}}, 129, {0x01, 0}},
        {{{"0x101", "F1"}}, 1, default_hotkeys().slots[0]},
        {{{"256", "F1"}}, 0, {}},
        {{{"7 ", "F1"}}, 7, d7},
        {{{"0X7", "F1"}}, 7, d7},
        // In ascending key order 5 comes after 05 and 0x5, so it decides.
        {{{"5", "F3"}, {"05", "F1"}, {"0x5", "F2"}}, 5, {0x3D, 0}},
        {{{"Ctrl", "Ctrl"}, {"7", "Up"}}, 7, {0xC8, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries.begin()->first + " = " + row.entries.begin()->second);
        HotkeyTable table = parse_hotkeys(row.entries);
        if (row.slot != 0) {
            EXPECT_EQ(table.slot(row.slot), row.want);
        }
        // Nothing else changes.
        HotkeyTable others = default_hotkeys();
        // Copying the tested slot across leaves the comparison to cover the remaining slots, which
        // must still hold their defaults.
        if (row.slot != 0) others.slots[row.slot - 1] = table.slots[row.slot - 1];
        EXPECT_EQ(table, others);
    }
}

TEST(Hotkeys, ExtendedKeysCarryThePrefixBit) {
    // Up is 0xC8, that is 0x48 with 0x80 added. The high bit must survive parsing both with a
    // modifier and without one.
    HotkeyTable table = parse_hotkeys({{"3", "Ctrl+Up"}, {"4", "Down"}});
    EXPECT_EQ(table.slot(3), (HotkeyBinding{0xC8, 0x1D}));
    EXPECT_EQ(table.slot(4), (HotkeyBinding{0xD0, 0}));
    // The physical code tells the right Ctrl from the left, which the name "Ctrl" in a setting
    // does not: that gives 0x1D.
    EXPECT_EQ(scan_code("ControlRight"), 0x9D);
    EXPECT_EQ(scan_code("ArrowUp"), 0xC8);
}

} // namespace
} // namespace saltmarch
