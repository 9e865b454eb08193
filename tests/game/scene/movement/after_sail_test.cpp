// The end of the tick on hand-made seas: chests taken on arrival, held-up
// ships giving up or sent to a free cell, the replanning around ships and
// its remembered cells, and the sort.

#include "game/assets/game_data.hpp"
#include "game/scene/movement/after_sail.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/replan.hpp"
#include "game/scene/movement/standing_cells.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/open_sea.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace saltmarch {
namespace {

struct End : Sea {
    explicit End(std::uint32_t side = 10) : Sea(side) {}
    GameData data{};
    SpriteTables sprites{};
    void run(float dt = 0.04F) { after_sailing(scene, dt, data, sprites); }
};

TEST(AfterSailing, ChestsAreTakenOnce) {
    End end;
    end.ship(greek, {3, 3});
    end.ship(greek, {3, 3});
    end.ship(persian, {5, 5});
    end.scene.combat.chests[ObjectId{40}] =
        Chest{.cell = {3, 3}, .value = 25, .state = ChestState::Afloat};
    end.scene.combat.chests[ObjectId{41}] =
        Chest{.cell = {5, 5}, .value = 7, .state = ChestState::Sunk};
    end.scene.combat.chests[ObjectId{42}] =
        Chest{.cell = {5, 5}, .value = 9, .state = ChestState::Rising};
    end.scene.sides.amber = 100;
    end.scene.tick.sailed.arrivals = {
        {ObjectId{1}, {3, 3}}, {ObjectId{2}, {3, 3}}, {ObjectId{3}, {5, 5}}};
    RngState gulls = end.scene.tick.gull_rng;
    const std::uint32_t sound = draw(gulls) % 3;
    end.run();
    EXPECT_EQ(end.scene.sides.amber, 125U);
    EXPECT_EQ(end.scene.sides.stats.amber_earned, 25U);
    EXPECT_EQ(end.scene.tick.gull_rng, gulls);
    ASSERT_EQ(end.scene.tick.sound_events.size(), 1U);
    const char* names[] = {"piw1a", "piw3a", "piw4a"};
    EXPECT_EQ(end.scene.tick.sound_events[0], (SoundEvent{names[sound], 224.0F, 224.0F}));
    const Chest& taken = end.scene.combat.chests.at(ObjectId{40});
    EXPECT_TRUE(taken.hurried);
    EXPECT_EQ(taken.state, ChestState::Sinking);
    // The finished chest stays; the Persian ship takes the next one for its
    // side's purse.
    EXPECT_EQ(end.scene.combat.chests.at(ObjectId{41}).state, ChestState::Sunk);
    EXPECT_FALSE(end.scene.combat.chests.at(ObjectId{41}).hurried);
    EXPECT_EQ(end.scene.combat.chests.at(ObjectId{42}).state, ChestState::Sinking);
    EXPECT_EQ(end.scene.sides.purses.at(persian).amber, 9U);
}

TEST(AfterSailing, IdleShipStuckForSixSecondsGivesUp) {
    End end;
    Object& o = end.ship(greek, {2, 2});
    o.ship->path = {{224.0F, 160.0F}, {288.0F, 160.0F}};
    o.ship->waited = 6.0F;
    o.ship->stalled = 3.0F;
    o.ship->blocked = 3.0F;
    end.ship(persian, {3, 2});
    end.scene.tick.sailed.blocked = {{ObjectId{1}, {3, 2}, false, true, ObjectId{2}}};
    const RngState rng = end.scene.tick.rng;
    end.run();
    const Ship& s = *end.at(0).ship;
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.waited, 0.0F);
    EXPECT_EQ(s.stalled, 0.0F);
    EXPECT_EQ(s.blocked, 0.0F);
    EXPECT_EQ(end.scene.tick.rng, rng);
}

