/*
 * Edits one-line texts as whole characters and keeps a scrolled view of them. In the field state,
 * `first` is the first visible character and `cursor` counts from it, so their sum is the place in
 * the text; `cursor_x` is derived from both and must be set anew when either changes. type_text
 * picks the open field: the plain ones take text at their end, while the connect and best-player
 * names go through insert_char.
 */
#include "game/app/text_fields.hpp"

#include "game/app/front_end.hpp"
#include "game/app/front_end_input.hpp"
#include "game/app/game_session.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/rules/typed_text.hpp"
#include "game/app/window_state.hpp"
#include "game/render/text.hpp"
#include "game/ui/hotkey_slots.hpp"
#include "game/ui/settings_panel.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::uint32_t key_enter = 40;
constexpr std::uint32_t key_escape = 41;
constexpr std::uint32_t key_backspace = 42;
constexpr std::uint32_t key_keypad_enter = 88;

// A stretch of characters measured as the field draws it: its width and one
// pixel, nothing for an empty stretch.
float stretch_width(const TextFont& font, std::u32string_view characters) {
    // An empty stretch must be 0, not 1, so that a cursor before the first visible character sits
    // on the field's left edge.
    if (characters.empty()) return 0.0F;
    return static_cast<float>(text_width(font, encode_characters(characters))) + 1.0F;
}

} // namespace

void insert_char(std::string& text, TextFieldState& state, char32_t character,
                 std::size_t max_chars, float width, const TextFont& font) {
    std::u32string chars = decode_characters(text);
    if (chars.size() >= max_chars) return;
    // Limited to the text, because the string can be changed without its state; a cursor beyond
    // the end inserts there.
    const std::size_t cursor =
        static_cast<std::size_t>(std::min<std::uint64_t>(state.first + state.cursor, chars.size()));
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(cursor), character);
    const std::size_t p = std::min(cursor + 1, chars.size());
    // The view never starts right of the cursor. It then scrolls one character at a time: with
    // characters 10 wide, a field of 42 and the cursor after 5 of them, 51 does not fit but 41
    // does, giving first 1, cursor 4 and cursor_x 41.
    std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(p, state.first));
    const std::u32string_view all(chars);
    // Stops at the cursor, so a field too narrow for one character still
    // ends on it.
    while (first < p && stretch_width(font, all.substr(first, p - first)) >= width)
        ++first;
    state.first = first;
    state.cursor = p - first;
    state.cursor_x = stretch_width(font, all.substr(first, p - first));
    text = encode_characters(chars);
}

// Applies one editing action, chosen by number; an unknown number changes nothing. `n` is the
// cursor's place in the whole text: the actions move it or remove a character beside it, and the
// steps after the switch turn it back into a scroll position and a cursor.
void edit_text_field(std::uint8_t action, std::string& text, TextFieldState& state,
                     const TextFont& font, float width) {
    std::u32string chars = decode_characters(text);
    const std::size_t count = chars.size();
    std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(state.first + state.cursor, count));
    bool removed = false;
    switch (action) {
    case 54:
        if (n == 0) return;
        --n;
        chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(n));
        removed = true;
        break;
    case 55:
        if (n < count) {
            chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(n));
            removed = true;
        }
        break;
    // No move and no removal, but the scroll and cursor_x are still worked out again.
    case 59:
        break;
    case 60:
        n = std::min(n + 1, count);
        break;
    case 61:
        if (n > 0) --n;
        break;
    case 62:
        n = 0;
        break;
    case 63:
        n = count;
        break;
    default:
        return;
    }
    const std::u32string_view all(chars);
    const std::size_t p = std::min(n, chars.size());
    // A cursor moved left of the view pulls the view with it: from first 5 and cursor 0, action 61
    // makes n 4, so first becomes 4 and cursor stays 0.
    std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(p, state.first));
    // Stops at the cursor, so a zero width never runs past the text.
    while (first < p && stretch_width(font, all.substr(first, p - first)) > width)
        ++first;
    state.first = first;
    state.cursor = p - first;
    state.cursor_x = stretch_width(font, all.substr(first, p - first));
    if (removed) text = encode_characters(chars);
}

