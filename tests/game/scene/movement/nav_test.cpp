/*
 * Tests how a ship's route is planned over small seas drawn as text, from the rules for start and
 * goal down to the memo that keeps search answers. Hazards are gathered from the scene's objects
 * and their records, joined with cells blocked by other ships, and plan_route turns the way it
 * finds into pixel points at cell centres. The later tests compare the remembered and shortened
 * searches with a plain search written out here. Planning may change the scene it is given, so
 * scenes are copied where cases must not touch one another.
 */
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/terrain.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

using test::centre;
using test::TextScene;

using test::at;

// Routes hold pixel points, so the last one is turned back into a cell. The route must not be
// empty, as it is for a ship already on its goal's centre.
Cell last_cell(const PlannedRoute& route) {
    return {cell_of(route.back().x), cell_of(route.back().y)};
}

// The cell is written twice, into record fields 5 and 6 and into object.cell. A later test moves a
// whirlpool by object.cell alone and expects the new place, so the collected hazards follow
// object.cell rather than the record.
Object hazard_object(ObjectId id, std::uint32_t class_id, Cell cell) {
    Object object;
    object.id = id;
    object.kind = object_kind_of(class_id);
    object.record.fields.assign(7, 0);
    object.record.fields[5] = static_cast<std::uint32_t>(cell.x);
    object.record.fields[6] = static_cast<std::uint32_t>(cell.y);
    object.cell = cell;
    return object;
}

void add_hazard(Scene& scene, ObjectId id, std::uint32_t class_id, Cell cell,
                std::optional<HazardState> state) {
    scene.objects.push_back(hazard_object(id, class_id, cell));
    // Without a state no entry is made in combat.hazards, which is a case of its own: a hazard
    // without a record still blocks.
    if (state) scene.combat.hazards[id].state = *state;
}

