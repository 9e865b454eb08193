/*
 * Checks how pictures are drawn into a canvas and how stored pixel values become final colours,
 * mostly with tiny pictures whose values name their own source position. Drawing comes first: lent
 * memory, pixel centres, clipping, shadows. Recorded layers are then held pixel for pixel against
 * drawing the same blits directly. The later tests take stored values through recolouring, shade,
 * shadow and stipple, and compare the constant tables with quoted entries and with a separate
 * script's output. Small helpers supply the pictures and the grey palette, and each test builds
 * its own canvases, so none depends on another having run.
 */
#include "game/assets/image.hpp"
#include "game/render/canvas.hpp"
#include "game/render/pixel_layer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// A one-row picture whose column c holds colour 0x100 + c.
Image ramp_image(std::uint32_t width, std::uint32_t height = 1) {
    // Each further row adds 0x10000, so a value names both its column and its row: column 3 of row
    // 2 holds 0x20103. Pixels are appended row by row, the order in which y * width + x finds
    // them.
    Image image{.pixels = {}, .width = width, .height = height};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels.emplace_back(0x100 + x + 0x10000 * y);
    return image;
}

// The same stored value in every pixel: std::nullopt gives a wholly transparent picture, kShadow
// one that only darkens what it is drawn on.
Image filled(std::uint32_t width, std::uint32_t height, std::optional<std::uint32_t> value) {
    return Image{.pixels = std::vector<StoredPixel>(std::size_t{width} * height, value),
                 .width = width,
                 .height = height};
}

// A palette of distinct greys at every index but the given duplicates.
FramePalette grey_palette() {
    FramePalette palette{};
    // Entry i has i in all three channels (5 is 0x050505), so an index can be read off an expected
    // colour and every grey background has an exact match.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = i * 0x010101U;
    return palette;
}

TEST(Canvas, MadeBlack) {
    Canvas canvas = make_canvas(3, 2);
    EXPECT_EQ(canvas.width, 3U);
    EXPECT_EQ(canvas.height, 2U);
    EXPECT_EQ(canvas.pixels, std::vector<std::uint32_t>(6, 0U));
}

// Lent memory is drawn in place; what is made from a canvas holds pixels of
// its own, so that writing it never reaches the lender's memory, and a
// move keeps drawing where the moved one did.
TEST(Canvas, DrawsInLentMemoryAndItsCopiesHoldTheirOwn) {
    std::vector<std::uint32_t> memory(6, 7U);
    Canvas canvas = make_canvas(3, 2);
    EXPECT_FALSE(canvas.pixels.borrowed());
    canvas.pixels.borrow(memory);
    ASSERT_TRUE(canvas.pixels.borrowed());
    EXPECT_EQ(canvas.pixels.data(), memory.data());
    EXPECT_EQ(canvas.pixels, std::vector<std::uint32_t>(6, 7U));
    // The 2 × 1 picture lands at (1, 1) of a canvas 3 wide, at indices 1 + 1 * 3 = 4 and 5, so
    // just the last two of the lender's six values may change.
    draw_image_rect(canvas, ramp_image(2), SourceRect{0, 0, 2, 1}, 1.0F, 1.0F, 1.0F);
    EXPECT_EQ(memory, (std::vector<std::uint32_t>{7, 7, 7, 7, 0x100, 0x101}));

    // Copy construction and copy assignment are tried apart, each followed by a write where the
    // lent memory still holds 7. Had either copy kept the loan, memory[0] or memory[1] would
    // change.
    Canvas copy = canvas;
    const std::vector<std::uint32_t> kept = canvas.pixels;
    copy.pixels[0] = 1;
    EXPECT_FALSE(copy.pixels.borrowed());
    EXPECT_EQ(memory[0], 7U);
    Canvas assigned;
    assigned = canvas;
    assigned.pixels[1] = 2;
    EXPECT_EQ(memory[1], 7U);
    std::vector<std::uint32_t> moved_out = std::move(copy.pixels);
    EXPECT_EQ(moved_out, (std::vector<std::uint32_t>{1, 7, 7, 7, 0x100, 0x101}));
    EXPECT_EQ(kept, memory);

    // A move hands over the loan itself: the same address, still borrowed. The source must end up
    // empty, so that two canvases do not draw in the same lent memory.
    Canvas moved = std::move(canvas);
    EXPECT_TRUE(moved.pixels.borrowed());
    EXPECT_EQ(moved.pixels.data(), memory.data());
    EXPECT_TRUE(canvas.pixels.empty());
    // Whatever a lent canvas is given anew it holds itself.
    const std::vector<std::uint32_t> lent_out = std::move(moved.pixels);
    EXPECT_EQ(lent_out, memory);
    moved = make_canvas(3, 2);
    moved.pixels.borrow(memory);
    // Assigning has to end the loan instead of filling through it: the lender keeps its 7 while
    // the canvas holds six 5s of its own.
    moved.pixels.assign(6, 5U);
    EXPECT_FALSE(moved.pixels.borrowed());
    EXPECT_EQ(memory[0], 7U);
    EXPECT_EQ(moved.pixels, std::vector<std::uint32_t>(6, 5U));
}

