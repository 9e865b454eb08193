// The cell index answers as an ordered map of the same cells does: cells
// anywhere in the 32-bit plane, the first value kept, growth past every
// earlier size, and cells that share their home slot.

#include "game/scene/cell_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace saltmarch {
namespace {

// Checks the size once and then each asked cell, absent ones too, so a cell found by mistake fails
// as surely as a lost one.
void expect_as_the_map(const CellIndex& index, const std::map<Cell, std::uint32_t>& map,
                       const std::vector<Cell>& asked) {
    EXPECT_EQ(index.size(), map.size());
    for (Cell cell : asked) {
        const std::uint32_t* got = index.find(cell);
        const auto want = map.find(cell);
        // Leaves this helper at a mismatch, since the comparison below could otherwise read
        // through the map's end; the calling test goes on.
        ASSERT_EQ(got != nullptr, want != map.end()) << cell.x << ", " << cell.y;
        if (got != nullptr) {
            EXPECT_EQ(*got, want->second) << cell.x << ", " << cell.y;
        }
    }
}

TEST(CellIndex, AnswersAsAnOrderedMap) {
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t small = std::numeric_limits<std::int32_t>::min();
    struct Row {
        const char* label;
        std::int32_t low, high;
        std::size_t cells;
        std::size_t reserved;
    };
    const Row rows[] = {
        {"a few cells on a small map", 0, 8, 20, 0},
        {"cells off the map's edges", -3, 3, 60, 0},
        {"a crowded map, grown step by step", 0, 40, 3000, 0},
        {"a crowded map, room made up front", 0, 40, 3000, 4000},
        {"the plane's far corners", small, big, 500, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::int32_t> coord(row.low, row.high);
        CellIndex index;
        index.reserve(row.reserved);
        std::map<Cell, std::uint32_t> map;
        std::vector<Cell> asked;
        for (std::uint32_t n = 0; n < row.cells; ++n) {
            const Cell cell{coord(rng), coord(rng)};
            asked.push_back(cell);
            const auto place = index.emplace(cell, n);
            // n is new at each step, so overwriting a repeated cell would show. The crowded rows
            // must repeat: 3000 draws fall on 41 * 41 = 1681 cells.
            const auto [it, added] = map.emplace(cell, n);
            EXPECT_EQ(place.added, added);
            EXPECT_EQ(place.value, it->second);
            // Checks at n = 0, 97, 194 and so on, as each check walks all cells asked so far and
            // the answers have to be right midway too.
            if (n % 97 == 0) expect_as_the_map(index, map, asked);
        }
        // Every cell of a small plane and its border.
        if (std::int64_t{row.high} - row.low < 64)
            for (std::int32_t y = row.low - 1; y <= row.high + 1; ++y)
                for (std::int32_t x = row.low - 1; x <= row.high + 1; ++x)
                    asked.push_back({x, y});
        // The border cells of a small plane were never added: for coordinates 0 to 8 the asked
        // ones run from -1 to 9, 121 cells of which the outer 40 must be missing.
        expect_as_the_map(index, map, asked);
    }
}

TEST(CellIndex, ValuesChangeInPlace) {
    CellIndex index;
    EXPECT_EQ(index.find({0, 0}), nullptr);
    index.emplace({2, 3}, 5);
    *index.find({2, 3}) = 9;
    EXPECT_EQ(*index.find({2, 3}), 9U);
    // A kept cell keeps its value on a second emplace.
    const auto again = index.emplace({2, 3}, 1);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.value, 9U);
    // The result refers into the index, so this replaces the stored 9.
    again.value = 4;
    for (std::int32_t k = 0; k < 100; ++k)
        index.emplace({k, -k}, static_cast<std::uint32_t>(k));
    // None of the hundred cells is {2, 3}, as k = 2 gives {2, -2}; the 4 must outlast their
    // insertion, and the size is 100 + 1.
    EXPECT_EQ(*index.find({2, 3}), 4U);
    EXPECT_EQ(index.size(), 101U);
}

} // namespace
} // namespace saltmarch
