/*
 * Pins down a rectangle of cells that is built from a size or from two corners, and the two
 * membership tests that part ways once 32 bits overflow. Compile-time checks fix how one may be
 * made, and a table fixes the stored fields and last cells. A sweep then compares contains() and
 * between_corners() with plain reference formulas over extreme values, and a last table states
 * some answers outright, so an error shared by formula and code would still show.
 */
#include "game/scene/cell_rect.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace saltmarch {
namespace {

// Four bare numbers could mean either form, so a rectangle is only made by
// name.
static_assert(
    !std::is_constructible_v<CellRect, std::int32_t, std::int32_t, std::int32_t, std::int32_t>);
// is_constructible asks about parentheses; an aggregate would still take four bare numbers in
// braces, so that way is closed here.
static_assert(!std::is_aggregate_v<CellRect>);
static_assert(std::is_nothrow_default_constructible_v<CellRect>);

TEST(CellRect, NamedForms) {
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    struct Row {
        const char* label;
        CellRect rect;
        std::int32_t x, y, w, h, last_x, last_y;
    };
    // From corners, a size is last - first + 1 in 32 bits. For the saved game's x that is low -
    // high + 1 = 2 and for y high - low + 1 = 0, yet first + size - 1 wraps back to the corners
    // given.
    const Row rows[] = {
        {"origin and size", CellRect::from_size(2, 3, 4, 5), 2, 3, 4, 5, 5, 7},
        {"the same by its corners", CellRect::from_corners(2, 3, 5, 7), 2, 3, 4, 5, 5, 7},
        {"one cell", CellRect::from_corners(4, 4, 4, 4), 4, 4, 1, 1, 4, 4},
        {"empty", CellRect::from_size(1, 1, 0, 0), 1, 1, 0, 0, 0, 0},
        {"corners before the origin", CellRect::from_corners(0, 0, -1, -1), 0, 0, 0, 0, -1, -1},
        {"corners of a saved game wrap back", CellRect::from_corners(high, low, low, high), high,
         low, 2, 0, low, high},
        {"nothing", CellRect{}, 0, 0, 0, 0, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.rect.x, row.x);
        EXPECT_EQ(row.rect.y, row.y);
        EXPECT_EQ(row.rect.w, row.w);
        EXPECT_EQ(row.rect.h, row.h);
        EXPECT_EQ(row.rect.last_x(), row.last_x);
        EXPECT_EQ(row.rect.last_y(), row.last_y);
    }
}

// The two tests in a rectangle, each against the form it replaced: the
// far edge in 64 bits for contains(), both corners with the far one wrapped
// in 32 bits for between_corners(), over every pairing of extreme corners,
// empty and negative sizes with extreme cells.
TEST(CellRect, ContainsAndBetweenCornersKeepTheirFormsAtTheExtremes) {
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    // The far edge is exclusive and can't overflow, as high + high fits in 64 bits. A zero or
    // negative size puts it at or before the origin, so no cell passes.
    const auto far_in_64_bits = [](const CellRect& r, Cell c) {
        return std::int64_t{c.x} >= r.x && std::int64_t{c.x} < std::int64_t{r.x} + r.w &&
               std::int64_t{c.y} >= r.y && std::int64_t{c.y} < std::int64_t{r.y} + r.h;
    };
    // Signed overflow is undefined, so the sum is made unsigned; low with size -5 gives high - 5.
    const auto wrapped = [](std::int32_t first, std::int32_t size) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) +
                                         static_cast<std::uint32_t>(size) - 1U);
    };
    const auto corners_wrapped = [&](const CellRect& r, Cell c) {
        return c.x >= r.x && c.x <= wrapped(r.x, r.w) && c.y >= r.y && c.y <= wrapped(r.y, r.h);
    };
    const std::int32_t values[] = {low, low + 1, -7, -1, 0, 1, 3, 7, high - 1, high};
    std::vector<CellRect> rects{CellRect{}};
    for (const std::int32_t a : values)
        for (const std::int32_t b : values) {
            // Crossing a and b gives the two axes different pairs, so mixing up x with y or w with
            // h shows.
            rects.push_back(CellRect::from_size(a, b, b, a));
            rects.push_back(CellRect::from_size(a, a, b, b));
            rects.push_back(CellRect::from_corners(a, a, b, b));
            rects.push_back(CellRect::from_corners(a, b, b, a));
        }
    for (const CellRect& r : rects) {
        for (const std::int32_t x : values) {
            for (const std::int32_t y : values) {
                const Cell c{x, y};
                EXPECT_EQ(r.contains(c), far_in_64_bits(r, c)) << r << " at " << x << ", " << y;
                EXPECT_EQ(r.between_corners(c), corners_wrapped(r, c))
                    << r << " at " << x << ", " << y;
            }
        }
    }

    // Where the two forms part, and where they agree.
    struct Row {
        const char* label;
        CellRect rect;
        Cell cell;
        bool contains;
        bool between_corners;
    };
    // At high with size 2 the 64-bit edge lies past high, so contains() holds the cell, while the
    // wrapped last column is low and shuts it out. The whole range by its corners is the reverse:
    // its size wraps to 0, which contains() takes as empty, but its last cell is still high.
    const Row rows[] = {
        {"inside", CellRect::from_size(2, 3, 4, 5), {5, 7}, true, true},
        {"past the far edge", CellRect::from_size(2, 3, 4, 5), {6, 7}, false, false},
        {"before the origin", CellRect::from_size(2, 3, 4, 5), {1, 3}, false, false},
        {"empty", CellRect::from_size(4, 4, 0, 0), {4, 4}, false, false},
        {"negative size", CellRect::from_size(4, 4, -3, -3), {4, 4}, false, false},
        {"reaching past the last column",
         CellRect::from_size(high, high, 2, 2),
         {high, high},
         true,
         false},
        {"corners that wrap",
         CellRect::from_corners(high - 1, 0, low + 1, 0),
         {high, 0},
         true,
         false},
        {"negative size wrapping past the first column",
         CellRect::from_size(low, low, -5, -5),
         {0, 0},
         false,
         true},
        {"the whole range by its corners",
         CellRect::from_corners(low, low, high, high),
         {high, low},
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.rect.contains(row.cell), row.contains);
        EXPECT_EQ(row.rect.between_corners(row.cell), row.between_corners);
    }
}

} // namespace
} // namespace saltmarch
