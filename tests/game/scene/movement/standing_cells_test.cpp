// The objects' cells at the end of the tick against the plain reading of
// them: the cells objects of other ids hold, on the map and off it, and the
// ships in list order.

#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/movement/standing_cells.hpp"
#include "tests/game/scene/open_sea.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Whether an object of another id than `except` stands on the cell.
bool held_by_others(const Scene& scene, ObjectId except, Cell cell) {
    return std::ranges::any_of(
        scene.objects, [&](const Object& o) { return o.id != except && position_cell(o) == cell; });
}

struct StandingRow {
    const char* label;
    std::vector<Cell> cells;
    // Indices of objects that take the id of object 0.
    std::vector<std::size_t> sharing;
};

const std::vector<StandingRow> standing_rows{
    {"one ship", {{4, 4}}, {}},
    {"ships side by side", {{4, 4}, {5, 4}, {4, 5}, {3, 3}}, {}},
    {"two on a cell", {{4, 4}, {4, 4}, {6, 2}}, {}},
    {"own id on two cells", {{4, 4}, {5, 5}, {5, 5}, {7, 7}}, {1}},
    {"own id alone on a cell", {{4, 4}, {6, 5}, {4, 6}, {4, 6}}, {1, 2}},
    {"off the map", {{1, 1}, {-1, 0}, {0, -2}, {10, 3}, {-1, 0}, {2, 10}}, {}},
    {"own id off the map", {{0, 0}, {-1, -1}, {-1, 1}}, {1}},
};

// A look asked again of one StandingCells answers as a look with nothing
// before it: the ships, the keys, the route ends, whether ids repeat, the cells
// every other id holds on the map and round it, and the squares round some
// objects asked for by their ids and places.
void expect_same_look(StandingCells& kept, const Scene& scene, bool ends,
                      const std::string& where) {
    SCOPED_TRACE(where);
    kept.look_at(scene, ends);
    StandingCells fresh;
    fresh.look_at(scene, ends);
    ASSERT_EQ(kept.ships().size(), fresh.ships().size());
    for (std::size_t k = 0; k < kept.ships().size(); ++k) {
        EXPECT_EQ(kept.ships()[k].index, fresh.ships()[k].index) << k;
        EXPECT_EQ(kept.ships()[k].id, fresh.ships()[k].id) << k;
        EXPECT_EQ(kept.ships()[k].cell, fresh.ships()[k].cell) << k;
    }
    EXPECT_TRUE(std::ranges::equal(kept.sort_keys(), fresh.sort_keys()));
    EXPECT_TRUE(std::ranges::equal(kept.route_ends(), fresh.route_ends()));
    // The ships near a cell, round every ship and over the whole cell range,
    // are those of the look just made, not of the one before.
    auto near = [](const StandingCells& look, Cell centre, std::int32_t reach) {
        std::vector<std::size_t> seen;
        look.ships_near(centre, reach,
                        [&](const StandingCells::ShipAt& at) { seen.push_back(at.index); });
        return seen;
    };
    for (const StandingCells::ShipAt& at : fresh.ships())
        EXPECT_EQ(near(kept, at.cell, 2), near(fresh, at.cell, 2)) << at.index;
    EXPECT_EQ(near(kept, {0, 0}, INT32_MAX), near(fresh, {0, 0}, INT32_MAX));
    EXPECT_EQ(kept.ids_once(), fresh.ids_once());
    const auto w = static_cast<std::int32_t>(scene.width());
    const auto h = static_cast<std::int32_t>(scene.height());
    {
        const StandingCells::Others mine = kept.others_of(no_object);
        const StandingCells::Others theirs = fresh.others_of(no_object);
        for (std::int32_t y = -2; y < h + 2; ++y)
            for (std::int32_t x = -2; x < w + 2; ++x)
                ASSERT_EQ(mine.contains({x, y}), theirs.contains({x, y})) << x << "," << y;
    }
    for (const StandingCells::ShipAt& off : fresh.ships())
        if (off.cell.x < 0 || off.cell.y < 0 || off.cell.x >= w || off.cell.y >= h) {
            EXPECT_EQ(kept.others_of(no_object).contains(off.cell),
                      fresh.others_of(no_object).contains(off.cell));
        }
    const std::size_t n = scene.objects.size();
    for (std::size_t i = 0; i < n; i += std::max<std::size_t>(1, n / 24)) {
        const Object& asking = scene.objects[i];
        for (const bool by_place : {false, true}) {
            const StandingCells::Others mine =
                by_place ? kept.others_of(asking.id, i) : kept.others_of(asking.id);
            std::vector<Cell> seen;
            mine.around(position_cell(asking), 3, [&](Cell cell) { seen.push_back(cell); });
            const bool held_here = mine.contains(position_cell(asking));
            const StandingCells::Others theirs =
                by_place ? fresh.others_of(asking.id, i) : fresh.others_of(asking.id);
            std::vector<Cell> expected;
            theirs.around(position_cell(asking), 3, [&](Cell cell) { expected.push_back(cell); });
            EXPECT_EQ(seen, expected) << "round object " << i;
            EXPECT_EQ(held_here, theirs.contains(position_cell(asking))) << "object " << i;
        }
    }
}

