#pragma once
// A front-end font choice (short font name, colour atlas, letter spacing),
// the prepared fonts the menu resources keep by it, and the measuring of
// texts in it, in the units the text drawing draws. Without a font for the
// style everything measures 0, so callers lay out the same way with or
// without the menu fonts.

#include "game/assets/text_font.hpp"

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace saltmarch {

struct TextStyle {
    // "LH", "BH", "BS", "MH", "MS", "SH" or "SS".
    std::string font;
    // The atlas, 0 to 3: one colouring of the font.
    std::uint8_t colour = 0;
    // The letter spacing, 0 to 3.
    std::uint8_t variant = 0;
    friend auto operator<=>(const TextStyle&, const TextStyle&) = default;
};

using StyleFonts = std::map<TextStyle, TextFont>;

// The tallest glyph among the text's characters.
float style_text_height(const StyleFonts& fonts, const TextStyle& style, std::string_view text);
float style_text_width(const StyleFonts& fonts, const TextStyle& style, std::string_view text);
// The tallest glyph of the style's font.
float style_font_height(const StyleFonts& fonts, const TextStyle& style);

} // namespace saltmarch
