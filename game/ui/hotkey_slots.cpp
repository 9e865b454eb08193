/*
 * Turns a key press into slot indices by way of scan codes. The window key is looked up in the
 * key-name table, each slot's binding is compared with that row's scan code and the held
 * modifiers, and the matches are then sorted into enabled and disabled. Keys missing from the
 * table trigger nothing.
 */
#include "game/ui/hotkey_slots.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

constexpr std::uint8_t scan_escape = 0x01;
constexpr std::uint8_t scan_control = 0x1D;
constexpr std::uint8_t scan_shift = 0x2A;
constexpr std::uint8_t scan_right_shift = 0x36;
constexpr std::uint8_t scan_alt = 0x38;
constexpr std::uint8_t scan_right_control = 0x9D;
constexpr std::uint8_t scan_right_alt = 0xB8;

// In the order a plain binding tests them.
constexpr std::array<std::uint8_t, 6> modifier_scans = {
    scan_shift, scan_right_shift, scan_control, scan_right_control, scan_alt, scan_right_alt,
};

bool is_modifier_scan(std::uint8_t scan) {
    return std::find(modifier_scans.begin(), modifier_scans.end(), scan) != modifier_scans.end();
}

bool slot_matches(const CommandSlot& slot, const HotkeyTable& table, std::uint8_t pressed,
                  std::uint32_t modifiers, const HeldKeys& held) {
    if (slot.state == SlotState::Empty) return false;
    // A cancel button keeps this Escape binding and never consults the table. It still goes
    // through the modifier test below, so Escape with Shift held does not match.
    HotkeyBinding binding{.key = scan_escape, .modifier = 0};
    if (!slot.cancel) {
        auto bound = table.slot(slot.id);
        // A key of 0 means the button is unbound.
        if (!bound || bound->key == 0) return false;
        binding = *bound;
    }
    if (binding.key != pressed) return false;
    // Only the binding's own modifier is tested, so holding further modifiers does not stop the
    // match.
    if (binding.modifier != 0) return key_held(binding.modifier, modifiers, held);
    // A modifier key bound on its own is down while it is pressed, so the test below would always
    // refuse it.
    if (is_modifier_scan(binding.key)) return true;
    // A plain binding needs every modifier up, which leaves combinations with the same key to the
    // bindings that name a modifier.
    return std::none_of(modifier_scans.begin(), modifier_scans.end(),
                        [&](std::uint8_t scan) { return key_held(scan, modifiers, held); });
}

} // namespace

const KeyName* key_of_window_key(std::uint32_t window_key) {
    for (const KeyName& row : key_names)
        if (row.window_key == window_key) return &row;
    return nullptr;
}

const KeyName* key_of_code(std::string_view code) {
    for (const KeyName& row : key_names)
        if (row.code == code) return &row;
    return nullptr;
}

bool key_held(std::uint8_t scan, std::uint32_t modifiers, const HeldKeys& held) {
    switch (scan) {
    case scan_control:
    case scan_right_control:
        return (modifiers & (modifier_control | modifier_logo)) != 0;
    case scan_shift:
    case scan_right_shift:
        return (modifiers & modifier_shift) != 0;
    case scan_alt:
    case scan_right_alt:
        return (modifiers & modifier_alt) != 0;
    default:
        break;
    }
    // The first row with this scan code decides, and a code without a row counts as not held.
    for (const KeyName& row : key_names)
        if (row.scan == scan) return held.contains(row.window_key);
    return false;
}

std::vector<std::size_t> slots_for_key(const CommandSlots& slots, const HotkeyTable& table,
                                       std::uint32_t window_key, std::uint32_t modifiers,
                                       const HeldKeys& held) {
    const KeyName* row = key_of_window_key(window_key);
    if (row == nullptr) return {};
    std::vector<std::size_t> enabled;
    std::optional<std::size_t> first_disabled;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slot_matches(slots[i], table, row->scan, modifiers, held)) continue;
        if (slots[i].enabled)
            enabled.push_back(i);
        else if (!first_disabled)
            first_disabled = i;
    }
    // With slot 2 disabled and slots 5 and 7 enabled the result is 5 and 7. Slot 2 is returned
    // only when no enabled slot matches.
    if (!enabled.empty()) return enabled;
    if (first_disabled) return {*first_disabled};
    return {};
}

} // namespace saltmarch