TEST(PlanRoute, GoalRules) {
    // 'w' is open water that no route may end on.
    const TextScene sea({"S~~~~~", "~~~~@~", "..~~~~", "~~~~~~"});
    struct Row {
        std::string_view label;
        Cell goal;
        RouteMode mode;
        std::int32_t near;
        std::optional<Cell> end;
    };
    // The start is (0, 0). The cell (4, 1) is water but no route end: ToCell gives no route there,
    // while ToCellOrApproach ends on its neighbour (3, 0). A goal off the map gives no route even
    // to ToCellOrApproach and Approach. The last row has near 2, and (3, 0) is two cells from (5,
    // 0).
    const Row rows[] = {
        {"ToCell to a route end", {5, 3}, RouteMode::ToCell, 0, Cell{5, 3}},
        {"ToCell to open water that is no route end", {4, 1}, RouteMode::ToCell, 0, std::nullopt},
        {"ToCellOrApproach there ends beside it",
         {4, 1},
         RouteMode::ToCellOrApproach,
         0,
         Cell{3, 0}},
        {"ToCellOrApproach outside the map", {9, 1}, RouteMode::ToCellOrApproach, 0, std::nullopt},
        {"NearestOpen to land goes to the nearest water",
         {0, 2},
         RouteMode::NearestOpen,
         0,
         Cell{0, 1}},
        {"Approach to a route end sails onto it", {5, 3}, RouteMode::Approach, 0, Cell{5, 3}},
        {"Approach outside the map", {-1, 0}, RouteMode::Approach, 0, std::nullopt},
        {"ApproachWithin stops at the distance", {5, 0}, RouteMode::ApproachWithin, 2, Cell{3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 1, centre(0), centre(0));
        const auto [gx, gy] = at(row.goal.x, row.goal.y);
        const auto route =
            plan_route(scene, ship, centre(0), centre(0), gx, gy, {}, row.mode, row.near);
        ASSERT_EQ(route.has_value(), row.end.has_value());
        if (route) {
            EXPECT_EQ(last_cell(*route), *row.end);
        }
    }
}

TEST(PlanRoute, ClearWaterBlockedCellsAndHazards) {
    const TextScene sea({"~~~~~~", "S~,~~G", "~~~~~~"});
    auto plan = [&](std::uint8_t kind, const CellSet& blocked, RouteMode mode,
                    auto&& prepare) -> std::optional<PlannedRoute> {
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, kind, centre(0), centre(1));
        prepare(scene);
        // The hazards handed in plan the same route as the ones found, and
        // the blocked cells handed in order as the set of them.
        Scene given = scene;
        // The copies are taken after prepare and before any planning, so none of the three plans
        // can lean on what another left in its scene.
        Scene ordered = scene;
        const RouteHazards hazards = route_hazards(given);
        const auto route =
            plan_route(scene, ship, centre(0), centre(1), centre(5), centre(1), blocked, mode, 0);
        EXPECT_EQ(plan_route(given, ship, centre(0), centre(1), centre(5), centre(1), blocked, mode,
                             0, hazards),
                  route);
        const std::vector<Cell> in_order(blocked.begin(), blocked.end());
        EXPECT_EQ(plan_route(ordered, ship, centre(0), centre(1), centre(5), centre(1),
                             CellsInOrder(in_order), mode, 0, hazards),
                  route);
        return route;
    };
    auto none = [](Scene&) {};
    auto passes = [](const PlannedRoute& route, Cell cell) {
        return std::find(route.begin(), route.end(), at(cell.x, cell.y)) != route.end();
    };
    {
        SCOPED_TRACE("a merchant sails the shallows, a rammer goes around");
        // The shallow cell (2, 1) lies on the straight line from (0, 1) to (5, 1). Kind 1 goes
        // over it; kind 5 must leave the middle row and still reach the same goal.
        const auto merchant = plan(1, {}, RouteMode::ToCell, none);
        ASSERT_TRUE(merchant);
        EXPECT_TRUE(passes(*merchant, {2, 1}));
        const auto rammer = plan(5, {}, RouteMode::ToCell, none);
        ASSERT_TRUE(rammer);
        EXPECT_FALSE(passes(*rammer, {2, 1}));
        EXPECT_EQ(last_cell(*rammer), (Cell{5, 1}));
    }
    {
        SCOPED_TRACE("a goal held by another ship: reached with ToCell, approached otherwise");
        const CellSet blocked{{5, 1}};
        // ToCell leaves the goal open even when it is in the blocked set, while Approach keeps it
        // closed and settles for a neighbour, at octagonal distance 1.
        const auto to_cell = plan(1, blocked, RouteMode::ToCell, none);
        ASSERT_TRUE(to_cell);
        EXPECT_EQ(last_cell(*to_cell), (Cell{5, 1}));
        const auto approach = plan(1, blocked, RouteMode::Approach, none);
        ASSERT_TRUE(approach);
        EXPECT_EQ(octagonal_distance(last_cell(*approach), {5, 1}), 1);
    }
    {
        SCOPED_TRACE("blocked cells across the sea: the route goes through the gap");
        // In a sea three rows high these cells close (3, 0) and (3, 1), so (3, 2) is the one way
        // through column 3.
        const auto route = plan(1, CellSet{{3, 1}, {3, 0}, {2, 0}}, RouteMode::ToCell, none);
        ASSERT_TRUE(route);
        EXPECT_TRUE(passes(*route, {3, 2}));
        EXPECT_EQ(last_cell(*route), (Cell{5, 1}));
    }
    {
        SCOPED_TRACE("a whirlpool on the goal: the route ends beside it");
        // Unlike a ship's cell on the goal, a hazard there is not lifted for ToCell, and the route
        // ends one cell short.
        const auto route = plan(1, {}, RouteMode::ToCell, [](Scene& s) {
            add_hazard(s, ObjectId{9}, 600, {5, 1}, std::nullopt);
        });
        ASSERT_TRUE(route);
        EXPECT_EQ(octagonal_distance(last_cell(*route), {5, 1}), 1);
    }
    {
        SCOPED_TRACE("a reef whose hazard record is in state 3 does not block");
        const auto route = plan(1, {}, RouteMode::ToCell, [](Scene& s) {
            // Gone lifts a reef, so the goal under it can be reached. Vanishing does not: the
            // second reef still closes (3, 1), and the route passes above or below it.
            add_hazard(s, ObjectId{9}, 601, {5, 1}, HazardState::Gone);
            add_hazard(s, ObjectId{10}, 602, {3, 1}, HazardState::Vanishing);
        });
        ASSERT_TRUE(route);
        EXPECT_EQ(last_cell(*route), (Cell{5, 1}));
        EXPECT_FALSE(passes(*route, {3, 1}));
    }
    {
        SCOPED_TRACE("hazards are collected from whirlpools and reefs");
        Scene scene = sea.scene;
        add_hazard(scene, ObjectId{9}, 600, {1, 2}, std::nullopt);
        add_hazard(scene, ObjectId{10}, 601, {3, 0}, HazardState::Gone);
        add_hazard(scene, ObjectId{11}, 602, {4, 0}, HazardState::Active);
        EXPECT_EQ(hazard_cells(scene), (CellSet{{1, 2}, {4, 0}}));
        // The reef added next shares (1, 2) with the whirlpool already there. The set keeps such a
        // cell once, and the list from route_hazards must match it in order too, by x first.
        add_hazard(scene, ObjectId{12}, 600, {0, 2}, std::nullopt);
        add_hazard(scene, ObjectId{13}, 601, {1, 2}, HazardState::Active);
        const CellSet cells = hazard_cells(scene);
        EXPECT_EQ(route_hazards(scene).cells, (std::vector<Cell>(cells.begin(), cells.end())))
            << "in the set's order, each once";
        // A copy for the changes of the list below, asked once so that they
        // meet places kept.
        Scene before = scene;
        ASSERT_EQ(route_hazards(before).cells, route_hazards(scene).cells);
        // Asked again after a hazard moves, one fades and one comes back,
        // all in place, the list itself unchanged.
        for (Object& object : scene.objects)
            if (object.id == ObjectId{12}) object.cell = {5, 2};
        scene.combat.hazards[ObjectId{11}].state = HazardState::Gone;
        scene.combat.hazards[ObjectId{10}].state = HazardState::Vanishing;
        EXPECT_EQ(route_hazards(scene).cells, (std::vector<Cell>{{1, 2}, {3, 0}, {5, 2}}));
        EXPECT_EQ(hazard_cells(scene), (CellSet{{1, 2}, {3, 0}, {5, 2}}));
        // The hazards come from places kept between questions: each change
        // of the list or of a hazard's state below is asked about at once.
        struct Change {
            const char* label;
            void (*make)(Scene&);
            std::vector<Cell> cells;
        };
        // The changes are applied one after another to the same scene, so each row expects what
        // the earlier ones left. The reef put in front has no record yet blocks, and it moves the
        // older objects one place along; clearing the list empties the answer although the records
        // stay in combat.hazards.
        const Change changes[] = {
            {"the whirlpool at (0, 2) taken out",
             [](Scene& s) {
                 s.objects.erase(std::find_if(s.objects.begin(), s.objects.end(),
                                              [](const Object& o) { return o.id.value == 12; }));
             },
             {{1, 2}, {4, 0}}},
            {"the reef at (4, 0) vanishing",
             [](Scene& s) { s.combat.hazards[ObjectId{11}].state = HazardState::Gone; },
             {{1, 2}}},
            {"a reef put in at the list's front",
             [](Scene& s) {
                 s.objects.insert(s.objects.begin(), hazard_object(ObjectId{14}, 601, {2, 2}));
             },
             {{1, 2}, {2, 2}}},
            {"the list cleared", [](Scene& s) { s.objects.clear(); }, {}},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.label);
            change.make(before);
            EXPECT_EQ(route_hazards(before).cells, change.cells);
            const CellSet now = hazard_cells(before);
            EXPECT_EQ(std::vector<Cell>(now.begin(), now.end()), change.cells);
        }
    }
}

