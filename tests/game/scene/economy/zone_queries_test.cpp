// The gathering code's map questions asked from elsewhere: which of a list
// of cells a ship reaches best by sailing, against a reference cell, and
// the floods from a cell over a grid.

#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// A wall from the top down to row 3: east of it is far by sea.
Scene walled() {
    Scene scene = test::coast_scene({
        "~~~:~~~~",
        "~~~:~~~~",
        "~~~:~~~~",
        "~~~:~~~~",
        "~~~~~~~~",
    });
    test::add_ship(scene, ObjectId{1}, 1, {1, 1});
    return scene;
}

std::int32_t at(Cell c) {
    return c.x + c.y * 8;
}

TEST(ClosestListedCell, TheCellReachedBestBySailing) {
    const Scene scene = walled();
    const Cell own{1, 1};
    const Cell behind{4, 1};
    const Cell below{1, 4};
    const Cell land{3, 0};
    struct Row {
        const char* why;
        std::vector<Cell> cells;
        std::int32_t reference;
        ClosestCell out;
    };
    const Row rows[] = {
        // As near as the crow flies, but the wall is in the way.
        {"behind the wall", {behind, below}, -1, {1, 2}},
        {"the own cell is skipped", {own, behind, below}, -1, {2, 2}},
        {"only the own cell", {own}, at(behind), {std::nullopt, 2}},
        {"none", {}, at(behind), {std::nullopt, 2}},
        // The first cell is taken even unreached; a reached one replaces it.
        {"land alone", {land}, -1, {0, 2}},
        {"land first", {land, behind}, -1, {1, 2}},
        {"a nearer reference", {behind, below}, at({1, 2}), {1, 1}},
        {"a farther reference", {behind, below}, at(behind), {1, 0}},
        {"as near a reference", {behind, below}, at(below), {1, 0}},
        {"a reference off the grid", {behind, below}, 40, {1, 2}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(closest_listed_cell(scene, r.cells, 0, r.reference), r.out) << r.why;
}

// Floods are kept between calls: one must follow the grid it is given.
TEST(WalkFlood, FollowsTheGridItIsGiven) {
    const Scene scene = walled();
    const SeaGrid open = sea_grid_alt(sea_view(scene));
    SeaGrid shut = open;
    shut[static_cast<std::size_t>(at({3, 4}))] = -1;
    const SeaGrid first = walk_flood(scene, open, {1, 1});
    EXPECT_GT(first[static_cast<std::size_t>(at({4, 1}))], 0);
    const SeaGrid closed = walk_flood(scene, shut, {1, 1});
    EXPECT_EQ(closed[static_cast<std::size_t>(at({4, 1}))], 0) << "the wall shuts the east off";
    EXPECT_EQ(closed[static_cast<std::size_t>(at({3, 4}))], -1);
    EXPECT_EQ(walk_flood(scene, open, {1, 1}), first);
    const SeaGrid east = walk_flood(scene, open, {5, 1});
    EXPECT_NE(east, first);
    EXPECT_GT(east[static_cast<std::size_t>(at({1, 1}))], 0);
}

// The scene keeps its sea's answers beside it: a map that changes is asked
// about anew, and a copy of the scene keeps none of the original's.
TEST(SceneMemos, AChangedMapGivesFreshAnswers) {
    Scene scene = walled();
    const std::size_t east = static_cast<std::size_t>(at({5, 1}));
    const auto before = ship_wave(scene, 0);
    ASSERT_TRUE(before);
    EXPECT_GT((*before)[east], 0) << "around the wall";
    EXPECT_EQ(scene.memos.reaches.size(), 1U);
    EXPECT_EQ(ship_wave(scene, 0), before) << "the kept grid itself, not a copy";
    EXPECT_EQ(scene.memos.reaches.size(), 1U) << "asked again, answered from the kept one";
    const Scene copy = scene;
    EXPECT_EQ(copy.memos.reaches.size(), 0U);
    // The same masks set again are no change.
    set_cell_masks(scene.map, CellMasks(scene.map.masks));
    EXPECT_EQ(ship_wave(scene, 0), before);
    // The gap below the wall closes.
    CellMasks closed = scene.map.masks;
    closed.sea[static_cast<std::size_t>(at({3, 4}))] = 0;
    set_cell_masks(scene.map, std::move(closed));
    const auto after = ship_wave(scene, 0);
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)[east], 0) << "nothing beyond the wall";
    EXPECT_EQ(*after, *water_reach(scene.memos, sea_view(scene), 1, 1, false, 5000))
        << "as a spread over the closed sea gives";
    const auto copy_wave = ship_wave(copy, 0);
    ASSERT_TRUE(copy_wave);
    EXPECT_EQ(*copy_wave, *before) << "the copy's map is as it was";
}

TEST(ClosestListedCell, NoShipNoAnswer) {
    Scene scene = walled();
    const std::vector<Cell> cells{{1, 4}};
    EXPECT_EQ(closest_listed_cell(scene, cells, 7, 0), (ClosestCell{std::nullopt, 2}));
    scene.objects[0].ship.reset();
    EXPECT_EQ(closest_listed_cell(scene, cells, 0, 0), (ClosestCell{std::nullopt, 2}));
    // A ship off the map floods nothing.
    test::add_ship(scene, ObjectId{2}, 1, {-3, 1});
    EXPECT_EQ(closest_listed_cell(scene, cells, 1, 0), (ClosestCell{std::nullopt, 2}));
}

TEST(IdlePorts, PortsFreeForWorkInListOrder) {
    Scene scene = test::coast_scene({"~~~~~~~~", "nnnnnnnn", "::::::::"});
    test::add_port(scene, ObjectId{1}, {0, 1}, 2);
    test::add_port(scene, ObjectId{2}, {2, 1}, 9);      // no such facing
    test::add_port(scene, ObjectId{3}, {4, 1}, 2);      // mending
    test::add_building(scene, ObjectId{4}, 58, {6, 1}); // a shipyard
    test::add_port(scene, ObjectId{5}, {6, 2}, 2, std::nullopt)
        .combat.emplace();                                       // nobody's, but armed
    test::add_port(scene, ObjectId{6}, {7, 2}, 2, std::nullopt); // nobody's, unarmed
    test::add_port(scene, ObjectId{7}, {3, 2}, 2).asleep = 0.0F; // asleep
    scene.orders.mending.push_back(ObjectId{3});
    const std::vector<ObjectId> asked{ObjectId{6}, ObjectId{5}, ObjectId{4}, ObjectId{3},
                                      ObjectId{2}, ObjectId{1}, ObjectId{7}, ObjectId{99}};
    EXPECT_EQ(idle_ports(scene, asked), (std::vector<ObjectId>{ObjectId{5}, ObjectId{1}}));
    EXPECT_TRUE(idle_ports(scene, {}).empty());
}

} // namespace
} // namespace saltmarch
