#include "game/ui/hotkeys.hpp"

#include <utility>

namespace saltmarch {

const std::array<KeyName, 99> key_names = {{
    {"Escape", "Escape", 0x01},
    {"1", "Digit1", 0x02},
    {"2", "Digit2", 0x03},
    {"3", "Digit3", 0x04},
    {"4", "Digit4", 0x05},
    {"5", "Digit5", 0x06},
    {"6", "Digit6", 0x07},
    {"7", "Digit7", 0x08},
    {"8", "Digit8", 0x09},
    {"9", "Digit9", 0x0A},
    {"0", "Digit0", 0x0B},
    {"-", "Minus", 0x0C},
    {"=", "Equal", 0x0D},
    {"Backspace", "Backspace", 0x0E},
    {"Tab", "Tab", 0x0F},
    {"Q", "KeyQ", 0x10},
    {"W", "KeyW", 0x11},
    {"E", "KeyE", 0x12},
    {"R", "KeyR", 0x13},
    {"T", "KeyT", 0x14},
    {"Y", "KeyY", 0x15},
    {"U", "KeyU", 0x16},
    {"I", "KeyI", 0x17},
    {"O", "KeyO", 0x18},
    {"P", "KeyP", 0x19},
    {"[", "BracketLeft", 0x1A},
    {"]", "BracketRight", 0x1B},
    {"Enter", "Enter", 0x1C},
    {"Ctrl", "ControlLeft", 0x1D},
    {"A", "KeyA", 0x1E},
    {"S", "KeyS", 0x1F},
    {"D", "KeyD", 0x20},
    {"F", "KeyF", 0x21},
    {"G", "KeyG", 0x22},
    {"H", "KeyH", 0x23},
    {"J", "KeyJ", 0x24},
    {"K", "KeyK", 0x25},
    {"L", "KeyL", 0x26},
    {";", "Semicolon", 0x27},
    {"'", "Quote", 0x28},
    {"`", "Backquote", 0x29},
    {"Shift", "ShiftLeft", 0x2A},
    {"\\", "Backslash", 0x2B},
    {"Z", "KeyZ", 0x2C},
    {"X", "KeyX", 0x2D},
    {"C", "KeyC", 0x2E},
    {"V", "KeyV", 0x2F},
    {"B", "KeyB", 0x30},
    {"N", "KeyN", 0x31},
    {"M", "KeyM", 0x32},
    {",", "Comma", 0x33},
    {".", "Period", 0x34},
    {"/", "Slash", 0x35},
    {"Shift", "ShiftRight", 0x36},
    {"*", "NumpadMultiply", 0x37, false},
    {"Alt", "AltLeft", 0x38},
    {"Space", "Space", 0x39},
    {"Caps Lock", "CapsLock", 0x3A, false},
    {"F1", "F1", 0x3B, false},
    {"F2", "F2", 0x3C, false},
    {"F3", "F3", 0x3D, false},
    {"F4", "F4", 0x3E, false},
    {"F5", "F5", 0x3F, false},
    {"F6", "F6", 0x40, false},
    {"F7", "F7", 0x41, false},
    {"F8", "F8", 0x42, false},
    {"F9", "F9", 0x43, false},
    {"F10", "F10", 0x44, false},
    {"Num Lock", "NumLock", 0x45, false},
    {"Scroll Lock", "ScrollLock", 0x46, false},
    {"7", "Numpad7", 0x47, false},
    {"8", "Numpad8", 0x48, false},
    {"9", "Numpad9", 0x49, false},
    {"-", "NumpadSubtract", 0x4A, false},
    {"4", "Numpad4", 0x4B, false},
    {"5", "Numpad5", 0x4C, false},
    {"6", "Numpad6", 0x4D, false},
    {"+", "NumpadAdd", 0x4E, false},
    {"1", "Numpad1", 0x4F, false},
    {"2", "Numpad2", 0x50, false},
    {"3", "Numpad3", 0x51, false},
    {"0", "Numpad0", 0x52, false},
    {".", "NumpadDecimal", 0x53, false},
    {"F11", "F11", 0x57, false},
    {"F12", "F12", 0x58, false},
    {"Enter", "NumpadEnter", 0x9C},
    {"Ctrl", "ControlRight", 0x9D},
    {"/", "NumpadDivide", 0xB5, false},
    {"Alt", "AltRight", 0xB8},
    {"Home", "Home", 0xC7},
    {"Up", "ArrowUp", 0xC8},
    {"Page Up", "PageUp", 0xC9, false},
    {"Left", "ArrowLeft", 0xCB},
    {"Right", "ArrowRight", 0xCD},
    {"End", "End", 0xCF},
    {"Down", "ArrowDown", 0xD0},
    {"Page Down", "PageDown", 0xD1, false},
    {"Ins", "Insert", 0xD2},
    {"Del", "Delete", 0xD3},
}};

namespace {

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::uint32_t> digit_value(char c, std::uint32_t base) {
    std::uint32_t v = 0;
    if (c >= '0' && c <= '9')
        v = static_cast<std::uint32_t>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = static_cast<std::uint32_t>(c - 'A' + 10);
    else
        return std::nullopt;
    return v;
}

// An unsigned 8-bit number; a value above 255 is unusable, never wrapped.
std::optional<std::uint8_t> slot_number(std::string_view text) {
    std::uint32_t base = 10;
    if (text.starts_with("0x")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        auto digit = digit_value(c, base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        if (value > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::optional<HotkeyBinding> binding_of(std::string_view value) {
    value = trim(value);
    std::size_t at = value.find_last_of("+-");
    if (at == std::string_view::npos || at == 0 || at + 1 == value.size()) {
        auto key = key_name_scan_code(value);
        if (!key) return std::nullopt;
        return HotkeyBinding{.key = *key, .modifier = 0};
    }
    auto key = key_name_scan_code(trim(value.substr(at + 1)));
    auto modifier = key_name_scan_code(trim(value.substr(0, at)));
    if (!key || !modifier) return std::nullopt;
    return HotkeyBinding{.key = *key, .modifier = *modifier};
}

} // namespace

std::optional<std::uint8_t> key_name_scan_code(std::string_view name) {
    for (const KeyName& row : key_names)
        if (same_name(row.name, name)) return row.scan;
    return std::nullopt;
}

std::optional<std::string_view> scan_code_name(std::uint8_t scan) {
    for (const KeyName& row : key_names)
        if (row.scan == scan) return row.name;
    return std::nullopt;
}

HotkeyTable default_hotkeys() {
    constexpr std::pair<std::uint8_t, char> letters[] = {
        {1, 'S'},  {2, 'S'},  {3, 'F'},  {4, 'M'},  {5, 'L'},   {6, 'P'},   {7, 'D'},  {8, 'T'},
        {9, 'B'},  {10, 'R'}, {11, 'U'}, {12, 'R'}, {13, 'F'},  {14, 'A'},  {15, 'V'}, {16, 'D'},
        {17, 'R'}, {18, 'E'}, {19, 'D'}, {20, 'R'}, {21, 'R'},  {22, 'C'},  {24, 'F'}, {26, 'M'},
        {27, 'D'}, {28, 'T'}, {29, 'S'}, {30, 'C'}, {31, 'W'},  {32, 'A'},  {33, 'B'}, {34, 'T'},
        {35, 'M'}, {36, 'S'}, {37, 'D'}, {38, 'R'}, {39, 'O'},  {40, 'K'},  {41, 'F'}, {42, 'Q'},
        {43, 'F'}, {44, 'D'}, {45, 'B'}, {46, 'J'}, {47, 'S'},  {48, 'T'},  {49, 'G'}, {50, 'C'},
        {51, 'B'}, {52, 'I'}, {53, 'O'}, {61, 'A'}, {71, 'M'},  {72, 'R'},  {79, 'S'}, {80, 'F'},
        {81, 'Q'}, {82, 'F'}, {83, 'D'}, {84, 'G'}, {108, 'C'}, {125, 'A'},
    };
    HotkeyTable table;
    for (auto [slot, letter] : letters)
        table.slots[slot - 1u].key = key_name_scan_code(std::string_view(&letter, 1)).value_or(0);
    table.slots[129 - 1].key = key_name_scan_code("Escape").value_or(0);
    return table;
}

HotkeyTable parse_hotkeys(const std::map<std::string, std::string>& entries) {
    HotkeyTable table = default_hotkeys();
    for (const auto& [key, value] : entries) {
        auto slot = slot_number(key);
        if (!slot || *slot < 1 || *slot > hotkey_slot_count) continue;
        if (auto binding = binding_of(value)) table.slots[*slot - 1u] = *binding;
    }
    return table;
}

} // namespace saltmarch
