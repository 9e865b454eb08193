/*
 * Feeds hand-built bytes to the decoders for bitmaps, masks, sprites and palette animations, and
 * compares either the decoded fields or the exact error text. In the case tables a description
 * becomes bytes, some of which may be cut from the end before the decoder gets them. Error offsets
 * are part of the expected text, so they also pin the layout and the order in which fields are
 * read. The last test writes an archive pair and decodes what is read back, taking sizes and
 * counts from the entries.
 */
#include "formats/archive.hpp"
#include "formats/files.hpp"
#include "formats/image.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

// Under the sanitizers, an allocation far beyond what a test's bytes could
// describe aborts the test rather than quietly zeroing gigabytes.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime looks this function up by its unmangled name, hence extern "C". With
    // the limit, a decoder that reserved space for a huge count from the header alone would stop
    // the run.
    return "max_allocation_size_mb=256";
}

namespace saltmarch {
namespace {

using test::ByteVec;

// Gives success the text "ok", so a decoder that wrongly accepts bad bytes shows up as an ordinary
// text mismatch.
template <typename T>
std::string error_text(const Expected<T>& result) {
    return result ? std::string("ok") : result.error().display();
}

// Entry 0 is (1, 3, 255) and entry 255 is (0, 1, 0), as the bytes wrap at 256. The middle byte 2i
// + 3 is odd and therefore not zero, which keeps a read entry distinct from an all-zero one.
std::vector<Rgb> ramp(std::size_t n) {
    std::vector<Rgb> out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(Rgb{static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(2 * i + 3),
                          static_cast<std::uint8_t>(255 - i)});
    }
    return out;
}

// Consecutive bytes that wrap after 255: counting(4, 0x30) is 30 31 32 33 in hex. Neighbours
// differ, so swapped rows change the result.
ByteVec counting(std::size_t n, std::uint8_t from = 1) {
    ByteVec out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(from + i);
    return out;
}

// ---- bitmaps ----

struct BitmapCase {
    const char* label;
    test::BitmapSpec given;
    std::size_t colours_read; // entries of the table expected in the palette
    const char* error;        // display text, or nullptr for success
};

// Runs both bitmap functions on the same bytes, because they must agree: a bitmap with truncated
// pixel data is refused even when just its palette is wanted.
TEST(DecodeBitmap, Cases) {
    // A row 3 pixels wide takes 4 stored bytes, so "last row cut" loses nothing but padding and
    // still fails. With 3 colours and 2 bytes cut, 10 table bytes remain; the third colour starts
    // at 8, counted from the table and not from the header. Two cases need arithmetic wider than
    // 32 bits: INT32_MIN has no positive counterpart there, and 40 + 4 * 0xFFFFFFFF would wrap to
    // 36, back inside the bytes.
    const BitmapCase cases[] = {
        {"full table, bottom-up",
         {.width = 4, .height = 2, .colours = ramp(256), .pixels = counting(8)},
         256,
         nullptr},
        {"16 colours used",
         {.width = 4, .height = 2, .colours_used = 16, .colours = ramp(16), .pixels = counting(8)},
         16,
         nullptr},
        {"0 colours used means 256",
         {.width = 2, .height = 1, .colours_used = 0, .colours = ramp(256), .pixels = {9, 200}},
         256,
         nullptr},
        {"300 colours used",
         {.width = 2, .height = 1, .colours_used = 300, .colours = ramp(300), .pixels = {4, 5}},
         256,
         nullptr},
        {"3 pixels wide, stride 4",
         {.width = 3, .height = 3, .colours_used = 4, .colours = ramp(4), .pixels = counting(9)},
         4,
         nullptr},
        {"top-down rows",
         {.width = 5, .height = -3, .colours_used = 2, .colours = ramp(2), .pixels = counting(15)},
         2,
         nullptr},
        {"version 5 header",
         {.width = 7,
          .height = 2,
          .header_size = 124,
          .colours_used = 8,
          .colours = ramp(8),
          .pixels = counting(14)},
         8,
         nullptr},
        {"4-bit",
         {.width = 4, .height = 2, .colours_used = 16, .bits_per_pixel = 4},
         0,
         "invalid bitmap: unsupported format: 4 bpp, compression 0"},
        {"run-length coded",
         {.width = 4, .height = 2, .colours_used = 16, .compression = 1},
         0,
         "invalid bitmap: unsupported format: 8 bpp, compression 1"},
        {"width 0",
         {.width = 0, .height = 5, .colours_used = 1},
         0,
         "invalid bitmap: bad dimensions 0x5"},
        {"negative width",
         {.width = -3, .height = 2, .colours_used = 1},
         0,
         "invalid bitmap: bad dimensions -3x2"},
        {"height 0",
         {.width = 4, .height = 0, .colours_used = 1},
         0,
         "invalid bitmap: bad dimensions 4x0"},
        {"header cut short",
         {.width = 4, .height = 1, .colours_used = 1, .cut = 24},
         0,
         "invalid bitmap header: truncated at offset 0x14"},
        {"header size past the end",
         {.width = 4,
          .height = 1,
          .header_size = 124,
          .colours_used = 1,
          .pixels = counting(4),
          .cut = 32},
         0,
         "invalid bitmap: truncated palette"},
        {"colour table cut",
         {.width = 4, .height = 1, .colours_used = 3, .cut = 2},
         0,
         "invalid palette: truncated at offset 0x8"},
        {"last row cut",
         {.width = 3, .height = 2, .colours_used = 1, .pixels = counting(6), .cut = 1},
         0,
         "invalid bitmap: truncated pixel data"},
        {"INT32_MIN rows",
         {.width = 1, .height = INT32_MIN, .colours_used = 1},
         0,
         "invalid bitmap: truncated pixel data"},
        {"colour count near 2^32",
         {.width = 1, .height = 1, .colours_used = 0xFFFFFFFF, .table_entries = 256, .pixels = {1}},
         0,
         "invalid bitmap: truncated pixel data"},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ByteVec bytes = test::write_bitmap(c.given);
        const auto image = decode_bitmap(bytes);
        const auto palette = palette_from_bitmap(bytes);
        if (c.error) {
            EXPECT_EQ(error_text(image), c.error);
            EXPECT_EQ(error_text(palette), c.error);
            // Leaves before the comparisons below, so std::abs is not called on INT32_MIN, whose
            // magnitude an int cannot hold.
            continue;
        }
        ASSERT_TRUE(image) << image.error().display();
        EXPECT_EQ(image->width, static_cast<std::uint32_t>(c.given.width));
        EXPECT_EQ(image->height, static_cast<std::uint32_t>(std::abs(c.given.height)));
        EXPECT_EQ(image->pixels, c.given.pixels);
        for (std::size_t i = 0; i < 256; ++i) {
            const Rgb want = i < c.colours_read ? c.given.colours[i] : Rgb{};
            ASSERT_EQ(image->palette[i], want) << "palette entry " << i;
        }
        ASSERT_TRUE(palette);
        EXPECT_EQ(*palette, image->palette);
    }
}

TEST(DecodeBitmap, RowsStartAfterTheWholeStoredTable) {
    // The rows follow all colours_used entries even when fewer are read, so
    // both palettes sizes put the first pixel at a different offset.
    for (const std::uint32_t used : {16u, 300u}) {
        SCOPED_TRACE(used);
        const ByteVec bytes = test::write_bitmap(
            {.width = 4, .height = 1, .colours_used = used, .pixels = {7, 8, 9, 10}});
        // The rows start at 40 + 64 = 104 for 16 colours and at 40 + 1200 = 1240 for 300. A
        // decoder that skipped just the 256 entries it keeps would look at 1064, still inside the
        // table.
        const std::size_t rows_at = 40 + 4 * std::size_t{used};
        ASSERT_EQ(bytes.size(), rows_at + 4);
        EXPECT_EQ(bytes[rows_at], 7);
        EXPECT_EQ(decode_bitmap(bytes).value().pixels, (ByteVec{7, 8, 9, 10}));
    }
}

TEST(DecodeBitmap, BottomUpOutputsTheLastStoredRowFirst) {
    ByteVec bytes =
        test::write_bitmap({.width = 2, .height = 2, .colours_used = 1, .pixels = {1, 2, 3, 4}});
    // Stored rows: {3, 4} then {1, 2}.
    const std::size_t rows_at = 44;
    EXPECT_EQ(ByteVec(bytes.begin() + rows_at, bytes.begin() + rows_at + 2), (ByteVec{3, 4}));
    EXPECT_EQ(decode_bitmap(bytes).value().pixels, (ByteVec{1, 2, 3, 4}));
}

// Bitmaps written by a real image library, less the 14-byte file header.
TEST(DecodeBitmap, MatchesWhatPillowWritesAndReports) {
    // The script leaves a .bmp, a .pixels and a .palette file for each name it lists. The expected
    // values come from a separate implementation, so a mistake shared by the project's own writer
    // and decoder would show here.
    test::TempDir dir;
    const std::string script = std::string(SALTMARCH_SOURCE_DIR) + "/tests/support/pil_bitmaps.py";
    const std::string command = fmt::format("/usr/bin/python3 '{}' '{}' > '{}'", script,
                                            dir.path().string(), (dir / "names.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs Debian's python3-pil";
    const auto listing = read_file(dir / "names.txt").value();
    std::string text(listing.begin(), listing.end());
    std::size_t cases = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t eol = text.find('\n', at);
        // Without a final newline eol is npos and eol - at is a huge count, which substr clamps to
        // the rest of the text; the next line then ends the loop.
        const std::string line = text.substr(at, eol - at);
        at = eol == std::string::npos ? text.size() : eol + 1;
        const std::string name = line.substr(0, line.find(' '));
        SCOPED_TRACE(name);
        const auto file = read_file(dir / (name + ".bmp")).value();
        const auto pixels = read_file(dir / (name + ".pixels")).value();
        const auto colours = read_file(dir / (name + ".palette")).value();
        const auto image = decode_bitmap(Bytes(file).subspan(14));
        ASSERT_TRUE(image) << image.error().display();
        EXPECT_EQ(image->pixels, pixels);
        for (std::size_t i = 0; i < 256; ++i) {
            // Entry i needs bytes 3i to 3i + 2. A palette of 16 colours has 48 bytes: entry 15
            // ends at 47 and is compared, entry 16 would end at 50 and must be Rgb{}.
            const Rgb want = 3 * i + 2 < colours.size()
                                 ? Rgb{colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]}
                                 : Rgb{};
            ASSERT_EQ(image->palette[i], want) << "palette entry " << i;
        }
        ++cases;
    }
    // Keeps an empty or shortened listing from passing with nothing compared.
    EXPECT_GE(cases, 5u);
}

// ---- masks ----

TEST(DecodeMask, Cases) {
    struct Case {
        const char* label;
        std::uint32_t width, height;
        std::size_t size;
        const char* error;
    };
    // A row takes width / 8 bytes rounded up: 9 pixels need 2, so two rows need 4. For the widest
    // mask, adding 7 in 32 bits would wrap to 6 and give 0 bytes a row; the true size is
    // 536870912, far more than the 16 given. A width of 0 needs no bytes and succeeds.
    const Case cases[] = {
        {"width 9, height 2 needs 4 bytes", 9, 2, 4, nullptr},
        {"one byte short", 9, 2, 3, "invalid mask: truncated"},
        {"bytes past the rows are kept", 9, 2, 7, nullptr},
        {"width 8 is one byte a row", 8, 3, 3, nullptr},
        {"empty mask", 0, 5, 0, nullptr},
        {"widest mask, no bytes", 0xFFFFFFFF, 1, 16, "invalid mask: truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ByteVec bytes = counting(c.size, 0x30);
        const auto mask = decode_mask(bytes, c.width, c.height);
        if (c.error) {
            EXPECT_EQ(error_text(mask), c.error);
            continue;
        }
        ASSERT_TRUE(mask) << mask.error().display();
        EXPECT_EQ(mask->bits, bytes);
        EXPECT_EQ(mask->width, c.width);
        EXPECT_EQ(mask->height, c.height);
    }
}

// ---- sprites ----

struct SpriteCase {
    const char* label;
    test::SpriteHeader header;
    std::vector<test::SpriteRow> rows;
    // Both lists cover the box row by row, not the frame. A mask byte is 1 where a code wrote a
    // pixel and 0 where the pixel was skipped.
    ByteVec pixels;
    ByteVec mask;
    const char* error;
    std::size_t cut = 0; // bytes dropped from the end
};

TEST(DecodeSprite, Cases) {
    using test::Fill, test::Literal, test::Skip;
    // The cases below vary this box against its frame of 10 by 4. With box_x 4 it still fits, as 4
    // + 6 = 10 and touching the edge is allowed; with box_x 5 it reaches 11 and fails.
    const test::SpriteHeader box6{.frame_width = 10,
                                  .frame_height = 4,
                                  .box_x = 2,
                                  .box_y = 1,
                                  .box_width = 6,
                                  .box_height = 1};
    // Takes the header by value, so each case changes its own copy and box6 stays as declared.
    auto with = [](test::SpriteHeader h, auto change) {
        change(h);
        return h;
    };
    // The fixed header ends at 22 (0x16); row codes follow at once unless flags announce extra
    // bytes. A skip takes one byte, a fill a code byte and its index. That explains the offset
    // 0x17: after a single skip the next code is missing at 23, and so is the index of a fill that
    // lost its last byte. A skipped pixel and a written index 0 both read 0, so the mask alone
    // tells them apart.
    const SpriteCase cases[] = {
        {"skip, fill, literal",
         box6,
         {{Skip{2}, Fill{3, 7}, Literal{{5}}}},
         {0, 0, 7, 7, 7, 5},
         {0, 0, 1, 1, 1, 1},
         nullptr},
        {"zero-length codes do nothing",
         box6,
         {{Skip{0}, Fill{0, 9}, Literal{}, Skip{2}, Fill{3, 7}, Literal{{5}}}},
         {0, 0, 7, 7, 7, 5},
         {0, 0, 1, 1, 1, 1},
         nullptr},
        {"palette index 0 written is opaque",
         box6,
         {{Literal{{0, 0}}, Skip{4}}},
         {0, 0, 0, 0, 0, 0},
         {1, 1, 0, 0, 0, 0},
         nullptr},
        {"extra header bytes",
         with(box6, [](auto& h) { h.flags = 0x0C00; }),
         {{Fill{6, 4}}},
         {4, 4, 4, 4, 4, 4},
         {1, 1, 1, 1, 1, 1},
         nullptr},
        {"odd extra count loses its low bit",
         with(box6, [](auto& h) { h.flags = 0x0600; }),
         {{Skip{6}}},
         {0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         nullptr},
        {"box of width 0 reads no bytes",
         with(box6,
              [](auto& h) {
                  // These rows hold no pixels, so the decoder must finish without reading a code
                  // for them, although there are 5000. The frame grows so that 1 + 5000 still
                  // fits.
                  h.box_width = 0;
                  h.box_height = 5000;
                  h.frame_height = 6000;
              }),
         {},
         {},
         {},
         nullptr},
        {"box filling the frame",
         with(box6,
              [](auto& h) {
                  h.box_x = 4;
                  h.frame_height = 1;
                  h.box_y = 0;
              }),
         {{Skip{6}}},
         {0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         nullptr},
        {"skip past the box",
         with(box6, [](auto& h) { h.box_height = 2; }),
         {{Skip{6}}, {Skip{4}, Skip{3}}},
         {},
         {},
         "invalid sprite: row 1 overflows box width 6"},
        {"fill past the box",
         box6,
         {{Skip{4}, Fill{3, 1}}},
         {},
         {},
         "invalid sprite: row 0 overflows box width 6"},
        {"literal past the box",
         box6,
         {{Literal{{1, 2, 3, 4, 5, 6, 7}}}},
         {},
         {},
         "invalid sprite: row 0 overflows box width 6"},
        {"box wider than the frame",
         with(box6, [](auto& h) { h.box_x = 5; }),
         {{Skip{6}}},
         {},
         {},
         "invalid sprite: bounding box exceeds frame"},
        {"box lower than the frame",
         with(box6, [](auto& h) { h.box_y = 4; }),
         {{Skip{6}}},
         {},
         {},
         "invalid sprite: bounding box exceeds frame"},
        {"rows run out",
         with(box6, [](auto& h) { h.box_height = 2; }),
         {{Skip{6}}},
         {},
         {},
         "invalid sprite data: truncated at offset 0x17"},
        {"fill without its index",
         box6,
         {{Fill{6, 4}}},
         {},
         {},
         "invalid sprite data: truncated at offset 0x17",
         1},
        {"extra bytes missing",
         with(box6,
              [](auto& h) {
                  // A box without rows needs no codes, so the missing extra byte has to be noticed
                  // while the header is read. Offset 0x16 is where the extra bytes begin.
                  h.flags = 0xFC00;
                  h.box_height = 0;
              }),
         {},
         {},
         {},
         "invalid sprite header: truncated at offset 0x16",
         1},
        {"huge box, one byte of codes",
         with(box6,
              [](auto& h) {
                  // 65535 by 65535 is over 4 GB of pixels. The single code covers 127 of the first
                  // row, and the decoder must find the next one missing before it reserves room
                  // for the whole box.
                  h.frame_width = h.frame_height = 70000;
                  h.box_width = h.box_height = 65535;
              }),
         {{Skip{127}}},
         {},
         {},
         "invalid sprite data: truncated at offset 0x17"},
        {"huge box overflowing before it runs out",
         with(box6,
              [](auto& h) {
                  // 99 + 2 = 101 passes the width of 100 in row 0. The rows after it have no bytes
                  // either, but the error met first must be the one reported.
                  h.frame_width = h.frame_height = 70000;
                  h.box_width = 100;
                  h.box_height = 65535;
              }),
         {{Skip{99}, Fill{2, 1}}},
         {},
         {},
         "invalid sprite: row 0 overflows box width 100"},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        ByteVec bytes = test::write_sprite_codes(c.header, c.rows);
        bytes.resize(bytes.size() - c.cut);
        const auto sprite = decode_sprite(bytes);
        if (c.error) {
            EXPECT_EQ(error_text(sprite), c.error);
            continue;
        }
        ASSERT_TRUE(sprite) << sprite.error().display();
        EXPECT_EQ(sprite->pixels, c.pixels);
        EXPECT_EQ(sprite->mask, c.mask);
        EXPECT_EQ(sprite->frame_width, c.header.frame_width);
        EXPECT_EQ(sprite->frame_height, c.header.frame_height);
        EXPECT_EQ(sprite->box_x, c.header.box_x);
        EXPECT_EQ(sprite->box_y, c.header.box_y);
        EXPECT_EQ(sprite->box_width, c.header.box_width);
        EXPECT_EQ(sprite->box_height, c.header.box_height);
        EXPECT_EQ(sprite->flags, c.header.flags);
    }
}

TEST(DecodeSprite, HeaderCutAnywhereFailsInTheHeader) {
    const ByteVec bytes = test::write_sprite_codes(
        {.frame_width = 1, .frame_height = 1, .box_width = 1, .box_height = 1}, {{test::Skip{1}}});
    // Pairs of the size left and the start of the field that no longer fits: 3 bytes are too few
    // for the four at 0, and 21 leave one of the two at 20. The offset is that of the field, not
    // of the end of the data.
    const std::pair<std::size_t, std::size_t> cut_and_failed_at[] = {
        {0, 0}, {3, 0}, {4, 4}, {11, 8}, {21, 20}};
    for (const auto& [size, failed_at] : cut_and_failed_at) {
        SCOPED_TRACE(size);
        EXPECT_EQ(error_text(decode_sprite(Bytes(bytes).first(size))),
                  fmt::format("invalid sprite header: truncated at offset {:#x}", failed_at));
    }
}

TEST(DecodeSprite, CoderRoundTripsAPicture) {
    // A picture with long transparent runs, runs of one index longer than a
    // fill can hold, and noise: every kind of code and its limits.
    const std::uint16_t width = 300, height = 40;
    test::SpritePicture picture{.header = {.frame_width = 320,
                                           .frame_height = 48,
                                           .flags = 0x0400,
                                           .box_x = 20,
                                           .box_y = 8,
                                           .box_width = width,
                                           .box_height = height}};
    std::uint32_t seed = 12345;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            seed = test::lcg_after(seed);
            // Stripes 50 pixels wide, one in three transparent, shifting by one a row. In row 0
            // the stripes at 0 and 150 are transparent, which leaves a run of 100 equal indices
            // from 50 to 149.
            const bool opaque = (x / 50 + y) % 3 != 0;
            // The noise may give index 0 in an opaque pixel, so the mask has to be right as well
            // as the pixels.
            const auto index = static_cast<std::uint8_t>(x < 150 ? 1 + y % 4 : seed >> 16);
            picture.pixels.push_back(opaque ? index : 0);
            picture.mask.push_back(opaque ? 1 : 0);
        }
    }
    // The same picture is coded with and without the writer's zero_codes option and must decode to
    // the same pixels and mask.
    for (const bool zero_codes : {false, true}) {
        SCOPED_TRACE(zero_codes);
        const auto sprite = decode_sprite(test::write_sprite(picture, {.zero_codes = zero_codes}));
        ASSERT_TRUE(sprite) << sprite.error().display();
        EXPECT_EQ(sprite->pixels, picture.pixels);
        EXPECT_EQ(sprite->mask, picture.mask);
    }
}

// ---- palette animations ----

TEST(DecodePaletteAnimation, Cases) {
    // Both cycles together take 59 bytes (0x3b). The second one's single colour starts at 53
    // (0x35) and the bytes trailing it at 56 (0x38), which gives the offsets expected below when 5
    // bytes or 1 are cut.
    const std::vector<test::CycleSpec> two = {
        {.palette_index = 200, .ticks_per_step = 3, .colours = ramp(4)},
        {.palette_index = 7, .ticks_per_step = 0, .colours = ramp(1)},
    };
    struct Case {
        const char* label;
        ByteVec bytes;
        std::uint32_t count;
        std::size_t cycles;
        const char* error;
    };
    auto cut = [](ByteVec bytes, std::size_t n) {
        bytes.resize(bytes.size() - n);
        return bytes;
    };
    // The count, not the length of the bytes, decides how many cycles are read: with 1 the second
    // cycle is left over without an error, with 3 reading fails at the end of the data. 0xFFFFFFFF
    // fails at the same place, so memory must not be reserved from the count.
    const Case cases[] = {
        {"two cycles", test::write_palette_animation(two), 2, 2, nullptr},
        {"fewer cycles than stored", test::write_palette_animation(two), 1, 1, nullptr},
        {"no cycles", {}, 0, 0, nullptr},
        {"cycle without colours", test::write_palette_animation({{.palette_index = 1}}), 1, 0,
         "invalid palette animation: cycle without colors"},
        {"trailing bytes missing", cut(test::write_palette_animation(two), 1), 2, 0,
         "invalid palette animation: truncated at offset 0x38"},
        {"colours cut", cut(test::write_palette_animation(two), 5), 2, 0,
         "invalid palette animation: truncated at offset 0x35"},
        {"count past the entry", test::write_palette_animation(two), 3, 0,
         "invalid palette animation: truncated at offset 0x3b"},
        {"huge count", test::write_palette_animation(two), 0xFFFFFFFF, 0,
         "invalid palette animation: truncated at offset 0x3b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto cycles = decode_palette_animation(c.bytes, c.count);
        if (c.error) {
            EXPECT_EQ(error_text(cycles), c.error);
            continue;
        }
        ASSERT_TRUE(cycles) << cycles.error().display();
        ASSERT_EQ(cycles->size(), c.cycles);
        for (std::size_t i = 0; i < c.cycles; ++i) {
            EXPECT_EQ((*cycles)[i].palette_index, two[i].palette_index);
            EXPECT_EQ((*cycles)[i].ticks_per_step, two[i].ticks_per_step);
            EXPECT_EQ((*cycles)[i].colours, two[i].colours);
        }
    }
}

TEST(FrameAt, StepsThroughTheColours) {
    // A colour comes back packed with its first byte lowest: {7, 8, 9} reads 0x090807.
    const PaletteCycle four{.colours = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}},
                            .ticks_per_step = 0};
    const PaletteCycle none{};
    auto slow = four;
    slow.ticks_per_step = 3;
    struct Case {
        const char* label;
        const PaletteCycle& cycle;
        std::uint32_t t;
        std::uint32_t colour;
    };
    // The step is t / ticks, modulo the number of colours: 7 / 3 = 2, and 13 % 4 = 1. The largest
    // time gives 4294967295 / 3 = 1431655765, which modulo 4 is 1 again. Without colours there is
    // nothing to divide by, so that case has to be caught first.
    const Case cases[] = {
        {"ticks 0 act as 1, t = 6 is step 2", four, 6, 0x090807},
        {"t = 0", four, 0, 0x030201},
        {"wraps around", four, 13, 0x060504},
        {"three ticks a step", slow, 7, 0x090807},
        {"largest time", slow, 0xFFFFFFFF, 0x060504},
        {"no colours reads black", none, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(frame_at(c.cycle, c.t), c.colour);
    }
}

// ---- read out of an archive pair ----

TEST(PicturesInAnArchive, DecodeWithTheEntriesKindParameters) {
    const test::BitmapSpec palette{
        .width = 2, .height = 2, .colours = ramp(256), .pixels = {1, 2, 3, 4}};
    ByteVec opaque(9 * 2, 0);
    // Indices count along rows of 9: 0 and 8 are the ends of row 0, and 10 is pixel (1, 1). Row 0
    // thus packs to 80 80 in hex, because pixel 8 starts a second byte, and row 1 to 40 00.
    opaque[0] = opaque[8] = opaque[10] = 1;
    const test::SpritePicture ship{.header = {.frame_width = 8,
                                              .frame_height = 5,
                                              .box_x = 1,
                                              .box_y = 2,
                                              .box_width = 6,
                                              .box_height = 2},
                                   .pixels = {0, 0, 7, 7, 7, 5, 9, 8, 0, 0, 0, 0},
                                   .mask = {0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}};
    const std::vector<test::CycleSpec> cycles = {
        {.palette_index = 240, .ticks_per_step = 2, .colours = ramp(3)},
        {.palette_index = 241, .colours = ramp(2)}};
    test::TempDir dir;
    test::write_archive(dir / "maplib",
                        {test::bitmap_entry("PALETTE", palette, true),
                         test::mask_entry("b_DARK00", 9, 2, opaque),
                         test::sprite_entry("SHIP", ship, true),
                         test::palette_animation_entry("ANIM_PALETTE", cycles, true)});
    const auto archive = open_archive(dir / "maplib.dkx");
    ASSERT_TRUE(archive) << archive.error().display();

    const auto colours =
        palette_from_bitmap(load_entry(*archive, "palette", EntryKind::Bitmap).value());
    ASSERT_TRUE(colours) << colours.error().display();
    EXPECT_EQ(std::vector<Rgb>(colours->begin(), colours->end()), ramp(256));

    // decode_mask has to be told the width and height, so the entry itself is looked up first:
    // they are its param_a and param_b. The name is asked for in another letter case than it was
    // stored in.
    const ArchiveEntry* mask_entry = find_entry(*archive, "b_dark00", EntryKind::Mask);
    ASSERT_NE(mask_entry, nullptr);
    // The bytes read are a temporary that ends with this statement. The decoded mask is used after
    // it, so it must hold its own copy.
    const auto mask = decode_mask(read_entry(*archive, *mask_entry).value(), mask_entry->param_a,
                                  mask_entry->param_b);
    ASSERT_TRUE(mask) << mask.error().display();
    EXPECT_EQ(mask->width, 9u);
    EXPECT_EQ(mask->height, 2u);
    // Bit 7 - x % 8 of byte y * 2 + x / 8.
    EXPECT_EQ(mask->bits, (ByteVec{0x80, 0x80, 0x40, 0x00}));

    const auto sprite = decode_sprite(load_entry(*archive, "SHIP", EntryKind::Sprite).value());
    ASSERT_TRUE(sprite) << sprite.error().display();
    EXPECT_EQ(sprite->pixels, ship.pixels);
    EXPECT_EQ(sprite->mask, ship.mask);
    EXPECT_EQ(sprite->box_y, 2u);

    const ArchiveEntry* anim = find_entry(*archive, "ANIM_PALETTE", EntryKind::PaletteAnimation);
    ASSERT_NE(anim, nullptr);
    const auto decoded =
        decode_palette_animation(read_entry(*archive, *anim).value(), anim->param_a);
    ASSERT_TRUE(decoded) << decoded.error().display();
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[1].palette_index, 241);
    // Time 4 at two ticks a step is step 2, the last of the three colours.
    EXPECT_EQ(frame_at((*decoded)[0], 4), frame_at(PaletteCycle{.colours = ramp(3)}, 2));
}

} // namespace
} // namespace saltmarch
