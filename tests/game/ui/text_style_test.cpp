/*
 * Checks that a text measured by its style gets the size it has when drawn with the font stored
 * under that style. A small hand-made font goes into a map under two styles that differ in their
 * last number and in the font's spacing, so a lookup that mixed them up would show in the width.
 * Styles missing from the map, and a font without glyphs, must also give plain numbers.
 */
#include "game/render/text.hpp"
#include "game/ui/text_style.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// 'A' is 5 by 7, 'b' is 4 by 3 and code 0xE9 is 3 by 8. Other characters advance by 6 and add no
// height.
TextFont font_with_spacing(std::int32_t spacing) {
    TextFont font;
    font.atlas_width = 16;
    font.pixels.assign(16 * 8, 0x102030U);
    font.glyphs['A'] = Glyph{0, 0, 5, 7};
    font.glyphs['b'] = Glyph{5, 0, 4, 3};
    font.glyphs[0xE9] = Glyph{9, 0, 3, 8};
    font.default_advance = 6;
    font.spacing = spacing;
    return font;
}

StyleFonts fonts() {
    StyleFonts map;
    map.emplace(TextStyle{"BS", 2, 1}, font_with_spacing(1));
    map.emplace(TextStyle{"BS", 2, 3}, font_with_spacing(3));
    return map;
}

TEST(TextStyle, TextsMeasureAsTheyAreDrawn) {
    struct Case {
        TextStyle style;
        std::string text;
        float width;
        float height;
    };
    // Spacing stands between characters, not after the last: "Ab" at spacing 3 is 5 + 3 + 4 = 12
    // wide. The height is that of the tallest glyph present, so "b?" is 3 high.
    const Case cases[] = {
        {{"BS", 2, 1}, "A", 5, 7},
        {{"BS", 2, 1}, "Ab", 5 + 1 + 4, 7},
        {{"BS", 2, 3}, "Ab", 5 + 3 + 4, 7},
        {{"BS", 2, 1}, "b?", 4 + 1 + 6, 3},
        {{"BS", 2, 1}, "??", 6 + 1 + 6, 0},
        // é is one character: the glyph of code 0xE9.
        {{"BS", 2, 1}, "b\xc3\xa9", 4 + 1 + 3, 8},
        {{"BS", 2, 1}, "", 0, 0},
        {{"BS", 1, 1}, "Ab", 0, 0},
        {{"BS", 2, 0}, "Ab", 0, 0},
        {{"BSX", 2, 1}, "Ab", 0, 0},
        {{"B", 2, 1}, "Ab", 0, 0},
    };
    const StyleFonts map = fonts();
    for (const Case& c : cases) {
        EXPECT_EQ(style_text_width(map, c.style, c.text), c.width) << c.text;
        EXPECT_EQ(style_text_height(map, c.style, c.text), c.height) << c.text;
        EXPECT_LE(style_text_height(map, c.style, c.text), style_font_height(map, c.style));
        // Centred by its measure, the text is centred as drawn: the drawing
        // ends where the measure says.
        const auto found = map.find(c.style);
        if (found != map.end()) {
            EXPECT_EQ(c.width, static_cast<float>(text_width(found->second, c.text)));
        }
    }
    // The tallest glyph of the whole font counts here: 0xE9 with 8.
    EXPECT_EQ(style_font_height(map, {"BS", 2, 1}), 8.0F);
    EXPECT_EQ(style_font_height(map, {"BS", 0, 1}), 0.0F);
}

TEST(TextStyle, WithoutMenuFontsEverythingMeasuresZero) {
    const StyleFonts none;
    EXPECT_EQ(style_text_width(none, {"MH", 0, 1}, "Start"), 0.0F);
    EXPECT_EQ(style_text_height(none, {"MH", 0, 1}, "Start"), 0.0F);
    EXPECT_EQ(style_font_height(none, {"MH", 0, 1}), 0.0F);
    StyleFonts glyphless;
    TextFont empty;
    empty.default_advance = 4;
    empty.spacing = 1;
    glyphless.emplace(TextStyle{"MH", 0, 1}, empty);
    EXPECT_EQ(style_text_width(glyphless, {"MH", 0, 1}, "abc"), 4.0F * 3 + 2);
    EXPECT_EQ(style_text_height(glyphless, {"MH", 0, 1}, "abc"), 0.0F);
    EXPECT_EQ(style_font_height(glyphless, {"MH", 0, 1}), 0.0F);
}

} // namespace
} // namespace saltmarch
