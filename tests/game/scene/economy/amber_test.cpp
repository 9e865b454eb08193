// Amber deposits: the picture's size and family and the cell beside it where
// a ship lies. Which ships sail for a bank is the gathering step's, tested
// with the landings.

#include "game/scene/economy/amber.hpp"
#include "tests/game/scene/economy/economy_world.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(AmberPicture, SizeFollowsTheShareLeft) {
    struct Row {
        std::optional<float> remaining;
        std::uint32_t size;
    };
    // The rows sit on both sides of the two steps: 359.9 still gives size 1 and 360 gives 2, 709
    // gives 2 and 710 gives 3. A deposit with no amount set counts as the largest, and a negative
    // amount as the smallest.
    static const Row rows[] = {{350.0F, 1}, {359.9F, 1},  {360.0F, 2},       {709.0F, 2},
                               {710.0F, 3}, {1000.0F, 3}, {std::nullopt, 3}, {-5.0F, 1}};
    for (const Row& row : rows) {
        Deposit d;
        d.remaining = row.remaining;
        EXPECT_EQ(amber_picture_size(d), row.size) << row.remaining.value_or(-1.0F);
    }
}

TEST(AmberPicture, FamilyFollowsTheTileOfTheDepositCell) {
    struct Row {
        std::uint16_t cell;
        std::uint32_t family;
    };
    // Only the low byte of the cell word picks the family: 0x0306 gives the family of tile 6, and
    // 0x02FF reads as tile 255, which falls back to 0.
    static const Row rows[] = {{0x0300, 0}, {0x0306, 1}, {0x0307, 2}, {0x000A, 2}, {11, 3},
                               {12, 4},     {16, 5},     {20, 6},     {21, 7},     {22, 0},
                               {29, 0},     {30, 8},     {41, 19},    {42, 0},     {0x02FF, 0}};
    Scene scene = test::economy_scene(4, 4);
    scene.map.map_grid.width = 4;
    scene.map.map_grid.height = 4;
    scene.map.map_grid.layers = 1;
    scene.map.map_grid.cells.assign(16, 0);
    Object amber;
    amber.kind.value = ObjectKind::Amber{};
    // Words 6 and 7 of the record are the deposit's column and row, so the cell read is 2 + 3 * 4
    // = 14.
    amber.record.fields.assign(8, 0);
    amber.record.fields[6] = 2;
    amber.record.fields[7] = 3;
    for (const Row& row : rows) {
        scene.map.map_grid.cells[2 + 3 * 4] = row.cell;
        EXPECT_EQ(amber_picture_family(scene, amber), row.family) << row.cell;
    }
    // Off the map, and a record too short for its cell words.
    amber.record.fields[6] = 9;
    EXPECT_EQ(amber_picture_family(scene, amber), 0U);
    // With word 7 cut off, the row reads as 0. The tile then comes from index 2, where 30 gives
    // family 8; index 14 still holds the last row's word, which would give 0.
    amber.record.fields.resize(7);
    scene.map.map_grid.cells[2] = 30;
    amber.record.fields[6] = 2;
    EXPECT_EQ(amber_picture_family(scene, amber), 8U);
}

// The ship is put at the centre of its cell, 64 pixels to a side: cell (6, 3) becomes (416, 224).
Object ship_at(ObjectId id, std::uint8_t ship_class, Cell cell) {
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::Ship{};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.ship = Ship{};
    o.ship->kind = ship_class;
    return o;
}

// All masks start at zero, so no cell can be moored at until set_water marks it.
Scene water_scene(std::uint32_t w, std::uint32_t h) {
    Scene scene = test::economy_scene(w, h);
    scene.map.masks.sea.assign(std::size_t{w} * h, 0);
    scene.map.masks.shallow.assign(std::size_t{w} * h, 0);
    scene.map.masks.clear.assign(std::size_t{w} * h, 0);
    return scene;
}

void set_water(Scene& scene, Cell c, std::uint8_t sea, std::uint8_t shallow = 0) {
    std::size_t i = static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * scene.width();
    scene.map.masks.sea[i] = sea;
    scene.map.masks.shallow[i] = shallow;
}

TEST(DepositMooring, DeepShipsKeepOutOfShallowWater) {
    Scene scene = water_scene(8, 8);
    set_water(scene, {4, 3}, 1, 1);
    scene.objects.push_back(ship_at(ObjectId{1}, 3, {6, 3}));
    scene.objects.push_back(ship_at(ObjectId{2}, 1, {6, 3}));
    // The second argument is the ship's index in the object list, not its id. Both ships share a
    // cell, so only their class can make the answers differ.
    EXPECT_EQ(deposit_mooring_cell(scene, 0, 3, 3), std::nullopt);
    EXPECT_EQ(deposit_mooring_cell(scene, 1, 3, 3), (std::optional<Cell>{Cell{4, 3}}));
}

TEST(DepositMooring, TheFirstNearestInTheOrderEastWestSouthNorth) {
    Scene scene = water_scene(8, 8);
    set_water(scene, {4, 3}, 1);
    set_water(scene, {3, 2}, 1);
    set_water(scene, {2, 3}, 1);
    // East and north are equally near the ship at (4, 2); east comes first.
    scene.objects.push_back(ship_at(ObjectId{1}, 1, {4, 2}));
    EXPECT_EQ(deposit_mooring_cell(scene, 0, 3, 3), (std::optional<Cell>{Cell{4, 3}}));
    // The map's first cell is not chosen among several.
    Scene corner = water_scene(4, 4);
    set_water(corner, {0, 0}, 1);
    set_water(corner, {1, 1}, 1);
    // The ship lies on (0, 0) itself, yet (1, 1) wins from both deposits, whether the first cell
    // comes earlier in the order (west before south) or later (north after east).
    corner.objects.push_back(ship_at(ObjectId{1}, 1, {0, 0}));
    EXPECT_EQ(deposit_mooring_cell(corner, 0, 1, 0), (std::optional<Cell>{Cell{1, 1}}));
    EXPECT_EQ(deposit_mooring_cell(corner, 0, 0, 1), (std::optional<Cell>{Cell{1, 1}}));
    // With (1, 1) dry again, the first cell is the sole candidate and is accepted.
    set_water(corner, {1, 1}, 0);
    EXPECT_EQ(deposit_mooring_cell(corner, 0, 1, 0), (std::optional<Cell>{Cell{0, 0}}));
}

} // namespace
} // namespace saltmarch