// Canvas columns and the source columns they show, 0 for a column not written.
TEST(DrawImageRect, SamplesPixelCentres) {
    struct Row {
        const char* label;
        float x;
        float scale;
        std::vector<std::uint32_t> shown; // source column + 1, 0 = not written
    };
    const std::vector<Row> rows{
        {"left of the canvas", -10.0F, 1.0F, {11, 12, 13, 14, 15, 16}},
        {"scale 2", 0.0F, 2.0F, {1, 1, 2, 2, 3, 3}},
        {"scale 1.5", 0.0F, 1.5F, {1, 2, 2, 3, 4, 4}},
        {"half a pixel right", 0.5F, 1.0F, {0, 2, 3, 4, 5, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Canvas canvas = make_canvas(6, 1);
        // Canvas column c takes source column floor((c + 0.5 - x) / scale): at scale 1.5, column 2
        // gives 2.5 / 1.5 = 1.67, so source column 1, listed as 2. At x = 0.5 canvas column 0
        // stays unwritten although its centre lies exactly on the picture's left edge, and column
        // 1 shows source column 1, so source column 0 is not seen at all.
        draw_image_rect(canvas, ramp_image(20), SourceRect{0, 0, 20, 1}, row.x, 0.0F, row.scale);
        for (std::size_t c = 0; c < row.shown.size(); ++c) {
            // Takes the listed + 1 off again: 11 means source column 10, colour 0x10A. A listed 0
            // expects the black that make_canvas left.
            std::uint32_t want = row.shown[c] == 0 ? 0 : 0x100 + row.shown[c] - 1;
            EXPECT_EQ(canvas.pixels[c], want) << "column " << c;
        }
    }
}

TEST(DrawImageRect, SourceRectangleAndRowsAndClipping) {
    Canvas canvas = make_canvas(4, 4);
    // Rows 1 and 2, columns 2 and 3 of a 5 × 3 picture, at (1, 1), scale 1.
    draw_image_rect(canvas, ramp_image(5, 3), SourceRect{2, 1, 2, 2}, 1.0F, 1.0F, 1.0F);
    // The rectangle's first pixel is source column 2 of row 1: 0x100 + 2 + 0x10000 = 0x10102. The
    // two zero checks below catch a blit that runs past its right edge or starts too early.
    EXPECT_EQ(canvas.pixels[1 + 1 * 4], 0x10102U);
    EXPECT_EQ(canvas.pixels[2 + 1 * 4], 0x10103U);
    EXPECT_EQ(canvas.pixels[1 + 2 * 4], 0x20102U);
    EXPECT_EQ(canvas.pixels[3 + 2 * 4], 0U);
    EXPECT_EQ(canvas.pixels[0], 0U);
    // A rectangle beyond the image is cut to it; beyond the canvas nothing.
    Canvas cut = make_canvas(4, 1);
    draw_image_rect(cut, ramp_image(3), SourceRect{1, 0, 50, 9}, 0.0F, 0.0F, 1.0F);
    EXPECT_EQ(cut.pixels, (std::vector<std::uint32_t>{0x101, 0x102, 0, 0}));
    // Three blits that must write nothing: a rectangle starting just after the last image column,
    // a picture placed at the first column past the canvas, and one whose single row falls at y =
    // -1.
    draw_image_rect(cut, ramp_image(3), SourceRect{3, 0, 1, 1}, 0.0F, 0.0F, 1.0F);
    draw_image_rect(cut, ramp_image(3), whole(ramp_image(3)), 4.0F, 0.0F, 1.0F);
    draw_image_rect(cut, ramp_image(3), whole(ramp_image(3)), 0.0F, -1.0F, 1.0F);
    EXPECT_EQ(cut.pixels, (std::vector<std::uint32_t>{0x101, 0x102, 0, 0}));
    // A scale that is not a number counts as 1.
    Canvas nan = make_canvas(2, 1);
    draw_image_rect(nan, ramp_image(2), whole(ramp_image(2)), 0.0F, 0.0F, std::nanf(""));
    EXPECT_EQ(nan.pixels, (std::vector<std::uint32_t>{0x100, 0x101}));
}

TEST(DrawImageRect, ShadowDarkensTransparentLeaves) {
    Canvas canvas = make_canvas(3, 1);
    canvas.pixels = {0x00FF8040, 0x0, 0x123456};
    // A shadow takes each channel to three quarters, rounded down: 0xFF * 3 / 4 = 191 = 0xBF, 0x80
    // gives 0x60 and 0x40 gives 0x30. Black stays black, and the hole in column 2 leaves 0x123456
    // alone.
    Image image = filled(3, 1, kShadow);
    image.pixels[2] = std::nullopt;
    draw_image_rect(canvas, image, whole(image), 0.0F, 0.0F, 1.0F);
    EXPECT_EQ(canvas.pixels, (std::vector<std::uint32_t>{0x00BF6030, 0x0, 0x123456}));
    // Other stored values are copied unchanged, marks and all.
    Image marks = filled(1, 1, kPaletteEntry | 7);
    draw_image_rect(canvas, marks, whole(marks), 2.0F, 0.0F, 1.0F);
    EXPECT_EQ(canvas.pixels[2], kPaletteEntry | 7);
}

// Kept as a layer, blits with holes and shadows (overlapping, scaled, one
// shadow over another) do to any canvas what drawing them does.
TEST(PixelLayer, LaysWhatTheBlitsWouldDraw) {
    Image frame = ramp_image(9, 7);
    // The hole spans columns 2 to 6 of rows 2 to 4, so the shadows drawn later also fall on the
    // canvas beneath, not just on the frame's own pixels.
    for (std::uint32_t y = 2; y < 5; ++y)
        for (std::uint32_t x = 2; x < 7; ++x)
            frame.pixels[y * 9 + x] = std::nullopt;
    frame.pixels[1 * 9 + 3] = kShadow;
    frame.pixels[5 * 9 + 4] = kShadow;
    frame.pixels[0] = kPaletteEntry | 7;
    Image shade = filled(3, 3, kShadow);
    shade.pixels[4] = std::nullopt;
    // The order matters, as shadows darken whatever was drawn before them. At canvas (5, 4) the
    // frame has its hole and both shades have a shadow pixel, so a background channel of 0x80
    // becomes 0x60 and then 0x48.
    const auto draw = [&](Canvas& c) {
        draw_image_rect(c, frame, whole(frame), 1.5F, 0.0F, 1.7F);
        draw_image_rect(c, shade, whole(shade), 4.0F, 3.0F, 2.0F);
        draw_image_rect(c, shade, whole(shade), 5.0F, 4.0F, 1.0F);
    };
    const auto layer = record_layer(20, 14, draw);
    ASSERT_TRUE(layer);
    // One recording is laid on three different backgrounds, so a layer that had kept a background
    // colour of its own would show up. The product wraps as unsigned arithmetic does, and the mask
    // keeps 24 bits.
    for (const std::uint32_t seed : {0U, 1U, 77U}) {
        Canvas drawn = make_canvas(20, 14);
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
            drawn.pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761U + seed) & 0xFFFFFFU;
        Canvas laid = drawn;
        draw(drawn);
        lay(*layer, laid);
        EXPECT_EQ(laid.pixels, drawn.pixels) << seed;
    }
    // Left out of a box, the layer lays everything else, shadows too, and
    // leaves the box as it was: inside the drawing, across its edges, past
    // the canvas, one column, empty.
    const std::vector<PixelBox> boxes{{3, 2, 9, 6},  {0, 0, 20, 14}, {8, 5, 40, 30},
                                      {5, 0, 6, 14}, {6, 3, 6, 9},   {12, 1, 2, 5}};
    for (const PixelBox& box : boxes) {
        SCOPED_TRACE(testing::Message()
                     << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1);
        Canvas under = make_canvas(20, 14);
        for (std::size_t i = 0; i < under.pixels.size(); ++i)
            under.pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761U) & 0xFFFFFFU;
        Canvas drawn = under;
        draw(drawn);
        Canvas laid = under;
        lay(*layer, laid, box);
        for (std::uint32_t y = 0; y < 14; ++y)
            for (std::uint32_t x = 0; x < 20; ++x) {
                // Boxes are half-open: x1 and y1 lie outside. So {6, 3, 6, 9} holds no pixel, nor
                // does {12, 1, 2, 5}, whose x1 is below its x0, and for both the whole layer must
                // be laid.
                const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                const std::size_t at = std::size_t{y} * 20 + x;
                ASSERT_EQ(laid.pixels[at], inside ? under.pixels[at] : drawn.pixels[at])
                    << x << "," << y;
            }
    }
    // A canvas of another size is left as it is.
    Canvas other = make_canvas(19, 14);
    lay(*layer, other);
    EXPECT_EQ(other.pixels, make_canvas(19, 14).pixels);
}

