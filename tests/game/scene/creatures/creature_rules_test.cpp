// The land creatures' and the flyers' rules that need no running world:
// turns, search windows, coast shapes, animation loops, routes and the
// share of a gaze.

#include "game/scene/creatures/flight.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace saltmarch {
namespace {

// Headings run from 0 to 7, and the turn is (to - from) modulo 8, brought into the range -3 to 4.
// From 0 to 5 is five steps one way and three the other, hence -3. A half turn gives +4, as from 2
// to 6. In C++ a negative difference leaves a negative remainder, so 5 to 0 (-5) needs 8 added to
// give 3.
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
            // An empty row is written {-1, -2}, because no column from 0 to 12 is at most -2. The
            // centre then overrides its row's range with 2.
            std::uint8_t want = i >= rows[j].first && i <= rows[j].second ? 1 : 0;
            if (i == 6 && j == 6) want = 2;
            EXPECT_EQ(pattern(j, i), want) << "row " << j << " column " << i;
        }
}

TEST(SearchPatterns, MarkTheirRowsAndTheCentre) {
    // The helper passes only row and column, so the lambda fixes the flag. With true the marks
    // reach 5 cells from the centre, with false 4; the flyer's pattern reaches 6, the edge of the
    // window.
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
    // The ranges join without a gap from 0 to 255, so each tile number a byte can hold is checked.
    // A mask is a sum of the bits 1, 2, 4 and 8: 9 is 8 + 1.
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
    // These are the nine masks that the ranges above yield. Bit 1 or bit 8 blocks all four halves,
    // bit 2 blocks entries 1 and 3, bit 4 entries 2 and 3. Bits add up: 6 leaves only entry 0
    // open.
    const Halves halves[] = {{0, {false, false, false, false}}, {9, {true, true, true, true}},
                             {1, {true, true, true, true}},     {8, {true, true, true, true}},
                             {2, {false, true, false, true}},   {4, {false, false, true, true}},
                             {3, {true, true, true, true}},     {12, {true, true, true, true}},
                             {6, {false, true, true, true}}};
    for (const Halves& h : halves)
        EXPECT_EQ(shape_halves(h.mask), h.blocked) << int{h.mask};
}

TEST(WalkerLoops, TurnsRunTheShortWayAndWalksSkipTheirStart) {
    struct Row {
        std::uint32_t type;
        WalkerState state;
        std::uint8_t heading, turn_to;
        std::uint64_t step;
        std::int32_t count, first, end;
    };
    // A turning set has the same number of frames for each heading: 96 / 8 = 12 for type 500 and
    // 72 / 8 = 9 for type 502. So 2 to 3 runs from 24 to 36. Heading 0 also closes the circle: 0
    // to 7 starts at 95, since 96 lies past the set, and 7 to 0 stops at 71. An end below the
    // first frame means running backward.
    const Row rows[] = {
        // From east to south-east the cyclops runs backward from the last frame.
        {500, WalkerState::Turning, 0, 7, 0, 96, 95, 84},
        {500, WalkerState::Turning, 2, 3, 0, 96, 24, 36},
        // To east it ends on the last frame.
        {502, WalkerState::Turning, 7, 0, 0, 72, 63, 71},
        {502, WalkerState::Turning, 2, 0, 0, 72, 18, 0},
        {500, WalkerState::Walking, 0, 0, 0, 55, 0, 38},
        {500, WalkerState::Walking, 0, 0, 2, 55, 22, 54},
        {501, WalkerState::Walking, 0, 0, 1, 40, 0, 40},
        {501, WalkerState::Walking, 0, 0, 5, 40, 20, 40},
        {502, WalkerState::Walking, 0, 0, 3, 30, 19, 30},
        {500, WalkerState::Idle, 3, 0, 0, 12, 0, 12},
    };
    for (const Row& r : rows)
        EXPECT_EQ(walker_loop(r.type, r.state, r.heading, r.turn_to, r.step, r.count),
                  (std::pair{r.first, r.end}))
            << r.type << " state " << int{walker_state_number(r.state)};
}

