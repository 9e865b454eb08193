/*
 * Tests font decoding on entries built in memory, then once through an archive on disk.
 * decode_font reads the atlas offsets, header values and glyph records; font_atlas then takes that
 * result together with the same bytes and decodes one atlas image. The caller therefore has to
 * keep the entry's bytes for as long as it wants atlases. Both tables use a null error text for
 * success, and compare the whole message otherwise.
 */
#include "formats/archive.hpp"
#include "formats/font.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

using test::ByteVec;

// Gives "ok" for a success, so a row that wrongly succeeds fails with a readable difference
// instead of reading an error that is not there.
template <typename T>
std::string error_text(const Expected<T>& result) {
    return result ? std::string("ok") : result.error().display();
}

// Pixels count up from `first` and wrap after 255, so the values tell which atlas was decoded:
// atlas(3, 1, 9) holds 9, 10, 11. Widening the width first keeps the product out of int, where two
// large 16-bit sizes could overflow.
ByteVec atlas(std::uint16_t width, std::uint16_t height, std::uint8_t first) {
    ByteVec pixels;
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i)
        pixels.push_back(static_cast<std::uint8_t>(first + i));
    return test::write_bitmap({.width = width,
                               .height = height,
                               .colours_used = 2,
                               .colours = {{1, 2, 3}, {4, 5, 6}},
                               .pixels = pixels});
}