TEST(PixelLayer, ADrawingThatIsNoBlitIsNotKept) {
    // Flipping bits neither keeps a pixel, replaces it with a fixed value nor darkens it as a
    // shadow does, so no layer can stand for it.
    const auto invert = [](Canvas& c) {
        for (std::uint32_t& v : c.pixels)
            v ^= 0x00FF00U;
    };
    EXPECT_FALSE(record_layer(4, 3, invert));
    // On a black canvas this looks just like a blit of plain 0x101010. It can be told apart only
    // by what it does to other backgrounds, which it leaves unchanged.
    const auto lighten = [](Canvas& c) {
        for (std::uint32_t& v : c.pixels)
            v = v == 0 ? 0x101010U : v;
    };
    EXPECT_FALSE(record_layer(4, 3, lighten));
}

// Scaled up, each canvas row shows its own source row over what lay under
// it: a row with a transparent or shadow pixel never copies the row above.
TEST(DrawImageRect, ScaledRowsKeepWhatTheirHolesAndShadowsShow) {
    Image image = ramp_image(3, 4);
    image.pixels[1 * 3 + 1] = std::nullopt;
    image.pixels[2 * 3 + 0] = kShadow;
    // Differs at every canvas position, so a row wrongly copied from the one above cannot pass for
    // the right one.
    const auto under = [](std::uint32_t x, std::uint32_t y) { return 0x404040U * (1 + y) + 4 * x; };
    // Only the three low bytes are darkened and kept. under(0, 4) is 0x1414140, and its shadow is
    // 0x303030: 0x41 * 3 / 4 rounds down to 0x30, as 0x40 gives.
    const auto darker = [](std::uint32_t c) {
        std::uint32_t out = 0;
        for (const int shift : {16, 8, 0})
            out |= ((c >> shift & 0xFF) * 3 / 4) << shift;
        return out;
    };
    Canvas canvas = make_canvas(6, 8);
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            canvas.pixels[y * 6 + x] = under(x, y);
    draw_image_rect(canvas, image, whole(image), 0.0F, 0.0F, 2.0F);
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            // At scale 2 each source pixel covers a 2 × 2 block: canvas (3, 2) shows source (1,
            // 1), the hole, and canvas (0, 4) shows source (0, 2), the shadow.
            const StoredPixel source = image.pixels[y / 2 * 3 + x / 2];
            const std::uint32_t want = !source              ? under(x, y)
                                       : *source == kShadow ? darker(under(x, y))
                                                            : *source;
            EXPECT_EQ(canvas.pixels[y * 6 + x], want) << x << "," << y;
        }
    }
}

