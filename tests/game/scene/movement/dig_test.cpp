#include "game/scene/movement/dig.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/blank_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace saltmarch {
namespace {

TEST(DigTables, ShapesAndChoicesAgree) {
    for (std::uint8_t k = 0; k < shape_class_count; ++k) {
        SCOPED_TRACE(int{k});
        EXPECT_EQ(mask_class(shape_classes[k].mask), k) << "class mask and corner bits";
        EXPECT_EQ(shape_classes[k].mask & corner_bits, shape_classes[k].mask & 0xF00);
    }
    EXPECT_FALSE(mask_class(0x0FF)) << "no corner bit, no class";
    for (std::size_t i = 0; i < shaped_kinds.size(); ++i) {
        const auto kind = static_cast<std::int8_t>(shaped_kinds[i]);
        SCOPED_TRACE(testing::Message() << "kind " << int{kind});
        for (std::uint8_t k = 0; k < shape_class_count; ++k) {
            const auto tiles = class_tiles(kind, k);
            EXPECT_FALSE(tiles.empty()) << "class " << int{k};
            for (std::uint8_t t : tiles)
                EXPECT_EQ(tile_class(kind, t), k) << "tile " << int{t} << " of class " << int{k};
        }
        // Every index below the limit has a class; none at or past it, nor 0.
        for (std::uint32_t t = 1; t < shaped_limits[i]; ++t)
            EXPECT_TRUE(tile_class(kind, static_cast<std::uint8_t>(t))) << t;
        EXPECT_FALSE(tile_class(kind, shaped_limits[i]));
        EXPECT_FALSE(tile_class(kind, 0));
    }
    // Rows quoted in the tables.
    EXPECT_EQ(tile_class(4, 42), 13);
    EXPECT_EQ(tile_class(7, 17), 0);
    EXPECT_EQ(tile_class(8, 24), 0);
    EXPECT_EQ(tile_class(0, 200), 0);
    EXPECT_FALSE(tile_class(3, 1));
    EXPECT_TRUE(class_tiles(0, 0).empty());
}

TileSet tile_set(std::uint8_t id, std::int8_t kind, std::uint32_t terrain) {
    TileSet set;
    set.id = id;
    set.name = "set";
    set.record = {id,
                  static_cast<std::uint8_t>(kind),
                  0,
                  0,
                  static_cast<std::uint8_t>(terrain),
                  static_cast<std::uint8_t>(terrain >> 8),
                  0,
                  0};
    return set;
}

using test::cell;

constexpr std::uint8_t land = 5;

// A 7 × 7 map, every ground cell a whole-land tile of the land set, and
// `layers` layers in all (the upper ones empty).
CellGrid dug_island(std::int8_t kind, std::uint32_t layers) {
    const std::uint8_t whole = class_tiles(kind, 0)[0];
    CellGrid grid{std::vector<std::uint16_t>(49 * layers, 0), 7, 7, layers};
    std::fill(grid.cells.begin(), grid.cells.begin() + 49, cell(land, whole));
    return grid;
}

std::vector<TileSet> library(std::int8_t kind) {
    return {tile_set(0, 0, 0), tile_set(1, 0, 1), tile_set(land, kind, 0), tile_set(20, 0, 0),
            tile_set(30, 4, 0)};
}

std::uint16_t tile_at(const CellGrid& g, std::int32_t layer, std::int32_t x, std::int32_t y) {
    return g.cells[static_cast<std::size_t>(x + (y + layer * 7) * 7)];
}

std::uint32_t steps(std::uint32_t seed, int n) {
    for (int i = 0; i < n; ++i)
        seed = lcg_step(seed);
    return seed;
}

// One draw per re-tiled cell: a re-tile writes a tile of the shaping set, a
// clearing writes plain sea (1) or nothing (0).
void expect_one_draw_per_tile(const DigContext& ctx, std::uint32_t seed) {
    const auto tiles = std::count_if(ctx.changes.begin(), ctx.changes.end(),
                                     [](const CellChange& c) { return c.value > 1; });
    EXPECT_EQ(ctx.rng.value, steps(seed, static_cast<int>(tiles)));
}

TEST(DigCell, PitOnEveryShapedKind) {
    for (const std::uint8_t k : shaped_kinds) {
        const auto kind = static_cast<std::int8_t>(k);
        SCOPED_TRACE(testing::Message() << "kind " << int{kind});
        CellGrid grid = dug_island(kind, 1);
        const auto sets = library(kind);
        DigContext ctx{{}, grid, sets, RngState{1234}};
        dig_cell(ctx, 3, 3);
        // The struck cell and every neighbour sharing a corner with it become
        // sea, then each neighbour is tiled again: one draw per new tile.
        ASSERT_EQ(ctx.changes.size(), 17U);
        EXPECT_EQ(ctx.changes[0], (CellChange{0, 3, 3, 1}));
        for (std::size_t i = 1; i <= 8; ++i)
            EXPECT_EQ(ctx.changes[i].value, 1);
        for (std::size_t i = 9; i < 17; ++i) {
            const CellChange& c = ctx.changes[i];
            EXPECT_EQ(c.value >> 8, land);
            EXPECT_TRUE(tile_class(kind, static_cast<std::uint8_t>(c.value & 0xFF)));
            EXPECT_EQ(c.value, tile_at(grid, 0, c.x, c.y));
        }
        EXPECT_EQ(ctx.rng.value, steps(1234, 8));
        expect_one_draw_per_tile(ctx, 1234);
        EXPECT_EQ(tile_at(grid, 0, 3, 3), 1);
        // The first neighbour re-tiled (north-west) has land on three corners,
        // the corner toward the pit open.
        EXPECT_EQ(tile_class(kind, static_cast<std::uint8_t>(tile_at(grid, 0, 2, 2) & 0xFF)), 11);
        // A side neighbour keeps land on its two far corners.
        // The south neighbour keeps its two bottom corners.
        EXPECT_EQ(tile_class(kind, static_cast<std::uint8_t>(tile_at(grid, 0, 3, 4) & 0xFF)), 8);
    }
}

TEST(DigCell, LandBesideShallowsReshapesTheShallowsToo) {
    // Land (terrain 8) with a ring of shaped shallows (set 1, terrain 1) two
    // cells from the strike.
    for (const std::uint8_t k : shaped_kinds) {
        const auto kind = static_cast<std::int8_t>(k);
        SCOPED_TRACE(testing::Message() << "kind " << int{kind});
        std::vector<TileSet> sets = {tile_set(0, 0, 0), tile_set(1, kind, 1),
                                     tile_set(land, kind, 8)};
        CellGrid grid = dug_island(kind, 1);
        const std::uint16_t shallow = cell(1, class_tiles(kind, 0)[0]);
        for (std::int32_t i = 0; i < 7; ++i) {
            grid.cells[static_cast<std::size_t>(i + 1 * 7)] = shallow;
            grid.cells[static_cast<std::size_t>(1 + i * 7)] = shallow;
        }
        DigContext ctx{{}, grid, sets, RngState{4321}};
        dig_cell(ctx, 3, 3);
        expect_one_draw_per_tile(ctx, 4321);
        EXPECT_EQ(ctx.changes.front(), (CellChange{0, 3, 3, 1}));
        // The shallows within reach of the strike's neighbours became sea and
        // the sea around them was shaped again (the pit too); those beyond
        // stay as they were.
        EXPECT_NE(tile_at(grid, 0, 3, 3) >> 8, land);
        EXPECT_EQ(tile_at(grid, 0, 6, 1), shallow);
        EXPECT_TRUE(std::any_of(ctx.changes.begin(), ctx.changes.end(), [](const CellChange& c) {
            return c.value >> 8 == 1 && c.value > 0x100;
        }));
    }
}

TEST(DigCell, WhatIsNotDug) {
    const auto sets = library(4);
    {
        SCOPED_TRACE("plain sea on the ground of set 0 or 1, nothing above");
        for (const std::uint8_t set : {std::uint8_t{0}, std::uint8_t{1}}) {
            CellGrid grid = dug_island(4, 3);
            grid.cells[3 + 3 * 7] = cell(set, 1);
            const CellGrid before = grid;
            DigContext ctx{{}, grid, sets, RngState{99}};
            dig_cell(ctx, 3, 3);
            EXPECT_TRUE(ctx.changes.empty());
            EXPECT_EQ(grid.cells, before.cells);
            EXPECT_EQ(ctx.rng.value, 99U);
        }
    }
    {
        SCOPED_TRACE("a decoration of a plain set on layer 2 is emptied, nothing re-tiled");
        CellGrid grid = dug_island(4, 3);
        grid.cells[3 + 3 * 7] = cell(1, 1);
        grid.cells[3 + (3 + 14) * 7] = cell(20, 7);
        DigContext ctx{{}, grid, sets, RngState{99}};
        dig_cell(ctx, 3, 3);
        EXPECT_EQ(ctx.changes, (std::vector<CellChange>{{2, 3, 3, 0}}));
        EXPECT_EQ(ctx.rng.value, 99U);
    }
    {
        SCOPED_TRACE("with two layers the second is never touched");
        CellGrid grid = dug_island(4, 2);
        grid.cells[3 + 3 * 7] = cell(1, 1);
        grid.cells[3 + (3 + 7) * 7] = cell(20, 7);
        DigContext ctx{{}, grid, sets, RngState{99}};
        dig_cell(ctx, 3, 3);
        EXPECT_TRUE(ctx.changes.empty());
    }
    {
        SCOPED_TRACE("a set missing from the library stops the digging");
        CellGrid grid = dug_island(4, 1);
        grid.cells[3 + 3 * 7] = cell(42, 1);
        DigContext ctx{{}, grid, sets, RngState{99}};
        dig_cell(ctx, 3, 3);
        EXPECT_TRUE(ctx.changes.empty());
    }
    {
        SCOPED_TRACE("outside the map");
        CellGrid grid = dug_island(4, 1);
        DigContext ctx{{}, grid, sets, RngState{99}};
        dig_cell(ctx, 7, 0);
        dig_cell(ctx, -1, 3);
        EXPECT_TRUE(ctx.changes.empty());
    }
}

TEST(DigCell, DecorationsOfTheSixthLayer) {
    // Kind 7, whose whole-land tile is not tile 1.
    const auto sets = library(7);
    CellGrid grid = dug_island(7, 6);
    grid.cells[3 + 3 * 7] = cell(1, 1);
    auto put5 = [&](std::int32_t x, std::int32_t y, std::uint16_t v) {
        grid.cells[static_cast<std::size_t>(x + (y + 35) * 7)] = v;
    };
    put5(1, 1, cell(20, 3));
    put5(5, 4, cell(20, 3));
    put5(6, 3, cell(20, 3)); // three cells off: kept
    put5(4, 4, cell(30, 3)); // a shaped set: kept
    put5(2, 3, cell(20, 3));
    grid.cells[2 + 3 * 7] = cell(30, 1); // over sea tile 1 of a kind-4 set: kept
    DigContext ctx{{}, grid, sets, RngState{5}};
    dig_cell(ctx, 3, 3);
    EXPECT_EQ(ctx.changes, (std::vector<CellChange>{{5, 1, 1, 0}, {5, 5, 4, 0}}));
}

TEST(DigCell, BorderCellsKeepTheirOuterCorners) {
    CellGrid grid = dug_island(4, 1);
    const auto sets = library(4);
    DigContext ctx{{}, grid, sets, RngState{77}};
    dig_cell(ctx, 1, 3);
    auto cls = [&](std::int32_t x, std::int32_t y) {
        return tile_class(4, static_cast<std::uint8_t>(tile_at(grid, 0, x, y) & 0xFF));
    };
    // The border cells of column 0 were cleared with the other neighbours and
    // tiled again with land on their outer (left) corners.
    EXPECT_EQ(tile_at(grid, 0, 0, 2) >> 8, land);
    EXPECT_EQ(cls(0, 2), 11);
    EXPECT_EQ(cls(0, 3), 7);
    EXPECT_EQ(ctx.border[1].cell, (Cell{0, 3}));
    EXPECT_EQ(ctx.border[1].mask, 0xC00);
    EXPECT_EQ(tile_at(grid, 0, 1, 3), 1);
    expect_one_draw_per_tile(ctx, 77);
}

} // namespace
} // namespace saltmarch
