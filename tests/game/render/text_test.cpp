// Text in the game's fonts: loading an atlas, measuring by character and
// drawing checked against Pillow compositing the same glyphs.

#include "formats/archive.hpp"
#include "formats/files.hpp"
#include "game/assets/text_font.hpp"
#include "game/render/text.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tools.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::ByteVec;

constexpr std::uint16_t kAtlasWidth = 20;
constexpr std::uint16_t kAtlasHeight = 8;
constexpr std::uint8_t kKey = 0;
// The red of atlas 0 is 200, so no glyph pixel drawn from it can equal the background, and a count
// of changed pixels is exact.
constexpr std::uint32_t kBackground = 0x010203;

// Index 0 is the key; the others a colour ramp in the atlas's own palette
// and a different one in the game's.
std::vector<Rgb> colour_ramp(std::uint8_t red) {
    // Green is the index and blue its complement, so a colour tells which index it came from,
    // while red tells which palette: 200 for atlas 0, 90 for atlas 1.
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({red, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i)});
    }
    return colours;
}

ByteVec atlas_pixels() {
    ByteVec pixels;
    for (std::uint32_t y = 0; y < kAtlasHeight; ++y) {
        for (std::uint32_t x = 0; x < kAtlasWidth; ++x) {
            // Holes inside every glyph, so transparency shows.
            const bool hole = (x * 7 + y * 3) % 5 == 0;
            // The 1 keeps a solid pixel from being the key. With 20 × 8 pixels the values run up
            // to 160 without repeating, so a pixel taken from the wrong place has the wrong
            // colour.
            pixels.push_back(hole ? kKey
                                  : static_cast<std::uint8_t>(1 + (x + y * kAtlasWidth) % 250));
        }
    }
    return pixels;
}

// The order matters: the first record's width, 5, becomes the default advance. The space has no
// width and the full stop no height, for the measuring cases. Code 300 does not fit in a byte, so
// only seven of these become glyphs.
const std::vector<test::GlyphRecord> kGlyphs = {
    {.x = 0, .y = 0, .width = 5, .height = 7, .code = 'A'},
    {.x = 5, .y = 0, .width = 6, .height = 7, .code = 'B'},
    {.x = 11, .y = 2, .width = 3, .height = 4, .code = 'c'},
    {.x = 14, .y = 0, .width = 2, .height = 5, .code = 0xE9},
    {.x = 16, .y = 1, .width = 0, .height = 3, .code = ' '},
    {.x = 16, .y = 4, .width = 3, .height = 0, .code = '.'},
    // Reaches past the atlas on the right and at the bottom.
    {.x = 17, .y = 5, .width = 6, .height = 6, .code = 'Z'},
    {.x = 1, .y = 1, .width = 4, .height = 4, .code = 300},
};

// `dir` must be declared before `archive`: members are initialised in that order, and `make`
// writes into the directory. They are destroyed in reverse, so the archive goes before its
// directory.
struct FontArchive {
    test::TempDir dir;
    Archive archive;

    FontArchive() : archive(make(dir)) {}

    static Archive make(const test::TempDir& dir) {
        const ByteVec atlas0 = test::write_bitmap({.width = kAtlasWidth,
                                                   .height = kAtlasHeight,
                                                   .colours = colour_ramp(200),
                                                   .pixels = atlas_pixels()});
        const ByteVec atlas1 = test::write_bitmap({.width = kAtlasWidth,
                                                   .height = kAtlasHeight,
                                                   .colours = colour_ramp(90),
                                                   .pixels = atlas_pixels()});
        test::write_archive(dir / "controlg",
                            {test::font_entry("BUT_FONT", {.atlases = {atlas0, atlas1},
                                                           .transparent_index = kKey,
                                                           .header_word = 9,
                                                           .glyphs = kGlyphs})});
        auto opened = open_archive(dir / "controlg.dkx");
        EXPECT_TRUE(opened);
        return std::move(*opened);
    }
};

