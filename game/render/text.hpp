#pragma once
// Text in the game's bitmap fonts. A text is UTF-8 and goes by code point: one
// from 0 to 255 is that glyph code (the readers turned the data's Latin-1 bytes
// into UTF-8), any other, or a byte that starts no valid sequence, is one
// character without a glyph.

#include "game/assets/text_font.hpp"
#include "game/render/canvas.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace saltmarch {

inline constexpr std::int32_t no_right_limit = std::numeric_limits<std::int32_t>::max();

// Glyphs copied as they are from (x, y), the top left of the first, each atlas
// pixel a scale × scale square (0 or less counts as 1); nothing at or right of
// `right_limit` and nothing off the canvas is written.
void draw_text(const TextFont& font, Canvas& canvas, std::int32_t x, std::int32_t y,
               std::int32_t scale, std::string_view text, std::int32_t right_limit);

// At scale 1, without the spacing after the last character.
std::uint32_t text_width(const TextFont& font, std::string_view text);

// The tallest glyph among the text's characters.
std::uint32_t text_height(const TextFont& font, std::string_view text);

struct TextCharacter {
    // 0 to 255, or none for a character without a glyph code.
    std::optional<std::uint8_t> code;
    // Bytes of the text it takes, at least 1.
    std::size_t length = 1;
};

// The character starting at byte `i` (below the text's size).
TextCharacter text_character(std::string_view text, std::size_t i);

} // namespace saltmarch
