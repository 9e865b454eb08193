#include "game/scene/movement/walk_path.hpp"
#include "tests/game/scene/movement/walk_field.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

using test::WalkField;
using Rows = std::vector<std::string>;

CellRect whole(const WalkField& g) {
    return CellRect::from_corners(0, 0, g.width - 1, g.height - 1);
}

// The cost fields and paths of the wave on the shapes that decide a route:
// open water, a wall with one gap, a bay open away from the start, a winding
// channel, islands and a goal walled off. Each grid shows the costs that
// find_walk_path left (from the goal, which holds 1).
TEST(WalkPath, GoldenCostGridsAndPaths) {
    struct Row {
        std::string_view label;
        Rows map;
        Rows costs;
        std::optional<WalkPath> path;
    };
    const Row rows[] = {
        {"wall with a gap",
         {"S~.~~~~", "~~.~~~~", "~~.~~G~", "~~~~~~~", "~~.~~~~"},
         {" 16 15  #  7  6  5  6", " 14 13  #  6  4  3  4", " 13 11  #  5  3  1  3",
          " 12 10  8  6  4  3  4", " 13 11  #  7  6  5  6"},
         WalkPath{{0, 0, 0}, {0, 1, 6}, {1, 2, 7}, {2, 3, 7}, {3, 2, 1}, {4, 2, 0}, {5, 2, 0}}},
        {"bay open away from the start",
         {"~~~~~~~~", "~.~~~~.~", "~.~G~~.~", "~.~~~~.~", "~......~", "~~~~~~~~", "~~~S~~~~"},
         {"  9  7  6  5  6  7  9 11", " 10  #  4  3  4  6  # 12", " 12  #  3  1  3  5  # 14",
          " 14  #  4  3  4  6  # 16", " 16  #  #  #  #  #  # 18", " 18 19 21 23 25 23 21 20",
          " 20 21 22 24 26 24 23 22"},
         WalkPath{{3, 6, 0},
                  {2, 6, 4},
                  {1, 5, 3},
                  {0, 4, 3},
                  {0, 3, 2},
                  {0, 2, 2},
                  {0, 1, 2},
                  {1, 0, 1},
                  {2, 1, 7},
                  {3, 2, 7}}},
        {"winding diagonal channel",
         {"S~......", ".~~.....", "..~~....", "...~~...", "..~~....", ".~~.....", "G~......"},
         {" 19 18  #  #  #  #  #  #", "  # 16 15  #  #  #  #  #", "  #  # 13 12  #  #  #  #",
          "  #  #  # 10 12  #  #  #", "  #  #  7  9  #  #  #  #", "  #  4  6  #  #  #  #  #",
          "  1  3  #  #  #  #  #  #"},
         WalkPath{{0, 0, 0}, {1, 1, 7}, {2, 2, 7}, {3, 3, 7}, {2, 4, 5}, {1, 5, 5}, {0, 6, 5}}},
        {"islands",
         {"S~~~~~~~", "~~..~~.~", "~~..~~.~", "~~~~~~~~", "~.~~~..~", "~.~~~..G"},
         {" 21 19 17 15 14 13 12 11", " 20 20  #  # 12 11  #  9", " 19 17  #  # 11  9  #  7",
          " 18 16 14 12 10  8  6  5", " 19  # 15 13 11  #  #  3", "  .  # 16 14 13  #  #  1"},
         WalkPath{{0, 0, 0},
                  {1, 0, 0},
                  {2, 0, 0},
                  {3, 0, 0},
                  {4, 1, 7},
                  {5, 2, 7},
                  {6, 3, 7},
                  {7, 4, 7},
                  {7, 5, 6}}},
        {"goal walled off",
         {"S~~.~~~~", "~~~.~~~~", "~~~.~~G~", "~~~.~~~~"},
         {"  .  .  .  #  7  6  5  6", "  .  .  .  #  6  4  3  4", "  .  .  .  #  5  3  1  3",
          "  .  .  .  #  6  4  3  4"},
         std::nullopt},
        {"open water, the line needs no wave",
         {"S~~~~", "~~~~~", "~~~~G"},
         {"  .  .  .  .  .", "  .  .  .  .  .", "  .  .  .  .  ."},
         WalkPath{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 7}, {4, 2, 7}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        WalkField g(row.map);
        const auto path = find_walk_path(g.view(), g.find('S'), g.find('G'), 0);
        EXPECT_EQ(test::grid_rows(g), row.costs);
        EXPECT_EQ(path, row.path);
    }
}

// Worked out by hand, sweep by sweep: every run's back diagonal, front and
// far diagonal, then the turns; the fourth sweep finds its list empty.
TEST(WalkSearch, OpenGridFromTheCentre) {
    WalkField g({"~~~~~", "~~~~~", "~~S~~", "~~~~~", "~~~~~"});
    EXPECT_EQ(walk_search(g.view(), whole(g), g.find('S'), {-1, -1}, 100, no_direction, 0), 2);
    EXPECT_EQ(test::grid_rows(g), (Rows{"  7  6  5  6  7", "  6  4  3  4  6", "  5  3  1  3  5",
                                        "  6  4  3  4  6", "  7  6  5  6  7"}));
}

TEST(WalkSearch, SweepLimitTargetAndBias) {
    const Rows open(9, std::string(9, '~'));
    {
        SCOPED_TRACE("limit 0 writes only the source");
        WalkField g(open);
        EXPECT_EQ(walk_search(g.view(), whole(g), {4, 4}, {-1, -1}, 0, no_direction, 0), 0);
        for (std::int32_t y = 0; y < g.height; ++y)
            for (std::int32_t x = 0; x < g.width; ++x)
                EXPECT_EQ(g.at(x, y), (x == 4 && y == 4) ? 1 : 0);
    }
    {
        SCOPED_TRACE("the limit ends the wave after that many sweeps");
        WalkField g(open);
        EXPECT_EQ(walk_search(g.view(), whole(g), {4, 4}, {-1, -1}, 1, no_direction, 0), 1);
        EXPECT_EQ(g.at(5, 4), 3);
        EXPECT_EQ(g.at(6, 4), 0);
    }
    {
        SCOPED_TRACE("a target stops the sweep it is written in, or runs the extra sweeps");
        WalkField stop(open);
        WalkField extra(open);
        const auto n0 = walk_search(stop.view(), whole(stop), {0, 4}, {3, 4}, 100, no_direction, 0);
        const auto n3 =
            walk_search(extra.view(), whole(extra), {0, 4}, {3, 4}, 100, no_direction, 3);
        EXPECT_EQ(n0, 3);
        EXPECT_EQ(n3, n0 + 3);
        EXPECT_EQ(stop.at(3, 4), 7);
        EXPECT_EQ(stop.at(4, 4), 0);
        EXPECT_EQ(extra.at(6, 4), 13);
        EXPECT_EQ(extra.at(7, 4), 0);
    }
    {
        SCOPED_TRACE("the bias lowers its neighbour of the source once, after the first sweep");
        WalkField g(open);
        walk_search(g.view(), whole(g), {4, 4}, {-1, -1}, 100, 0, 0);
        EXPECT_EQ(g.at(5, 4), 2);
        EXPECT_EQ(g.at(3, 4), 3);
        // The neighbour's lowered cost is what the next column was built from.
        EXPECT_EQ(g.at(6, 4), 4);
        WalkField blocked({"~~~", "~S.", "~~~"});
        walk_search(blocked.view(), whole(blocked), {1, 1}, {-1, -1}, 100, 0, 0);
        EXPECT_EQ(blocked.at(2, 1), -2);
    }
    {
        SCOPED_TRACE("bounds keep the wave inside them");
        WalkField g(open);
        walk_search(g.view(), CellRect::from_corners(2, 2, 5, 5), {3, 3}, {-1, -1}, 100,
                    no_direction, 0);
        for (std::int32_t y = 0; y < g.height; ++y)
            for (std::int32_t x = 0; x < g.width; ++x)
                EXPECT_EQ(g.at(x, y) > 0, x >= 2 && x <= 5 && y >= 2 && y <= 5) << x << "," << y;
    }
}

// A wave's costs are capped at twice its sweeps' limit and 2 more, and a row
// cell the cap refuses stays unwritten; from the corner the diagonal costs
// rise by 3 a sweep, so the cap binds within the limit's sweeps (here at 14,
// 10 and 20), first in the sweep where 3 x the sweep passes it.
TEST(WalkSearch, CostsPastTheCapStayUnwritten) {
    const Rows open(10, std::string(10, '~'));
    const Rows walled{"~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "#######~~~", "~~~~~~~~~~",
                      "~~~~~~~~~~", "~#########", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"};
    struct Case {
        const Rows* map;
        std::int32_t limit;
        std::uint8_t bias;
        Rows costs;
    };
    const std::vector<Case> cases{
        {&open, 6, no_direction,
         Rows{"  1  3  5  7  9 11 13  .  .  .", "  3  4  6  8 10 12 14  .  .  .",
              "  5  6  7  9 11 13  .  .  .  .", "  7  8  9 10 12 14  .  .  .  .",
              "  9 10 11 12 13  .  .  .  .  .", " 11 12 13 14  .  .  .  .  .  .",
              " 13 14  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  .",
              "  .  .  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  ."}},
        {&open, 4, 7,
         Rows{"  1  3  5  7  9  .  .  .  .  .", "  3  3  5  7  9  .  .  .  .  .",
              "  5  6  6  8 10  .  .  .  .  .", "  7  8  9  9  .  .  .  .  .  .",
              "  9 10  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  .",
              "  .  .  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  .",
              "  .  .  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  ."}},
        {&walled, 9, 7,
         Rows{"  1  3  5  7  9 11 13 15 17 19", "  3  3  5  7  9 11 13 15 17 19",
              "  5  6  6  8 10 12 14 16 18 20", "  #  #  #  #  #  #  # 17 19  .",
              "  .  .  .  .  .  . 20 19 20  .", "  .  .  .  .  .  .  .  .  .  .",
              "  .  #  #  #  #  #  #  #  #  #", "  .  .  .  .  .  .  .  .  .  .",
              "  .  .  .  .  .  .  .  .  .  .", "  .  .  .  .  .  .  .  .  .  ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        WalkField g(*c.map);
        EXPECT_EQ(walk_search(g.view(), whole(g), {0, 0}, {-1, -1}, c.limit, c.bias, 0), c.limit);
        EXPECT_EQ(test::grid_rows(g), c.costs);
    }
}

TEST(WalkPath, StraightLines) {
    struct Row {
        std::string_view label;
        Rows map;
        std::uint8_t dir;
        WalkPath path;
    };
    const Row rows[] = {
        {"three east one south: east, east, south-east",
         {"S~~~", "~~~G"},
         0,
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 7}}},
        {"preferring south-east: south-east, east, east",
         {"S~~~", "~~~G"},
         7,
         {{0, 0, 7}, {1, 1, 7}, {2, 1, 0}, {3, 1, 0}}},
        {"blocked in its first order, taken in the other",
         {"S~.~", "~~~G"},
         0,
         {{0, 0, 7}, {1, 1, 7}, {2, 1, 0}, {3, 1, 0}}},
        {"start equal to goal: two points with the given dir",
         {"~~~", "~S~", "~~~"},
         5,
         {{1, 1, 5}, {1, 1, 5}}},
        {"north-west diagonal",
         {"G~~~", "~~~~", "~~~~", "~~~S"},
         0,
         {{3, 3, 3}, {2, 2, 3}, {1, 1, 3}, {0, 0, 3}}},
        {"steep north-east",
         {"~~~G", "~~~~", "~~~~", "~~S~"},
         no_direction,
         {{2, 3, 2}, {2, 2, 2}, {2, 1, 2}, {3, 0, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        WalkField g(row.map);
        const Cell goal = g.find('G').x < 0 ? g.find('S') : g.find('G');
        EXPECT_EQ(find_walk_path(g.view(), g.find('S'), goal, row.dir), row.path);
    }
}

TEST(WalkPath, DownhillTraceTies) {
    // Equal scores: a diagonal that keeps the previous direction wins; a
    // straight neighbour beats diagonals of its score only while coming
    // straight.
    struct Row {
        std::string_view label;
        std::vector<std::int16_t> cells;
        std::uint8_t previous;
        std::uint8_t first;
    };
    // 3 × 3 around the centre; the goal is far away (outside), so only costs
    // decide. Layout y rows: NW N NE / W C E / SW S SE.
    const Row rows[] = {
        {"lower diagonal score wins", {9, 9, 9, 9, 20, 5, 9, 9, 3}, 0, 7},
        {"equal diagonal keeps the previous direction", {9, 9, 5, 9, 20, 9, 9, 9, 5}, 1, 1},
        {"equal diagonal without it: the first examined", {9, 9, 5, 9, 20, 9, 9, 9, 5}, 0, 1},
        {"straight beats a diagonal of equal score while coming straight",
         {9, 9, 5, 9, 20, 6, 9, 9, 9},
         0,
         0},
        {"not while coming diagonally", {9, 9, 5, 9, 20, 6, 9, 9, 9}, 7, 1},
        {"equal straights keep the previous one", {9, 5, 9, 5, 20, 9, 9, 9, 9}, 2, 2},
        {"equal straights: the later one unless the best is the previous",
         {9, 5, 9, 5, 20, 9, 9, 9, 9},
         0,
         4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<std::int16_t> cells = row.cells;
        const WalkGrid grid{3, 3, cells};
        WalkPath path;
        // The goal lies outside: the trace steps once, then has nowhere lower.
        trace_down(grid, {1, 1}, {-5, -5}, row.previous, path);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().dir, row.first);
    }
}

TEST(WalkPathNear, EndsNearTheGoal) {
    {
        SCOPED_TRACE("near 1 on a clear line ends beside the goal, reached");
        WalkField g({"S~~~~~", "~~~~~~", "~~~~~G"});
        const auto near = find_walk_path_near(g.view(), {0, 0}, {5, 2}, 0, 1);
        ASSERT_TRUE(near);
        EXPECT_TRUE(near->reached);
        EXPECT_EQ(near->path.back(), (WalkStep{4, 1, 7}));
        EXPECT_EQ(near_end_cell(g.view(), {0, 0}, {5, 2}, 0, 1), (Cell{4, 1}));
    }
    {
        SCOPED_TRACE("near 1 after a wave ends beside the goal, never on it");
        WalkField g({"S~.~~~", "~~.~~~", "~~.~~G", "~~~~~~"});
        const auto near = find_walk_path_near(g.view(), g.find('S'), g.find('G'), 0, 1);
        ASSERT_TRUE(near);
        EXPECT_TRUE(near->reached);
        const WalkStep end = near->path.back();
        EXPECT_EQ(octagonal_distance({end.x, end.y}, g.find('G')), 1);
        WalkField again({"S~.~~~", "~~.~~~", "~~.~~G", "~~~~~~"});
        EXPECT_EQ(near_end_cell(again.view(), again.find('S'), again.find('G'), 0, 1),
                  (Cell{end.x, end.y}));
    }
    {
        SCOPED_TRACE("from beside the goal the start comes twice");
        WalkField g({"~~~", "~SG", "~~~"});
        const auto near = find_walk_path_near(g.view(), {1, 1}, {2, 1}, 0, 1);
        ASSERT_TRUE(near);
        EXPECT_EQ(near->path, (WalkPath{{1, 1, 0}, {1, 1, 0}}));
    }
    {
        SCOPED_TRACE("a walled-off goal: the reached cell nearest to it, then the cheaper");
        WalkField g({"S~~~~~~~", "~~~~~~~~", "~~~~...~", "~~~~.G.~", "~~~~...~", "~~~~~~~~"});
        const auto near = find_walk_path_near(g.view(), g.find('S'), g.find('G'), 0, 0);
        ASSERT_TRUE(near);
        EXPECT_FALSE(near->reached);
        EXPECT_EQ(near->path, (WalkPath{{0, 0, 0}, {1, 0, 0}, {2, 1, 7}, {3, 2, 7}}));
        // The bias toward the preferred direction lowered the first step.
        EXPECT_EQ(g.at(1, 0), 2);
    }
    {
        SCOPED_TRACE("an offset of (2, 2) is 2 when the line is written, 3 when tested");
        WalkField g({"S~~~~", "~~~~~", "~~~~~", "~~~~~", "~~~~G"});
        const auto near = find_walk_path_near(g.view(), {0, 0}, {4, 4}, 0, 2);
        ASSERT_TRUE(near);
        EXPECT_EQ(near->path, (WalkPath{{0, 0, 7}, {1, 1, 7}, {2, 2, 7}}));
    }
    {
        SCOPED_TRACE("the end cell is the start");
        WalkField g({"S.~~~~", "..~~~~", "~~~~~G"});
        const auto near = find_walk_path_near(g.view(), {0, 0}, {5, 2}, 0, 0);
        ASSERT_TRUE(near);
        EXPECT_EQ(near->path, (WalkPath{{0, 0, 0}, {0, 0, 4}}));
        EXPECT_FALSE(near->reached);
    }
}

// A near wave ended once its answer is settled must give the whole wave's
// answer: goals under a blocked cell or walled off, inland, in a pocket the
// wave never enters, at the grid's corners and edges, beside the start, for
// several near distances and preferred directions, over hand-drawn and
// scattered seas.
// Hand-drawn seas and scattered islands, from a fixed generator, for the
// checks that a wave ended early gives the whole wave's answer.
std::vector<Rows> settle_maps() {
    std::vector<Rows> maps = {
        {"~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~.~~~~~~~~~", "~~~~~~~~~~~~~~~~",
         "~~~~~~~~~~~~.~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~"},
        {"~~~~~~~~~~~~", "~~~~~.....~~", "~~~~~.....~~", "~~~~~.....~~", "~~~~~.....~~",
         "~~~~~~~~~~~~", "~~~...~~~~~~", "~~~.~.~~~~~~", "~~~...~~~~~~"},
        {"~.~~~~~~~~", "~.~~.~~~~~", "~.~~.~~.~~", "~~~~.~~.~~", "~~.~~~~.~~", "~~.~~~~~~~"},
    };
    // Scattered islands, from a fixed generator.
    std::uint32_t seed = 12345;
    for (std::int32_t k = 0; k < 6; ++k) {
        Rows rows(14, std::string(20, '~'));
        for (std::string& row : rows)
            for (char& c : row) {
                seed = seed * 1103515245U + 12345U;
                if ((seed >> 16) % 100 < static_cast<std::uint32_t>(12 + 6 * k)) c = '.';
            }
        maps.push_back(rows);
    }
    return maps;
}

TEST(WalkPathNear, AWaveEndedOnceSettledGivesTheWholeWavesAnswer) {
    const std::vector<Rows> maps = settle_maps();
    std::size_t shortened = 0;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const WalkField base(maps[m]);
        std::vector<Cell> goals;
        for (std::int32_t y = 0; y < base.height; ++y)
            for (std::int32_t x = 0; x < base.width; ++x)
                if (base.at(x, y) < 0 || x == 0 || y == 0 || x == base.width - 1 ||
                    y == base.height - 1 || (x + 3 * y) % 11 == 0)
                    goals.push_back({x, y});
        const Cell starts[] = {{0, 0}, {base.width / 2, base.height / 2}, {base.width - 1, 1}};
        for (const Cell start : starts)
            for (const Cell goal : goals)
                for (const std::int32_t near : {0, 1, 5})
                    for (const std::uint8_t dir : {std::uint8_t{5}, no_direction}) {
                        SCOPED_TRACE(testing::Message()
                                     << "map " << m << " from " << start.x << "," << start.y
                                     << " to " << goal.x << "," << goal.y << " near " << near
                                     << " dir " << int{dir});
                        WalkField whole_wave = base;
                        WalkField settled = base;
                        const auto a = find_walk_path_near(whole_wave.view(), start, goal, dir,
                                                           near, SearchWave::Whole);
                        const auto b = find_walk_path_near(settled.view(), start, goal, dir, near,
                                                           SearchWave::UntilSettled);
                        ASSERT_EQ(a.has_value(), b.has_value());
                        if (a) {
                            EXPECT_EQ(a->path, b->path);
                            EXPECT_EQ(a->reached, b->reached);
                        }
                        WalkField end = base;
                        EXPECT_EQ(near_end_cell(end.view(), start, goal, dir, near,
                                                SearchWave::UntilSettled),
                                  near_end_cell(WalkField(base).view(), start, goal, dir, near,
                                                SearchWave::Whole));
                        if (std::ranges::count_if(settled.cells, [](auto v) { return v > 0; }) <
                            std::ranges::count_if(whole_wave.cells, [](auto v) { return v > 0; }))
                            ++shortened;
                    }
    }
    // The check is not idle: many of the waves ended early, half of them
    // only because no cell left at 0 in the rings or beside the way back
    // could any longer weigh less than the cells the answer takes.
    EXPECT_GT(shortened, 4500U);
    // Here the rings are settled sweeps before the trace back is: a cell
    // beside its way is written later, and cheaper than the way it took.
    const WalkField late(
        {"~~.~.~...~..~.......~.~", ".~....~.~...~~~~.~.~~~.", "~~.~.~~.~~....~~~.~~~.~",
         ".~..........~..~...~.~.", "~..~~.~..~....~..G~~~~~", "..~.~~.~~.~..~.~...~~~.",
         "~.~~~~.~~.~.~...~~.~~~~", "~..~~~.~.~~~~~.....~.~.", "~~~~..~~~~~~..~~~~~~...",
         "~~.~.~~~~..~~~~.~...~.~", ".~....~~~.....~.~...~~~", "~~.~~~~~.~..~~.~.~~~~..",
         "~~.~~.~.~~~~~~.~~.~.~~~", "~S....~..~.~...~.~.~~~~", "~.~.......~..~~.~~~~.~~",
         "..~.~~.~~~~.~...~~...~~", "~~..~.~.~~.~..~~~~.~..~", "~~~.....~.~.~~.~.~.~...",
         "~.~~.~~.~.~~.~..~.~~.~~"});
    WalkField whole_wave = late;
    WalkField settled = late;
    const auto a = find_walk_path_near(whole_wave.view(), late.find('S'), late.find('G'),
                                       no_direction, 1, SearchWave::Whole);
    const auto b = find_walk_path_near(settled.view(), late.find('S'), late.find('G'), no_direction,
                                       1, SearchWave::UntilSettled);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->path, b->path);
}

// A goal in a puddle closed off inland, or on land beside such puddles, is
// never reached, and the whole wave would flood all the sea before giving
// the best cell around it: the wave ends once settled, the puddles' cells
// known to stay at 0, with the whole wave's answer. A puddle open to the
// sea, or too large to gather, is left to the wave.
TEST(WalkPathNear, AGoalAmongClosedPuddlesEndsTheWaveEarly) {
    struct Puddles {
        std::int32_t x0, y0, x1, y1;
    };
    // An island of columns 4 to 23 and rows 4 to 19 in a sea of 120 by 70,
    // with free cells cut out of it.
    auto island = [](std::initializer_list<Puddles> puddles) {
        Rows rows(70, std::string(120, '~'));
        for (std::size_t y = 4; y <= 19; ++y)
            for (std::size_t x = 4; x <= 23; ++x)
                rows[y][x] = '.';
        for (const Puddles& p : puddles)
            for (std::int32_t y = p.y0; y <= p.y1; ++y)
                for (std::int32_t x = p.x0; x <= p.x1; ++x)
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '~';
        return rows;
    };
    struct Row {
        std::string_view label;
        Rows map;
        Cell goal;
        bool shortened;
    };
    const Rows puddles = island({{9, 8, 10, 9}, {7, 6, 7, 6}, {13, 11, 13, 11}, {12, 6, 12, 7}});
    const Row rows[] = {
        {"a goal in a puddle, others beside it", puddles, {10, 9}, true},
        {"a goal on land among puddles", puddles, {11, 9}, true},
        {"a goal on land with puddles two rings off", puddles, {10, 11}, true},
        {"a goal in a lone cell", island({{6, 10, 6, 10}}), {6, 10}, true},
        {"a goal in a lake of more than 128 cells", island({{6, 6, 20, 15}}), {10, 9}, false},
        {"a goal in a puddle open to the sea",
         island({{9, 8, 10, 9}, {4, 9, 8, 9}}),
         {10, 9},
         false},
    };
    const Cell starts[] = {{2, 9}, {26, 12}, {12, 2}};
    for (const Row& row : rows)
        for (const Cell start : starts)
            for (const std::int32_t near : {0, 1, 2})
                for (const std::uint8_t dir : {std::uint8_t{0}, no_direction}) {
                    SCOPED_TRACE(testing::Message()
                                 << row.label << " from " << start.x << "," << start.y << " near "
                                 << near << " dir " << int{dir});
                    const WalkField base(row.map);
                    WalkField whole_wave = base;
                    WalkField settled = base;
                    const auto a = find_walk_path_near(whole_wave.view(), start, row.goal, dir,
                                                       near, SearchWave::Whole);
                    const auto b = find_walk_path_near(settled.view(), start, row.goal, dir, near,
                                                       SearchWave::UntilSettled);
                    ASSERT_TRUE(a);
                    ASSERT_TRUE(b);
                    EXPECT_EQ(a->path, b->path);
                    EXPECT_EQ(a->reached, b->reached);
                    const auto written = [](const WalkField& g) {
                        return std::ranges::count_if(g.cells, [](auto v) { return v > 0; });
                    };
                    // The puddles' cells are given back their 0.
                    for (std::size_t i = 0; i < base.cells.size(); ++i) {
                        if (base.cells[i] == 0 && whole_wave.cells[i] == 0) {
                            EXPECT_EQ(settled.cells[i], 0);
                        }
                    }
                    if (row.shortened) {
                        EXPECT_LT(2 * written(settled), written(whole_wave));
                    }
                }
}

// The same for a path to a free goal, whose wave from the goal can pass the
// start by and go on over the whole sea: every free start and a spread of
// free goals, for both preferred directions.
TEST(WalkPath, AWaveEndedOnceSettledGivesTheWholeWavesPath) {
    std::size_t shortened = 0;
    for (const Rows& map : settle_maps()) {
        const WalkField base(map);
        for (std::int32_t sy = 0; sy < base.height; ++sy)
            for (std::int32_t sx = 0; sx < base.width; ++sx)
                for (std::int32_t gy = 0; gy < base.height; ++gy)
                    for (std::int32_t gx = 0; gx < base.width; ++gx) {
                        if ((gx + 3 * gy + sx) % 5 != 0) continue;
                        const Cell start{sx, sy};
                        const Cell goal{gx, gy};
                        if (base.at(sx, sy) != 0 || base.at(gx, gy) != 0) continue;
                        for (const std::uint8_t dir : {std::uint8_t{3}, no_direction}) {
                            SCOPED_TRACE(testing::Message()
                                         << "from " << sx << "," << sy << " to " << gx << "," << gy
                                         << " dir " << int{dir});
                            WalkField whole_wave = base;
                            WalkField settled = base;
                            EXPECT_EQ(find_walk_path(whole_wave.view(), start, goal, dir),
                                      find_walk_path(settled.view(), start, goal, dir,
                                                     SearchWave::UntilSettled));
                            if (std::ranges::count_if(settled.cells, [](auto v) { return v > 0; }) <
                                std::ranges::count_if(whole_wave.cells,
                                                      [](auto v) { return v > 0; }))
                                ++shortened;
                        }
                    }
    }
    // The check is not idle: many of the waves ended early, some only
    // because no cell left at 0 beside the way could any longer weigh less
    // than the cells it takes, though the start cost more than the sweeps
    // alone allow.
    EXPECT_GT(shortened, 9000U);
}

// A start whose free stretch is cut off from the goal: a wave ended once
// settled gives the whole wave's answer, and for a stretch of a few cells
// sends no wave at all, so the grid is left as it was. A stretch with a free
// line of four cells from the start, or joined to the goal, is left to the
// wave.
TEST(WalkPath, AStartCutOffFromItsGoalIsAnsweredWithoutAWave) {
    auto lake = [](std::int32_t side) {
        Rows rows(static_cast<std::size_t>(side + 6),
                  std::string(static_cast<std::size_t>(side + 8), '~'));
        for (std::int32_t y = 2; y < side + 4; ++y)
            for (std::int32_t x = 2; x < side + 4; ++x)
                if (y == 2 || y == side + 3 || x == 2 || x == side + 3)
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
        rows[3][3] = 'S';
        rows[1][static_cast<std::size_t>(side + 6)] = 'G';
        return rows;
    };
    struct Row {
        std::string_view label;
        Rows map;
        bool path;
        bool wave;
    };
    Row open_lake{"a lake with a gap", lake(4), true, true};
    open_lake.map[7][4] = '~';
    Row goal_inside{"the goal inside the lake", lake(4), true, true};
    goal_inside.map[1][10] = '~';
    goal_inside.map[5][5] = 'G';
    goal_inside.map[4][4] = '.';
    const Row rows[] = {
        {"a lone cell", {"~~~~~~", "~...~~", "~.S.~G", "~...~~"}, false, false},
        {"a lake of 16 cells", lake(4), false, false},
        {"a lake of 25 cells, four of them in a line from the start", lake(5), false, true},
        open_lake,
        goal_inside,
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        WalkField whole_wave(row.map);
        WalkField settled(row.map);
        const Cell s = whole_wave.find('S');
        const Cell g = whole_wave.find('G');
        const auto a = find_walk_path(whole_wave.view(), s, g, no_direction);
        const auto b = find_walk_path(settled.view(), s, g, no_direction, SearchWave::UntilSettled);
        EXPECT_EQ(a, b);
        EXPECT_EQ(b.has_value(), row.path);
        EXPECT_EQ(settled.cells != WalkField(row.map).cells, row.wave);
    }
}

TEST(WalkPath, OutsideOrBrokenGridsGiveNothingAndWriteNothing) {
    WalkField g({"~~~~", "~~~~", "~~~~"});
    const WalkGrid grid = g.view();
    const Cell inside{1, 1};
    for (const Cell& outside : {Cell{-1, 0}, Cell{4, 0}, Cell{0, 3}, Cell{0, -7}}) {
        SCOPED_TRACE(testing::Message() << outside.x << "," << outside.y);
        EXPECT_FALSE(find_walk_path(grid, inside, outside, 0));
        EXPECT_FALSE(find_walk_path(grid, outside, inside, 0));
        EXPECT_FALSE(find_walk_path_near(grid, inside, outside, 0, 1));
        EXPECT_FALSE(near_end_cell(grid, outside, inside, 0, 1));
    }
    WalkField blocked({"S.", ".G"});
    EXPECT_FALSE(find_walk_path(blocked.view(), {0, 0}, {1, 0}, 0));
    for (std::int16_t v : g.cells)
        EXPECT_EQ(v, 0);
    // A view promising more cells than it holds is no grid at all.
    std::vector<std::int16_t> few(5, 0);
    const WalkGrid short_view{3, 3, few};
    EXPECT_FALSE(find_walk_path(short_view, {0, 0}, {2, 2}, 0));
    EXPECT_EQ(walk_search(short_view, CellRect::from_corners(0, 0, 2, 2), {0, 0}, {-1, -1}, 10,
                          no_direction, 0),
              0);
    EXPECT_FALSE(nearest_reached_cell(short_view, {1, 1}, 0));
    // Bounds beyond the grid are cut to it.
    WalkField small({"~~", "~~"});
    walk_search(small.view(), CellRect::from_corners(-5, -5, 50, 50), {0, 0}, {-1, -1}, 10,
                no_direction, 0);
    EXPECT_EQ(test::grid_rows(small), (Rows{"  1  3", "  3  4"}));
}

// A search tells how far its wave went: every cell it wrote lies within that
// many rows and columns of the wave's source, and a search that sent no wave
// (a clear line, a start cut off) wrote nothing. A grid kept for many
// searches is put back from this alone.
TEST(WalkPath, AWaveWritesNoCellFartherThanItTells) {
    std::size_t waves = 0;
    std::size_t lines = 0;
    for (const Rows& map : settle_maps()) {
        const WalkField base(map);
        for (std::int32_t k = 0; k < base.width * base.height; k += 7) {
            const Cell start{k % base.width, k / base.width};
            for (std::int32_t j = 3; j < base.width * base.height; j += 11) {
                const Cell goal{j % base.width, j / base.width};
                for (std::int32_t near : {-1, 0, 2, 5}) {
                    for (const SearchWave kind : {SearchWave::Whole, SearchWave::UntilSettled}) {
                        SCOPED_TRACE(testing::Message()
                                     << "from " << start.x << "," << start.y << " to " << goal.x
                                     << "," << goal.y << " near " << near);
                        WalkField searched = base;
                        WaveSpread spread;
                        if (near < 0)
                            find_walk_path(searched.view(), start, goal, 0, kind, &spread);
                        else
                            find_walk_path_near(searched.view(), start, goal, 0, near, kind,
                                                &spread);
                        (spread.steps < 0 ? lines : waves) += 1;
                        for (std::int32_t y = 0; y < base.height; ++y)
                            for (std::int32_t x = 0; x < base.width; ++x) {
                                if (searched.at(x, y) == base.at(x, y)) continue;
                                ASSERT_GE(spread.steps, 0) << "wrote " << x << "," << y;
                                EXPECT_LE(std::abs(x - spread.source.x), spread.steps);
                                EXPECT_LE(std::abs(y - spread.source.y), spread.steps);
                            }
                    }
                }
            }
        }
    }
    EXPECT_GT(waves, 1000U);
    EXPECT_GT(lines, 1000U);
}

} // namespace
} // namespace saltmarch