TEST(PlanRoute, StartCellAndFirstPoint) {
    const TextScene sea({".~~~~~", "~~~~~~", "~~~~~~"});
    {
        SCOPED_TRACE("on the centre, one cell east: one point");
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, centre(1), centre(1));
        const auto route = plan_route(scene, ship, centre(1), centre(1), centre(2), centre(1), {},
                                      RouteMode::ToCell, 0);
        EXPECT_EQ(route, (PlannedRoute{at(2, 1)}));
    }
    {
        SCOPED_TRACE("ten pixels off the centre: the own cell's centre first");
        Scene scene = sea.scene;
        // Off the centre, the ship first returns to the middle of its own cell; in the case above
        // it stood there already and that point was left out.
        const float x = centre(1) + 10.0F;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, x, centre(1));
        const auto route =
            plan_route(scene, ship, x, centre(1), centre(2), centre(1), {}, RouteMode::ToCell, 0);
        EXPECT_EQ(route, (PlannedRoute{at(1, 1), at(2, 1)}));
    }
    {
        SCOPED_TRACE("already on the goal's centre: an empty route");
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, centre(3), centre(2));
        const auto route = plan_route(scene, ship, centre(3), centre(2), centre(3), centre(2), {},
                                      RouteMode::ToCell, 0);
        // An empty route is still an answer: the optional holds a value, unlike the case of no way
        // at all.
        EXPECT_EQ(route, PlannedRoute{});
    }
    {
        SCOPED_TRACE("a start on land: the nearest open cell's centre first");
        Scene scene = sea.scene;
        const std::size_t ship = test::add_ship(scene, ObjectId{1}, 0, centre(0), centre(0));
        const auto route = plan_route(scene, ship, centre(0), centre(0), centre(3), centre(0), {},
                                      RouteMode::ToCell, 0);
        ASSERT_TRUE(route);
        EXPECT_EQ(route->front(), at(1, 0));
    }
    {
        SCOPED_TRACE("a ship between cells");
        auto between = [&](MoveState move_state) {
            Scene scene = sea.scene;
            const float x = centre(2) + 30.0F;
            test::add_ship(scene, ObjectId{1}, 0, x, centre(1));
            Ship& ship = *scene.objects[0].ship;
            ship.move_state = move_state;
            // The ship stands 30 pixels past the centre of (2, 1) on its way into (3, 1); between
            // and entering record that crossing.
            ship.between = true;
            ship.entering = {3, 1};
            return scene;
        };
        const float x = centre(2) + 30.0F;
        auto plan = [&](Scene& scene, Cell goal) {
            return plan_route(scene, 0, x, centre(1), centre(goal.x), centre(goal.y), {},
                              RouteMode::ToCell, 0);
        };
        // While the ship is under way, neither of the two cells it touches can be a goal, and a
        // longer route starts from the cell being entered, (3, 1), not from the one it is leaving.
        Scene moving = between(MoveState::Halting);
        EXPECT_FALSE(plan(moving, {2, 1})) << "to the cell it stands on";
        EXPECT_FALSE(plan(moving, {3, 1})) << "to the cell it enters";
        EXPECT_EQ(plan(moving, {5, 1}), (PlannedRoute{at(3, 1), at(4, 1), at(5, 1)}));
        EXPECT_TRUE(moving.objects[0].ship->between);
        // With the ship Still the flag is left over, so planning clears it, and (2, 1) is then an
        // ordinary goal.
        Scene stale = between(MoveState::Still);
        EXPECT_TRUE(plan(stale, {2, 1}));
        EXPECT_FALSE(stale.objects[0].ship->between);
    }
    {
        SCOPED_TRACE("no object at the index: no route");
        Scene scene = sea.scene;
        EXPECT_FALSE(plan_route(scene, 0, centre(1), centre(1), centre(2), centre(1), {},
                                RouteMode::ToCell, 0));
    }
}