TEST(NearestPaletteIndex, ExactCachedAndNearest) {
    FramePalette palette = grey_palette();
    palette[40] = palette[12];
    NearestCache cache;
    EXPECT_EQ(nearest_palette_index(cache, palette[12], palette), 12);
    // 0x646565 is one step from entry 101 in one channel but from entry 100 in two, so 101 is
    // nearer.
    EXPECT_EQ(nearest_palette_index(cache, 0x646565, palette), 101);
    // As near to 12 as to its copy at 40: the lower index.
    EXPECT_EQ(nearest_palette_index(cache, 0x0C0C0D, palette), 12);
    // Bits above the 24 of the colour do not affect the match, yet the cache is keyed by the whole
    // value, as the next check shows.
    EXPECT_EQ(nearest_palette_index(cache, 0x646464 + 0x1000000, palette), 100);
    EXPECT_EQ(cache.entries.at(0x646464 + 0x1000000), 100);
}

TEST(MapPixel, Rules) {
    MapColours colours;
    colours.palette = grey_palette();
    // Filled with 9 so that reading a wrong row or column gives palette entry 9 instead of the
    // expected 77. Shade level n reads row n - 1, hence row 2 for level 3, at the background's
    // palette index 0x40.
    for (auto& row : colours.shades)
        row.fill(9);
    colours.shades[2][0x40] = 77;
    // Recolouring matches whole stored values, mark included, not bare indices: entry 5 becomes
    // 0x20, which is 32.
    const std::map<std::uint32_t, std::uint32_t> recolour{{0x1000005, 0x1000020}};
    const std::map<std::uint32_t, std::uint32_t> empty;
    struct Row {
        const char* label;
        bool lighting;
        SpriteOptions options;
        std::uint32_t value;
        std::uint32_t row;
        std::uint32_t column;
        std::uint32_t background;
        std::uint32_t want;
    };
    const std::uint32_t grey40 = 0x404040;
    // A stipple reads the mask as rows of width / 8 bytes. At width 64, row 1 starts at byte 8,
    // still 0xAA, so column 0 is drawn and column 1 is clear. At width 128 it starts at byte 16,
    // 0x55, where column 1 is drawn. Row 128 would start at byte 2048 and wraps to byte 0.
    const std::vector<Row> rows{
        {"shadow value", true, {}, kShadow, 0, 0, grey40, colours.palette[shadow_table[0x40]]},
        {"drawn as shadow",
         true,
         {.shadow = true},
         0x123,
         0,
         0,
         grey40,
         colours.palette[shadow_table[0x40]]},
        {"shadow, lighting off", false, {}, kShadow, 0, 0, grey40, grey40},
        {"shade 3", true, {}, kShadeLevel | 3, 0, 0, grey40, colours.palette[77]},
        {"shade, lighting off", false, {}, kShadeLevel | 3, 0, 0, grey40, grey40},
        {"shade 0 has no row", true, {}, kShadeLevel | 0, 0, 0, grey40, grey40},
        {"shade 8 has no row", true, {}, kShadeLevel | 8, 0, 0, grey40, grey40},
        {"palette entry", false, {}, kPaletteEntry | 5, 0, 0, grey40, colours.palette[5]},
        {"colour", false, {}, 0xABCDEF, 0, 0, grey40, 0xABCDEF},
        {"recoloured 5 to 32",
         true,
         {.recolour = &recolour},
         kPaletteEntry | 5,
         0,
         0,
         grey40,
         colours.palette[32]},
        {"empty recolouring",
         true,
         {.recolour = &empty},
         kPaletteEntry | 5,
         0,
         0,
         grey40,
         colours.palette[5]},
        {"stipple W 64 (1, 0) reads byte 8",
         true,
         {.stipple = true, .stipple_width = 64},
         0xABCDEF,
         1,
         0,
         grey40,
         0xABCDEF},
        {"stipple W 64 (1, 1) is clear",
         true,
         {.stipple = true, .stipple_width = 64},
         0xABCDEF,
         1,
         1,
         grey40,
         grey40},
        {"stipple odd row (2, 1) at W 128",
         true,
         {.stipple = true, .stipple_width = 128},
         0xABCDEF,
         1,
         1,
         grey40,
         0xABCDEF},
        {"stipple beyond the mask wraps",
         true,
         {.stipple = true, .stipple_width = 128},
         0xABCDEF,
         128,
         0,
         grey40,
         0xABCDEF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        colours.lighting = row.lighting;
        // map_pixel changes the pixel in place, so it starts as the background, and a row that
        // wants grey40 back expects no drawing.
        std::uint32_t d = row.background;
        map_pixel(colours, row.options, row.value, row.row, row.column, d);
        EXPECT_EQ(d, row.want);
    }
}

TEST(FixedTables, ShadowTableAndStipple) {
    // Rows quoted as examples.
    EXPECT_EQ(shadow_table[0], 0);
    EXPECT_EQ(shadow_table[1], 120);
    EXPECT_EQ(shadow_table[15], 141);
    EXPECT_EQ(shadow_table[128], 62);
    EXPECT_EQ(shadow_table[240], 240);
    EXPECT_EQ(shadow_table[255], 0);
    for (std::size_t i = 0; i < stipple_mask.size(); ++i) {
        ASSERT_EQ(stipple_mask[i], (i / 16) % 2 == 0 ? 0xAA : 0x55) << i;
    }
    // Top-left bit set, and a 128 × 128 checkerboard at W = 128.
    for (std::uint32_t y = 0; y < 128; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            // The highest bit of a byte is its leftmost pixel. For (1, 1) that is byte 16, 0x55,
            // shifted right by 6, which gives 1 where x + y is even.
            bool bit = ((stipple_mask[y * 16 + x / 8] >> (7 - x % 8)) & 1) != 0;
            ASSERT_EQ(bit, (x + y) % 2 == 0) << x << "," << y;
        }
    }
}

