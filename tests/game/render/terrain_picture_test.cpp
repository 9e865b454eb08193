#include "game/render/terrain_picture.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/cell_grid.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::grid_of;

TEST(TerrainPicture, PicturesOfTheSyntheticWorld) {
    test::SyntheticGame game;
    SpriteTables sprites;
    // Layer 0: open sea (set 0) and shelf water (set 2); layer 1: an unknown
    // set on one cell and nothing elsewhere.
    CellGrid map = grid_of(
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
    const TerrainPicture before = drawn->picture;
    map.cells[1] = 0x0001;
    ASSERT_TRUE(redraw_terrain(drawn->picture, game.data, sprites, map, {1, 0, 1, 0}));
    for (std::uint32_t y = 0; y < before.height; ++y) {
        for (std::uint32_t x = 0; x < before.width; ++x) {
            if (x >= 64 && x < 128 && y < 64) continue;
            ASSERT_EQ(drawn->picture.value(x, y), before.value(x, y));
        }
    }
}

TEST(TerrainPicture, OversizedMapsAreNotDrawn) {
    test::SyntheticGame game;
    SpriteTables sprites;
    CellGrid map = grid_of(2048, 2048, {std::vector<std::uint16_t>(2048 * 2048, 1)});
    EXPECT_FALSE(draw_terrain_picture(game.data, sprites, map));
}

} // namespace
} // namespace saltmarch