TEST(LoadFont, ColoursTheAtlasAndKeepsTheGlyphTable) {
    FontArchive data;
    Palette game{};
    // Red and blue are constant here and differ from both ramps, so a pixel coloured by the
    // atlas's own palette by mistake would show.
    for (int i = 0; i < 256; ++i)
        game[i] = {7, static_cast<std::uint8_t>(i), 9};

    auto own = load_font(data.archive, "BUT_FONT", 1, std::nullopt);
    ASSERT_TRUE(own) << own.error().joined();
    // The name is given in lower case although the entry was written in capitals: the look-up
    // ignores case.
    auto in_game = load_font(data.archive, "but_font", 0, game);
    ASSERT_TRUE(in_game) << in_game.error().joined();

    const ByteVec indices = atlas_pixels();
    ASSERT_EQ(own->pixels.size(), indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The key is empty under both palettes, although the game's palette has a colour at index
        // 0 as well.
        if (indices[i] == kKey) {
            EXPECT_FALSE(own->pixels[i]);
            EXPECT_FALSE(in_game->pixels[i]);
        } else {
            // Colours are packed as 0xRRGGBB; index 1 gives red 90, green 1 and blue 254 here, and
            // 7, 1 and 9 with the game's palette.
            EXPECT_EQ(own->pixels[i], (90u << 16) | (indices[i] << 8) | (255u - indices[i]));
            EXPECT_EQ(in_game->pixels[i], (7u << 16) | (indices[i] << 8) | 9u);
        }
    }
    EXPECT_EQ(own->atlas_width, kAtlasWidth);
    EXPECT_EQ(own->atlas_height(), kAtlasHeight);
    EXPECT_EQ(own->height, 9u);
    EXPECT_EQ(own->default_advance, 5u) << "the first record's width";
    EXPECT_EQ(own->spacing, 1);
    EXPECT_EQ(own->glyphs['B'], (Glyph{5, 0, 6, 7}));
    EXPECT_FALSE(own->glyphs['x']);
    EXPECT_EQ(std::ranges::count_if(own->glyphs, [](const auto& g) { return g.has_value(); }), 7)
        << "a code past one byte is not a glyph";
}

TEST(LoadFont, FailuresNameWhatWasLookedFor) {
    FontArchive data;
    auto missing = load_font(data.archive, "MESS_FONT", 0, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().joined().find("MESS_FONT"), std::string::npos);
    EXPECT_NE(missing.error().joined().find("controlg"), std::string::npos);

    auto atlas = load_font(data.archive, "BUT_FONT", 2, std::nullopt);
    ASSERT_FALSE(atlas);
    // `plain` gives only the outermost message; the cause, that there is no such atlas, appears in
    // `joined`.
    EXPECT_EQ(atlas.error().plain(), "loading BUT_FONT atlas 2");
    EXPECT_NE(atlas.error().joined().find("no atlas 2"), std::string::npos);
}

TextFont loaded() {
    // The archive is written once and kept for later calls, while each call loads a new font, so a
    // test may change its own copy freely.
    static FontArchive data;
    auto font = load_font(data.archive, "BUT_FONT", 0, std::nullopt);
    EXPECT_TRUE(font);
    return std::move(*font);
}

TEST(TextMeasures, CountCharactersNotBytes) {
    const TextFont font = loaded();
    struct Case {
        const char* text;
        std::uint32_t width;
        std::uint32_t height;
    };
    // Width adds the advances and one spacing between neighbours; height is that of the tallest
    // glyph, 0 if there is none. The literal with the euro sign is split in two because A is a
    // hexadecimal digit and would otherwise be read as part of the escape before it.
    const Case cases[] = {
        {"", 0, 0},
        {"A", 5, 7},
        {"AB", 12, 7}, // 5 + 1 + 6: no spacing after the last
        {"ABc", 16, 7},
        {"?", 5, 0},               // no glyph: the default advance
        {"c?c", 3 + 5 + 3 + 2, 4}, // spacing between three
        {"\xC3\xA9", 2, 5},        // é is one character, glyph 0xE9
        {"\xE9", 2, 5},            // a stray byte is its Latin-1 letter
        {"\xE2\x82\xAC", 5, 0},    // the euro sign has no glyph code
        {"A\xE2\x82\xAC"
         "A",
         17, 7},              // and counts as one character
        {" .", 0 + 1 + 3, 3}, // zero-wide and zero-high glyphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_width(font, c.text), c.width);
        EXPECT_EQ(text_height(font, c.text), c.height);
    }

    TextFont spaced = font;
    spaced.spacing = -2;
    // 5 - 2 + 6 = 9: a negative spacing draws the characters together.
    EXPECT_EQ(text_width(spaced, "AB"), 9u);
    TextFont empty = font;
    empty.glyphs = {};
    EXPECT_EQ(text_width(empty, "AB"), 11u) << "every character the default advance";
    EXPECT_EQ(text_height(empty, "AB"), 0u);
}

