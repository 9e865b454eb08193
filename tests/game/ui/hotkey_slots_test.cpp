// Which slots a key press triggers, and every key of the key-name table
// from the window layer's number to its scan code, name and held state.

#include "game/ui/hotkey_slots.hpp"

#include <gtest/gtest.h>

#include <set>

namespace saltmarch {
namespace {

// The tests build a hotkey table and a row of command slots by hand, press a key through
// slots_for_key and compare the slot positions it returns. A slot's id picks its binding, while
// the result names the slot's position in the row. The other lookups tie each row of key_names to
// its window-layer number, its code and its held state. Every test fills its own tables, so their
// order does not matter.
CommandSlot slot(std::uint8_t id, bool enabled, bool cancel = false) {
    CommandSlot s;
    s.state = SlotState::Ready;
    s.id = id;
    s.enabled = enabled;
    s.cancel = cancel;
    return s;
}

// Window-layer numbers, which differ from the scan codes held in bindings: A is 4 here but 0x1E in
// the table below.
constexpr std::uint32_t key_a = 4;
constexpr std::uint32_t key_escape = 41;
constexpr std::uint32_t key_left_shift = 225;
constexpr std::uint32_t key_right_alt = 230;
constexpr std::uint32_t key_home = 74;

TEST(HotkeySlots, EnabledMatchesElseTheFirstDisabled) {
    HotkeyTable table;
    // Ids count from 1, so id 10 reads element 9. A binding is the key's scan code, then its
    // modifier's, with 0 for no modifier.
    table.slots[10 - 1] = {0x1E, 0};    // A
    table.slots[11 - 1] = {0x1E, 0};    // A
    table.slots[12 - 1] = {0x1E, 0x1D}; // Ctrl+A
    table.slots[13 - 1] = {0x2A, 0};    // Shift itself
    table.slots[14 - 1] = {0xC7, 0};    // Home
    struct Case {
        const char* name;
        CommandSlots slots;
        std::uint32_t key;
        std::uint32_t modifiers;
        std::set<std::uint32_t> held;
        // Positions in the slot row in ascending order, not ids.
        std::vector<std::size_t> result;
    };
    CommandSlots two_enabled{};
    two_enabled[2] = slot(10, true);
    two_enabled[5] = slot(11, true);
    CommandSlots one_disabled = two_enabled;
    one_disabled[2].enabled = false;
    CommandSlots both_disabled = one_disabled;
    both_disabled[5].enabled = false;
    // Both slots sit on A and differ only in the modifier, so a press with Ctrl must pick position
    // 0 and leave out the plain binding at 1.
    CommandSlots with_control{};
    with_control[0] = slot(12, true);
    with_control[1] = slot(10, true);
    // A plain binding is refused while Shift is down, but pressing Shift sets that very bit, so a
    // binding to Shift itself has to accept it.
    CommandSlots shift_bound{};
    shift_bound[4] = slot(13, true);
    // Both slots have id 14, bound to Home. The cancel flag moves position 11 to Escape, which
    // leaves Home to position 3.
    CommandSlots closing{};
    closing[11] = slot(14, true, true);
    closing[3] = slot(14, true);
    CommandSlots empty_slot{};
    empty_slot[0] = slot(10, true);
    // The slot stays enabled and bound to A, so its state alone keeps it out.
    empty_slot[0].state = SlotState::Empty;
    // Disabled matches count only when no enabled one exists, and then just the first: with
    // positions 2 and 5 both disabled the result is 2 alone.
    const Case cases[] = {
        {"both enabled", two_enabled, key_a, 0, {}, {2, 5}},
        {"one disabled", one_disabled, key_a, 0, {}, {5}},
        {"both disabled", both_disabled, key_a, 0, {}, {2}},
        {"a plain key while Shift is held", two_enabled, key_a, modifier_shift, {}, {}},
        {"a plain key while Alt is held", two_enabled, key_a, modifier_alt, {}, {}},
        {"the logo key counts as Ctrl", with_control, key_a, modifier_logo, {}, {0}},
        {"Ctrl bound", with_control, key_a, modifier_control, {}, {0}},
        {"Shift itself", shift_bound, key_left_shift, modifier_shift, {}, {4}},
        {"the closing button answers Escape", closing, key_escape, 0, {}, {11}},
        {"and not its own key", closing, key_home, 0, {}, {3}},
        {"an empty slot", empty_slot, key_a, 0, {}, {}},
        {"an unknown key", two_enabled, 9999, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slots_for_key(c.slots, table, c.key, c.modifiers, c.held), c.result);
    }
    // A binding with a key other than a modifier as its modifier: held keys.
    table.slots[10 - 1] = {0x1E, 0xC7};
    CommandSlots home_a{};
    home_a[0] = slot(10, true);
    // Home has no bit in the modifier state, so the binding matches only once its window number,
    // 74, is in the held set.
    EXPECT_TRUE(slots_for_key(home_a, table, key_a, 0, {}).empty());
    EXPECT_EQ(slots_for_key(home_a, table, key_a, 0, {key_home}), std::vector<std::size_t>{0});
}

TEST(HotkeySlots, EveryKeyOfTheTable) {
    // Scan codes of the left and right Ctrl, Shift and Alt keys, whose held state comes from the
    // modifier bits.
    const std::set<std::uint8_t> modifiers = {0x1D, 0x9D, 0x2A, 0x36, 0x38, 0xB8};
    std::set<std::uint16_t> window_keys;
    for (const KeyName& row : key_names) {
        SCOPED_TRACE(row.code);
        ASSERT_TRUE(window_keys.insert(row.window_key).second);
        // Comparing addresses proves that the lookup returns the row inside key_names, not an
        // equal copy.
        EXPECT_EQ(key_of_window_key(row.window_key), &row);
        EXPECT_EQ(key_of_code(row.code), &row);
        // Bound alone to the key, a button answers the key and no other.
        HotkeyTable table;
        table.slots[0] = {row.scan, 0};
        CommandSlots slots{};
        slots[7] = slot(1, true);
        // A modifier key must answer its own binding even with Shift, Ctrl and Alt bits all set.
        // The other keys get 0, since a held modifier would block their plain binding.
        const std::uint32_t held_mods = modifiers.contains(row.scan) ? 0x4 | 0x20 | 0x100 : 0;
        EXPECT_EQ(slots_for_key(slots, table, row.window_key, held_mods, {row.window_key}),
                  std::vector<std::size_t>{7});
        // The row for A itself needs a different key for the negative check, hence 5.
        const std::uint32_t other = row.window_key == key_a ? 5 : key_a;
        EXPECT_TRUE(slots_for_key(slots, table, other, 0, {}).empty());
        if (!modifiers.contains(row.scan)) {
            EXPECT_TRUE(key_held(row.scan, 0, {row.window_key}));
            // With nothing in the held set, modifier bits alone must not make an ordinary key
            // count as held.
            EXPECT_FALSE(key_held(row.scan, 0x4 | 0x20 | 0x100 | 0x800, {}));
        }
    }
    EXPECT_EQ(window_keys.size(), 99u);
    // The extended keys: 128 and the code.
    EXPECT_EQ(key_of_window_key(88)->scan, 156);  // keypad Enter
    // 157 is 128 + 29, and 29 is 0x1D, the left Ctrl's code.
    EXPECT_EQ(key_of_window_key(228)->scan, 157); // right Ctrl
    EXPECT_EQ(key_of_window_key(84)->scan, 181);  // keypad /
    EXPECT_EQ(key_of_window_key(key_right_alt)->scan, 184);
    EXPECT_EQ(key_of_window_key(key_home)->scan, 199);
    EXPECT_EQ(key_of_window_key(76)->scan, 211); // Delete
    EXPECT_EQ(key_of_window_key(82)->name, "Up");
    EXPECT_EQ(key_of_window_key(231), nullptr); // the right logo key has no row
}

TEST(HotkeySlots, ModifierKeysFromTheModifierState) {
    struct Case {
        std::uint8_t scan;
        std::uint32_t modifiers;
        bool held;
    };
    // Bit 0x4 serves both Shift keys and 0x100 both Alt keys, while the Ctrl rows use 0x20 for the
    // left and 0x800 for the right. Scan code 0 means no key, so it is not held even with sixteen
    // bits set.
    const Case cases[] = {
        {0x1D, 0x20, true}, {0x9D, 0x800, true}, {0x2A, 0x4, true},
        {0x36, 0x4, true},  {0x38, 0x100, true}, {0xB8, 0x100, true},
        {0x1D, 0x4, false}, {0x38, 0x20, false}, {0x00, 0xFFFF, false},
    };
    // The cast makes a failure print a number, since a std::uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(key_held(c.scan, c.modifiers, {}), c.held) << int{c.scan};
}

} // namespace
} // namespace saltmarch