// A planned route takes the storage a set route left behind, which still
// holds that route's points: the plan writes over it alone, the route that
// left it keeps its own points, and a plan not set is left alone by the next.
TEST(PlanRoute, ARouteSetLeavesItsStorageToTheNextPlanAlone) {
    const TextScene sea({"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"});
    Scene scene = sea.scene;
    const std::size_t first = test::add_ship(scene, ObjectId{1}, 0, centre(0), centre(0));
    const std::size_t second = test::add_ship(scene, ObjectId{2}, 0, centre(0), centre(3));
    // A copy holds no storage left behind: its plans are the plain answers.
    const Scene fresh = scene;
    auto plan = [](Scene& s, std::size_t ship, Cell goal) {
        const Object& o = s.objects[ship];
        return plan_route(s, ship, o.x, o.y, centre(goal.x), centre(goal.y), {}, RouteMode::ToCell,
                          0);
    };
    auto plain = [&](std::size_t ship, Cell goal) {
        Scene copy = fresh;
        return plan(copy, ship, goal);
    };
    // A long route set and replaced by a short one: the long one's storage,
    // points and all, is what the next plan is written into.
    set_route(scene, first, {at(1, 0), at(2, 0), at(3, 0), at(4, 0), at(5, 0), at(6, 0), at(7, 0)});
    auto short_route = plan(scene, first, {2, 0});
    ASSERT_TRUE(short_route);
    // The copy is taken before the move, because short_route cannot be relied on for its points
    // afterwards.
    const PlannedRoute set_one = *short_route;
    set_route(scene, first, std::move(*short_route));
    const auto next = plan(scene, second, {3, 3});
    ASSERT_TRUE(next);
    EXPECT_EQ(next, plain(second, {3, 3}));
    // Three points lead from (0, 3) to (3, 3); the seven of the long route, whose storage is
    // reused, must not show through.
    EXPECT_EQ(next->size(), 3U);
    // The plan in next is still held and was not set, so this one must be written elsewhere; had
    // it taken the same storage, next would change under the test.
    const auto later = plan(scene, second, {1, 1});
    EXPECT_EQ(later, plain(second, {1, 1}));
    EXPECT_EQ(next, plain(second, {3, 3})) << "a plan not set is its own";
    EXPECT_EQ(scene.objects[first].ship->path, set_one);
    EXPECT_EQ(set_one, (PlannedRoute{at(1, 0), at(2, 0)}));
}

