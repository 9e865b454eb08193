#include "game/scene/economy/site_rules.hpp"
#include "game/scene/movement/cell_tests.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

using test::TextScene;

// A scene with the drawn map's masks and the given tiles as its only layer.
Scene site_scene(const std::vector<std::string>& sea_rows, std::vector<std::uint16_t> tiles) {
    Scene scene = test::text_scene(sea_rows);
    scene.map.map_grid = {std::move(tiles), static_cast<std::uint32_t>(sea_rows[0].size()),
                          static_cast<std::uint32_t>(sea_rows.size()), 1};
    return scene;
}

TEST(ProbeSiteCell, CellsAroundTheFootprint) {
    // A 6 × 6 land map; footprint top-left (2, 2), so rows 1 to 4 are probed.
    const std::vector<std::string> land(6, "......");
    auto tiles_with = [](std::vector<std::pair<Cell, std::uint16_t>> set) {
        std::vector<std::uint16_t> tiles(36, 0x0501); // tile 1: not a coast tile
        for (const auto& [c, t] : set)
            tiles[static_cast<std::size_t>(c.x + c.y * 6)] = t;
        return tiles;
    };
    struct Row {
        std::string_view label;
        std::vector<std::pair<Cell, std::uint16_t>> tiles;
        std::vector<std::string> sea;
        std::int32_t row;
        bool found;
    };
    const Row rows[] = {
        {"left of a middle row", {{{1, 3}, 0x0505}}, land, 3, true},
        {"right of a middle row", {{{4, 3}, 0x0520}}, land, 3, true},
        {"a middle row does not look under the footprint", {{{2, 3}, 0x0505}}, land, 3, false},
        {"the row above looks across the footprint", {{{3, 1}, 0x0521}}, land, 1, true},
        {"the row below too", {{{2, 4}, 0x0515}}, land, 4, true},
        {"tiles 22 to 29 and from 42 are no coast",
         {{{1, 1}, 0x0516}, {{2, 1}, 0x052A}, {{3, 1}, 0x052C}, {{4, 1}, 0x051D}},
         land,
         1,
         false},
        {"open water is ignored whatever its tile",
         {{{1, 3}, 0x0505}},
         {"......", "......", "......", ".~....", "......", "......"},
         3,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Scene scene = site_scene(row.sea, tiles_with(row.tiles));
        EXPECT_EQ(probe_site_cell(row.row, 2, 2, scene), row.found);
    }
    // At the map's left edge the cell left of the footprint is skipped, not
    // read from the row above.
    std::vector<std::uint16_t> tiles = tiles_with({{{5, 2}, 0x0505}});
    const Scene edge = site_scene(land, tiles);
    EXPECT_FALSE(probe_site_cell(3, 0, 2, edge));
    EXPECT_FALSE(probe_site_cell(0, 4, 1, edge)) << "beyond the map's right side";
}

TEST(RingHasWater, TheSquareAroundTheFootprint) {
    const Scene scene = site_scene({"~~~~~~", ".....~", ".~~...", ".~~...", "......"},
                                   std::vector<std::uint16_t>(30, 0));
    EXPECT_TRUE(ring_has_water(1, 1, 2, 2, scene)) << "the footprint itself holds water";
    const Scene dry = site_scene({"~~~~~~", "......", "......", "......", "......"},
                                 std::vector<std::uint16_t>(30, 0));
    EXPECT_FALSE(ring_has_water(2, 1, 3, 2, dry));
    EXPECT_TRUE(ring_has_water(3, 1, 3, 2, dry));
    EXPECT_FALSE(ring_has_water(0, 2, 2, 0, dry)) << "an empty square";
    EXPECT_EQ(face_water_message(), "Moorages and shipyards must face the water");
}

TEST(CellSearches, RingsRowsAndSquares) {
    const TextScene sea({"~~~~~", "~,.~~", "~~C~~", "~~~~.", "~~~~~"});
    const SeaView view = sea.view();
    const Cell c = sea.find('C');
    EXPECT_EQ(find_free_ring_cell(c, 0, view, false, {}), c) << "radius 0: the centre alone";
    EXPECT_EQ(find_free_ring_cell(c, 1, view, false, {}), (Cell{1, 1}));
    EXPECT_EQ(find_free_ring_cell(c, 1, view, true, {}), (Cell{1, 2}))
        << "shallows are no use to a large ship; then down the first column";
    EXPECT_EQ(find_free_ring_cell(c, 1, view, true, {{1, 2}, {1, 3}}), (Cell{2, 3}))
        << "inner columns: top, then bottom";
    EXPECT_FALSE(find_free_ring_cell(c, -1, view, false, {}));
    EXPECT_EQ(find_free_ring_cell(c, 3, view, false, {}), std::nullopt) << "all outside";

    EXPECT_EQ(first_open_in_row(view, 1, 2, 4), (Cell{3, 1}));
    EXPECT_EQ(first_open_in_row(view, 1, -50, 0), (Cell{0, 1}));
    EXPECT_FALSE(first_open_in_row(view, 9, 0, 4));
    EXPECT_EQ(first_open_in_square(view, 2, 1, 1, 0), std::nullopt);
    EXPECT_EQ(first_open_in_square(view, 2, 1, 1, 1), (Cell{1, 0}));
}

TEST(CellSearches, FirstWorkshopSiteRowByRow) {
    // A settlement (id 1) on the coast; a workshop may go inland beside it.
    Scene scene = test::coast_scene(
        {"~~~~~~~~", "~~~~~~~~", "nnnnnnnn", "::::::::", "::::::::", "::::::::", "::::::::"});
    test::add_building(scene, ObjectId{1}, 50, {1, 3});
    auto accepted = [&](std::int32_t x, std::int32_t y) {
        return check_found_site(scene, ObjectId{1}, 55, x, y).has_value();
    };
    // The first accepted cell of the rows 3 to 6 in reading order.
    std::optional<Cell> first;
    for (std::int32_t y = 3; y < 7 && !first; ++y)
        for (std::int32_t x = 0; x < 8 && !first; ++x)
            if (accepted(x, y)) first = Cell{x, y};
    ASSERT_TRUE(first) << "the coast must allow a workshop somewhere";
    const auto [fx, fy] = *first;
    struct Row {
        const char* label;
        Cell centre;
        std::int32_t a;
        std::int32_t row_begin;
        std::int32_t row_end;
        std::optional<Cell> expected;
    };
    const Row rows[] = {
        {"the whole map", {3, 3}, 4, 0, 4, first},
        {"rows far past the map's edges", {3, 3}, 1000, -1000, 1000, first},
        {"no rows", {3, 3}, 4, 2, 2, std::nullopt},
        {"the shore row only", {3, 2}, 4, 0, 1, std::nullopt},
        {"off the map", {40, 40}, 2, -2, 3, std::nullopt},
        {"the found cell alone", {fx, fy}, 0, 0, 1, first},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            first_workshop_site(scene, row.centre, row.a, row.row_begin, row.row_end, ObjectId{1}),
            row.expected)
            << row.label;
    // Another founder nowhere near finds nothing.
    EXPECT_EQ(first_workshop_site(scene, {3, 3}, 4, 0, 4, ObjectId{77}), std::nullopt);
}

TEST(MarkedNeighbours, WeightsByNumber) {
    const TextScene sea({"~~~", "~C~", "~~."});
    const Cell eight[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const auto cells = collect_marked_neighbours(sea.find('C'), eight, 0, 0, sea.view());
    EXPECT_EQ(cells,
              (std::vector<MarkedCell>{
                  {2, 1, 3}, {2, 0, 3}, {1, 0, 2}, {0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {1, 2, 2}}));
    const auto shifted = collect_marked_neighbours({0, 0}, eight, 5, 11, sea.view());
    EXPECT_EQ(shifted, (std::vector<MarkedCell>{{1, 0, 2}, {0, 1, 3}, {1, 1, 3}}));
}

TEST(ScreenshotLookups, HumanShipsAndTowns) {
    Scene scene = test::text_scene({"~~~~~"});
    EXPECT_TRUE(collect_human_objects(scene).empty()) << "no human side";
    scene.sides.human.state = 0;
    scene.sides.human.nation = 1;
    scene.sides.human.player = 0;
    test::add_ship(scene, ObjectId{1}, 0, 32, 32);
    test::add_ship(scene, ObjectId{2}, 0, 96, 32);
    test::add_ship(scene, ObjectId{3}, 0, 160, 32);
    scene.objects[0].owner = Side{1, 0};
    scene.objects[1].owner = Side{2, 0};
    scene.objects[2].owner = Side{1, 0};
    auto town = [&](ObjectId id, std::uint32_t type, Cell cell, Side owner) {
        Object o;
        o.id = id;
        o.kind = object_kind_of(type);
        o.cell = cell;
        o.owner = owner;
        scene.objects.push_back(o);
    };
    town(ObjectId{10}, 57, {0, 0}, {1, 0});
    town(ObjectId{11}, 50, {4, 4}, {1, 0});
    town(ObjectId{12}, 51, {2, 3}, {1, 0});
    town(ObjectId{13}, 51, {2, 1}, {1, 0});
    town(ObjectId{14}, 50, {0, 0}, {2, 0});
    const auto own = collect_human_objects(scene);
    EXPECT_EQ(own, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(collect_skirmish_ships(scene, own, 1), std::vector<ObjectId>{ObjectId{1}});
    EXPECT_EQ(collect_skirmish_ships(scene, own, 5),
              (std::vector<ObjectId>{ObjectId{1}, ObjectId{3}}));
    // (2, 3) and (2, 1) are both 1 from (2, 2): the first in list order wins.
    EXPECT_EQ(nearest_own_town(scene, {2, 2}, 100),
              (std::pair<std::int64_t, std::optional<std::size_t>>{1, 5}));
    EXPECT_EQ(nearest_own_town(scene, {2, 2}, 1).second, std::nullopt) << "below the bound only";
}

} // namespace
} // namespace saltmarch
