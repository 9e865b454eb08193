#pragma once
// The game screen's key bindings: 129 command slots, each a key and an
// optional modifier named by PC set-1 scan codes, from the built-in defaults
// and the settings' `hotkeys` entries; and the key-name table the bindings
// and the keyboard handling share.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// One key: its name, the W3C UI Events `code` of the physical key, its
// set-1 make code (0x80 plus the code for keys sent with the E0 prefix) and
// the window layer's number for it (the USB HID usage, as SDL numbers keys).
struct KeyName {
    std::string_view name;
    std::string_view code;
    std::uint8_t scan = 0;
    std::uint16_t window_key = 0;
    // Whether the game screen's input controls read the key.
    bool controls = true;
};

// In the table's fixed order; several names occur twice, and a lookup by
// name takes the first row.
extern const std::array<KeyName, 99> key_names;

// The scan code of a key name: same length, ASCII letters compared without
// regard to case, first row wins.
std::optional<std::uint8_t> key_name_scan_code(std::string_view name);

// The name of the first row with that scan code.
std::optional<std::string_view> scan_code_name(std::uint8_t scan);

struct HotkeyBinding {
    // 0: none.
    std::uint8_t key = 0;
    std::uint8_t modifier = 0;
    bool operator==(const HotkeyBinding&) const = default;
};

inline constexpr std::uint32_t hotkey_slot_count = 129;

struct HotkeyTable {
    // Entry n − 1 is slot n; a slot whose key is 0 is unbound.
    std::array<HotkeyBinding, hotkey_slot_count> slots{};

    // Slot 1 to 129; none outside.
    std::optional<HotkeyBinding> slot(std::uint32_t number) const {
        if (number < 1 || number > hotkey_slot_count) return std::nullopt;
        return slots[number - 1];
    }
    bool operator==(const HotkeyTable&) const = default;
};

HotkeyTable default_hotkeys();

// The defaults with the usable entries of the settings map applied in its
// (byte-wise ascending) key order; the rest is skipped silently.
HotkeyTable parse_hotkeys(const std::map<std::string, std::string>& entries);

} // namespace saltmarch
