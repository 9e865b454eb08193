/*
 * Turns key bindings written as text into scan codes, with one constant key table behind each
 * lookup in both directions. parse_hotkeys starts from default_hotkeys, reads each settings
 * entry's key as a slot number and its value as a key with an optional modifier, and overwrites a
 * slot only when both parse. The helpers report failure as an empty optional, so a bad entry
 * leaves its slot as it was. Nothing here changes shared state, so calls may come in any order.
 */
#include "game/ui/hotkeys.hpp"

#include "formats/bytes.hpp"

#include <utility>

namespace saltmarch {

// Row order decides what a repeated name means: "Enter" finds 0x1C before 0x9C, and "7" finds 0x08
// before the numpad's 0x47. A size larger than the number of rows would add rows with an empty
// name and scan code 0.
const std::array<KeyName, 99> key_names = {{
    {"Escape", "Escape", 0x01, 41},
    {"1", "Digit1", 0x02, 30},
    {"2", "Digit2", 0x03, 31},
    {"3", "Digit3", 0x04, 32},
    {"4", "Digit4", 0x05, 33},
    {"5", "Digit5", 0x06, 34},
    {"6", "Digit6", 0x07, 35},
    {"7", "Digit7", 0x08, 36},
    {"8", "Digit8", 0x09, 37},
    {"9", "Digit9", 0x0A, 38},
    {"0", "Digit0", 0x0B, 39},
    {"-", "Minus", 0x0C, 45},
    {"=", "Equal", 0x0D, 46},
    {"Backspace", "Backspace", 0x0E, 42},
    {"Tab", "Tab", 0x0F, 43},
    {"Q", "KeyQ", 0x10, 20},
    {"W", "KeyW", 0x11, 26},
    {"E", "KeyE", 0x12, 8},
    {"R", "KeyR", 0x13, 21},
    {"T", "KeyT", 0x14, 23},
    {"Y", "KeyY", 0x15, 28},
    {"U", "KeyU", 0x16, 24},
    {"I", "KeyI", 0x17, 12},
    {"O", "KeyO", 0x18, 18},
    {"P", "KeyP", 0x19, 19},
    {"[", "BracketLeft", 0x1A, 47},
    {"]", "BracketRight", 0x1B, 48},
    {"Enter", "Enter", 0x1C, 40},
    {"Ctrl", "ControlLeft", 0x1D, 224},
    {"A", "KeyA", 0x1E, 4},
    {"S", "KeyS", 0x1F, 22},
    {"D", "KeyD", 0x20, 7},
    {"F", "KeyF", 0x21, 9},
    {"G", "KeyG", 0x22, 10},
    {"H", "KeyH", 0x23, 11},
    {"J", "KeyJ", 0x24, 13},
    {"K", "KeyK", 0x25, 14},
    {"L", "KeyL", 0x26, 15},
    {";", "Semicolon", 0x27, 51},
    {"'", "Quote", 0x28, 52},
    {"`", "Backquote", 0x29, 53},
    {"Shift", "ShiftLeft", 0x2A, 225},
    {"\\", "Backslash", 0x2B, 49},
    {"Z", "KeyZ", 0x2C, 29},
    {"X", "KeyX", 0x2D, 27},
    {"C", "KeyC", 0x2E, 6},
    {"V", "KeyV", 0x2F, 25},
    {"B", "KeyB", 0x30, 5},
    {"N", "KeyN", 0x31, 17},
    {"M", "KeyM", 0x32, 16},
    {",", "Comma", 0x33, 54},
    {".", "Period", 0x34, 55},
    {"/", "Slash", 0x35, 56},
    {"Shift", "ShiftRight", 0x36, 229},
    {"*", "NumpadMultiply", 0x37, 85, false},
    {"Alt", "AltLeft", 0x38, 226},
    {"Space", "Space", 0x39, 44},
    {"Caps Lock", "CapsLock", 0x3A, 57, false},
    {"F1", "F1", 0x3B, 58, false},
    {"F2", "F2", 0x3C, 59, false},
    {"F3", "F3", 0x3D, 60, false},
    {"F4", "F4", 0x3E, 61, false},
    {"F5", "F5", 0x3F, 62, false},
    {"F6", "F6", 0x40, 63, false},
    {"F7", "F7", 0x41, 64, false},
    {"F8", "F8", 0x42, 65, false},
    {"F9", "F9", 0x43, 66, false},
    {"F10", "F10", 0x44, 67, false},
    {"Num Lock", "NumLock", 0x45, 83, false},
    {"Scroll Lock", "ScrollLock", 0x46, 71, false},
    {"7", "Numpad7", 0x47, 95, false},
    {"8", "Numpad8", 0x48, 96, false},
    {"9", "Numpad9", 0x49, 97, false},
    {"-", "NumpadSubtract", 0x4A, 86, false},
    {"4", "Numpad4", 0x4B, 92, false},
    {"5", "Numpad5", 0x4C, 93, false},
    {"6", "Numpad6", 0x4D, 94, false},
    {"+", "NumpadAdd", 0x4E, 87, false},
    {"1", "Numpad1", 0x4F, 89, false},
    {"2", "Numpad2", 0x50, 90, false},
    {"3", "Numpad3", 0x51, 91, false},
    {"0", "Numpad0", 0x52, 98, false},
    {".", "NumpadDecimal", 0x53, 99, false},
    {"F11", "F11", 0x57, 68, false},
    {"F12", "F12", 0x58, 69, false},
    {"Enter", "NumpadEnter", 0x9C, 88},
    {"Ctrl", "ControlRight", 0x9D, 228},
    {"/", "NumpadDivide", 0xB5, 84, false},
    {"Alt", "AltRight", 0xB8, 230},
    {"Home", "Home", 0xC7, 74},
    {"Up", "ArrowUp", 0xC8, 82},
    {"Page Up", "PageUp", 0xC9, 75, false},
    {"Left", "ArrowLeft", 0xCB, 80},
    {"Right", "ArrowRight", 0xCD, 79},
    {"End", "End", 0xCF, 77},
    {"Down", "ArrowDown", 0xD0, 81},
    {"Page Down", "PageDown", 0xD1, 78, false},
    {"Ins", "Insert", 0xD2, 73},
    {"Del", "Delete", 0xD3, 76},
}};

namespace {

// A fixed set of characters, so the result does not depend on the locale and is defined for bytes
// above 127 too.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text, not a copy. Text of blanks alone ends up empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Letters count only with base 16: 'b' gives 11 there and nothing with base 10.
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
    // The prefix is tested before the sign, so "0x+10" reads as 16 while "+0x10" fails at the 'x'.
    if (text.starts_with("0x")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.starts_with('+')) text.remove_prefix(1);
    // Catches "", "+" and "0x", which would otherwise read as 0.
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        auto digit = digit_value(c, base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        // Testing after each digit also keeps the sum small: it never exceeds 255 * 16 + 15 =
        // 4095, however long the text is.
        if (value > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// "Ctrl+A" gives key 0x1E and modifier 0x1D. Any name in the table may serve as the modifier.
std::optional<HotkeyBinding> binding_of(std::string_view value) {
    value = trim(value);
    std::size_t at = value.find_last_of("+-");
    // A sign at either end does not separate two names, so "-" alone is looked up as the key 0x0C.
    if (at == std::string_view::npos || at == 0 || at + 1 == value.size()) {
        auto key = key_name_scan_code(value);
        if (!key) return std::nullopt;
        return HotkeyBinding{.key = *key, .modifier = 0};
    }
    auto key = key_name_scan_code(trim(value.substr(at + 1)));
    auto modifier = key_name_scan_code(trim(value.substr(0, at)));
    // One unknown name voids the whole binding; the key is not kept without its modifier.
    if (!key || !modifier) return std::nullopt;
    return HotkeyBinding{.key = *key, .modifier = *modifier};
}

} // namespace

// No row has scan code 0, so a code found here cannot be mistaken for the "none" of a binding.
std::optional<std::uint8_t> key_name_scan_code(std::string_view name) {
    for (const KeyName& row : key_names)
        if (ascii_iequals(row.name, name)) return row.scan;
    return std::nullopt;
}

// Scan codes are unique in the table, but names are not: 0x9C gives "Enter", which looks up as
// 0x1C.
std::optional<std::string_view> scan_code_name(std::uint8_t scan) {
    for (const KeyName& row : key_names)
        if (row.scan == scan) return row.name;
    return std::nullopt;
}

HotkeyTable default_hotkeys() {
    // Slot number and letter. Slots may share a letter, as 1 and 2 do with 'S'; slots left out,
    // such as 23, stay unbound.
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
    // Slot numbers start at 1 and array entries at 0: {1, 'S'} puts 0x1F into entry 0.
    for (auto [slot, letter] : letters)
        table.slots[slot - 1u].key = key_name_scan_code(std::string_view(&letter, 1)).value_or(0);
    table.slots[129 - 1].key = key_name_scan_code("Escape").value_or(0);
    return table;
}

// When two keys name the same slot, the later one in map order wins: "0x5" sorts before "5", so
// the value of "5" stays.
HotkeyTable parse_hotkeys(const std::map<std::string, std::string>& entries) {
    HotkeyTable table = default_hotkeys();
    for (const auto& [key, value] : entries) {
        auto slot = slot_number(key);
        // 0 and 130 to 255 parse as numbers but have no entry; for 0 the subtraction below would
        // wrap.
        if (!slot || *slot < 1 || *slot > hotkey_slot_count) continue;
        // No name yields code 0, so an entry can rebind a slot but not clear it.
        if (auto binding = binding_of(value)) table.slots[*slot - 1u] = *binding;
    }
    return table;
}

} // namespace saltmarch
