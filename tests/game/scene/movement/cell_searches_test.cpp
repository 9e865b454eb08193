// The cell searches on hand-made maps: neighbours on the map by where a cell
// lies, the cells ships hold and sail to, the square around a block and the
// first landing candidate a party can walk from.

#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

// The courses of every ship in list order, each as the sailing step's course
// list reads it.
std::vector<ShipCourse> courses_of(const std::vector<Object>& objects) {
    std::vector<ShipCourse> out;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship) out.push_back(ship_course(objects, i, 64.0F));
    return out;
}

// The cell of every ship other than the excluded one and the cell of its
// route's last point, read straight from the object list: what the courses
// near a centre must agree with.
void ship_course_cells(const std::vector<Object>& objects, ObjectId excluded, float size,
                       std::set<Cell>& cells) {
    const auto cell_at = [size](Point p) {
        return Cell{saturating_floor<std::int32_t>(p.x / size),
                    saturating_floor<std::int32_t>(p.y / size)};
    };
    for (const Object& o : objects) {
        if (o.id == excluded || !o.ship) continue;
        cells.insert(cell_at({o.x, o.y}));
        if (!o.ship->path.empty()) cells.insert(cell_at(o.ship->path.back()));
    }
}

TEST(MapNeighbourCells, RunsByWhereTheCellLies) {
    struct Row {
        std::string_view label;
        Cell cell;
        std::int64_t width, height;
        std::vector<Cell> cells;
    };
    const std::vector<Row> rows = {
        {"top-left corner", {0, 0}, 10, 10, {{1, 0}, {1, 1}, {0, 1}}},
        {"top-right corner", {9, 0}, 10, 10, {{9, 1}, {8, 1}, {8, 0}}},
        {"top row", {4, 0}, 10, 10, {{5, 0}, {5, 1}, {4, 1}, {3, 1}, {3, 0}}},
        {"inside",
         {5, 5},
         10,
         10,
         {{4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}}},
        {"bottom-right corner", {9, 9}, 10, 10, {{8, 9}, {8, 8}, {9, 8}}},
        {"right column", {9, 4}, 10, 10, {{9, 5}, {8, 5}, {8, 4}, {8, 3}, {9, 3}}},
        {"bottom row", {4, 9}, 10, 10, {{3, 9}, {3, 8}, {4, 8}, {5, 8}, {5, 9}}},
        {"bottom-left corner", {0, 9}, 10, 10, {{0, 8}, {1, 8}, {1, 9}}},
        {"left column", {0, 4}, 10, 10, {{0, 3}, {1, 3}, {1, 4}, {1, 5}, {0, 5}}},
        // One cell wide: below the top row every cell is in the right column;
        // the run's cells beyond the edge are left out.
        {"one wide, top", {0, 0}, 1, 5, {{0, 1}}},
        {"one wide, middle", {0, 2}, 1, 5, {{0, 3}, {0, 1}}},
        {"one wide, bottom", {0, 4}, 1, 5, {{0, 3}}},
        {"one high, middle", {2, 0}, 5, 1, {{3, 0}, {1, 0}}},
        {"one cell", {0, 0}, 1, 1, {}},
        {"empty map", {0, 0}, 0, 0, {}},
        {"off the right edge", {10, 4}, 10, 10, {{9, 3}, {9, 5}, {9, 4}}},
        {"off the top", {0, -1}, 10, 10, {{1, 0}, {0, 0}}},
        {"far off", {-5, -5}, 10, 10, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(map_neighbour_cells(r.cell, r.width, r.height), r.cells) << r.label;
}

TEST(ShipCourseCells, ShipsAndTheEndsOfTheirRoutes) {
    Small s;
    s.ship(greek, {1, 1});
    Object& sailing = s.ship(persian, {3, 3});
    sailing.ship->path = {{100.0F, 100.0F}, {-0.5F, 700.0F}};
    Object& home = s.ship(greek, {4, 4});
    home.ship->path = {{288.0F, 288.0F}};
    s.building(52, greek, {6, 6});
    s.creature(504, std::nullopt);
    Object& lost = s.ship(greek, {0, 0});
    lost.x = std::numeric_limits<float>::quiet_NaN();
    lost.y = 1.0e12F;

    std::set<Cell> cells{{9, 9}};
    ship_course_cells(s.scene.objects, s.scene.objects[0].id, 64.0F, cells);
    // The excluded ship, the building and the creature add nothing; a route
    // ending on its own cell adds it once; a cell beyond i32 saturates.
    const std::set<Cell> want{{9, 9}, {3, 3}, {-1, 10}, {4, 4}, {0, 2147483647}};
    EXPECT_EQ(cells, want);
    // The courses give the same cells, every one of them within reach.
    const std::vector<ShipCourse> courses = courses_of(s.scene.objects);
    std::set<Cell> near{{9, 9}};
    ship_course_cells_near(courses, s.scene.objects[0].id, {0, 0},
                           std::numeric_limits<std::int32_t>::max(), near);
    EXPECT_EQ(near, want);

    std::set<Cell> halves;
    ship_course_cells(s.scene.objects, ObjectId{999}, 32.0F, halves);
    EXPECT_TRUE(halves.contains(Cell{3, 3})) << "the first ship at the cell size 32";
    EXPECT_TRUE(halves.contains(Cell{7, 7}));
}

// The courses near a centre hold the cells of the whole list that lie
// within reach of it, on either side and at the saturated edges.
TEST(ShipCourseCells, NearACentreTheSameCellsAsEverywhere) {
    Small s;
    s.ship(greek, {1, 1});
    Object& sailing = s.ship(persian, {3, 3});
    sailing.ship->path = {{100.0F, 100.0F}, {-0.5F, 700.0F}};
    Object& far = s.ship(greek, {12, 2});
    far.ship->path = {{64.0F * 9.5F, 64.0F * 1.5F}};
    Object& lost = s.ship(greek, {0, 0});
    lost.x = std::numeric_limits<float>::quiet_NaN();
    lost.y = 1.0e12F;
    s.building(52, greek, {6, 6});
    const std::vector<ShipCourse> courses = courses_of(s.scene.objects);
    ASSERT_EQ(courses.size(), 4U) << "the building is no ship";
    for (const ObjectId excluded : {ObjectId{999}, sailing.id}) {
        std::set<Cell> all;
        ship_course_cells(s.scene.objects, excluded, 64.0F, all);
        struct Row {
            Cell centre;
            std::int32_t reach;
        };
        const std::vector<Row> rows = {{{3, 3}, 0},     {{3, 3}, 2},         {{5, 5}, 4},
                                       {{9, 1}, 3},     {{-1, 10}, 0},       {{0, 0}, 8},
                                       {{-20, -20}, 8}, {{0, 2147483647}, 1}};
        for (const Row& r : rows) {
            std::set<Cell> want;
            for (const Cell c : all)
                if (std::llabs(std::int64_t{c.x} - r.centre.x) <= r.reach &&
                    std::llabs(std::int64_t{c.y} - r.centre.y) <= r.reach)
                    want.insert(c);
            std::set<Cell> near;
            ship_course_cells_near(courses, excluded, r.centre, r.reach, near);
            EXPECT_EQ(near, want) << r.centre.x << ", " << r.centre.y << " within " << r.reach
                                  << " without " << excluded.value;
            std::vector<Cell> listed;
            ship_course_cells_near(courses, excluded, r.centre, r.reach, listed);
            EXPECT_EQ(std::set<Cell>(listed.begin(), listed.end()), want)
                << r.centre.x << ", " << r.centre.y << " within " << r.reach << " listed";
        }
    }
    std::set<Cell> few;
    ship_course_cells_near(courses, ObjectId{999}, {3, 3}, 2, few);
    EXPECT_EQ(few, (std::set<Cell>{{1, 1}, {3, 3}})) << "two ships, no far route's end";
    std::vector<Cell> listed{{9, 9}};
    ship_course_cells_near(courses, ObjectId{999}, {3, 3}, 2, listed);
    EXPECT_EQ(listed, (std::vector<Cell>{{9, 9}, {1, 1}, {3, 3}})) << "appended in course order";
}

// A course read again after its ship's route changed matches a new list;
// an index past the list or of an object without a ship gives none.
TEST(ShipCourseCells, ACourseReadAgain) {
    Small s;
    s.ship(greek, {1, 1});
    s.building(52, greek, {6, 6});
    const std::vector<ShipCourse> before = courses_of(s.scene.objects);
    ASSERT_EQ(before.size(), 1U);
    EXPECT_FALSE(before[0].end);
    Object& ship = s.scene.objects[before[0].index];
    ship.ship->path = {{64.0F * 4.5F, 64.0F * 2.5F}};
    const ShipCourse again = ship_course(s.scene.objects, before[0].index, 64.0F);
    EXPECT_EQ(again, courses_of(s.scene.objects)[0]);
    EXPECT_EQ(again.end, (std::optional<Cell>{{4, 2}}));
    EXPECT_EQ(again.at, (Cell{1, 1}));
    const std::size_t building = before[0].index == 0 ? 1 : 0;
    EXPECT_EQ(ship_course(s.scene.objects, building, 64.0F).id, no_object);
    EXPECT_FALSE(ship_course(s.scene.objects, 99, 64.0F).end);
}

std::vector<Cell> all_cells(SquareCellsAround cells) {
    std::vector<Cell> out;
    while (std::optional<Cell> c = cells.next())
        out.push_back(*c);
    return out;
}

TEST(SquareCellsAround, RowsAndColumnsWithoutTheBlock) {
    struct Row {
        std::string_view label;
        std::int32_t centre, half, first_row, last_row;
        Cell block;
        std::vector<Cell> cells;
    };
    const std::vector<Row> rows = {
        {"block on the centre column", 4, 1, 0, 1, {4, 0}, {{3, 0}, {3, 1}}},
        {"block off the square",
         4,
         1,
         0,
         1,
         {9, 9},
         {{3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}}},
        {"block in the middle", 2, 1, 1, 3, {2, 2}, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}},
        {"no rows", 4, 1, 3, 2, {0, 0}, {}},
        {"no columns", 4, -1, 0, 3, {0, 0}, {}},
        {"one cell", -3, 0, -2, -2, {0, 0}, {{-3, -2}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(all_cells(SquareCellsAround(r.centre, r.half, r.first_row, r.last_row, r.block)),
                  r.cells)
            << r.label;
}

TEST(SquareCellsAround, ResumesWhereItStopped) {
    SquareCellsAround cells(0, 1, 0, 0, {5, 5});
    EXPECT_EQ(cells.next(), (Cell{-1, 0}));
    EXPECT_EQ(cells.next(), (Cell{0, 0}));
    EXPECT_EQ(cells.next(), (Cell{1, 0}));
    EXPECT_EQ(cells.next(), std::nullopt);
    EXPECT_EQ(cells.next(), std::nullopt);
}

struct Landing {
    std::uint32_t words[4];
    Cell cell;
};

TEST(FirstWalkableCandidate, FirstWithAWayWholeAndEmptyAsksNothing) {
    const std::vector<std::string> coast = {
        "~~~~~~~~", "~~~~~~~~", "~~~=....", "~~~.....", "~~~.....", "~~~~~~~~",
    };
    Scene scene = test::text_scene(coast);
    scene.map.map_grid.cells[4 + 3 * 8] = 0x0323;
    const std::vector<Landing> candidates = {
        {{1, 2, 3, 4}, {1, 1}}, {{5, 6, 7, 8}, {7, 4}}, {{9, 9, 9, 9}, {6, 3}}};
    std::size_t asked = 0;
    const auto cell = [&](const Landing& l) {
        ++asked;
        return l.cell;
    };
    const std::optional<Landing> found =
        first_walkable_candidate(std::span<const Landing>(candidates), scene, {3, 2}, cell);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->cell, (Cell{7, 4}));
    EXPECT_EQ(found->words[0], 5U);
    EXPECT_EQ(found->words[3], 8U);
    EXPECT_EQ(asked, 2U) << "the candidates after the found one stay untouched";

    asked = 0;
    EXPECT_FALSE(first_walkable_candidate(std::span<const Landing>(candidates.data(), 1), scene,
                                          {3, 2}, cell));
    EXPECT_EQ(asked, 1U);
    asked = 0;
    EXPECT_FALSE(first_walkable_candidate(std::span<const Landing>{}, scene, {3, 2}, cell));
    EXPECT_EQ(asked, 0U);
}

} // namespace
} // namespace saltmarch
