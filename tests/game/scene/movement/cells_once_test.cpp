// A memory kept once through the map's marks against CellsOnce: the same
// cells in the same order, repeats and long lists included, and no marks
// left behind; a list with a cell off the map is left to CellsOnce.

#include "game/scene/movement/cells_once.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
} // namespace saltmarch