TEST(StandingCells, AgreeWithTheListItself) {
    for (const StandingRow& row : standing_rows) {
        SCOPED_TRACE(row.label);
        Sea sea;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            Object& o =
                i % 2 == 0 ? sea.ship(greek, row.cells[i]) : sea.building(52, greek, row.cells[i]);
            // The helper places on centres; a cell off the map has negative
            // or large pixels all the same.
            o.x = static_cast<float>(row.cells[i].x * 64 + 10);
            o.y = static_cast<float>(row.cells[i].y * 64 + 50);
        }
        for (std::size_t i : row.sharing)
            sea.at(i).id = sea.at(0).id;
        StandingCells standing(sea.scene);

        std::vector<std::size_t> ships;
        for (const StandingCells::ShipAt& s : standing.ships()) {
            ships.push_back(s.index);
            EXPECT_EQ(s.id, sea.at(s.index).id);
            EXPECT_EQ(s.cell, position_cell(sea.at(s.index)));
        }
        std::vector<std::size_t> listed;
        for (std::size_t i = 0; i < sea.scene.objects.size(); ++i)
            if (sea.at(i).ship) listed.push_back(i);
        EXPECT_EQ(ships, listed);

        EXPECT_EQ(standing.ids_once(), row.sharing.empty());

        // Asked by the id alone, and by the id and the place of an object
        // that has it.
        for (std::size_t i = 0; i < 2 * sea.scene.objects.size(); ++i) {
            const Object& asking = sea.at(i / 2);
            const ObjectId id = asking.id;
            const StandingCells::Others others =
                i % 2 == 0 ? standing.others_of(id) : standing.others_of(id, i / 2);
            for (std::int32_t y = -3; y <= 12; ++y)
                for (std::int32_t x = -3; x <= 12; ++x)
                    EXPECT_EQ(others.contains({x, y}), held_by_others(sea.scene, id, {x, y}))
                        << x << "," << y;
            const Cell centre = position_cell(asking);
            std::vector<Cell> seen;
            others.around(centre, 3, [&](Cell cell) { seen.push_back(cell); });
            std::vector<Cell> expected;
            for (std::int32_t x = centre.x - 3; x <= centre.x + 3; ++x)
                for (std::int32_t y = centre.y - 3; y <= centre.y + 3; ++y)
                    if (held_by_others(sea.scene, id, {x, y})) expected.push_back({x, y});
            EXPECT_EQ(seen, expected);
        }
    }
}