TEST(WalkerLoops, FrameDelaysByState) {
    // The index is the state's number. WalkerState has a fixed underlying type, so a number
    // without a named state is still a valid value to pass.
    const std::uint32_t delays[] = {1, 25, 1, 1, 1, 2, 2, 2};
    // A state past Turning, as a saved game may hold, waits as Turning does.
    for (std::uint8_t s = 0; s < 8; ++s)
        EXPECT_EQ(walker_frame_delay(WalkerState{s}), delays[s]);
}

// Values just below a square catch rounding to the nearest: the root of 24 is about 4.9 and must
// give 4. A negative value gives 0.
TEST(IntegerRoot, RoundsDown) {
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 2}, {9, 3}, {24, 4}, {25, 5}, {50, 7}, {-4, 0}};
    for (auto [v, r] : rows)
        EXPECT_EQ(isqrt(v), r) << v;
}

// Checks what a route must keep without fixing its shape. A step's direction is the one by which
// its cell was entered, so entry k is compared with entry k - 1, and the start's own direction is
// not looked at.
void expect_connected(const std::vector<PathStep>& route, Cell start, Cell goal) {
    // Calling front() or back() on an empty vector is undefined, so the check must come first. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_FALSE(route.empty());
    EXPECT_EQ((Cell{route.front().x, route.front().y}), start);
    EXPECT_EQ((Cell{route.back().x, route.back().y}), goal);
    for (std::size_t k = 1; k < route.size(); ++k) {
        Cell d = direction_step(route[k].dir);
        EXPECT_EQ(route[k].x - route[k - 1].x, d.x) << "entry " << k;
        EXPECT_EQ(route[k].y - route[k - 1].y, d.y) << "entry " << k;
    }
}

TEST(FlightPath, StraightAheadIsTheStartAndEachCell) {
    // The arguments are the map's width and height, the start, the heading and the goal. Heading 0
    // points along +x, and the start is itself the first entry of the route.
    auto route = flight_path(20, 20, 5, 5, 0, 8, 5);
    ASSERT_TRUE(route);
    EXPECT_EQ(*route, (std::vector<PathStep>{{5, 5, 0}, {6, 5, 0}, {7, 5, 0}, {8, 5, 0}}));
}

TEST(FlightPath, TurnsTowardGoalsOnEverySideAndArrives) {
    struct Row {
        std::uint8_t heading;
        Cell start, goal;
    };
    // Some goals lie straight behind: heading 4 faces -x while the goal is at a larger x, and in
    // the row from (5, 5) to (4, 5) heading 0 faces away from the neighbouring cell.
    const Row rows[] = {
        {0, {5, 5}, {10, 7}},   {4, {5, 5}, {8, 5}}, {2, {5, 5}, {7, 6}}, {6, {5, 5}, {6, 7}},
        {1, {9, 9}, {3, 12}},   {3, {5, 5}, {5, 9}}, {7, {6, 6}, {4, 4}}, {0, {5, 5}, {4, 5}},
        {5, {10, 10}, {12, 4}}, {2, {1, 1}, {2, 3}},
    };
    for (const Row& r : rows) {
        auto route = flight_path(20, 20, r.start.x, r.start.y, r.heading, r.goal.x, r.goal.y);
        ASSERT_TRUE(route) << int{r.heading};
        expect_connected(*route, r.start, r.goal);
        EXPECT_GE(route->size(), 2U);
    }
}

TEST(FlightPath, AGoalBehindAtTheMapEdgeStillGivesARoute) {
    // Turning round by the short way would leave the map: the other sense
    // or the last attempt keeps inside.
    auto route = flight_path(8, 8, 1, 0, 0, 0, 0);
    // The start is on row 0 facing +x, with the goal in the corner right behind it, so a turn
    // through y = -1 is not possible.
    ASSERT_TRUE(route);
    expect_connected(*route, {1, 0}, {0, 0});
}

TEST(GazePoints, ShareByTheNumberStruck) {
    // The 88000 points are divided by the number struck and rounded down: three get 29333 each.
    // From four on the share stays at 22000, where five would otherwise get 17600. With none
    // struck the result is 0, so the division must not be reached.
    const std::pair<std::size_t, std::uint32_t> rows[] = {{0, 0},      {1, 88000}, {2, 44000},
                                                          {3, 29333},  {4, 22000}, {5, 22000},
                                                          {49, 22000}, {50, 22000}};
    for (auto [n, points] : rows)
        EXPECT_EQ(gaze_points(n), points) << n;
}

} // namespace
} // namespace saltmarch