void place_cursor(float click_x, float left, std::string_view text, TextFieldState& state,
                  const TextFont& font) {
    const std::u32string chars = decode_characters(text);
    const std::u32string_view all(chars);
    const float d = click_x - left;
    const std::size_t f =
        static_cast<std::size_t>(std::min<std::uint64_t>(state.first, chars.size()));
    // The end of the text stands when the click falls on no character.
    std::size_t i = chars.size();
    for (std::size_t k = f; k < chars.size(); ++k) {
        // The click is on character k when it lies between the widths without and with it. With
        // characters 10 wide the bounds are 0, 11 and 21, so a click 15 in gives cursor 1 and
        // cursor_x 11.
        if (stretch_width(font, all.substr(f, k - f)) <= d &&
            d < stretch_width(font, all.substr(f, k + 1 - f))) {
            i = k;
            break;
        }
    }
    state.cursor = i - f;
    state.cursor_x = stretch_width(font, all.substr(f, i - f));
}

namespace {

// The save panel's name and the multiplayer screen's host address have no
// field state of their own: printable text is appended and Backspace takes
// the last character back, within the connect name's length.
std::string* plain_field(FrontEnd& front, const GameSession& game) {
    if (front.screen.game() && game.panel_tab == PanelTab::File && game.file_mode == FileMode::Save)
        return &front.save_name;
    if (front.screen.screen == MenuScreen::MultiplayerSetup) return &front.address_input;
    return nullptr;
}

bool type_plain(std::string& field, std::uint32_t window_key, std::string_view text,
                std::uint32_t modifiers) {
    if ((modifiers & modifier_alt) != 0) return false;
    std::u32string chars = decode_characters(field);
    if (window_key == key_backspace) {
        if (!chars.empty()) chars.pop_back();
        field = encode_characters(chars);
        return true;
    }
    bool typed = false;
    for (char32_t c : decode_characters(text)) {
        if (is_control_character(c)) continue;
        // Set before the length check: a full field still claims the key, though the character is
        // dropped.
        typed = true;
        if (chars.size() < name_field_chars) chars.push_back(c);
    }
    field = encode_characters(chars);
    return typed;
}

} // namespace

bool type_text(FrontEnd& front, const GameSession& game, WindowState& win, std::uint32_t window_key,
               std::string_view text) {
    if (std::string* field = plain_field(front, game))
        return type_plain(*field, window_key, text, win.modifiers);
    const bool connect = front.screen.screen == MenuScreen::Connection && front.name_editing;
    const bool best =
        front.screen.screen == MenuScreen::Outcome && front.best_entry && front.best_entry->editing;
    if (!connect && !best) return false;
    win.caret_from_ms = win.now_ms;
    if ((win.modifiers & modifier_alt) != 0 || window_key == key_backspace ||
        window_key == key_enter || window_key == key_keypad_enter || window_key == key_escape)
        return true;
    // Without the menus there is no font to measure with, but the open field still claims the key.
    if (!front.menus) return true;
    const TextFont& font = front.menus->body_font;
    for (char32_t c : decode_characters(text)) {
        // The two flags need different screens, so when `connect` is false `best` holds, and with
        // it a present best_entry.
        if (connect) {
            insert_char(front.name_field, front.name_field_state, c, name_field_chars,
                        name_field_width, font);
        } else {
            insert_char(front.best_entry->name, front.best_entry->field, c, best_name_chars,
                        best_name_width, font);
        }
    }
    return true;
}

void store_best_name(FrontEnd& front) {
    if (!front.best_entry) return;
    const BestEntry& entry = *front.best_entry;
    // Tables 0 to 3 and rows 0 to 6 pass; other values leave the tables as they are.
    if (entry.table >= 4 || entry.row >= 7) return;
    name_best(front.best_tables, entry.table, static_cast<std::size_t>(entry.row), entry.name);
}

} // namespace saltmarch