TEST(DrawText, MovesThePenBySpacingAndWidth) {
    TextFont font = loaded();
    // One opaque pixel at each glyph's top left shows where the pen stood.
    font.pixels.assign(font.pixels.size(), std::nullopt);
    for (const auto& glyph : font.glyphs) {
        // A glyph without width or height has no pixel of its own to mark; its corner may belong
        // to the atlas area of another.
        if (glyph && glyph->width > 0 && glyph->height > 0)
            font.pixels[glyph->y * font.atlas_width + glyph->x] = 0xABCDEF;
    }
    Canvas canvas = make_canvas(64, 4);
    draw_text(font, canvas, 0, 0, 2, "ABA", no_right_limit);
    std::vector<std::uint32_t> lit;
    for (std::uint32_t x = 0; x < 64; ++x) {
        if (canvas.pixels[x] == 0xABCDEF) lit.push_back(x);
    }
    // Spacing is scaled along with the width: B starts at (5 + 1) × 2 = 12 and the second A at 12
    // + (6 + 1) × 2 = 26. Each marked pixel is two wide.
    EXPECT_EQ(lit, (std::vector<std::uint32_t>{0, 1, 12, 13, 26, 27}))
        << "pen + 26 after AB at scale 2";

    Canvas unscaled = make_canvas(64, 4);
    draw_text(font, unscaled, 0, 0, 0, "AB", no_right_limit);
    EXPECT_EQ(unscaled.pixels[6], 0xABCDEFu) << "scale 0 draws as 1";
    Canvas negative = make_canvas(64, 4);
    draw_text(font, negative, 0, 0, -3, "AB", no_right_limit);
    EXPECT_EQ(negative.pixels, unscaled.pixels);
}

TEST(DrawText, NothingForEmptyTextOrAFontWithoutGlyphs) {
    TextFont font = loaded();
    Canvas canvas = make_canvas(40, 20);
    const Canvas blank = canvas;
    draw_text(font, canvas, 0, 0, 1, "", no_right_limit);
    // Measuring still counts the default advance for each character of such a font, but drawing
    // leaves no trace.
    font.glyphs = {};
    draw_text(font, canvas, 0, 0, 1, "AB", no_right_limit);
    EXPECT_EQ(canvas.pixels, blank.pixels);
}

// `name` also names the file the expected picture is read from, so it must be unique. It must hold
// no space either, being the first field of a line separated by spaces.
struct DrawCase {
    std::string name;
    std::int32_t x, y, scale, limit;
    std::string text;
};

// Gives each character's place in the atlas, or a dash where there is no glyph and the default
// advance applies. The script thus gets rectangles and never the text, so the comparison is about
// compositing, not about decoding characters. Each field brings its own leading space, which is
// why the caller's format has none before it.
std::string glyph_fields(const TextFont& font, const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const TextCharacter character = text_character(text, i);
        i += character.length;
        const auto glyph = character.code ? font.glyphs[*character.code] : std::nullopt;
        if (!glyph) {
            out += " -";
            continue;
        }
        out += fmt::format(" {},{},{},{}", glyph->x, glyph->y, glyph->width, glyph->height);
    }
    return out;
}

