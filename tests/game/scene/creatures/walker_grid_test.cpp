// The land creatures' grids: turns, search windows and coast shapes, and on
// the synthetic world walkable land by its terrain word, the land regions,
// the grid and the jam a new walker gets, the marks a refresh of its grid
// leaves, and a walk with nowhere to go.

#include "game/scene/creatures/flight.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// A sea of `w` × `h` cells with an island from (x0, y0) to (x1, y1).
std::vector<std::string> sea_with_island(std::size_t w, std::size_t h, std::size_t x0,
                                         std::size_t y0, std::size_t x1, std::size_t y1) {
    std::vector<std::string> map(h, std::string(w, '~'));
    for (std::size_t y = y0; y <= y1; ++y)
        for (std::size_t x = x0; x <= x1; ++x)
            map[y][x] = '.';
    return map;
}

test::MissionText grid_island() {
    return {.map = sea_with_island(12, 10, 2, 2, 9, 7), .sides = {test::human_side(greek_owner)}};
}

struct GridWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    std::size_t spawn(std::uint32_t type, Cell cell) {
        auto [made, index] = spawn_walker(scene, std::nullopt, type, cell.x, cell.y, std::nullopt,
                                          game->data, sprites);
        EXPECT_TRUE(made);
        return index;
    }
    Walker& walker(std::size_t i) { return scene.combat.walkers.at(i); }
};

TEST(WalkableLand, ByTheTerrainWordsLowNibbleTheirLayerAndTheTopLayers) {
    struct Row {
        std::uint32_t word;
        bool walkable;
    };
    const Row rows[] = {{0x8, true},        {0x0, false},       {0x9, false},     {0x18, true},
                        {0x100008, false},  {0x200008, true},   {0xF00008, true}, {0xFFFFF8, true},
                        {0x1000008, false}, {0xFF000008, false}};
    for (const Row& r : rows)
        EXPECT_EQ(walkable_word(r.word), r.walkable) << std::hex << r.word;
}

TEST(LandRegions, TheBoundsOfTheConnectedLandOrSeaHoldingTheCell) {
    test::MissionText text = grid_island();
    text.map[0][11] = '.'; // a rock of one cell apart
    GridWorld w(text);
    EXPECT_EQ(land_region_bounds(w.scene, 3, 3), CellRect::from_size(2, 2, 8, 6));
    EXPECT_EQ(land_region_bounds(w.scene, 9, 7), CellRect::from_size(2, 2, 8, 6));
    EXPECT_EQ(land_region_bounds(w.scene, 11, 0), CellRect::from_size(11, 0, 1, 1));
    // Every cell that is not land counts as one region.
    EXPECT_EQ(land_region_bounds(w.scene, 0, 0), CellRect::from_size(0, 0, 12, 10));
    EXPECT_EQ(land_region_bounds(w.scene, -1, 5), CellRect::from_size(-1, 5, 1, 1));
    EXPECT_EQ(land_region_bounds(w.scene, 12, 0), CellRect::from_size(12, 0, 1, 1));
}