// The kept answers against working each question out again: repeated,
// after the memo filled past its size, and after the sea changed under it.
// The plain searches over the question's grid, each wave run to its end.
RouteAnswer plain_route_path(const SeaView& sea, const RouteQuestion& q) {
    std::vector<std::int16_t> cells = sea_grid(sea, q.clear_water);
    // A value of -1 closes a cell. Cells off the map have no index and are skipped; some questions
    // name them on purpose.
    for (const Cell& c : q.hazards)
        if (sea.inside(c)) cells[sea.index(c.x, c.y)] = -1;
    // Exact and NearFreeingGoal lift a block from the goal, NearKeepingGoal leaves it in place.
    // The start is spared from blocked cells in each search, but the hazards marked above get no
    // such exception.
    const bool free_goal = q.search != RouteSearch::NearKeepingGoal;
    for (const Cell& c : q.blocked)
        if (sea.inside(c) && c != q.start && !(free_goal && c == q.goal))
            cells[sea.index(c.x, c.y)] = -1;
    const WalkGrid grid{sea.width, sea.height, cells};
    std::optional<WalkPath> path;
    if (q.search == RouteSearch::Exact) {
        path = find_walk_path(grid, q.start, q.goal, 0);
    } else if (auto near =
                   find_walk_path_near(grid, q.start, q.goal, 0, q.near, SearchWave::Whole)) {
        path = near->path;
    }
    if (!path) return std::nullopt;
    std::vector<Cell> after;
    // A path of two equal cells means the start is the goal: the answer is an empty list, which
    // still counts as found. Otherwise the first cell is the start and is left out, so the answer
    // holds the cells still to sail.
    if (path->size() == 2 && path->front() == path->back()) return after;
    for (std::size_t i = 1; i < path->size(); ++i)
        after.push_back({(*path)[i].x, (*path)[i].y});
    return after;
}

// A question asked as the planner asks it, through the scene's memo.
RouteAnswer ask(Scene& scene, const RouteQuestion& q) {
    const std::vector<Cell> hazards(q.hazards.begin(), q.hazards.end());
    const std::vector<Cell> blocked(q.blocked.begin(), q.blocked.end());
    const RouteAsk asked{q.search, q.start, q.goal, q.clear_water, q.near, blocked, hazards};
    RouteAnswer answer =
        kept_route_path(scene.memos, scene.map.masks_generation, sea_view(scene), asked);
    // The grids the searches ran over are the sea's again, for the next.
    for (const bool clear_water : {false, true}) {
        const RouteMemo::SearchGrid& grid = scene.memos.routes.search_grid(clear_water);
        // A grid marked clean must equal one built afresh, since a cell left closed by one search
        // would spoil the next question. A grid not marked clean makes no such promise and is
        // passed over.
        if (grid.clean) {
            EXPECT_EQ(grid.cells, sea_grid(sea_view(scene), clear_water));
        }
    }
    return answer;
}