// A second transcription, made apart from the program's, agrees with it
// entry for entry.
TEST(FixedTables, AgreeWithAnIndependentTranscription) {
    const std::string command = std::string("/usr/bin/python3 '") + SALTMARCH_SOURCE_DIR +
                                "/tests/game/render/data/pixel_tables.py'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    Palette palette{};
    const ShadeTables shades = make_shade_tables(palette);
    char kind[16] = {};
    int a = 0;
    int b = 0;
    int c = 0;
    std::size_t shadow_rows = 0;
    std::size_t shade_rows = 0;
    char line[128];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // Tried first, though the formats cannot be confused: a shadow line has too few numbers
        // for the second one. Lines matching neither are skipped silently, which is why the row
        // counts are checked at the end.
        if (std::sscanf(line, "shadow %d %d", &a, &b) == 2) {
            EXPECT_EQ(shadow_table[static_cast<std::size_t>(a)], b) << a;
            ++shadow_rows;
        } else if (std::sscanf(line, "%15s %d %d %d", kind, &a, &b, &c) == 4) {
            // The script counts shade levels from 1, the table's rows from 0.
            EXPECT_EQ(shades[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b)], c)
                << a << " " << b;
            ++shade_rows;
        }
    }
    // popen succeeds once a shell starts, even if python3 or the script cannot be run. That
    // failure shows in the exit status here.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(shadow_rows, 256U);
    EXPECT_EQ(shade_rows, 112U);
}

