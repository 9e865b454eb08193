#include "game/assets/image.hpp"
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

// A byte a pixel while the picture holds at most 256 values, the values
// themselves beyond; the same values either way, a short picture short.
TEST(TerrainPicture, FormFollowsTheValues) {
    struct Row {
        const char* label;
        std::uint32_t distinct;
        std::size_t held;
        bool wide;
    };
    const Row rows[] = {
        {"one value", 1, 600, false},
        {"256 values", 256, 600, false},
        {"257 values", 257, 600, true},
        {"short", 40, 450, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Picture plain{.width = 30, .height = 20, .pixels = {}};
        for (std::uint32_t i = 0; i < row.held; ++i)
            plain.pixels.push_back(i % 2 == 0 ? kPaletteEntry | (i % row.distinct % 256)
                                              : 0x10203 * (i % row.distinct));
        const TerrainPicture picture = terrain_picture_of(plain);
        EXPECT_EQ(picture.is_wide, row.wide);
        EXPECT_EQ(picture.width, 30U);
        EXPECT_EQ(picture.height, 20U);
        ASSERT_EQ(picture.size(), row.held);
        EXPECT_EQ(picture.is_wide ? picture.wide.size() : picture.indices.size(), row.held);
        EXPECT_LE(picture.values.size(), 256U);
        for (std::size_t i = 0; i < row.held; ++i)
            ASSERT_EQ(picture.value(i), plain.pixels[i]) << i;
        // The same values in the other form are the same picture; one pixel
        // more or one value changed is another.
        TerrainPicture other{.width = 30,
                             .height = 20,
                             .values = {},
                             .indices = {},
                             .wide = plain.pixels,
                             .is_wide = true};
        EXPECT_EQ(picture, other);
        other.wide[row.held / 2] ^= 1;
        EXPECT_NE(picture, other);
        other.wide[row.held / 2] ^= 1;
        other.wide.push_back(0);
        EXPECT_NE(picture, other);
    }
}

// A redrawn cell shows what a picture drawn afresh shows there, whether the
// picture's table has room for the cell's values or is full and turns wide.
TEST(TerrainPicture, RedrawnCellsInEitherForm) {
    test::SyntheticGame game;
    SpriteTables sprites;
    CellGrid map = grid_of(3, 2, {{0x0001, 0x0211, 0x0001, 0x0001, 0x0211, 0x0001}});
    auto drawn = draw_terrain_picture(game.data, sprites, map);
    ASSERT_TRUE(drawn);
    ASSERT_FALSE(drawn->picture.is_wide);
    // A picture of 256 values the tiles never bring.
    Picture full{.width = 192, .height = 128, .pixels = {}};
    for (std::uint32_t i = 0; i < 192 * 128; ++i)
        full.pixels.push_back(0x7000000 + i % 256);
    map.cells[1] = 0x0001;
    map.cells[4] = 0x0001;
    auto fresh = draw_terrain_picture(game.data, sprites, map);
    ASSERT_TRUE(fresh);
    struct Row {
        const char* label;
        TerrainPicture picture;
        bool wide_after;
    };
    Row rows[] = {{"room", drawn->picture, false}, {"full", terrain_picture_of(full), true}};
    for (Row& row : rows) {
        SCOPED_TRACE(row.label);
        const TerrainPicture before = row.picture;
        ASSERT_TRUE(redraw_terrain(row.picture, game.data, sprites, map, {1, 0, 1, 1}));
        EXPECT_EQ(row.picture.is_wide, row.wide_after);
        EXPECT_NE(row.picture, before);
        for (std::uint32_t y = 0; y < 128; ++y) {
            for (std::uint32_t x = 0; x < 192; ++x) {
                const bool redrawn = x >= 64 && x < 128;
                ASSERT_EQ(row.picture.value(x, y),
                          redrawn ? fresh->picture.value(x, y) : before.value(x, y))
                    << x << "," << y;
            }
        }
    }
}

// A picture shorter than its size is redrawn only as far as it goes.
TEST(TerrainPicture, AShortPictureIsRedrawnAsFarAsItGoes) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const CellGrid map = grid_of(3, 2, {{0x0001, 0x0211, 0x0001, 0x0001, 0x0211, 0x0001}});
    auto fresh = draw_terrain_picture(game.data, sprites, map);
    ASSERT_TRUE(fresh);
    Picture plain{.width = 192, .height = 128, .pixels = {}};
    plain.pixels.assign(192 * 70, 0x123456);
    TerrainPicture picture = terrain_picture_of(plain);
    ASSERT_TRUE(redraw_terrain(picture, game.data, sprites, map, {1, 0, 1, 1}));
    ASSERT_EQ(picture.size(), 192U * 70);
    for (std::uint32_t y = 0; y < 70; ++y) {
        for (std::uint32_t x = 0; x < 192; ++x) {
            const bool redrawn = x >= 64 && x < 128;
            ASSERT_EQ(picture.value(x, y), redrawn ? fresh->picture.value(x, y) : 0x123456U)
                << x << "," << y;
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
