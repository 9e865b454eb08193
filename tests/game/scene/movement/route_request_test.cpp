/*
 * Checks a ship's speed and the routes found for it on small seas written as text. Speed comes
 * from class, research, hull and charm. Routes are asked for in two ways: to a pixel point on the
 * sea, and through a small window of cell values that the caller has already filled. Each table
 * case builds a new scene, so what one case sets cannot reach the next.
 */
#include "game/scene/movement/route_request.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

using test::centre;
using test::TextScene;

using test::at;

// Research adds 15 % of the class's own speed a level, up to level 2: the boat's 60000 becomes
// 69000, then 78000. Hull damage takes at most half, in proportion to the loss, so a merchant's
// 56000 at half its hull is 56000 × 3/4 = 42000. A hull just below full can count as 99
// hundredths, leaving 199/200, or 55720.
TEST(ShipSpeed, ByClassResearchAndHull) {
    struct Row {
        std::string_view label;
        std::uint8_t kind;
        std::optional<std::uint8_t> level;
        std::optional<std::pair<float, float>> hull;
        bool charmed;
        std::int32_t speed;
    };
    const Row rows[] = {
        {"boat, level 0, full hull", 0, 0, std::pair{28.0F, 28.0F}, false, 60000},
        {"boat, level 1", 0, 1, std::pair{28.0F, 28.0F}, false, 69000},
        {"boat, level 2", 0, 2, std::pair{28.0F, 28.0F}, false, 78000},
        {"boat, level 5 counts as 2", 0, 5, std::nullopt, false, 78000},
        {"merchant, a hair short of full rounds to full", 1, 0, std::pair{89.9995F, 90.0F}, false,
         56000},
        {"merchant, one 650th short of full loses a 200th", 1, 0, std::pair{89.998F, 90.0F}, false,
         55720},
        {"royal ship, half its hull", 2, 0, std::pair{50.0F, 100.0F}, false, 30000},
        {"no hull left: half speed", 3, 0, std::pair{0.0F, 10.0F}, false, 12000},
        {"no combat part counts as undamaged", 4, std::nullopt, std::nullopt, false, 36000},
        {"class by kind modulo 12", 12 + 5, 0, std::nullopt, false, 60000},
        {"a max hull below 1 counts as 1", 1, 0, std::pair{0.5F, 0.0F}, false, 42000},
        {"charmed, whatever the class", 2, 2, std::pair{1.0F, 100.0F}, true, 7000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = test::text_scene({"~"});
        const std::size_t i = test::add_ship(scene, ObjectId{4}, row.kind, 32.0F, 32.0F);
        Object& ship = scene.objects[i];
        // Research is kept by side, so the ship must belong to the side whose level is set: the
        // key {1, 2} and the owner name the same one.
        if (row.level) {
            ship.owner = Side{1, 2};
            scene.sides.research_levels[{1, 2}].speed = *row.level;
        }
        if (row.hull) {
            ship.combat = Combatant{};
            ship.combat->hull = row.hull->first;
            ship.combat->max_hull = row.hull->second;
        }
        if (row.charmed) scene.combat.charmed[ObjectId{4}] = Charm{};
        EXPECT_EQ(ship_speed(scene, i), row.speed);
    }
    Scene scene = test::text_scene({"~"});
    scene.objects.push_back(Object{});
    EXPECT_EQ(ship_speed(scene, 0), 0) << "not a ship";
    EXPECT_EQ(ship_speed(scene, 7), 0) << "no such object";
}

// Cell (3, 1) cannot end a route and (3, 0) is land, so route_to_cell answers neither.
// route_near_cell takes the same land goal and ends on (2, 0), the water beside it.
TEST(RouteRequests, GoalRulesFromTheShip) {
    const TextScene sea({"S~~.", "~~~@", "~~~~"});
    Scene scene = sea.scene;
    const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, centre(0), centre(0));
    EXPECT_EQ(route_to_cell(scene, ship, centre(2), centre(0)), (PlannedRoute{at(1, 0), at(2, 0)}));
    EXPECT_FALSE(route_to_cell(scene, ship, centre(3), centre(1))) << "not a route end";
    EXPECT_FALSE(route_to_cell(scene, ship, centre(3), centre(0))) << "land";
    const auto near = route_near_cell(scene, ship, centre(3), centre(0));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->back(), at(2, 0));
    EXPECT_FALSE(route_to_cell(scene, 5, centre(2), centre(0)));
}

