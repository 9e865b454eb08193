#include "game/ui/key_tables.hpp"

#include <array>

namespace saltmarch {

namespace {

struct KeyCode {
    std::string_view key;
    std::uint8_t code;
};

// The keys of the input controls only: set 1 has codes for more keys
// (PageUp among them), which the controls never read.
constexpr std::array<KeyCode, 67> scan_codes = {{
    {"Escape", 0x01},      {"Digit1", 0x02},       {"Digit2", 0x03},       {"Digit3", 0x04},
    {"Digit4", 0x05},      {"Digit5", 0x06},       {"Digit6", 0x07},       {"Digit7", 0x08},
    {"Digit8", 0x09},      {"Digit9", 0x0A},       {"Digit0", 0x0B},       {"Minus", 0x0C},
    {"Equal", 0x0D},       {"Backspace", 0x0E},    {"Tab", 0x0F},          {"KeyQ", 0x10},
    {"KeyW", 0x11},        {"KeyE", 0x12},         {"KeyR", 0x13},         {"KeyT", 0x14},
    {"KeyY", 0x15},        {"KeyU", 0x16},         {"KeyI", 0x17},         {"KeyO", 0x18},
    {"KeyP", 0x19},        {"BracketLeft", 0x1A},  {"BracketRight", 0x1B}, {"Enter", 0x1C},
    {"ControlLeft", 0x1D}, {"KeyA", 0x1E},         {"KeyS", 0x1F},         {"KeyD", 0x20},
    {"KeyF", 0x21},        {"KeyG", 0x22},         {"KeyH", 0x23},         {"KeyJ", 0x24},
    {"KeyK", 0x25},        {"KeyL", 0x26},         {"Semicolon", 0x27},    {"Quote", 0x28},
    {"Backquote", 0x29},   {"ShiftLeft", 0x2A},    {"Backslash", 0x2B},    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},        {"KeyC", 0x2E},         {"KeyV", 0x2F},         {"KeyB", 0x30},
    {"KeyN", 0x31},        {"KeyM", 0x32},         {"Comma", 0x33},        {"Period", 0x34},
    {"Slash", 0x35},       {"ShiftRight", 0x36},   {"AltLeft", 0x38},      {"Space", 0x39},
    {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D}, {"AltRight", 0xB8},     {"Home", 0xC7},
    {"ArrowUp", 0xC8},     {"ArrowLeft", 0xCB},    {"ArrowRight", 0xCD},   {"End", 0xCF},
    {"ArrowDown", 0xD0},   {"Insert", 0xD2},       {"Delete", 0xD3},
}};

} // namespace

std::optional<std::uint8_t> scan_code(std::string_view key) {
    for (const KeyCode& entry : scan_codes)
        if (entry.key == key) return entry.code;
    return std::nullopt;
}

std::optional<std::uint8_t> digit_group(std::string_view key) {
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
    return "";
}

std::optional<std::uint8_t> build_button_kind(std::uint8_t code) {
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
    if (kind >= 50 && kind - 50 < names.size()) return names[kind - 50];
    return "Temple of War";
}

std::optional<RefitButton> refit_button(std::uint8_t code) {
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