// The look's cells of positions at the edges of the cells and of the
// numbers: each ship's cell is position_cell's, on either side of the map's
// corner, at the cells' borders, at the smallest and the largest values, at
// infinities and NaN; and each object's sort key is object_sort_key's.
TEST(StandingCells, CellsAtTheEdgesOfThePositions) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float huge = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> values{0.0F,
                                    -0.0F,
                                    tiny,
                                    -tiny,
                                    63.999F,
                                    64.0F,
                                    -64.0F,
                                    -64.01F,
                                    -0.001F,
                                    1.0e9F,
                                    -1.0e9F,
                                    1.0e30F,
                                    -1.0e30F,
                                    huge,
                                    -huge,
                                    inf,
                                    -inf,
                                    nan,
                                    137438953472.0F,
                                    -137438953472.0F,
                                    137438945280.0F};
    Sea sea;
    for (std::size_t k = 0; k < values.size() * values.size(); ++k) {
        Object& o = sea.ship(greek, {1, 1});
        o.x = values[k % values.size()];
        o.y = values[k / values.size()];
    }
    const StandingCells standing(sea.scene);
    ASSERT_EQ(standing.ships().size(), values.size() * values.size());
    for (const StandingCells::ShipAt& s : standing.ships())
        EXPECT_EQ(s.cell, position_cell(sea.at(s.index)))
            << sea.at(s.index).x << "," << sea.at(s.index).y;
    // The sort's keys of the same places are the objects' own.
    ASSERT_EQ(standing.sort_keys().size(), sea.scene.objects.size());
    for (std::size_t i = 0; i < sea.scene.objects.size(); ++i)
        EXPECT_EQ(standing.sort_keys()[i], object_sort_key(sea.scene.objects[i].y))
            << sea.scene.objects[i].y;
}

// A look that reads the ships' route ends finds each ship's as its course
// has it, over ships with no route, short ones and a long one, among other
// objects; a look without them keeps none from the look before.
TEST(StandingCells, RouteEndsAreTheShipsCourses) {
    Sea sea;
    for (std::int32_t k = 0; k < 24; ++k) {
        const Cell cell{k % 10, k / 10};
        if (k % 3 == 2) {
            sea.building(52, greek, cell);
            continue;
        }
        Object& o = sea.ship(k % 2 == 0 ? greek : persian, cell);
        const std::int32_t points = k % 4 == 0 ? 0 : k % 4 == 1 ? 2 : 70 + k;
        for (std::int32_t p = 0; p < points; ++p)
            o.ship->path.push_back({static_cast<float>(64 * (p % 10) + 32),
                                    static_cast<float>(64 * ((p + k) % 10) + 32)});
    }
    // Routes ending at the edges of the cells and of the numbers: on either
    // side of the map's corner, at the cells' borders, at the largest values,
    // at infinities and NaN.
    const std::vector<float> edges{0.0F,
                                   -0.0F,
                                   63.999F,
                                   64.0F,
                                   -0.001F,
                                   -64.01F,
                                   1.0e30F,
                                   -1.0e30F,
                                   std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN()};
    for (std::size_t k = 0; k < edges.size() * edges.size(); ++k) {
        Object& o = sea.ship(greek, {1, 1});
        o.ship->path.push_back({edges[k % edges.size()], edges[k / edges.size()]});
    }
    StandingCells standing;
    standing.look_at(sea.scene, true);
    const std::span<const StandingCells::ShipAt> ships = standing.ships();
    const std::span<const std::optional<Cell>> ends = standing.route_ends();
    ASSERT_EQ(ends.size(), ships.size());
    for (std::size_t k = 0; k < ships.size(); ++k)
        EXPECT_EQ(ends[k], ship_course(sea.scene.objects, ships[k].index, 64.0F).end) << k;
    standing.look_at(sea.scene);
    EXPECT_TRUE(standing.route_ends().empty());
}