// Only meant for shortening: a size beyond the end would pad with zeros instead.
ByteVec cut_to(ByteVec bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(DecodeFont, Cases) {
    const test::GlyphRecord a{.x = 1, .y = 2, .width = 5, .height = 9, .code = 65};
    const test::GlyphRecord a_again{.x = 10, .y = 20, .width = 6, .height = 8, .code = 65};
    // Code 300 does not fit the one-byte glyph key. Cut to a byte it would land on 44, so the row
    // using it expects no such glyph.
    const test::GlyphRecord wide{.x = 3, .y = 4, .width = 11, .height = 12, .code = 300};
    const test::GlyphRecord last_code{.x = 7, .y = 0, .width = 4, .height = 3, .code = 255};
    const test::FontSpec two_atlases{.atlases = {atlas(4, 2, 0), atlas(3, 1, 9)},
                                     .transparent_index = 17,
                                     .header_word = 14,
                                     .glyphs = {a, last_code}};
    struct Case {
        const char* label;
        ByteVec bytes;
        const char* error;
        std::map<std::uint8_t, Glyph> glyphs{};
        // Taken from the first record, whatever its code: 11 when `wide` leads, and still 5 when
        // `a_again` replaces the glyph of `a`. Without records it is 0.
        std::uint16_t missing_glyph_width = 0;
    };
    // Offsets in the messages show where the failed read began. After a two-byte count and two
    // four-byte atlas offsets, an entry of 10 bytes fails at 0xa; one of 129 bytes fails at 0x80,
    // where a single byte is left. The 10-byte entry does not report "truncated header", so the
    // offsets are read before the check for 67 bytes. The count is signed, which turns 0xFFFF into
    // -1.
    const Case cases[] = {
        {"two atlases",
         test::write_font(two_atlases),
         nullptr,
         {{65, {1, 2, 5, 9}}, {255, {7, 0, 4, 3}}},
         5},
        {"no glyph records", test::write_font({.atlases = {atlas(1, 1, 0)}}), nullptr, {}, 0},
        {"a later record replaces an earlier one",
         test::write_font({.atlases = {atlas(1, 1, 0)}, .glyphs = {a, a_again}}),
         nullptr,
         {{65, {10, 20, 6, 8}}},
         5},
        {"a first record past one byte gives only the width",
         test::write_font({.atlases = {atlas(1, 1, 0)}, .glyphs = {wide, a}}),
         nullptr,
         {{65, {1, 2, 5, 9}}},
         11},
        {"eight atlases",
         test::write_font({.atlases = std::vector<ByteVec>(8, atlas(1, 1, 0))}),
         nullptr,
         {},
         0},
        {"no atlases", test::write_font({.stored_atlas_count = 0}), "invalid font: 0 atlases"},
        {"nine atlases", test::write_font({.stored_atlas_count = 9}), "invalid font: 9 atlases"},
        {"count 0xFFFF reads as -1", test::write_font({.stored_atlas_count = 0xFFFF}),
         "invalid font: -1 atlases"},
        {"empty entry", {}, "invalid font: truncated at offset 0x0"},
        {"offsets cut", cut_to(test::write_font({.stored_atlas_count = 8}), 10),
         "invalid font: truncated at offset 0xa"},
        {"shorter than 67 bytes", cut_to(test::write_font({.stored_atlas_count = 1}), 66),
         "invalid font: truncated header"},
        {"no glyph count", cut_to(test::write_font({.stored_atlas_count = 1}), 100),
         "invalid font header: truncated at offset 0x64"},
        {"header values cut", cut_to(test::write_font({.stored_atlas_count = 1}), 110),
         "invalid font header: truncated at offset 0x6e"},
        {"second record cut",
         cut_to(test::write_font({.stored_atlas_count = 1, .glyphs = {a, a}}), 129),
         "invalid font header: truncated at offset 0x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto font = decode_font(c.bytes);
        if (c.error) {
            EXPECT_EQ(error_text(font), c.error);
            continue;
        }
        ASSERT_TRUE(font) << font.error().display();
        EXPECT_EQ(font->glyphs, c.glyphs);
        EXPECT_EQ(font->missing_glyph_width, c.missing_glyph_width);
    }

    // The remaining header values are checked on one font only. The offsets number two, as many as
    // the atlases stored, not the eight a font may have.
    const auto font = decode_font(test::write_font(two_atlases)).value();
    EXPECT_EQ(font.transparent_index, 17);
    EXPECT_EQ(font.header_word, 14);
    EXPECT_EQ(font.atlas_offsets.size(), 2u);
}

TEST(FontAtlas, Cases) {
    const ByteVec bytes = test::write_font(
        {.atlases = {atlas(4, 2, 0), atlas(3, 1, 9)}, .glyphs = {{.width = 2, .code = 32}}});
    const FontData font = decode_font(bytes).value();
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // The table below keeps a bare pointer into this string, so it must be declared first and
    // outlive the rows.
    const std::string past_the_end =
        fmt::format("invalid font: atlas offset {:#x} out of range", size + 1);
    struct Case {
        const char* label;
        std::vector<std::uint32_t> offsets;
        std::size_t atlas;
        const char* error;
        ByteVec pixels{};
    };
    // An offset equal to the size passes the range check and leaves an empty slice, so the bitmap
    // decoder is the one to complain, at its own offset 0x0. One byte further, the font's range
    // check refuses it.
    const Case cases[] = {
        {"first atlas", font.atlas_offsets, 0, nullptr, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"the last runs to the end", font.atlas_offsets, 1, nullptr, {9, 10, 11}},
        {"past the count", font.atlas_offsets, 2, "invalid font: no atlas 2"},
        {"offset past the end", {size + 1}, 0, past_the_end.c_str()},
        {"offset at the end", {size}, 0, "invalid bitmap header: truncated at offset 0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the offsets are swapped in a copy of the decoded font while the bytes stay the
        // same, which allows offsets that do not match the entry.
        FontData with = font;
        with.atlas_offsets = c.offsets;
        const auto image = font_atlas(with, bytes, c.atlas);
        if (c.error) {
            EXPECT_EQ(error_text(image), c.error);
            continue;
        }
        ASSERT_TRUE(image) << image.error().display();
        EXPECT_EQ(image->pixels, c.pixels);
        // The second colour given to every atlas, so the palette is checked along with the pixels.
        EXPECT_EQ(image->palette[1], (Rgb{4, 5, 6}));
    }
}

TEST(FontInAnArchive, DecodesItsGlyphsAndAtlases) {
    test::TempDir dir;
    test::write_archive(
        dir / "controlm",
        {test::font_entry("FONT1",
                          {.atlases = {atlas(4, 2, 0), atlas(2, 2, 40)},
                           .transparent_index = 3,
                           .glyphs = {{.x = 2, .width = 2, .height = 2, .code = 'A'}}},
                          true)});
    const auto archive = open_archive(dir / "controlm.dkd");
    ASSERT_TRUE(archive) << archive.error().display();
    // The entry was stored as "FONT1", so finding it as "font1" shows that the lookup ignores
    // case.
    const auto bytes = load_entry(*archive, "font1", EntryKind::Font).value();
    const auto font = decode_font(bytes);
    ASSERT_TRUE(font) << font.error().display();
    EXPECT_EQ(font->transparent_index, 3);
    // The record sets no y, which therefore stays 0.
    EXPECT_EQ(font->glyphs.at('A'), (Glyph{2, 0, 2, 2}));
    const auto second = font_atlas(*font, bytes, 1);
    ASSERT_TRUE(second) << second.error().display();
    // Four pixels counting up from 40 can only come from the second atlas, as the first holds 0 to
    // 7.
    EXPECT_EQ(second->pixels, (ByteVec{40, 41, 42, 43}));
}

} // namespace
} // namespace saltmarch