// A walker's grid is its land region with six cells more on each side,
// cut to the map; water and the land shapes' closed halves are -1, the rest
// 0. It starts on the upper-left half of its cell and joins a new jam there,
// whose id follows its own.
TEST(WalkerSpawn, ItsGridIsItsRegionWithAMarginCutToTheMap) {
    struct Row {
        std::size_t w, h, x0, y0, x1, y1;
        Cell at;
        CellRect grid;
    };
    const Row rows[] = {
        // At the top-left corner: origin (0, 0), cut to the map.
        {12, 10, 2, 2, 9, 7, {3, 3}, CellRect::from_size(0, 0, 12, 10)},
        // In open sea: six cells about it, and 13 more than the region.
        {30, 24, 12, 10, 15, 12, {14, 11}, CellRect::from_size(6, 4, 17, 16)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w);
        GridWorld w(test::MissionText{.map = sea_with_island(r.w, r.h, r.x0, r.y0, r.x1, r.y1),
                                      .sides = {test::human_side(greek_owner)}});
        const ObjectId largest = w.scene.objects.empty() ? no_object : w.scene.objects.back().id;
        const std::size_t i = w.spawn(501, r.at);
        const Walker& k = w.walker(i);
        ASSERT_TRUE(k.grid);
        EXPECT_EQ(*k.grid, r.grid);
        ASSERT_EQ(k.halves.size(), static_cast<std::size_t>(4 * r.grid.w * r.grid.h));
        const Cell half{(r.at.x - r.grid.x) * 2, (r.at.y - r.grid.y) * 2};
        EXPECT_EQ(k.half, half);
        EXPECT_EQ(k.pos,
                  (Pixel{r.grid.x * 64 + half.x * 32 + 16, r.grid.y * 64 + half.y * 32 + 16}));
        EXPECT_EQ(position_cell(w.get(k.id)), r.at);
        for (std::int32_t y = 0; y < r.grid.h; ++y)
            for (std::int32_t x = 0; x < r.grid.w; ++x) {
                const std::int32_t mx = r.grid.x + x;
                const std::int32_t my = r.grid.y + y;
                const bool land = mx >= static_cast<std::int32_t>(r.x0) &&
                                  mx <= static_cast<std::int32_t>(r.x1) &&
                                  my >= static_cast<std::int32_t>(r.y0) &&
                                  my <= static_cast<std::int32_t>(r.y1);
                // The synthetic world's land is plain: no coast shape closes a half.
                for (std::int32_t k4 = 0; k4 < 4; ++k4)
                    ASSERT_EQ(half_value(k, {2 * x + k4 % 2, 2 * y + k4 / 2}), land ? 0 : -1)
                        << mx << ", " << my;
            }
        EXPECT_EQ(half_value(k, {-1, 0}), -1) << "outside the grid";
        EXPECT_EQ(k.state, WalkerState::Appearing);
        EXPECT_EQ(k.pct, 100);
        EXPECT_EQ(k.life, walker_kind(501).life);
        // Its id follows the largest; its jam's the walker's.
        EXPECT_EQ(k.id, id_after(largest));
        ASSERT_EQ(w.scene.combat.jams.size(), 1U);
        EXPECT_EQ(w.scene.combat.jams[0].id, id_after(k.id));
        EXPECT_EQ(w.scene.combat.jams[0].cell, r.at);
        EXPECT_EQ(w.scene.combat.jams[0].members, (std::vector<ObjectId>{k.id}));
        EXPECT_EQ(k.jam, w.scene.combat.jams[0].id);
        // Its generator: the scene's seed times its id, one step on.
        ASSERT_TRUE(w.scene.tick.rnd_init);
        EXPECT_EQ(k.rng.value, test::lcg_after(*w.scene.tick.rnd_init * k.id.value));
        EXPECT_EQ(w.heard("app3"), 1U);
    }
}

