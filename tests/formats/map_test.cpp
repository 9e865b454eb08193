/*
 * Checks how map grids and tile set libraries are decoded from raw bytes, and how a grid travels
 * through an archive on disk. A grid entry does not hold its own size: width and height come from
 * the archive entry's two parameters and must be passed to decode_map_grid with the bytes. The
 * number of layers then follows from the byte count.
 */
#include "formats/archive.hpp"
#include "formats/map.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(MapGrid, PlanesAndSizeChecks) {
    struct Case {
        const char* label;
        std::uint32_t width, height;
        std::size_t bytes;
        bool decodes;
        std::uint32_t layers;
    };
    // A layer takes two bytes a cell, so 4x3 needs 24 bytes, 48 bytes make two layers and 25 fit
    // none. A zero side has to be refused before it is used as a divisor. In the last row the size
    // of one layer does not fit in 64 bits.
    const std::vector<Case> cases = {
        {"two layers", 4, 3, 48, true, 2},
        {"one layer", 4, 3, 24, true, 1},
        {"odd length", 4, 3, 25, false, 0},
        {"width 0", 0, 3, 0, false, 0},
        {"height 0 with bytes", 4, 0, 24, false, 0},
        {"empty entry", 4, 3, 0, true, 0}, // no planes at all still divides
        {"huge sizes", 0xFFFFFFFF, 0xFFFFFFFF, 8, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::uint8_t> bytes(c.bytes);
        auto got = decode_map_grid(bytes, c.width, c.height);
        if (!c.decodes) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error(),
                      FormatError::invalid("map grid", fmt::format("{} bytes for a {}x{} grid",
                                                                   c.bytes, c.width, c.height)));
        } else {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->layers, c.layers);
            EXPECT_EQ(got->cells.size(), c.bytes / 2);
        }
    }
}

TEST(MapGrid, CellsFromAnArchive) {
    test::TempDir dir;
    std::vector<std::uint16_t> cells(4 * 3);
    // Cells are stored row by row, so (x, y) is at x + y * width: here 1 + 2 * 4 = 9. Unequal
    // sides and an off-diagonal cell expose swapped coordinates.
    cells[1 + 2 * 4] = 0x0507; // tile 7 of set 5 at (1, 2)
    cells[3] = 0xFFFF;
    test::write_archive(dir / "miss000", {test::map_grid_entry("b_MAPA", 4, 3, cells)});
    auto archive = open_archive(dir / "miss000.dkx");
    ASSERT_TRUE(archive);
    // The entry was written as b_MAPA, so the lookup must not depend on letter case.
    auto bytes = load_entry(*archive, "B_MAPA", EntryKind::MapGrid);
    ASSERT_TRUE(bytes);
    const auto& entry = archive->entries()[0];
    auto grid = decode_map_grid(*bytes, entry.param_a, entry.param_b);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->at(1, 2), 0x0507);
    EXPECT_EQ(grid->at(3, 0), 0xFFFF);
    EXPECT_EQ(grid->cells, cells);
}

TEST(TileSets, RecordsLookupAndNames) {
    // Two records share id 5 to test which one a lookup picks, and the last name is 16 characters
    // long to show that its end is not cut off.
    auto entry = test::tile_set_library_entry(
        "b_ALIB", {{5, "ISLE", 0xAA}, {5, "SECOND", 1}, {9, "SIXTEEN_CHARS_XX", 2}});
    auto sets = decode_tile_sets(entry.bytes);
    ASSERT_TRUE(sets) << sets.error().display();
    ASSERT_EQ(sets->size(), 3u);
    EXPECT_EQ((*sets)[0].name, "ISLE");
    EXPECT_EQ((*sets)[0].record.size(), 211u);
    EXPECT_EQ((*sets)[0].record[1], 0xAA);
    EXPECT_EQ((*sets)[1].index, 1u);
    EXPECT_EQ((*sets)[2].name, "SIXTEEN_CHARS_XX");
    // The result points into the vector itself, so it must not be used after the vector is changed
    // or destroyed. For a repeated id the first record wins.
    EXPECT_EQ(tile_set_by_id(*sets, 5), &(*sets)[0]);
    EXPECT_EQ(tile_set_by_id(*sets, 9), &(*sets)[2]);
    EXPECT_EQ(tile_set_by_id(*sets, 6), nullptr);
    // The number is padded with zeros to three digits.
    EXPECT_EQ(numbered_name((*sets)[0], 7), "ISLE007");
    EXPECT_EQ(numbered_name((*sets)[0], 123), "ISLE123");
    EXPECT_EQ(numbered_name((*sets)[0], 0), "ISLE000");

    EXPECT_TRUE(decode_tile_sets({})->empty());
    // 422 is two whole records of 211 bytes; 421 leaves the second one byte short, and the whole
    // library is then refused.
    const std::vector<std::uint8_t> two(422), short_one(421);
    EXPECT_EQ(decode_tile_sets(two)->size(), 2u);
    EXPECT_EQ(decode_tile_sets(short_one).error(),
              FormatError::invalid("tile set library", "size 421 is not a multiple of 211"));
}

} // namespace
} // namespace saltmarch
