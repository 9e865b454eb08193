#include "game/scene/cell_rect.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>

namespace saltmarch {
namespace {

// Four bare numbers could mean either form, so a rectangle is only made by
// name.
static_assert(
    !std::is_constructible_v<CellRect, std::int32_t, std::int32_t, std::int32_t, std::int32_t>);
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

} // namespace
} // namespace saltmarch