// A refresh closes the cells under buildings; a lair also marks the
// lower-left half of the cell to its right, the lower-right half of the cell
// to its left and the upper halves of the cell below it. The refresh runs
// row by row, so only the mark on the cell already passed stays a mark: the
// others are closed.
TEST(WalkerGrid, ARefreshClosesBuildingsAndALairMarksTheHalvesBesideAndBelow) {
    test::MissionText text = grid_island();
    text.map[4][6] = 'L';
    text.things['L'] = test::thing(70, {{8, 0}}, 10);
    text.map[6][8] = 'T';
    text.things['T'] = test::building(50, greek_owner);
    GridWorld w(text);
    const std::size_t i = w.spawn(500, {4, 4});
    const Walker& before = w.walker(i);
    ASSERT_EQ(*before.grid, CellRect::from_size(0, 0, 12, 10));
    EXPECT_EQ(half_value(before, {12, 8}), 0) << "land at the making of the grid";
    walker_refresh_grid(w.scene, i);
    const Walker& k = w.walker(i);
    struct Row {
        Cell half;
        std::int16_t value;
    };
    const Row rows[] = {
        // The lair's cell (6, 4).
        {{12, 8}, -1},
        {{13, 8}, -1},
        {{12, 9}, -1},
        {{13, 9}, -1},
        // Left (5, 4): its lower-right half marked.
        {{10, 8}, 0},
        {{11, 8}, 0},
        {{10, 9}, 0},
        {{11, 9}, -2},
        // Right (7, 4): its lower-left half closed.
        {{14, 8}, 0},
        {{15, 8}, 0},
        {{14, 9}, -1},
        {{15, 9}, 0},
        // Below (6, 5): its upper halves closed.
        {{12, 10}, -1},
        {{13, 10}, -1},
        {{12, 11}, 0},
        {{13, 11}, 0},
        // The settlement covers 2 × 2 cells from (8, 6).
        {{16, 12}, -1},
        {{19, 12}, -1},
        {{16, 15}, -1},
        {{19, 15}, -1},
        {{14, 12}, 0},
        {{15, 13}, 0}, // (7, 6), beside it
        // The walker's own cell and plain land stay open.
        {{8, 8}, 0},
        {{6, 6}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(half_value(k, r.half), r.value) << r.half.x << ", " << r.half.y;
    EXPECT_FALSE(k.blocked) << "no path to check";
}

// Wandering weighs only the cells of plain land (terrain code 8): with none
// left in reach the walker does not walk and idles.
TEST(WalkerWalk, WithNoPlainLandInReachItStaysIdle) {
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain land" : "no plain land");
        GridWorld w(grid_island());
        const std::size_t i = w.spawn(502, {5, 4});
        if (!plain)
            for (std::uint32_t& word : w.scene.map.terrain.words)
                if ((word & 0xFU) == 8) word = (word & ~0xFU) | 0x9U;
        w.walker(i).state = WalkerState::Idle;
        walker_walk(w.scene, i, true);
        const Walker& k = w.walker(i);
        if (plain) {
            EXPECT_NE(k.state, WalkerState::Idle);
            EXPECT_TRUE(k.state == WalkerState::Walking || k.state == WalkerState::Turning);
            EXPECT_TRUE(k.state == WalkerState::Turning ? k.pursue : !k.path.empty());
        } else {
            EXPECT_EQ(k.state, WalkerState::Idle);
            EXPECT_TRUE(k.path.empty());
        }
        EXPECT_EQ(k.step, 0U);
        EXPECT_FALSE(k.moving);
    }
}

TEST(WalkerTurn, TakesTheShortWayWithTheModuloAlwaysInRange) {
    struct Row {
        std::int32_t from, to, turn;
    };
    const Row rows[] = {{0, 5, -3}, {0, 4, 4}, {5, 0, 3}, {7, 0, 1},  {0, 7, -1},
                        {0, 1, 1},  {3, 3, 0}, {6, 1, 3}, {1, 6, -3}, {2, 6, 4}};
    for (const Row& r : rows) {
        EXPECT_EQ(walker_turn(r.from, r.to), r.turn) << r.from << " to " << r.to;
        EXPECT_GE(walker_turn(r.from, r.to), -3);
        EXPECT_LE(walker_turn(r.from, r.to), 4);
    }
}

// Per pattern, for each row of the 13 × 13 window, the first and last
// column marked (-1: none).
void expect_pattern(auto pattern, const std::array<std::pair<int, int>, 13>& rows) {
    for (std::int32_t j = 0; j < 13; ++j)
        for (std::int32_t i = 0; i < 13; ++i) {
            std::uint8_t want = i >= rows[j].first && i <= rows[j].second ? 1 : 0;
            if (i == 6 && j == 6) want = 2;
            EXPECT_EQ(pattern(j, i), want) << "row " << j << " column " << i;
        }
}

TEST(SearchPatterns, MarkTheirRowsAndTheCentre) {
    expect_pattern([](int j, int i) { return walker_pattern(true, j, i); }, {{{-1, -2},
                                                                              {3, 9},
                                                                              {2, 10},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {1, 11},
                                                                              {2, 10},
                                                                              {3, 9},
                                                                              {-1, -2}}});
    expect_pattern([](int j, int i) { return walker_pattern(false, j, i); }, {{{-1, -2},
                                                                               {-1, -2},
                                                                               {4, 8},
                                                                               {3, 9},
                                                                               {2, 10},
                                                                               {2, 10},
                                                                               {2, 10},
                                                                               {2, 10},
                                                                               {2, 10},
                                                                               {3, 9},
                                                                               {4, 8},
                                                                               {-1, -2},
                                                                               {-1, -2}}});
    expect_pattern(flyer_pattern, {{{3, 9},
                                    {2, 10},
                                    {1, 11},
                                    {0, 12},
                                    {0, 12},
                                    {0, 12},
                                    {0, 12},
                                    {0, 12},
                                    {0, 12},
                                    {0, 12},
                                    {1, 11},
                                    {2, 10},
                                    {3, 9}}});
}

TEST(CoastShapes, ByTileAndTheirHalves) {
    struct Range {
        std::uint32_t first, last;
        std::uint8_t mask;
    };
    const Range ranges[] = {{0, 1, 0},   {2, 6, 9},   {7, 11, 3},  {12, 16, 12},
                            {17, 21, 6}, {22, 29, 0}, {30, 31, 8}, {32, 33, 2},
                            {34, 36, 1}, {37, 41, 4}, {42, 44, 0}, {45, 255, 0}};
    for (const Range& r : ranges)
        for (std::uint32_t t = r.first; t <= r.last; ++t)
            EXPECT_EQ(tile_shape(t), r.mask) << "tile " << t;

    struct Halves {
        std::uint8_t mask;
        std::array<bool, 4> blocked;
    };
    const Halves halves[] = {{0, {false, false, false, false}}, {9, {true, true, true, true}},
                             {1, {true, true, true, true}},     {8, {true, true, true, true}},
                             {2, {false, true, false, true}},   {4, {false, false, true, true}},
                             {3, {true, true, true, true}},     {12, {true, true, true, true}},
                             {6, {false, true, true, true}}};
    for (const Halves& h : halves)
        EXPECT_EQ(shape_halves(h.mask), h.blocked) << int{h.mask};
}

} // namespace
} // namespace saltmarch