// Whether ids repeat is looked at anew with every look: a list whose ids
// repeat, then one whose ids do not, then one whose largest id is past the
// ids looked into.
TEST(StandingCells, RepeatedIdsAreLookedForAtEveryLook) {
    Sea sea;
    sea.ship(greek, {1, 1});
    sea.ship(greek, {2, 2});
    sea.ship(greek, {3, 3});
    sea.at(2).id = sea.at(0).id;
    StandingCells standing(sea.scene);
    EXPECT_FALSE(standing.ids_once());
    sea.at(2).id = ObjectId{130};
    standing.look_at(sea.scene);
    EXPECT_TRUE(standing.ids_once());
    // The object of id 130 asked about by the place of another: the walk
    // answers, which finds its cell.
    EXPECT_FALSE(standing.others_of(ObjectId{130}, 0).contains({3, 3}));
    EXPECT_TRUE(standing.others_of(ObjectId{130}, 0).contains({1, 1}));
    sea.at(1).id = ObjectId{0xFFFFFFF0U};
    standing.look_at(sea.scene);
    EXPECT_FALSE(standing.ids_once());
    EXPECT_TRUE(standing.others_of(sea.at(0).id, 0).contains({2, 2}));
    EXPECT_FALSE(standing.others_of(sea.at(0).id, 0).contains({1, 1}));
}

