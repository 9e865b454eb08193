#pragma once
// Typing into the front-end screens' one-line fields: the connect screen's
// name and the best player's name on the outcome screen. Counts are in
// characters, widths in the menus' "MH" font.

#include "game/app/front_end.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace saltmarch {

struct FrontEnd;
struct GameSession;
struct TextFont;
struct WindowState;

inline constexpr std::size_t name_field_chars = 260;
inline constexpr float name_field_width = 420.0F;
inline constexpr std::size_t best_name_chars = 39;
inline constexpr float best_name_width = 286.0F;

// Whether the key belongs to an open field; the typed text goes into it.
// The save panel's name and the host address take printable text and
// Backspace too.
bool type_text(FrontEnd& front, const GameSession& game, WindowState& win, std::uint32_t window_key,
               std::string_view text);

// Inserts one character at the cursor, the field scrolled so the cursor
// stays in sight.
void insert_char(std::string& text, TextFieldState& state, char32_t character,
                 std::size_t max_chars, float width, const TextFont& font);
// Puts the cursor before the character under a click, counted from the first
// visible one.
void place_cursor(float click_x, float left, std::string_view text, TextFieldState& state,
                  const TextFont& font);

// Writes the entered best-player name into its row.
void store_best_name(FrontEnd& front);

} // namespace saltmarch
