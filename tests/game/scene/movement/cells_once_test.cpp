// A memory kept once through the map's marks against CellsOnce: the same
// cells in the same order, repeats and long lists included, and no marks
// left behind; a list with a cell off the map is left to CellsOnce. The
// map's columns put a list in the order of a sort with repeats dropped.

#include "game/scene/movement/cells_once.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

struct OnceRow {
    const char* label;
    std::vector<Cell> first;
    std::vector<Cell> added;
};

std::vector<Cell> long_list() {
    std::vector<Cell> cells;
    for (std::int32_t k = 0; k < 40; ++k)
        cells.push_back({(k * 7) % 13, (k * 5) % 11});
    return cells;
}

const std::vector<OnceRow> once_rows{
    {"empty", {}, {{1, 1}, {1, 1}, {2, 3}}},
    {"distinct", {{3, 4}, {0, 0}, {9, 9}}, {{0, 0}, {5, 5}, {3, 4}, {5, 5}}},
    {"repeats", {{2, 2}, {1, 1}, {2, 2}, {1, 1}, {0, 3}}, {{1, 1}, {4, 4}}},
    {"long with repeats", long_list(), {{12, 10}, {0, 0}, {7, 7}, {12, 10}}},
    {"map's far corner", {{15, 11}, {0, 11}, {15, 0}}, {{15, 11}, {14, 11}}},
};

TEST(CellMarks, KeepTheCellsOnceAsCellsOnceDoes) {
    CellMarks marks(16, 12);
    for (const OnceRow& r : once_rows) {
        SCOPED_TRACE(r.label);
        CellsOnce once(r.first);
        for (Cell cell : r.added)
            once.add(cell);
        const std::vector<Cell> expected = std::move(once).take();

        std::vector<Cell> cells = r.first;
        ASSERT_TRUE(marks.mark_once(cells));
        for (Cell cell : r.added)
            if (marks.mark(cell)) cells.push_back(cell);
        EXPECT_EQ(cells, expected);
        marks.unmark(cells);
        for (Cell cell : cells)
            EXPECT_FALSE(marks.marked(cell));
    }
}

TEST(CellMarks, LeaveAListWithACellOffTheMapAsItIs) {
    CellMarks marks(16, 12);
    for (const Cell off : {Cell{-1, 0}, Cell{0, -1}, Cell{16, 0}, Cell{0, 12}}) {
        std::vector<Cell> cells{{1, 1}, off, {1, 1}};
        const std::vector<Cell> before = cells;
        EXPECT_FALSE(marks.mark_once(cells));
        EXPECT_EQ(cells, before);
        EXPECT_FALSE(marks.covers(off));
        EXPECT_FALSE(marks.marked(off));
        EXPECT_FALSE(marks.marked({1, 1}));
    }
    // A map too large for marks covers no cell.
    const CellMarks none(std::int64_t{1} << 12, std::int64_t{1} << 12);
    EXPECT_FALSE(none.covers({0, 0}));
}

// The columns put a list in the order a sort with repeats dropped gives, on
// a map taller than a word so that a column spans words, and leave no mark
// behind: the next list comes out as its own sort too.
TEST(CellColumns, OrderTheCellsAsTheSortWithRepeatsDropped) {
    CellColumns columns(40, 150);
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<Cell> cells;
        const std::size_t n = rng() % 70;
        // Near one another, as a ship's memory lies, and now and then across
        // the map, from its first and last columns and rows.
        const auto x0 = static_cast<std::int32_t>(rng() % 40);
        const auto y0 = static_cast<std::int32_t>(rng() % 150);
        for (std::size_t k = 0; k < n; ++k) {
            if (rng() % 8 == 0) {
                cells.push_back({static_cast<std::int32_t>(rng() % 2 * 39),
                                 static_cast<std::int32_t>(rng() % 2 * 149)});
                continue;
            }
            cells.push_back({std::clamp(x0 + static_cast<std::int32_t>(rng() % 7) - 3, 0, 39),
                             std::clamp(y0 + static_cast<std::int32_t>(rng() % 7) - 3, 0, 149)});
        }
        std::vector<Cell> expected = cells;
        std::ranges::sort(expected);
        expected.erase(std::ranges::unique(expected).begin(), expected.end());
        std::vector<Cell> sorted = cells;
        if (!columns.sort_once(sorted)) {
            // Left for the sort only when the columns spanned are many more
            // than the cells, and then as it was.
            EXPECT_EQ(sorted, cells);
            continue;
        }
        EXPECT_EQ(sorted, expected);
    }
    // A list spanning every column with a cell in most serves.
    std::vector<Cell> wide;
    for (std::int32_t x = 39; x >= 0; --x)
        wide.push_back({x, x * 3});
    wide.push_back({0, 0});
    ASSERT_TRUE(columns.sort_once(wide));
    ASSERT_EQ(wide.size(), 40U);
    for (std::int32_t x = 0; x < 40; ++x)
        EXPECT_EQ(wide[static_cast<std::size_t>(x)], (Cell{x, x * 3}));
    std::vector<Cell> empty;
    EXPECT_TRUE(columns.sort_once(empty));
    EXPECT_TRUE(empty.empty());
}

TEST(CellColumns, LeaveAListWithACellOffTheMapOrSpreadThinAsItIs) {
    CellColumns columns(16, 12);
    for (const Cell off : {Cell{-1, 0}, Cell{0, -1}, Cell{16, 0}, Cell{0, 12}}) {
        std::vector<Cell> cells{{3, 1}, off, {1, 1}};
        const std::vector<Cell> before = cells;
        EXPECT_FALSE(columns.sort_once(cells));
        EXPECT_EQ(cells, before);
    }
    // Two cells far apart on a wide map: the columns between are left unread.
    CellColumns wide(std::int64_t{1} << 16, 8);
    std::vector<Cell> apart{{60000, 1}, {2, 3}};
    EXPECT_FALSE(wide.sort_once(apart));
    EXPECT_EQ(apart, (std::vector<Cell>{{60000, 1}, {2, 3}}));
    // Nothing was marked by the lists left as they were.
    std::vector<Cell> cells{{5, 5}, {1, 1}};
    ASSERT_TRUE(columns.sort_once(cells));
    EXPECT_EQ(cells, (std::vector<Cell>{{1, 1}, {5, 5}}));
    // A map too large for marks orders no list.
    CellColumns none(std::int64_t{1} << 12, std::int64_t{1} << 12);
    std::vector<Cell> one{{0, 0}};
    EXPECT_FALSE(none.sort_once(one));
}

} // namespace
} // namespace saltmarch