TEST(FixedTables, ShadeTablesFromAPalette) {
    Palette palette{};
    for (std::size_t i = 0; i < 256; ++i) {
        // The factors 7 and 13 are odd, so each channel takes all 256 values once and no two
        // entries share a colour.
        palette[i] = Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 7) % 256),
                         static_cast<std::uint8_t>((i * 13) % 256)};
    }
    const ShadeTables tables = make_shade_tables(palette);
    EXPECT_EQ(tables[0][7], 1);
    EXPECT_EQ(tables[5][15], 213);
    EXPECT_EQ(tables[6][9], 182);
    // Indices that every shade level maps to themselves. Other indices from 16 up must change at
    // every level; those from 1 to 15 are not held to either rule here.
    const std::set<std::size_t> fixed{0,   38,  39,  65,  190, 200, 203, 236, 237, 238,
                                      239, 240, 241, 242, 243, 244, 245, 247, 248, 254};
    for (std::size_t k = 0; k < 7; ++k) {
        for (std::size_t i = 0; i < 256; ++i) {
            if (fixed.contains(i)) {
                EXPECT_EQ(tables[k][i], i) << k << " " << i;
            } else if (i >= 16) {
                EXPECT_NE(tables[k][i], i) << k << " " << i;
            }
        }
    }
    // Shade levels 4 and 5 have to agree except at 186 and 191, about which nothing is asserted.
    for (std::size_t i = 0; i < 256; ++i) {
        if (i != 186 && i != 191) {
            EXPECT_EQ(tables[3][i], tables[4][i]) << i;
        }
    }
}

} // namespace
} // namespace saltmarch