TEST(DrawText, MatchesPillowCompositingTheGlyphs) {
    const TextFont font = loaded();
    constexpr std::uint32_t kWidth = 48;
    constexpr std::uint32_t kHeight = 30;
    // Mixes ordinary glyphs with a zero-wide one, a two-byte character, one without a glyph and a
    // zero-high one, so that the pen has to move correctly past each kind.
    const std::string text = "AB c\xC3\xA9?A.";
    std::vector<DrawCase> cases;
    for (std::int32_t scale : {1, 2, 3}) {
        cases.push_back({fmt::format("inside_{}", scale), 2, 3, scale, no_right_limit, text});
        cases.push_back({fmt::format("limited_{}", scale), 2, 3, scale, 17, text});
        cases.push_back(
            {fmt::format("off_left_top_{}", scale), -7, -4, scale, no_right_limit, text});
        cases.push_back(
            {fmt::format("off_right_bottom_{}", scale), 30, 25, scale, no_right_limit, text});
    }
    test::TempDir dir;
    {
        // The inner block closes both files at its end, so that everything is written out before
        // the script reads them.
        std::ofstream atlas(dir / "atlas.rgba", std::ios::binary);
        for (const auto& pixel : font.pixels) {
            const std::uint32_t c = pixel.value_or(0);
            const char rgba[4] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8),
                                  static_cast<char>(c), static_cast<char>(pixel ? 255 : 0)};
            atlas.write(rgba, 4);
        }
        std::ofstream lines(dir / "cases.txt");
        for (const DrawCase& c : cases) {
            // The value for no limit is brought down to the canvas width, so the script always
            // gets a real column to stop at.
            const std::int64_t limit = std::min<std::int64_t>(c.limit, kWidth);
            lines << fmt::format("{} {} {} {} {} {} {} {} {} {} {}{}\n", c.name, font.atlas_width,
                                 font.atlas_height(), kWidth, kHeight, c.x, c.y, c.scale, limit,
                                 font.spacing, font.default_advance, glyph_fields(font, c.text));
        }
    }
    // Looks for Pillow first, so that a missing library is not taken for a failed comparison.
    const bool ran = test::run_command("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
    SALTMARCH_NEED_ORACLE(ran, "python3-pil");
    ASSERT_EQ(test::run_command(
                  fmt::format("/usr/bin/python3 '{}/tests/game/render/data/pillow_text.py' '{}'",
                              SALTMARCH_SOURCE_DIR, dir.path().string())),
              0);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas = make_canvas(kWidth, kHeight);
        // The case lines do not carry the background, so changing `kBackground` means changing the
        // script as well.
        canvas.pixels.assign(canvas.pixels.size(), kBackground);
        draw_text(font, canvas, c.x, c.y, c.scale, c.text, c.limit);
        auto expected = read_file(dir / (c.name + ".rgb"));
        ASSERT_TRUE(expected);
        ASSERT_EQ(expected->size(), canvas.pixels.size() * 3);
        std::size_t wrong = 0;
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
            const auto& b = *expected;
            const std::uint32_t want =
                (std::uint32_t{b[3 * i]} << 16) | (std::uint32_t{b[3 * i + 1]} << 8) | b[3 * i + 2];
            // Differences are counted and checked once, so a shifted glyph gives one failure per
            // case rather than one for each of up to 1440 pixels.
            wrong += canvas.pixels[i] != want;
            drawn += canvas.pixels[i] != kBackground;
        }
        EXPECT_EQ(wrong, 0u);
        // Two blank pictures would agree as well, so the cases that lie inside the canvas must
        // also have drawn something.
        if (c.name.starts_with("inside")) {
            EXPECT_GT(drawn, 40u);
        }
    }
}

TEST(DrawText, AGlyphPastItsAtlasDrawsOnlyWhatIsInside) {
    TextFont font = loaded();
    // Filling the atlas removes the holes, so the number of lit pixels is exactly the area drawn.
    font.pixels.assign(font.pixels.size(), 0x00FF00);
    Canvas canvas = make_canvas(30, 12);
    draw_text(font, canvas, 0, 0, 1, "ZA", no_right_limit);
    // 'Z' stands at (17, 5) with 6 × 6 in a 20 × 8 atlas: 3 columns, 3 rows.
    std::size_t lit = 0;
    // Only x 0..6 is counted: Z advances by its full 6 and a spacing of 1, so A begins at 7.
    for (std::uint32_t y = 0; y < 12; ++y) {
        for (std::uint32_t x = 0; x < 7; ++x)
            lit += canvas.pixels[y * 30 + x] == 0x00FF00;
    }
    EXPECT_EQ(lit, 9u);
    EXPECT_EQ(canvas.pixels[7], 0x00FF00u) << "the next glyph still starts after the whole width";
}

TEST(DrawText, NeverWritesPastAShortCanvas) {
    const TextFont font = loaded();
    Canvas canvas = make_canvas(10, 10);
    // The canvas still claims 10 × 10 but holds two and a half rows, so drawing has to go by the
    // number of pixels held, not by width and height.
    canvas.pixels.resize(25);
    draw_text(font, canvas, 0, 0, 3, "ABAB", no_right_limit);
    EXPECT_EQ(canvas.pixels.size(), 25u);
}

} // namespace
} // namespace saltmarch