// The held cells of squares on a wider map, read a row of bits at a time
// where the square lies on the map, against the plain reading of the list:
// rows across the bits' words, the asker's own cell held by it alone, by it
// twice and by others too, an id on two cells, squares at the map's edges
// and past them, and reaches from none to past the widest row.
TEST(StandingCells, SquaresOfAWideMapAgreeWithTheListItself) {
    Sea sea(80);
    std::uint32_t state = 11;
    auto next = [&](std::uint32_t range) {
        state = state * 1103515245U + 12345U;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    for (std::size_t i = 0; i < 400; ++i) {
        const Cell cell{next(78) + 1, next(78) + 1};
        if (i % 4 == 3)
            sea.building(52, greek, cell);
        else
            sea.ship(i % 2 == 0 ? greek : persian, cell);
    }
    // Object 0 shares its cell with object 1 (same id) and object 2 (not);
    // object 3 is alone on its cell but shares its id with object 4 and an
    // object off the map; object 5 is alone on its cell.
    sea.at(0).x = sea.at(1).x = sea.at(2).x = 40 * 64 + 5;
    sea.at(0).y = sea.at(1).y = sea.at(2).y = 41 * 64 + 5;
    sea.at(1).id = sea.at(0).id;
    sea.at(3).x = sea.at(4).x = 60 * 64 + 5;
    sea.at(3).y = 30 * 64 + 5;
    sea.at(4).y = 33 * 64 + 5;
    sea.at(4).id = sea.at(3).id;
    sea.at(5).x = 10 * 64 + 5;
    sea.at(5).y = 70 * 64 + 5;
    Object& off = sea.ship(greek, {0, 0});
    off.x = -3 * 64;
    off.id = sea.at(3).id;
    StandingCells standing(sea.scene);
    struct Row {
        std::size_t asker;
        bool by_place;
        Cell centre;
        std::int32_t reach;
    };
    const std::vector<Row> rows{
        {0, true, {40, 41}, 3},  {0, false, {40, 41}, 3}, {2, true, {40, 41}, 3},
        {2, true, {39, 40}, 1},  {3, true, {60, 30}, 3},  {3, false, {60, 31}, 3},
        {5, true, {10, 70}, 3},  {5, true, {10, 70}, 9},  {6, true, {3, 3}, 3},
        {6, true, {0, 40}, 3},   {6, true, {76, 76}, 3},  {6, true, {77, 40}, 3},
        {7, true, {31, 63}, 0},  {7, true, {40, 40}, 31}, {7, true, {40, 40}, 32},
        {8, false, {45, 50}, 5}, {9, true, {70, 20}, 6},  {10, true, {63, 64}, 4},
    };
    std::size_t seen_any = 0;
    for (const Row& r : rows) {
        const ObjectId id = sea.at(r.asker).id;
        const StandingCells::Others others =
            r.by_place ? standing.others_of(id, r.asker) : standing.others_of(id);
        std::vector<Cell> seen;
        others.around(r.centre, r.reach, [&](Cell cell) { seen.push_back(cell); });
        std::vector<Cell> expected;
        for (std::int32_t x = r.centre.x - r.reach; x <= r.centre.x + r.reach; ++x)
            for (std::int32_t y = r.centre.y - r.reach; y <= r.centre.y + r.reach; ++y)
                if (held_by_others(sea.scene, id, {x, y})) expected.push_back({x, y});
        EXPECT_EQ(seen, expected) << "object " << r.asker << " round " << r.centre.x << ","
                                  << r.centre.y << " within " << r.reach;
        if (!expected.empty()) ++seen_any;
    }
    // Most squares hold cells: the rows are not all empty ones.
    EXPECT_GE(seen_any, 12U);
}

TEST(StandingCells, SquareStopsAtTheEdgesOfTheCellRange) {
    Sea sea;
    Object& a = sea.ship(greek, {0, 0});
    Object& b = sea.ship(greek, {0, 0});
    a.x = -2147483648.0F * 64.0F;
    b.x = a.x;
    const Cell corner = position_cell(a);
    ASSERT_EQ(corner.x, INT32_MIN);
    StandingCells standing(sea.scene);
    std::vector<Cell> seen;
    standing.others_of(a.id).around(corner, 3, [&](Cell cell) { seen.push_back(cell); });
    EXPECT_EQ(seen, (std::vector<Cell>{corner}));
}

// The ships near a cell, found a block of ships at a time, are the ships of
// the list within reach of it in list order: across the blocks' edges, off
// the map and at the ends of the cell range.
TEST(StandingCells, ShipsNearACellAreTheListsShipsWithinReach) {
    Sea sea;
    std::uint32_t state = 7;
    auto next = [&](std::uint32_t range) {
        state = state * 1103515245U + 12345U;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    for (std::size_t i = 0; i < 90; ++i) {
        const Cell cell{next(14) - 2, next(14) - 2};
        if (i % 5 == 3)
            sea.building(52, greek, cell);
        else
            sea.ship(i % 2 == 0 ? greek : persian, cell);
    }
    Object& far = sea.ship(greek, {0, 0});
    far.x = -2147483648.0F * 64.0F;
    Object& farther = sea.ship(greek, {0, 0});
    farther.y = 1.0e12F;
    StandingCells standing(sea.scene);
    struct Row {
        Cell centre;
        std::int32_t reach;
    };
    const std::vector<Row> rows = {{{4, 4}, 3},         {{0, 0}, 0},
                                   {{-2, 11}, 1},       {{5, 5}, 8},
                                   {{13, 2}, 3},        {{INT32_MIN, 0}, 3},
                                   {{0, INT32_MAX}, 3}, {{40, 40}, 3},
                                   {{6, 6}, -1},        {{INT32_MAX, INT32_MIN}, 2147483647}};
    for (const Row& r : rows) {
        std::vector<std::size_t> seen;
        standing.ships_near(r.centre, r.reach,
                            [&](const StandingCells::ShipAt& at) { seen.push_back(at.index); });
        std::vector<std::size_t> expected;
        for (const StandingCells::ShipAt& at : standing.ships())
            if (r.reach >= 0 && std::llabs(std::int64_t{at.cell.x} - r.centre.x) <= r.reach &&
                std::llabs(std::int64_t{at.cell.y} - r.centre.y) <= r.reach)
                expected.push_back(at.index);
        EXPECT_EQ(seen, expected) << r.centre.x << ", " << r.centre.y << " within " << r.reach;
    }
}

// One look asked again answers as a fresh one after every change of the
// list between the two: objects moved within their cells and across them, onto a shared
// cell and off it, off the map and back, from +0 to -0, given another id, a
// repeated one and one past those looked into, losing or taking a ship part,
// changing places as the sort has them change, joining at either end and
// leaving, and another map.
TEST(StandingCells, AKeptLookFollowsEveryChangeOfTheList) {
    Sea sea(12);
    for (std::int32_t k = 0; k < 40; ++k) {
        const Cell cell{k % 11, (k * 7) % 12};
        Object& o = k % 3 == 2 ? sea.building(52, greek, cell)
                               : sea.ship(k % 2 == 0 ? greek : persian, cell);
        if (o.ship && k % 4 == 1) o.ship->path = {centre_of({(k + 3) % 12, k % 5})};
    }
    struct Change {
        const char* label;
        void (*apply)(Sea&);
    };
    const std::vector<Change> changes{
        {"nothing", [](Sea&) {}},
        {"within the cell", [](Sea& s) { s.at(0).x += 3.0F; }},
        {"to the next cell", [](Sea& s) { s.at(0).x += 64.0F; }},
        {"onto another's cell",
         [](Sea& s) {
             s.at(1).x = s.at(3).x;
             s.at(1).y = s.at(3).y;
         }},
        {"a third onto it",
         [](Sea& s) {
             s.at(4).x = s.at(3).x + 1.0F;
             s.at(4).y = s.at(3).y;
         }},
        {"one off it", [](Sea& s) { s.at(3).y += 64.0F; }},
        {"the rest off it", [](Sea& s) { s.at(1).x += 128.0F; }},
        {"off the map",
         [](Sea& s) {
             s.at(5).x = -70.0F;
             s.at(6).y = 12.0F * 64.0F + 3.0F;
         }},
        {"two off the map on one cell",
         [](Sea& s) {
             s.at(7).x = s.at(5).x;
             s.at(7).y = s.at(5).y;
         }},
        {"back on the map", [](Sea& s) { s.at(5).x = 5.0F; }},
        {"y from +0 to -0",
         [](Sea& s) {
             s.at(8).y = 0.0F;
             s.at(9).y = -0.0F;
         }},
        {"-0 to +0 and NaN",
         [](Sea& s) {
             s.at(9).y = 0.0F;
             s.at(10).x = std::numeric_limits<float>::quiet_NaN();
         }},
        {"NaN stays", [](Sea&) {}},
        {"a repeated id", [](Sea& s) { s.at(11).id = s.at(12).id; }},
        {"the id its own again", [](Sea& s) { s.at(11).id = ObjectId{900}; }},
        {"an id past those looked into", [](Sea& s) { s.at(13).id = ObjectId{0xFFFFFFF0U}; }},
        {"that id gone again", [](Sea& s) { s.at(13).id = ObjectId{901}; }},
        {"a ship part lost", [](Sea& s) { s.at(0).ship.reset(); }},
        {"a ship part taken", [](Sea& s) { s.at(2).ship.emplace(); }},
        {"two places changed", [](Sea& s) { std::swap(s.at(14), s.at(20)); }},
        {"a ship and a building changed", [](Sea& s) { std::swap(s.at(15), s.at(17)); }},
        {"a run rotated",
         [](Sea& s) {
             std::rotate(s.scene.objects.begin() + 21, s.scene.objects.begin() + 22,
                         s.scene.objects.begin() + 30);
             s.scene.objects.changed();
         }},
        {"one joined at the end", [](Sea& s) { s.ship(greek, {3, 3}); }},
        {"one joined at the front",
         [](Sea& s) {
             Object o = s.at(0);
             o.id = ObjectId{902};
             s.scene.objects.insert(s.scene.objects.begin(), std::move(o));
         }},
        {"one left", [](Sea& s) { s.scene.objects.erase(s.scene.objects.begin() + 5); }},
        {"all left", [](Sea& s) { s.scene.objects.clear(); }},
        {"some again",
         [](Sea& s) {
             for (std::int32_t k = 0; k < 6; ++k)
                 s.ship(greek, {k, k});
         }},
    };
    StandingCells kept;
    for (const bool ends : {false, true}) {
        Sea scene_of_its_own(12);
        scene_of_its_own.scene.objects = sea.scene.objects;
        for (const Change& change : changes) {
            change.apply(scene_of_its_own);
            expect_same_look(kept, scene_of_its_own.scene, ends, change.label);
        }
    }
    // Another map, of another size and then of the same size with other
    // objects: nothing of the look before is taken for them.
    Sea wider(20);
    wider.ship(greek, {15, 15});
    wider.ship(greek, {15, 15});
    expect_same_look(kept, wider.scene, false, "a wider map");
    Sea same(20);
    same.ship(greek, {2, 2});
    same.building(52, greek, {15, 15});
    same.at(1).id = wider.at(0).id;
    expect_same_look(kept, same.scene, false, "the same size, other objects");
}

} // namespace
} // namespace saltmarch