// The route searches take their short cuts (a start shut in by ships, land
// or hazards; a near wave ended once settled) without changing an answer:
// at the map's corners and edges, beside and on the goal, to goals under a
// ship, inland or walled off.
TEST(RoutePath, GivesThePlainSearchesAnswer) {
    TextScene sea({"~~~~~~~~~~~~", "~~~~~~~~..~~", "~~~~~~~....~", "~~~~~~~....~", "~~~~~~~~~~~~",
                   "~~..~~~~~~~~", "~~..~~~~~~~,"});
    const SeaView view = sea_view(sea.scene);
    using enum RouteSearch;
    // Rings around three starts: (5, 4) in open sea has eight neighbours, the corner (0, 0) three
    // and the edge cell (5, 0) five. With the whole ring closed the start is shut in.
    const CellSet around_5_4{{4, 3}, {5, 3}, {6, 3}, {4, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}};
    const CellSet around_corner{{1, 0}, {0, 1}, {1, 1}};
    const CellSet around_edge{{4, 0}, {6, 0}, {4, 1}, {5, 1}, {6, 1}};
    const std::vector<RouteQuestion> questions = {
        {Exact, {5, 4}, {0, 0}, false, 0, around_5_4, {}},
        {Exact, {5, 4}, {6, 5}, false, 0, around_5_4, {}},
        {Exact, {5, 4}, {7, 6}, false, 0, around_5_4, {}},
        {Exact, {5, 4}, {5, 4}, false, 0, around_5_4, {}},
        {Exact, {0, 0}, {11, 0}, false, 0, around_corner, {}},
        {Exact, {0, 0}, {11, 0}, false, 0, {{1, 0}, {0, 1}}, {{1, 1}}},
        {Exact, {5, 0}, {11, 6}, false, 0, around_edge, {}},
        {Exact, {5, 0}, {11, 6}, true, 0, around_edge, {}},
        {Exact, {11, 5}, {0, 0}, true, 0, {{10, 4}, {11, 4}, {10, 5}}, {}},
        {Exact, {11, 5}, {0, 0}, false, 0, {{10, 4}, {11, 4}, {10, 5}}, {}},
        {NearKeepingGoal, {0, 6}, {11, 0}, false, 0, {{11, 0}}, {}},
        {NearKeepingGoal, {0, 0}, {5, 4}, false, 0, around_5_4, {}},
        {NearKeepingGoal, {0, 0}, {5, 4}, false, 1, {{5, 4}}, {}},
        {NearKeepingGoal, {11, 6}, {9, 2}, false, 1, {}, {}},
        {NearFreeingGoal, {0, 0}, {9, 2}, false, 1, {}, {}},
        {NearFreeingGoal, {0, 0}, {2, 5}, false, 2, {{1, 4}, {1, 5}}, {}},
        {NearFreeingGoal, {11, 6}, {0, 0}, true, 1, around_corner, {}},
    };
    for (std::size_t i = 0; i < questions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ask(sea.scene, questions[i]), plain_route_path(view, questions[i]));
    }
    // The shut-in starts find no way, but the way to a neighbour or itself.
    EXPECT_FALSE(ask(sea.scene, questions[0]));
    // The goal (6, 5) is itself in the ring, and Exact lifts the block from a goal, so one step
    // out exists. Question 2 asks for (7, 6) just behind it and finds no way; question 3 asks for
    // the start itself and gets an empty route, which counts as an answer.
    EXPECT_TRUE(ask(sea.scene, questions[1]));
    EXPECT_FALSE(ask(sea.scene, questions[2]));
    EXPECT_TRUE(ask(sea.scene, questions[3]));
    EXPECT_FALSE(ask(sea.scene, questions[4]));
    // Here two blocked cells and one hazard make up the ring, and they shut the start in just as
    // blocked cells alone do.
    EXPECT_FALSE(ask(sea.scene, questions[5]));
}

