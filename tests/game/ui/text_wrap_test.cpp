// Word wrapping of the interface's texts, both wrappers on one table.

#include "game/ui/text_wrap.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Letters 9 wide, the space 8, spacing 1, and 20 for a character without a
// glyph: a line of n characters with one space is 10 (n − 1) + 8 wide.
TextFont measured_font() {
    TextFont font;
    for (char c = 'a'; c <= 'z'; ++c)
        font.glyphs[static_cast<unsigned char>(c)] = Glyph{0, 0, 9, 7};
    // The space needs a glyph of its own, or it would take the default advance of 20.
    font.glyphs[' '] = Glyph{0, 0, 8, 0};
    font.default_advance = 20;
    font.spacing = 1;
    return font;
}

// One text with the lines expected of wrap_text and of wrap_paragraphs. The two differ where a
// line just fits and for a text without words.
struct WrapCase {
    std::string label;
    std::string text;
    std::vector<std::string> text_lines;
    std::vector<std::string> paragraph_lines;
};

// Leaves a space after the last word as well, so the wrappers also meet trailing white space.
std::string repeated(std::string_view word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string{word} + " ";
    return text;
}

TEST(TextWrap, BothWrappersAt188) {
    const std::string wide(20, 'a');
    const std::string nine(9, 'a');
    // The paragraph lines leave room for the space after a word, the text lines do not. Four words
    // "aaaa" are 16 × 9 + 3 × 8 + 18 = 186 wide, which fits in 188, but 195 with one more space,
    // so wrap_paragraphs stops at three. A word wider than the line is kept whole on its own line.
    const std::vector<WrapCase> cases = {
        {"empty", "", {}, {""}},
        {"white space only", "  \t\n\r\v\f ", {}, {""}},
        {"one word", "word", {"word"}, {"word"}},
        {"a word wider than the line",
         "ab " + wide + " cd",
         {"ab", wide, "cd"},
         {"ab", wide, "cd"}},
        {"equal to the width", nine + " " + nine, {nine + " " + nine}, {nine, nine}},
        {"fits with the trailing space", "aaaa aaaa", {"aaaa aaaa"}, {"aaaa aaaa"}},
        {"line feed", "aaaa\naaaa", {"aaaa aaaa"}, {"aaaa aaaa"}},
        {"spaces collapse", "  aaaa    aaaa  ", {"aaaa aaaa"}, {"aaaa aaaa"}},
        {"unicode white space",
         "aa\u00A0bb\u3000cc\u2028dd\u0085ee\u1680ff\u2005gg\u202Fhh\u205Fii\u2029jj",
         {"aa bb cc dd ee ff", "gg hh ii jj"},
         {"aa bb cc dd ee ff", "gg hh ii jj"}},
        {"not white space", "aa\u200Bbb\u00ADcc", {"aa\u200Bbb\u00ADcc"}, {"aa\u200Bbb\u00ADcc"}},
        {"bytes without glyphs", "???????? a", {"???????? a"}, {"????????", "a"}},
        {"many lines",
         repeated("aaaa", 10),
         {"aaaa aaaa aaaa aaaa", "aaaa aaaa aaaa aaaa", "aaaa aaaa"},
         {"aaaa aaaa aaaa", "aaaa aaaa aaaa", "aaaa aaaa aaaa", "aaaa"}},
    };
    const TextFont font = measured_font();
    // A text without words gives no line from wrap_text but one empty line from wrap_paragraphs.
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrap_text(font, c.text, paragraph_width), c.text_lines) << c.label;
        const std::vector<std::string> paragraph = {c.text};
        EXPECT_EQ(wrap_paragraphs(font, paragraph), c.paragraph_lines) << c.label;
    }
}

TEST(TextWrap, WidthsOtherThan188) {
    const TextFont font = measured_font();
    // "aa bb" is 48 wide.
    EXPECT_EQ(wrap_text(font, "aa bb", 48), (std::vector<std::string>{"aa bb"}));
    EXPECT_EQ(wrap_text(font, "aa bb", 47), (std::vector<std::string>{"aa", "bb"}));
    // Even at width 0 each word gets its line, with no empty line before the first.
    EXPECT_EQ(wrap_text(font, "aa bb", 0), (std::vector<std::string>{"aa", "bb"}));
}

TEST(TextWrap, ParagraphsInOrder) {
    const TextFont font = measured_font();
    // A blank paragraph keeps its place as one empty line, while an empty list gives no lines at
    // all.
    const std::vector<std::string> paragraphs = {"aaaa", "", "bb cc", "   "};
    EXPECT_EQ(wrap_paragraphs(font, paragraphs),
              (std::vector<std::string>{"aaaa", "", "bb cc", ""}));
    EXPECT_TRUE(wrap_paragraphs(font, std::vector<std::string>{}).empty());
}

TEST(TextWrap, AFontWithoutGlyphsMeasuresEveryByteByItsAdvance) {
    TextFont font;
    font.default_advance = 10;
    font.spacing = 1;
    // Each character 11 with its spacing: "aaaaaaaa bbbbbbbb" is 17 × 11 − 1 = 186.
    EXPECT_EQ(wrap_text(font, "aaaaaaaa bbbbbbbb", 188),
              (std::vector<std::string>{"aaaaaaaa bbbbbbbb"}));
    // With the space after the second word the line would be 186 + 11 = 197, over 188, so it
    // breaks.
    EXPECT_EQ(wrap_paragraphs(font, std::vector<std::string>{"aaaaaaaa bbbbbbbb"}),
              (std::vector<std::string>{"aaaaaaaa", "bbbbbbbb"}));
}

} // namespace
} // namespace saltmarch
