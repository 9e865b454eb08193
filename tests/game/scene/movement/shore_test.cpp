/*
 * Pins the beach table entry by entry, then checks the lookup that reads it through a map. With
 * the entries settled first, the second test needs only a few grounds to show which sets count,
 * where the tiles end and what happens off the map.
 */
#include "game/scene/movement/shore.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

using test::cell;

TEST(ShoreAt, TheBeachTableWholeAndItsRows) {
    // The table's ranges as written, walked over every index.
    struct Range {
        std::uint8_t first, last;
        Shore shore;
    };
    const Range ranges[] = {{0, 0, {true, 0}},   {1, 1, {false, 0}},   {2, 5, {true, 0}},
                            {6, 6, {true, 1}},   {7, 10, {true, 2}},   {11, 11, {true, 3}},
                            {12, 15, {true, 4}}, {16, 16, {true, 5}},  {17, 20, {true, 6}},
                            {21, 21, {true, 7}}, {22, 29, {false, 0}}, {30, 31, {true, 8}},
                            {32, 33, {true, 9}}, {34, 36, {true, 10}}, {37, 41, {true, 11}}};
    // The ranges join without gap or overlap from 0 to 41, so a count of 42 matching the table's
    // size means no entry went unchecked.
    std::size_t covered = 0;
    for (const Range& r : ranges)
        for (std::size_t t = r.first; t <= r.last; ++t, ++covered)
            EXPECT_EQ(beach_shores[t], r.shore) << t;
    EXPECT_EQ(covered, beach_shores.size());
}

TEST(ShoreAt, ReadsTheGroundOfTheBeachSets) {
    // 3 × 1 map with two layers; the upper layer holds a beach tile.
    CellGrid grid{
        {cell(8, 6), cell(6, 6), cell(9, 42), cell(7, 12), cell(7, 12), cell(7, 12)}, 3, 1, 2};
    struct Row {
        std::string_view label;
        std::int32_t x, y;
        std::uint16_t ground;
        Shore shore;
    };
    const Row rows[] = {
        {"set 8 tile 6", 0, 0, cell(8, 6), {true, 1}},
        {"set 7 tile 0 is usable", 0, 0, cell(7, 0), {true, 0}},
        {"tile 1 is no shore", 0, 0, cell(9, 1), {false, 0}},
        {"tiles 22 to 29 are no shore", 0, 0, cell(9, 25), {false, 0}},
        {"set 6 whatever its tile", 1, 0, cell(6, 6), {false, 0}},
        {"set 10", 0, 0, cell(10, 6), {false, 0}},
        {"tile 42", 2, 0, cell(9, 42), {false, 0}},
        {"tile 41", 2, 0, cell(8, 41), {true, 11}},
        {"outside: left", -1, 0, 0, {false, 0}},
        {"outside: below (the upper layer is never read)", 0, 1, 0, {false, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CellGrid g = grid;
        // Rows outside the map leave the grid alone, as x = -1 would index out of bounds. At (0,
        // 1) the index 1 * 3 + 0 = 3 is the upper layer's beach tile, which a missing height check
        // would return.
        if (row.x >= 0 && row.y == 0) g.cells[static_cast<std::size_t>(row.x)] = row.ground;
        EXPECT_EQ(shore_at(g, row.x, row.y), row.shore);
    }
    // The size claims 3 × 1 cells, so a bounds check on width and height alone would pass here.
    EXPECT_EQ(shore_at(CellGrid{{}, 3, 1, 1}, 0, 0), Shore{}) << "a grid without cells";
}

} // namespace
} // namespace saltmarch