TEST(KeptRoutePath, GivesWhatWorkingItOutGives) {
    // Islands, shallows and land on the map's edges.
    TextScene sea(
        {"~~~~~~~~~.", "~..~~~~,,~", "~..~...~~~", "~~~~~.~~~~", "~.~~~~~~..", "~~~~,~~~~."});
    using enum RouteSearch;
    // Among these are a start that is its own goal, a blocked set holding both start and goal, and
    // a goal at (12, 2), off a map ten cells wide.
    const std::vector<RouteQuestion> questions = {
        {Exact, {0, 0}, {9, 1}, false, 0, {}, {}},
        {Exact, {0, 0}, {9, 1}, true, 0, {}, {}},
        {Exact, {0, 5}, {8, 0}, false, 0, {{4, 3}, {3, 3}}, {{7, 3}}},
        {Exact, {0, 0}, {0, 0}, false, 0, {}, {}},
        {NearFreeingGoal, {0, 0}, {9, 5}, false, 1, {}, {}},
        {NearFreeingGoal, {0, 5}, {9, 1}, true, 2, {{9, 1}, {0, 5}}, {}},
        {NearKeepingGoal, {0, 5}, {9, 1}, false, 0, {{9, 1}}, {}},
        {NearKeepingGoal, {8, 5}, {1, 1}, false, 1, {{7, 5}, {8, 4}}, {{2, 3}}},
        {NearKeepingGoal, {0, 0}, {12, 2}, false, 0, {}, {}},
    };
    Scene& scene = sea.scene;
    auto check_all = [&](const char* label) {
        SCOPED_TRACE(label);
        for (std::size_t i = 0; i < questions.size(); ++i) {
            SCOPED_TRACE(i);
            const RouteAnswer plain = plain_route_path(sea_view(scene), questions[i]);
            // Asked twice in a row, so that the second answer can come from the memo; both must
            // match the plain search.
            EXPECT_EQ(ask(scene, questions[i]), plain);
            EXPECT_EQ(ask(scene, questions[i]), plain);
        }
    };
    check_all("first asked, then given again");

    // Questions apart only in their blocked cells or hazards; some cells
    // both, one of them beside a wave's source, where its first sweep takes
    // 1 off.
    const RouteQuestion free_way{Exact, {0, 0}, {8, 0}, false, 0, {}, {}};
    // Walled and whirled close the same two cells, once as ships and once as hazards. With the
    // land at (4, 2) that shuts column 4 down to row 2, so the way has to pass further down.
    RouteQuestion walled = free_way;
    walled.blocked = {{4, 0}, {4, 1}};
    RouteQuestion whirled = free_way;
    whirled.hazards = {{4, 0}, {4, 1}};
    RouteQuestion both = free_way;
    // The cell (4, 1) is in both lists here, as (1, 0) is in both_near. Such a cell is closed
    // twice and must still come back to the sea's own value once the search is over.
    both.blocked = {{1, 0}, {4, 0}, {4, 1}};
    both.hazards = {{4, 1}, {4, 2}, {7, 0}};
    RouteQuestion both_near{NearFreeingGoal, {0, 0}, {9, 5}, false, 1, {{1, 0}, {1, 1}}, {}};
    both_near.hazards = {{1, 0}, {3, 3}};
    // The last two questions are repeats, asked again after the others, so an answer kept under
    // too loose a key would show.
    for (const RouteQuestion& q :
         std::vector{free_way, walled, whirled, both, both_near, free_way, both})
        EXPECT_EQ(ask(scene, q), plain_route_path(sea_view(scene), q));
    EXPECT_NE(plain_route_path(sea_view(scene), walled),
              plain_route_path(sea_view(scene), free_way));

    // Apart in a blocked cell off the map, as many as the memo holds and more.
    const auto more = static_cast<std::int32_t>(RouteMemo::default_capacity) + 80;
    // The goals repeat every ten turns, but (20, i) is new each time. Lying off the map it cannot
    // change the way, yet it makes each question distinct and so brings more of them than
    // default_capacity.
    for (std::int32_t i = 0; i < more; ++i) {
        const RouteQuestion other{Exact, {0, 0}, {i % 10, 3}, false, 0, {{5, 5}, {20, i}}, {}};
        EXPECT_EQ(ask(scene, other), plain_route_path(sea_view(scene), other));
    }
    check_all("after more questions than the memo holds");

    const RouteAnswer open_way = plain_route_path(sea_view(scene), questions[0]);
    const auto cell = [&](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * 10U;
    };
    CellMasks masks = scene.map.masks;
    // Land at (4, 0) and (4, 1) joins that at (4, 2), closing the same column as the walled
    // question did, this time in the sea itself.
    masks.sea[cell(4, 0)] = 0;
    masks.sea[cell(4, 1)] = 0;
    masks.shallow[cell(3, 3)] = 1;
    // The memo was filled from the old sea, and the questions asked next are the same ones, so an
    // answer kept from before the change would fail the check.
    set_cell_masks(scene.map, std::move(masks));
    EXPECT_NE(plain_route_path(sea_view(scene), questions[0]), open_way)
        << "the wall changes the way";
    check_all("after land rose and the shallows spread");
}

} // namespace
} // namespace saltmarch
