#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"
#include "tests/support/cell_grid.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TileSet set_of(std::uint8_t id, std::uint8_t code, std::string name = "b_x_") {
    TileSet set{};
    set.id = id;
    set.name = std::move(name);
    set.record.assign(kTileSetRecordSize, 0);
    set.record[4] = code;
    return set;
}

using test::grid_of;

TEST(Terrain, WordsFromLayers) {
    std::vector<TileSet> sets{set_of(1, 0x11), set_of(3, 8), set_of(4, 3)};
    TileSet shortened = set_of(5, 9);
    shortened.record.resize(4);
    sets.push_back(shortened);
    // Cells: sea, land, land with shallows over it, an unknown set, a short
    // record, a tile of index 0.
    CellGrid map =
        grid_of(6, 1, {{0x0101, 0x0301, 0x0301, 0x0901, 0x0501, 0x0300}, {0, 0, 0x0401, 0, 0, 0}});
    EXPECT_EQ(terrain_words(map, sets), (std::vector<std::uint32_t>{1, 8, 8 | 0x30, 0, 0, 0}));
    // Layers past the eighth do not count.
    std::vector<std::vector<std::uint16_t>> nine(9, std::vector<std::uint16_t>{0});
    nine[8] = {0x0301};
    EXPECT_EQ(terrain_words(grid_of(1, 1, nine), sets), (std::vector<std::uint32_t>{0}));
}

TEST(Terrain, MasksFromWords) {
    std::vector<std::uint32_t> words{0x00, 0x08, 0x30, 0x40, 0x50, 0x60};
    CellMasks masks = cell_masks(6, 1, words);
    EXPECT_EQ(masks.sea, (std::vector<std::uint8_t>{1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(masks.shallow, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(masks.clear, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(masks.width, 6U);
}

TEST(Terrain, DugCellsOutsideTheGridAreRefused) {
    CellGrid map = grid_of(3, 2, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    std::vector<DugCell> changes{{1, 2, 1, 7, 3},
                                 {2, 0, 0, 1, 1},
                                 {0, 3, 0, 1, 1},
                                 {0, 0, 2, 1, 1},
                                 {0, 0xFFFFFFFF, 0, 1, 1}};
    auto kept = apply_dug_cells(map, changes);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0], changes[0]);
    EXPECT_EQ(grid_pair(map, 1, 2, 1), (std::pair<std::uint8_t, std::uint8_t>{7, 3}));
    EXPECT_EQ(std::count(map.cells.begin(), map.cells.end(), 0), 11);
}

TEST(Terrain, MissingTilesAreListedWithoutDrawing) {
    test::SyntheticGame game;
    SpriteTables sprites;
    // Layer 0: open sea (set 0) and shelf water (set 2); layer 1: an unknown
    // set on two cells and nothing elsewhere.
    CellGrid map = grid_of(
        3, 2, {{0x0001, 0x0211, 0x0001, 0x0001, 0x0001, 0x0001}, {0, 0x2A01, 0, 0, 0, 0x2A02}});
    auto missing = missing_terrain_tiles(game.data, sprites, map);
    ASSERT_TRUE(missing) << missing.error().display();
    EXPECT_EQ(*missing, (std::vector<std::string>{"tile set 42"}));
    // A map too large to draw, or shorter than its size, does not pass.
    EXPECT_FALSE(missing_terrain_tiles(
        game.data, sprites, grid_of(2048, 2048, {std::vector<std::uint16_t>(2048 * 2048, 1)})));
    CellGrid short_grid = grid_of(2, 2, {{1, 1, 1}});
    EXPECT_FALSE(missing_terrain_tiles(game.data, sprites, short_grid));
    EXPECT_TRUE(missing_terrain_tiles(game.data, sprites, CellGrid{})->empty());
}

} // namespace
} // namespace saltmarch
