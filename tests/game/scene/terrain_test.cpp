#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"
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

CellGrid grid(std::uint32_t width, std::uint32_t height,
              std::vector<std::vector<std::uint16_t>> layers) {
    CellGrid g{};
    g.width = width;
    g.height = height;
    g.layers = static_cast<std::uint32_t>(layers.size());
    for (const auto& layer : layers)
        g.cells.insert(g.cells.end(), layer.begin(), layer.end());
    return g;
}

TEST(Terrain, WordsFromLayers) {
    std::vector<TileSet> sets{set_of(1, 0x11), set_of(3, 8), set_of(4, 3)};
    TileSet shortened = set_of(5, 9);
    shortened.record.resize(4);
    sets.push_back(shortened);
    // Cells: sea, land, land with shallows over it, an unknown set, a short
    // record, a tile of index 0.
    CellGrid map =
        grid(6, 1, {{0x0101, 0x0301, 0x0301, 0x0901, 0x0501, 0x0300}, {0, 0, 0x0401, 0, 0, 0}});
    EXPECT_EQ(terrain_words(map, sets), (std::vector<std::uint32_t>{1, 8, 8 | 0x30, 0, 0, 0}));
    // Layers past the eighth do not count.
    std::vector<std::vector<std::uint16_t>> nine(9, std::vector<std::uint16_t>{0});
    nine[8] = {0x0301};
    EXPECT_EQ(terrain_words(grid(1, 1, nine), sets), (std::vector<std::uint32_t>{0}));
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
    CellGrid map = grid(3, 2, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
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

TEST(Terrain, PicturesOfTheSyntheticWorld) {
    test::SyntheticGame game;
    SpriteTables sprites;
    // Layer 0: open sea (set 0) and shelf water (set 2); layer 1: an unknown
    // set on one cell and nothing elsewhere.
    CellGrid map = grid(
        3, 2, {{0x0001, 0x0211, 0x0001, 0x0001, 0x0001, 0x0001}, {0, 0x2A01, 0, 0, 0, 0x2A02}});
    auto drawn = draw_terrain_picture(game.data, sprites, map);
    ASSERT_TRUE(drawn) << drawn.error().display();
    EXPECT_EQ(drawn->picture.width, 192U);
    EXPECT_EQ(drawn->picture.height, 128U);
    EXPECT_EQ(drawn->missing, (std::vector<std::string>{"tile set 42"}));
    auto colours = colour_table(game.data);
    EXPECT_EQ(colours[240], 0x1000000U + 240);
    auto small = build_small_terrain(game.data, map, sprites, colours);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 24U);
    EXPECT_EQ(small->height, 16U);
    Picture fallback = small_terrain_fallback(drawn->picture, colours);
    EXPECT_EQ(fallback.width, 24U);
    EXPECT_EQ(fallback.height, 16U);

    // Redrawing one cell changes only that cell.
    Picture before = drawn->picture;
    map.cells[1] = 0x0001;
    ASSERT_TRUE(redraw_terrain(drawn->picture, game.data, sprites, map, {1, 0, 1, 0}));
    for (std::uint32_t y = 0; y < before.height; ++y) {
        for (std::uint32_t x = 0; x < before.width; ++x) {
            if (x >= 64 && x < 128 && y < 64) continue;
            ASSERT_EQ(drawn->picture.pixels[x + y * 192], before.pixels[x + y * 192]);
        }
    }
}

TEST(Terrain, OversizedMapsAreNotDrawn) {
    test::SyntheticGame game;
    SpriteTables sprites;
    CellGrid map = grid(2048, 2048, {std::vector<std::uint16_t>(2048 * 2048, 1)});
    EXPECT_FALSE(draw_terrain_picture(game.data, sprites, map));
}

} // namespace
} // namespace saltmarch