TEST(PathInField, WindowSearch) {
    const TextScene sea({"~~~~~~", "~~~~~~", "~~~~~~", "~~~@~~"});
    // The window's corner is sea cell (1, 1), and it is 3 cells wide and 2 high. Values run row by
    // row, and the goal is counted from the corner: {2, 1} is sea cell (3, 2).
    auto window = [](std::vector<std::int16_t> values, Cell goal) {
        return RouteWindow{{1, 1}, 3, 2, std::move(values), goal};
    };
    struct Row {
        std::string_view label;
        Point ship;
        Cell target;
        RouteWindow window;
        // Passes over the test that the target may end a route, but not the one that the ship is
        // already there.
        bool skip;
        WindowRoute result;
    };
    // To the search 0 is open and -1 blocked. In the row with no path, values 1, 3 and 4 close off
    // the start's three neighbours while the goal, value 5, stays open.
    const std::vector<std::int16_t> open(6, 0);
    const Row rows[] = {
        {"already in the target cell",
         at(2, 1),
         {2, 1},
         window(open, {2, 1}),
         true,
         {WindowRoute::Here{}}},
        {"a target that may not end a route",
         at(1, 1),
         {3, 3},
         window(open, {2, 1}),
         false,
         {WindowRoute::Here{}}},
        {"the same with the test skipped",
         at(1, 1),
         {3, 3},
         window(open, {2, 1}),
         true,
         {WindowRoute::Steps{{at(2, 1), at(3, 2)}}}},
        {"one step from the centre: the goal's centre",
         at(1, 1),
         {2, 1},
         window(open, {1, 0}),
         false,
         {WindowRoute::Steps{{at(2, 1)}}}},
        {"off the centre: the start's centre first",
         {centre(1) + 5.0F, centre(1)},
         {2, 1},
         window(open, {1, 0}),
         false,
         {WindowRoute::Steps{{at(1, 1), at(2, 1)}}}},
        {"a blocked goal: the path ends beside it",
         at(1, 1),
         {3, 2},
         window({0, 0, 0, 0, 0, -1}, {2, 1}),
         false,
         {WindowRoute::Steps{{at(2, 1)}}}},
        {"a start outside the window",
         at(5, 3),
         {3, 2},
         window(open, {2, 1}),
         false,
         {WindowRoute::Unreachable{}}},
        {"a start on a blocked cell",
         at(1, 1),
         {3, 2},
         window({-1, 0, 0, 0, 0, 0}, {2, 1}),
         false,
         {WindowRoute::Unreachable{}}},
        {"no path",
         at(1, 1),
         {3, 2},
         window({0, -1, 0, -1, -1, 0}, {2, 1}),
         false,
         {WindowRoute::Unreachable{}}},
        {"beside a blocked goal already: no step",
         at(1, 1),
         {2, 1},
         window({0, -1, 0, 0, 0, 0}, {1, 0}),
         false,
         {WindowRoute::NoStep{}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, row.ship.x, row.ship.y);
        const RouteWindow before = row.window;
        EXPECT_EQ(path_in_field(scene, ship, row.target, row.window, row.skip), row.result);
        EXPECT_EQ(row.window.values, before.values);
    }
    {
        SCOPED_TRACE("a ship between cells starts from the cell it enters");
        Scene scene = sea.scene;
        // The ship is 40 pixels past the centre of column 1 and has not reached that of column 2.
        // Its route therefore begins with the centre of (2, 1), the cell it is entering.
        const std::size_t ship =
            test::add_ship(scene, ObjectId{1}, 0, centre(1) + 40.0F, centre(1));
        scene.objects[ship].ship->move_state = MoveState::Halting;
        scene.objects[ship].ship->between = true;
        scene.objects[ship].ship->entering = {2, 1};
        EXPECT_EQ(path_in_field(scene, ship, {3, 2}, window(open, {2, 1}), false),
                  (WindowRoute{WindowRoute::Steps{{at(2, 1), at(3, 2)}}}));
    }
}

} // namespace
} // namespace saltmarch
