/*
 * Measures texts and fonts for layout by finding the style's prepared font and handing it to the
 * text measuring functions. A missing font comes back from font_for as null, which each measuring
 * function turns into 0.
 */
#include "game/ui/text_style.hpp"

#include "game/render/text.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

const TextFont* font_for(const StyleFonts& fonts, const TextStyle& style) {
    const auto found = fonts.find(style);
    return found == fonts.end() ? nullptr : &found->second;
}

} // namespace

float style_text_height(const StyleFonts& fonts, const TextStyle& style, std::string_view text) {
    const TextFont* font = font_for(fonts, style);
    return font == nullptr ? 0.0F : static_cast<float>(text_height(*font, text));
}

float style_text_width(const StyleFonts& fonts, const TextStyle& style, std::string_view text) {
    const TextFont* font = font_for(fonts, style);
    return font == nullptr ? 0.0F : static_cast<float>(text_width(*font, text));
}

// Goes over the whole font instead of one text, so the height stays the same whatever is written.
// Empty glyph slots are skipped.
float style_font_height(const StyleFonts& fonts, const TextStyle& style) {
    const TextFont* font = font_for(fonts, style);
    if (font == nullptr) return 0.0F;
    std::uint32_t tallest = 0;
    for (const auto& glyph : font->glyphs) {
        if (glyph) tallest = std::max<std::uint32_t>(tallest, glyph->height);
    }
    return static_cast<float>(tallest);
}

} // namespace saltmarch