// A Greek attacker at (2, 5) bound for (5, 5), where a Persian ship stands
// without a route; another Persian ship lies at (4, 5). `extra` adds objects
// before the tick runs.
Ship taken_goal_run(const std::function<void(End&)>& extra) {
    End end;
    Object& o = end.ship(greek, {2, 5});
    o.ship->path = {{224.0F, 352.0F}, {288.0F, 352.0F}, {352.0F, 352.0F}};
    o.ship->task = Task{Task::Attack{}};
    end.ship(persian, {5, 5});
    end.ship(persian, {4, 5});
    extra(end);
    end.scene.tick.sailed.blocked = {{ObjectId{1}, {5, 5}, false, true, ObjectId{2}}};
    end.run();
    return *end.at(0).ship;
}

TEST(AfterSailing, TakenGoalIsSwappedForTheNearestFreeRingCell) {
    const Ship s = taken_goal_run([](End&) {});
    ASSERT_FALSE(s.path.empty());
    // Ring 1 around (5, 5) without (4, 5): (4, 4) and (4, 6) are nearest.
    EXPECT_EQ(s.path.back(), (Point{288.0F, 288.0F}));
    EXPECT_EQ(s.blocked, 0.0F);
}

// Held-up ships of one call settled one after another: a ship's substitute
// goal keeps off the route ends the ships before it in the call were given
// or lost, as a call with those routes in place from the start gives it.
TEST(AfterSailing, LaterSubstitutesSeeTheRoutesEarlierShipsWereGiven) {
    struct Row {
        const char* label;
        // Whether the first Greek ship waits long and idle, and so gives up
        // its route instead of taking a substitute.
        bool first_gives_up;
        // Whether a ship held up elsewhere is settled before the others, so
        // that the courses are looked at before the first Greek ship's
        // route changes.
        bool one_before;
    };
    const std::vector<Row> rows = {{"the first takes a substitute", false, false},
                                   {"the first gives up", true, true},
                                   {"both after another's substitute", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Greek ships at (2, 5) and (2, 4) bound for (5, 5), where a Persian
        // ship stands without a route; another Persian ship lies at (4, 5).
        // A third Greek ship far off is bound for (8, 1), held by a Persian
        // ship without a route. Ids in the order of the objects.
        auto build = [&](End& end) {
            Object& a = end.ship(greek, {2, 5});
            a.ship->path = {{224.0F, 352.0F}, {288.0F, 352.0F}, {352.0F, 352.0F}};
            if (row.first_gives_up) {
                // Bound for (4, 4), which the second ship finds free once
                // the first gives up.
                a.ship->path = {{224.0F, 352.0F}, {288.0F, 288.0F}};
                a.ship->waited = 6.0F;
            } else {
                a.ship->task = Task{Task::Attack{}};
            }
            Object& b = end.ship(greek, {2, 4});
            b.ship->path = {{224.0F, 288.0F}, {352.0F, 352.0F}};
            b.ship->task = Task{Task::Attack{}};
            end.ship(persian, {5, 5});
            end.ship(persian, {4, 5});
            Object& c = end.ship(greek, {8, 4});
            c.ship->path = {{544.0F, 224.0F}, {544.0F, 96.0F}};
            c.ship->task = Task{Task::Attack{}};
            end.ship(persian, {8, 1});
        };
        const BlockedShip first{ObjectId{1}, {5, 5}, false, true, ObjectId{3}};
        const BlockedShip second{ObjectId{2}, {5, 5}, false, true, ObjectId{3}};
        const BlockedShip elsewhere{ObjectId{5}, {8, 1}, false, true, ObjectId{6}};
        End end;
        build(end);
        end.scene.tick.sailed.blocked = {first, second};
        if (row.one_before)
            end.scene.tick.sailed.blocked.insert(end.scene.tick.sailed.blocked.begin(), elsewhere);
        end.run();
        const Ship& a = *end.at(0).ship;
        const Ship& b = *end.at(1).ship;
        ASSERT_FALSE(b.path.empty());
        if (row.first_gives_up)
            EXPECT_TRUE(a.path.empty());
        else
            ASSERT_FALSE(a.path.empty());

        // The second ship alone, the first's route as the call left it.
        End fresh;
        build(fresh);
        fresh.at(0).ship->path = a.path;
        fresh.scene.tick.sailed.blocked = {second};
        if (row.one_before)
            fresh.scene.tick.sailed.blocked.insert(fresh.scene.tick.sailed.blocked.begin(),
                                                   elsewhere);
        fresh.run();
        EXPECT_EQ(b.path, fresh.at(1).ship->path);
        if (!a.path.empty()) {
            EXPECT_NE(point_cell(b.path.back()), point_cell(a.path.back()));
        }
    }
}

TEST(AfterSailing, SubstituteGoalAvoidsRouteEndsButNotCreatures) {
    // Other ships standing on (8, 8) bound for (4, 4); a creature afloat on
    // (4, 6). More ships than a byte counts reach the two cells in one row.
    for (const std::size_t bound : {std::size_t{1}, std::size_t{256}}) {
        SCOPED_TRACE(bound);
        const Ship s = taken_goal_run([&](End& end) {
            for (std::size_t k = 0; k < bound; ++k)
                end.ship(persian, {8, 8}).ship->path = {{288.0F, 288.0F}};
            end.add(ObjectKind{ObjectKind::Monster{504}}, 504, std::nullopt, {4, 6});
        });
        ASSERT_FALSE(s.path.empty());
        EXPECT_EQ(s.path.back(), (Point{288.0F, 416.0F}));
    }
}

// The substitute goals' search keeps the courses of the call it is asked in
// alone: calls before it over other scenes, with ships sent to substitutes on
// seas of the same size and of others, and a ship sharing the held-up ship's
// id, whose route end is the held-up ship's own to pass, leave its answer as
// a call with nothing before it gives.
TEST(AfterSailing, SubstituteGoalsAfterOtherScenesAndWithSharedIds) {
    struct Before {
        std::uint32_t side = 0;
        // Ships without a route on the goals, and the held-up ships two
        // cells off bound there: a substitute for each, near (4, 4) on a sea
        // of ten.
        std::vector<std::pair<Cell, Cell>> goals;
    };
    const Before befores[] = {
        {10, {{{5, 5}, {5, 3}}, {{3, 3}, {1, 1}}}},
        {10, {{{4, 5}, {4, 7}}}},
        {10, {{{4, 6}, {4, 4}}}},
        {24, {{{5, 5}, {7, 5}}, {{20, 20}, {18, 20}}}},
        {6, {{{4, 4}, {2, 4}}}},
    };
    const Point nearest{288.0F, 288.0F};
    for (const Before& before : befores) {
        End other(before.side);
        for (const auto& [goal, from] : before.goals) {
            other.ship(persian, goal);
            Object& o = other.ship(greek, from);
            o.ship->path = {centre_of(goal)};
            o.ship->task = Task{Task::Attack{}};
            other.scene.tick.sailed.blocked.push_back(
                {o.id, goal, false, true, other.scene.objects[other.scene.objects.size() - 2].id});
        }
        other.run();
        for (std::size_t k = 0; k < before.goals.size(); ++k) {
            const Ship& held_up = *other.at(2 * k + 1).ship;
            ASSERT_FALSE(held_up.path.empty());
            EXPECT_NE(point_cell(held_up.path.back()), before.goals[k].first)
                << "a substitute on a sea of " << before.side;
        }
        EXPECT_EQ(taken_goal_run([](End&) {}).path.back(), nearest)
            << "after a call over a sea of " << before.side;
    }
    // Bound for (4, 4) under the held-up ship's id: not kept off.
    const Ship shared = taken_goal_run([](End& end) {
        Object& twin = end.ship(persian, {8, 8});
        twin.ship->path = {{288.0F, 288.0F}};
        twin.id = end.at(0).id;
    });
    ASSERT_FALSE(shared.path.empty());
    EXPECT_EQ(shared.path.back(), nearest);
}

// The courses' counts are kept from call to call and moved by the courses
// that changed: a call before, on a sea of the same size, whose courses hold
// the cells the search would answer, at the places the next call's courses
// take or past the last of them, its ships standing there or bound there,
// leaves the next call's answer as a call with nothing before it gives.
TEST(AfterSailing, SubstituteGoalsAfterCallsWhoseCoursesHeldTheAnswer) {
    struct Before {
        const char* label;
        // Ships standing on the cells, after the held-up ship and the one
        // holding it up, and ships bound for the cells from afar.
        std::vector<Cell> standing;
        std::vector<Cell> bound_for;
    };
    const Before befores[] = {
        {"standing past the next call's courses", {{1, 1}, {4, 4}, {4, 6}}, {}},
        {"standing where the next call's courses lie", {{4, 4}}, {}},
        {"bound there past the next call's courses", {{1, 1}}, {{4, 4}, {4, 6}}},
        {"bound there where the next call's courses lie", {}, {{4, 6}}},
        {"standing and bound there", {{4, 6}, {4, 4}}, {{4, 4}, {4, 6}, {4, 4}}},
    };
    for (const Before& before : befores) {
        End other;
        other.ship(persian, {8, 8});
        Object& held_up = other.ship(greek, {8, 6});
        held_up.ship->path = {centre_of({8, 8})};
        held_up.ship->task = Task{Task::Attack{}};
        for (Cell cell : before.standing)
            other.ship(persian, cell);
        for (std::size_t k = 0; k < before.bound_for.size(); ++k) {
            Object& bound = other.ship(persian, {static_cast<std::int32_t>(k), 9});
            bound.ship->path = {centre_of(before.bound_for[k])};
        }
        other.scene.tick.sailed.blocked.push_back(
            {other.at(1).id, {8, 8}, false, true, other.at(0).id});
        other.run();
        ASSERT_FALSE(other.at(1).ship->path.empty()) << before.label;
        EXPECT_NE(point_cell(other.at(1).ship->path.back()), (Cell{8, 8})) << before.label;
        const Ship next = taken_goal_run([](End&) {});
        ASSERT_FALSE(next.path.empty()) << before.label;
        EXPECT_EQ(next.path.back(), (Point{288.0F, 288.0F})) << before.label;
    }
}

// A ship whose memory is due keeps the remembered cells others still hold,
// then the held cells within three of it in cell order; a cell only objects
// of its own id hold, its own cell and farther cells are left out. The
// ship's memory after the call.
std::vector<Cell> memory_after_call() {
    End end;
    Object& a = end.ship(greek, {5, 5});
    a.ship->path = {{608.0F, 608.0F}};
    a.ship->planned = 0.99F;
    a.ship->remembered = {{8, 8}, {2, 5}};
    end.ship(persian, {4, 4});
    end.ship(persian, {2, 5});
    end.ship(persian, {9, 1});
    end.ship(persian, {4, 6});
    end.building(52, greek, {6, 5});
    end.building(52, greek, {4, 6});
    end.add(ObjectKind{ObjectKind::Monster{504}}, 504, std::nullopt, {5, 5});
    // The buildings carry the ship's id: (6, 5) is its own alone, (4, 6) is
    // shared with another ship.
    const ObjectId own = end.at(0).id;
    end.at(5).id = own;
    end.at(6).id = own;
    end.run();
    const Object& after = end.at(0);
    EXPECT_EQ(after.id, own);
    EXPECT_EQ(after.ship->path.back(), (Point{608.0F, 608.0F})) << "no remembered cell on it";
    return after.ship->remembered;
}

TEST(AfterSailing, MemoryIsTheCellsOthersHoldNearby) {
    EXPECT_EQ(memory_after_call(), (std::vector<Cell>{{2, 5}, {4, 4}, {4, 6}}));
}

// The end of the tick keeps its room from call to call: what a call over
// another scene found, on a sea of the same size or another and with ships
// whose memories were due, leaves no trace in the next call's answers.
TEST(AfterSailing, ACallAnswersAsTheFirstAfterOtherScenes) {
    struct Before {
        std::uint32_t side = 0;
        std::vector<Cell> ships;
    };
    const Before befores[] = {
        {10, {{6, 6}, {3, 3}, {5, 7}}},
        {24, {{20, 20}, {6, 6}, {4, 5}}},
        {4, {{1, 1}, {2, 2}}},
    };
    for (const Before& before : befores) {
        End other(before.side);
        for (const Cell cell : before.ships) {
            Object& o = other.ship(persian, cell);
            o.ship->path = {{cell_centre(0), cell_centre(0)}};
            o.ship->planned = 0.99F;
            o.ship->remembered = {{0, 0}, cell};
        }
        other.run();
        EXPECT_EQ(memory_after_call(), (std::vector<Cell>{{2, 5}, {4, 4}, {4, 6}}))
            << "after a call over a sea of " << before.side;
    }
}

// A due ship whose route crosses a cell of its refreshed memory is given the
// planner's route to the same end around every remembered cell, those off
// the map among them, and its memory keeps them in their order: with a cell
// off the map remembered already, with one only now held within three of
// it, and with every cell on the map. A ship due after it in the same call
// remembers a cell of that memory as its own.
TEST(AfterSailing, RouteCrossingTheMemoryIsPlannedAroundIt) {
    struct Row {
        const char* label;
        std::vector<Cell> remembered;
        bool held_off_the_map = false;
        std::vector<Cell> memory;
    };
    const Row rows[] = {
        {"remembered off the map", {{0, -1}}, true, {{0, -1}, {-1, 4}, {3, 5}}},
        {"held off the map nearby", {}, true, {{-1, 4}, {3, 5}}},
        {"all on the map", {{3, 5}}, false, {{3, 5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        End end;
        Object& a = end.ship(greek, {1, 5});
        a.ship->path = {{160.0F, 352.0F},
                        {224.0F, 352.0F},
                        {288.0F, 352.0F},
                        {352.0F, 352.0F},
                        {416.0F, 352.0F}};
        a.ship->planned = 0.99F;
        a.ship->remembered = row.remembered;
        end.ship(persian, {3, 5});
        end.ship(persian, {0, -1});
        if (row.held_off_the_map) end.building(52, greek, {-1, 4});
        Object& later = end.ship(greek, {5, 8});
        later.ship->path = {{cell_centre(5), cell_centre(9)}};
        later.ship->planned = 0.99F;
        const std::size_t last = end.scene.objects.size() - 1;
        Scene before = end.scene;
        const std::optional<PlannedRoute> around =
            plan_route(before, 0, before.objects[0].x, before.objects[0].y, 416.0F, 352.0F,
                       CellSet(row.memory.begin(), row.memory.end()), RouteMode::ToCell, 0);
        ASSERT_TRUE(around.has_value());
        ASSERT_FALSE(
            std::ranges::any_of(*around, [](Point p) { return point_cell(p) == Cell{3, 5}; }));
        end.run();
        EXPECT_EQ(end.at(0).ship->remembered, row.memory);
        EXPECT_EQ(end.at(0).ship->path, *around);
        EXPECT_EQ(end.at(last).ship->remembered, (std::vector<Cell>{{3, 5}}));
    }
}

TEST(AfterSailing, ObjectOrderKeptWithoutMoves) {
    End end;
    end.ship(greek, {2, 6});
    end.ship(greek, {2, 1});
    end.run();
    EXPECT_EQ(end.at(0).id, ObjectId{1U});
    end.scene.tick.sailed.ships_moved = true;
    end.run();
    EXPECT_EQ(end.at(0).id, ObjectId{2U});
}

TEST(Replan, DetourRule) {
    struct Row {
        std::int64_t a, b;
        bool taken;
    };
    const Row rows[] = {{13, 7, true},  {31, 11, false}, {9, 9, true},    {10, 5, true},
                        {16, 8, false}, {20, 13, true},  {21, 10, false}, {40, 25, true},
                        {4, 0, true},   {9, 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.a << " " << r.b);
        EXPECT_EQ(detour_worth(r.a, r.b), r.taken);
    }
}

// One ship's replanning as the route step makes it, over the objects as they
// stand and with a room of its own.
std::optional<PlannedRoute> replan_alone(Scene& scene, std::size_t index, float goal_x,
                                         float goal_y) {
    StandingCells standing(scene);
    ReplanRoom room(scene.width(), scene.height());
    return replan_around_ships(scene, index, goal_x, goal_y, standing, room);
}

TEST(Replan, YieldingByPriority) {
    // A ship of priority 50 puts nobody on the yield list: the standing ship
    // ahead is an obstacle and remembered.
    End end;
    Object& o = end.ship(greek, {1, 5});
    o.ship->priority = 50;
    end.ship(greek, {3, 5}).ship->priority = 10;
    auto route = replan_alone(end.scene, 0, 352.0F, 352.0F);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(end.at(0).ship->remembered, (std::vector<Cell>{{3, 5}}));
    for (const Point& p : *route)
        EXPECT_NE(cell_of(p.x) * 100 + cell_of(p.y), 305);

    // At 51 the standing low-priority ship yields: nothing remembered, and
    // the direct route through its cell is taken.
    End high;
    high.ship(greek, {1, 5}).ship->priority = 51;
    high.ship(greek, {3, 5}).ship->priority = 10;
    auto direct = replan_alone(high.scene, 0, 352.0F, 352.0F);
    ASSERT_TRUE(direct.has_value());
    EXPECT_TRUE(high.at(0).ship->remembered.empty());
    EXPECT_EQ(direct->size(), 4U);
}

TEST(Replan, EqualPriorityYieldsToTheSmallerId) {
    End end;
    end.ship(greek, {1, 5}).ship->priority = 60;
    end.ship(greek, {3, 5}).ship->priority = 60;
    replan_alone(end.scene, 0, 352.0F, 352.0F);
    EXPECT_TRUE(end.at(0).ship->remembered.empty());
    replan_alone(end.scene, 1, 32.0F, 352.0F);
    EXPECT_EQ(end.at(1).ship->remembered, (std::vector<Cell>{{1, 5}}));
}

// A standing ship of the same priority and a larger id on the way yields but
// is planned around: the detour is taken when the rule finds it worth its
// length against the direct route, which is then forgotten, and otherwise the
// direct route, the standing ship remembered. Each row's answer is the one
// the two routes, planned alone, give by the rule.
TEST(Replan, DetourAroundAStandingYieldingShipByTheRule) {
    struct Row {
        const char* label;
        Cell goal;
        // The land of column 5 but for the standing ship's cell and, below
        // it, from this row on; none without.
        std::optional<std::int32_t> land_until;
        bool detour;
    };
    const Row rows[] = {
        {"short detour on open sea", {6, 10}, std::nullopt, true},
        {"long detour on open sea", {14, 10}, std::nullopt, true},
        {"detour far round a wall", {7, 10}, 17, false},
        {"the wall shut, its near side approached", {7, 10}, 20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        End end(20);
        if (row.land_until) {
            for (std::int32_t y = 0; y < *row.land_until; ++y) {
                if (y == 10) continue;
                const auto at = static_cast<std::size_t>(y * 20 + 5);
                end.scene.map.masks.sea[at] = 0;
                end.scene.map.masks.clear[at] = 0;
            }
        }
        end.ship(greek, {3, 10}).ship->priority = 60;
        end.ship(greek, {5, 10}).ship->priority = 60;
        const float gx = cell_centre(row.goal.x);
        const float gy = cell_centre(row.goal.y);
        Scene alone = end.scene;
        const float sx = alone.objects[0].x;
        const float sy = alone.objects[0].y;
        const std::optional<PlannedRoute> around =
            plan_route(alone, 0, sx, sy, gx, gy, CellSet{{5, 10}}, RouteMode::Approach, 0);
        const std::optional<PlannedRoute> direct =
            plan_route(alone, 0, sx, sy, gx, gy, CellSet{}, RouteMode::Approach, 0);
        ASSERT_TRUE(direct.has_value());
        const std::int64_t la = around ? static_cast<std::int64_t>(around->size()) + 1 : 0;
        const std::int64_t lb = static_cast<std::int64_t>(direct->size()) + 1;
        ASSERT_EQ(around && detour_worth(la, lb), row.detour) << la << " " << lb;

        const std::optional<PlannedRoute> route = replan_alone(end.scene, 0, gx, gy);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(*route, row.detour ? *around : *direct);
        const std::vector<Cell> remembered =
            row.detour ? std::vector<Cell>{} : std::vector<Cell>{{5, 10}};
        EXPECT_EQ(end.at(0).ship->remembered, remembered);
    }
}

TEST(Replan, ForgetsCellsNobodyHolds) {
    End end;
    Object& o = end.ship(greek, {1, 5});
    o.ship->remembered = {{7, 7}, {9, 9}};
    end.ship(persian, {9, 9});
    replan_alone(end.scene, 0, 352.0F, 352.0F);
    // (9, 9) is four cells away, so no obstacle, but it is still held.
    EXPECT_EQ(end.at(0).ship->remembered, (std::vector<Cell>{{9, 9}}));
}

TEST(Replan, KeepsTheHeldRememberedCellsInTheirOrder) {
    End end;
    Object& o = end.ship(greek, {1, 5});
    // Many cells, some twice, at the map's corner and edge, and the ship's
    // own: only those another object stands on stay, once each, in order.
    o.ship->remembered = {{9, 9}, {0, 0}, {7, 7}, {1, 5}, {9, 9}, {4, 4}, {0, 9},
                          {8, 1}, {0, 0}, {6, 6}, {2, 2}, {8, 2}, {3, 3}, {0, 9}};
    end.ship(persian, {9, 9});
    end.ship(persian, {0, 9});
    end.building(52, greek, {0, 0});
    end.add(ObjectKind{ObjectKind::Monster{504}}, 504, std::nullopt, {8, 2});
    end.ship(persian, {6, 6});
    replan_alone(end.scene, 0, 352.0F, 352.0F);
    EXPECT_EQ(end.at(0).ship->remembered,
              (std::vector<Cell>{{9, 9}, {0, 0}, {0, 9}, {6, 6}, {8, 2}}));
}

TEST(Replan, ImpatienceDrawsAndPlansAroundStandingShipsOnly) {
    End end;
    Object& o = end.ship(greek, {1, 5});
    o.ship->waited = 80 * 0.04F + 0.001F;
    Object& moving = end.ship(greek, {2, 5});
    moving.ship->path = {{160.0F, 416.0F}};
    moving.ship->stalled = 1.0F;
    end.ship(greek, {2, 4});
    RngState rng = end.scene.tick.rng;
    draw(rng);
    replan_alone(end.scene, 0, 352.0F, 352.0F);
    EXPECT_EQ(end.scene.tick.rng, rng);
    // The stalled mover does not count as moving, so both are obstacles.
    EXPECT_EQ(end.at(0).ship->remembered, (std::vector<Cell>{{2, 5}, {2, 4}}));

    End patient;
    Object& p = patient.ship(greek, {1, 5});
    p.ship->waited = 50 * 0.04F;
    const RngState before = patient.scene.tick.rng;
    replan_alone(patient.scene, 0, 352.0F, 352.0F);
    EXPECT_EQ(patient.scene.tick.rng, before);
}

TEST(Replan, FreeCellOnRing) {
    Sea sea;
    // In no order and with a repeat, as the courses give them.
    const std::vector<Cell> occupied{{5, 4}, {4, 4}, {5, 4}};
    RingSearch search{{5, 5}, sea_view(sea.scene), false, occupied, {400.0F, 200.0F}};
    EXPECT_EQ(free_cell_on_ring(search, 1), (Cell{6, 4}));
    EXPECT_EQ(free_cell_on_ring(search, 0), (Cell{5, 5}));
    RingSearch corner{{0, 0}, sea_view(sea.scene), false, occupied, {0.0F, 0.0F}};
    EXPECT_EQ(free_cell_on_ring(corner, 1), (Cell{1, 0}));
    EXPECT_EQ(free_cell_on_ring(corner, 12), std::nullopt);
}

} // namespace
} // namespace saltmarch
