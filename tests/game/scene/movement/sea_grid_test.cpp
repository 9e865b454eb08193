#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/terrain.hpp"
#include "tests/game/scene/movement/walk_field.hpp"
#include "tests/support/text_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace saltmarch {
namespace {

using test::grid_rows;
using test::TextScene;
using Rows = std::vector<std::string>;

TEST(SeaGrid, BuildersFreeUsableOrOpenCells) {
    const TextScene sea({"~,.", "@~~"});
    EXPECT_EQ(sea_grid(sea.view(), false), (SeaGrid{0, 0, -1, 0, 0, 0}));
    EXPECT_EQ(sea_grid(sea.view(), true), (SeaGrid{0, -1, -1, 0, 0, 0}));
    EXPECT_EQ(collect_attack_cells(sea.view(), true), sea_grid(sea.view(), true));
    EXPECT_EQ(sea_grid_alt(sea.view()), (SeaGrid{0, 0, -1, 0, 0, 0}));
    EXPECT_EQ(collect_gather_cells(sea.view()), sea_grid_alt(sea.view()));
    // Grids shorter than the map make no grid.
    const std::vector<std::uint8_t> few(2, 1);
    EXPECT_TRUE(sea_grid(SeaView{3, 3, few, few, few}, false).empty());
}

TEST(WaterReach, SpreadsStraightThenDiagonally) {
    SceneMemos memos;
    struct Row {
        std::string_view label;
        Rows map;
        std::int32_t range;
        Rows reach;
    };
    const Row rows[] = {
        {"range 0: the start alone",
         {"~~~~~", "~~~~~", "~~S~~", "~~~~~", "~~~~~"},
         0,
         {"  .  .  .  .  .", "  .  .  .  .  .", "  .  .  6  .  .", "  .  .  .  .  .",
          "  .  .  .  .  ."}},
        {"range 1 on open water",
         {"~~~~~", "~~~~~", "~~S~~", "~~~~~", "~~~~~"},
         1,
         {"  .  .  .  .  .", "  .  3  6  3  .", "  .  6 12  6  .", "  .  3  6  3  .",
          "  .  .  .  .  ."}},
        {"an unusable start still spreads",
         {"~~~", "~.~", "~~~"},
         1,
         {"  3  6  3", "  6 12  6", "  3  6  3"}},
        {"around a one-cell island",
         {"~~~~~", "S~.~~", "~~~~~"},
         4,
         {" 24 21 15  9  3", " 30 24  #  6  .", " 24 21 15  9  3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const TextScene sea(row.map);
        Cell start = sea.find('S');
        if (start.x < 0) start = {1, 1};
        const auto reach = water_reach(memos, sea.view(), start.x, start.y, false, row.range);
        ASSERT_TRUE(reach);
        EXPECT_EQ(grid_rows(*reach, static_cast<std::int32_t>(sea.map.width)), row.reach);
    }
    const TextScene sea({"~~~", "~~~"});
    EXPECT_FALSE(water_reach(memos, sea.view(), 3, 0, false, 5));
    EXPECT_FALSE(water_reach(memos, sea.view(), 0, -1, false, 5));
    EXPECT_TRUE(water_reach(memos, sea.view(), 0, 0, false, 5000));
    EXPECT_FALSE(water_reach(memos, sea.view(), 0, 0, false, 5461));
    EXPECT_FALSE(water_reach(memos, sea.view(), 0, 0, false, -1));
}

// The spread as it reads cell by cell on the bare map, each neighbour checked
// against the map's edge: what the kept reach must give on every sea.
SeaGrid plain_spread(const SeaView& sea, Cell start, bool clear_water, std::int32_t range) {
    SeaGrid grid = sea_grid(sea, clear_water);
    const auto at = [&](Cell c) { return sea.index(c.x, c.y); };
    grid[at(start)] = static_cast<std::int16_t>((range + 1) * 6);
    const Cell straight[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    const Cell diagonal[] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    std::vector<Cell> frontier{start};
    for (std::int32_t round = 0; round <= range && !frontier.empty(); ++round) {
        std::vector<Cell> next;
        for (const Cell c : frontier) {
            const std::int16_t t = grid[at(c)];
            const auto spread = [&](const Cell(&steps)[4], std::int16_t cost) {
                for (const Cell step : steps) {
                    const Cell n{c.x + step.x, c.y + step.y};
                    if (!sea.inside(n) || grid[at(n)] != 0) continue;
                    grid[at(n)] = static_cast<std::int16_t>(t - cost);
                    next.push_back(n);
                }
            };
            if (t >= 7) spread(straight, 6);
            if (t >= 10) spread(diagonal, 9);
        }
        frontier = std::move(next);
    }
    return grid;
}

// Seas of many shapes, shallows and shores against every edge and corner,
// and starts on each edge: the reach reads no cell off the map and leaves
// each cell as the plain spread does.
TEST(WaterReach, EveryCellAsThePlainSpreadLeavesIt) {
    std::uint32_t seed = 12345;
    const auto roll = [&] {
        seed = seed * 1103515245U + 12345U;
        return (seed >> 16) % 10;
    };
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{1, 1}, {1, 7},   {7, 1}, {2, 2},
                                                           {9, 6}, {17, 13}, {31, 4}};
    for (const auto& [width, height] : sizes) {
        Rows map;
        for (std::int32_t y = 0; y < height; ++y) {
            std::string line;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t r = roll();
                line.push_back(r < 2 ? '.' : r < 4 ? ',' : '~');
            }
            map.push_back(line);
        }
        const TextScene sea(map);
        const Cell starts[] = {{0, 0},
                               {width - 1, 0},
                               {0, height - 1},
                               {width - 1, height - 1},
                               {width / 2, height / 2},
                               {width / 2, 0},
                               {0, height / 2}};
        for (const Cell start : starts)
            for (const bool clear : {false, true})
                for (const std::int32_t range : {0, 1, 2, 3, 7, 5000}) {
                    SCOPED_TRACE(testing::Message()
                                 << width << "x" << height << " from " << start.x << "," << start.y
                                 << " clear " << clear << " range " << range);
                    SceneMemos memos;
                    const auto reach =
                        water_reach(memos, sea.view(), start.x, start.y, clear, range);
                    ASSERT_TRUE(reach);
                    EXPECT_EQ(*reach, plain_spread(sea.view(), start, clear, range));
                    const auto kept = water_reach(sea.scene, start.x, start.y, clear, range);
                    ASSERT_TRUE(kept);
                    EXPECT_EQ(*kept, *reach);
                }
    }
}

// Reaches are kept between calls: an answer must follow the sea it is asked
// about, whichever sea was asked about before, from the same start.
TEST(WaterReach, FollowsTheSeaItIsAskedAbout) {
    SceneMemos memos;
    const TextScene open({"S~~~", "~~,~", "~~~~"});
    const TextScene walled({"S.~~", "..,~", "~~~~"});
    const auto first = water_reach(memos, open.view(), 0, 0, false, 5000);
    ASSERT_TRUE(first);
    EXPECT_GT((*first)[3 + 2 * 4], 0);
    const auto shut = water_reach(memos, walled.view(), 0, 0, false, 5000);
    ASSERT_TRUE(shut);
    EXPECT_GT((*shut)[0], 0);
    EXPECT_EQ((*shut)[1], -1);
    EXPECT_EQ((*shut)[3 + 2 * 4], 0) << "nothing beyond the wall is reached";
    EXPECT_EQ(water_reach(memos, open.view(), 0, 0, false, 5000), first);
    // Clear water and another range are other questions.
    const auto clear = water_reach(memos, open.view(), 0, 0, true, 5000);
    ASSERT_TRUE(clear);
    EXPECT_EQ((*clear)[2 + 1 * 4], -1);
    EXPECT_GT((*first)[2 + 1 * 4], 0);
    const auto short_reach = water_reach(memos, open.view(), 0, 0, false, 1);
    ASSERT_TRUE(short_reach);
    EXPECT_EQ((*short_reach)[3 + 2 * 4], 0);
    // The same sea in other storage gives the same answer.
    const TextScene again({"S~~~", "~~,~", "~~~~"});
    EXPECT_EQ(water_reach(memos, again.view(), 0, 0, false, 5000), first);
    // Each store keeps its own answers: a new one works the reach out anew.
    SceneMemos fresh;
    EXPECT_EQ(water_reach(fresh, walled.view(), 0, 0, false, 5000), shut);
    EXPECT_EQ(fresh.reaches.size(), 1U);
}

// The scene's own reaches are kept by the masks' generation: each must be
// the spread a fresh store works out, at the map's corners and edges, from
// land and for either need of clear water, before and after the sea changes.
TEST(WaterReach, TheScenesKeptReachIsAFreshSpreadOverItsSea) {
    test::TextScene sea({"~~~,~", "~.~~~", "~~~.,", ",~~~~"});
    struct Ask {
        Cell start;
        bool clear_water;
        std::int32_t range;
    };
    const Ask asks[] = {
        {{0, 0}, false, 5000}, {{4, 0}, true, 5000},  {{0, 3}, true, 5000}, {{4, 3}, false, 2},
        {{2, 0}, false, 0},    {{1, 1}, false, 5000}, {{4, 2}, true, 1},    {{3, 2}, true, 5460},
    };
    const auto check = [&](std::string_view when) {
        for (const Ask& ask : asks) {
            SCOPED_TRACE(testing::Message()
                         << when << " from " << ask.start.x << "," << ask.start.y << " clear "
                         << ask.clear_water << " range " << ask.range);
            SceneMemos fresh;
            const auto plain = water_reach(fresh, sea.view(), ask.start.x, ask.start.y,
                                           ask.clear_water, ask.range);
            ASSERT_TRUE(plain);
            const auto kept =
                water_reach(sea.scene, ask.start.x, ask.start.y, ask.clear_water, ask.range);
            ASSERT_TRUE(kept);
            EXPECT_EQ(*kept, *plain);
            EXPECT_EQ(water_reach(sea.scene, ask.start.x, ask.start.y, ask.clear_water, ask.range),
                      kept)
                << "asked again, the kept grid itself";
        }
    };
    check("at first");
    const auto open = water_reach(sea.scene, 0, 0, false, 5000);
    const std::size_t kept = sea.scene.memos.reaches.size();
    EXPECT_EQ(kept, std::size(asks));
    // Masks made again from the same terrain are no change.
    const std::uint64_t generation = sea.scene.map.masks_generation;
    set_cell_masks(sea.scene.map,
                   cell_masks(sea.map.width, sea.map.height, sea.scene.map.terrain.words));
    EXPECT_EQ(sea.scene.map.masks_generation, generation);
    EXPECT_EQ(sea.scene.memos.reaches.size(), kept);
    // Land rises across the middle row but one cell: every answer is stale.
    CellMasks risen = sea.scene.map.masks;
    for (const std::size_t i : {5U, 6U, 7U, 8U}) {
        risen.sea[i] = 0;
        risen.clear[i] = 0;
    }
    set_cell_masks(sea.scene.map, std::move(risen));
    EXPECT_NE(sea.scene.map.masks_generation, generation);
    const auto walled = water_reach(sea.scene, 0, 0, false, 5000);
    ASSERT_TRUE(walled);
    EXPECT_GT((*walled)[0 + 2 * 5], 0);
    EXPECT_LT((*walled)[0 + 2 * 5], (*open)[0 + 2 * 5]) << "around by the east gap";
    EXPECT_EQ(sea.scene.memos.reaches.size(), 1U);
    check("after the change");
    // Outside the map and out of range there is none.
    EXPECT_FALSE(water_reach(sea.scene, 5, 0, false, 5));
    EXPECT_FALSE(water_reach(sea.scene, 0, -1, false, 5));
    EXPECT_FALSE(water_reach(sea.scene, 0, 0, false, 5461));
    EXPECT_FALSE(water_reach(sea.scene, 0, 0, false, -1));
    EXPECT_FALSE(water_reach(Scene{}, 0, 0, false, 5));
    // A copy of the scene keeps none of them.
    const Scene copy = sea.scene;
    EXPECT_EQ(copy.memos.reaches.size(), 0U);
}

// A checked build keeps the masks' bytes beside their generation: a writer
// that changes them in place without a new generation is caught.
TEST(WaterReachDeathTest, AChangeWithoutANewGenerationIsCaught) {
    test::TextScene sea({"~~~", "~~~"});
    ASSERT_TRUE(water_reach(sea.scene, 0, 0, false, 5000));
    sea.scene.map.masks.sea[1] = 0;
    // Asked again and again, as the writer's fault would have it: the
    // checked build compares now and then, so within a few asks it is caught.
    EXPECT_DEBUG_DEATH(for (int ask = 0; ask < 16; ++ask) water_reach(sea.scene, 0, 0, false, 5000),
                       "same_input");
}

TEST(CellPath, PathsOverUsableCells) {
    const TextScene sea({"S~,~G", "~~.~~", "~~~~~"});
    const auto any = find_cell_path(sea.view(), 0, 0, 4, 0, false);
    ASSERT_TRUE(any);
    EXPECT_EQ(*any, (std::vector<Cell>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // A ship that needs clear water goes around the shallows.
    const auto large = find_cell_path(sea.view(), 0, 0, 4, 0, true);
    ASSERT_TRUE(large);
    EXPECT_EQ(std::count(large->begin(), large->end(), Cell{2, 0}), 0);
    EXPECT_EQ(large->back(), (Cell{4, 0}));
    EXPECT_EQ(find_cell_path(sea.view(), 1, 1, 1, 1, false), std::vector<Cell>{});
    EXPECT_FALSE(find_cell_path(sea.view(), 2, 1, 0, 0, false));
    EXPECT_FALSE(find_cell_path(sea.view(), 0, 0, 9, 0, false));
}

// The scene's kept paths must be the plain search over its sea: between the
// map's corners and edges, from land and to it, to itself and out of the
// map, for either need of clear water, before and after the sea changes.
TEST(CellPath, TheScenesKeptPathIsAFreshSearchOverItsSea) {
    test::TextScene sea({"~~~,~", "~.~~~", "~~~.,", ",~~~~"});
    struct Ask {
        Cell start;
        Cell goal;
        bool clear_water;
    };
    const Ask asks[] = {
        {{0, 0}, {4, 3}, false}, {{0, 0}, {4, 3}, true},  {{4, 0}, {0, 3}, true},
        {{0, 3}, {4, 0}, false}, {{1, 1}, {0, 0}, false}, {{2, 2}, {2, 2}, false},
        {{3, 2}, {3, 2}, true},  {{0, 0}, {5, 0}, false}, {{0, 1}, {4, 1}, true},
    };
    const auto check = [&](std::string_view when) {
        for (const Ask& ask : asks) {
            SCOPED_TRACE(testing::Message()
                         << when << " from " << ask.start.x << "," << ask.start.y << " to "
                         << ask.goal.x << "," << ask.goal.y << " clear " << ask.clear_water);
            const auto plain = find_cell_path(sea.view(), ask.start.x, ask.start.y, ask.goal.x,
                                              ask.goal.y, ask.clear_water);
            EXPECT_EQ(find_cell_path(sea.scene, ask.start, ask.goal, ask.clear_water), plain);
            EXPECT_EQ(find_cell_path(sea.scene, ask.start, ask.goal, ask.clear_water), plain)
                << "asked again";
        }
    };
    check("at first");
    EXPECT_EQ(sea.scene.memos.cell_paths.size(), std::size(asks));
    const auto open = find_cell_path(sea.scene, {0, 0}, {0, 3}, false);
    ASSERT_TRUE(open);
    // Land rises across the middle but for the east end: every answer is stale.
    CellMasks risen = sea.scene.map.masks;
    for (const std::size_t i : {5U, 6U, 7U, 8U, 10U, 11U, 12U, 13U}) {
        risen.sea[i] = 0;
        risen.clear[i] = 0;
    }
    set_cell_masks(sea.scene.map, std::move(risen));
    const auto around = find_cell_path(sea.scene, {0, 0}, {0, 3}, false);
    ASSERT_TRUE(around);
    EXPECT_GT(around->size(), open->size()) << "around by the east end";
    EXPECT_EQ(sea.scene.memos.cell_paths.size(), 1U);
    check("after the change");
    // A copy of the scene keeps none of them.
    const Scene copy = sea.scene;
    EXPECT_EQ(copy.memos.cell_paths.size(), 0U);
}

TEST(StraitCheck, NeedsTheMouthAndWaterToTheNorth) {
    auto map = [](std::int32_t width, char mouth, bool walled) {
        Rows rows(11, std::string(static_cast<std::size_t>(width), '~'));
        if (walled)
            for (std::size_t x = 0; x < rows[5].size(); ++x)
                rows[5][x] = '.';
        rows[10][55] = mouth;
        return TextScene(rows);
    };
    struct Row {
        std::string_view label;
        TextScene sea;
        bool open;
    };
    const Row rows[] = {
        {"open water", map(64, '~', false), true},
        {"56 cells wide: (60, 0) lies outside", map(56, '~', false), false},
        {"the mouth is land", map(64, '.', false), false},
        {"land across the strait", map(64, '~', true), false},
        {"shallows do not close it", map(64, ',', false), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(strait_open(row.sea.view()), row.open);
    }
    EXPECT_FALSE(strait_open(TextScene({"~~~"}).view()));
}

TEST(NearestOpenCell, FirstRingHoldingWaterThenSquaredDistance) {
    struct Row {
        std::string_view label;
        Rows map;
        Cell from;
        std::optional<Cell> cell;
    };
    const Row rows[] = {
        {"an open cell is its own nearest", {"~~~", "~~~", "~~~"}, {1, 1}, Cell{1, 1}},
        {"a straight neighbour beats a diagonal of the same ring",
         {"~...", "....", "...~", "..~."},
         {2, 1},
         Cell{3, 2}},
        {"at equal distance the first examined, row by row",
         {".....", ".~.~.", ".....", "....."},
         {2, 1},
         Cell{1, 1}},
        {"rings grow until water appears",
         {".....", ".....", ".....", "....~"},
         {0, 0},
         Cell{4, 3}},
        {"from outside the map", {"...", "..~", "..."}, {4, 1}, Cell{2, 1}},
        {"all land", {"...", "..."}, {1, 1}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const TextScene sea(row.map);
        EXPECT_EQ(nearest_open_cell(sea.view(), row.from), row.cell);
    }
    EXPECT_FALSE(nearest_open_cell(SeaView{}, {0, 0}));
}

TEST(RoutePaths, BlockedCellsAndHazards) {
    const TextScene sea({"S~~~G", "~~~~~"});
    const SeaView view = sea.view();
    const Cell start{0, 0};
    const Cell goal{4, 0};
    const CellSet none;
    // Each search asked afresh, as the planner asks it.
    auto ask = [&](RouteSearch search, Cell to, const CellSet& blocked, const CellSet& hazards,
                   std::int32_t near) {
        SceneMemos memos;
        const std::vector<Cell> cells(hazards.begin(), hazards.end());
        const std::vector<Cell> kept_off(blocked.begin(), blocked.end());
        RouteAnswer answer = kept_route_path(
            memos, 0, view, RouteAsk{search, start, to, false, near, kept_off, cells});
        return answer;
    };
    {
        SCOPED_TRACE("the goal held by another ship is freed for the exact search");
        const CellSet blocked{{4, 0}, {0, 0}};
        const auto exact = ask(RouteSearch::Exact, goal, blocked, none, 0);
        ASSERT_TRUE(exact);
        EXPECT_EQ(exact->back(), goal);
        const auto near = ask(RouteSearch::NearFreeingGoal, goal, blocked, none, 1);
        ASSERT_TRUE(near);
        EXPECT_EQ(near->back(), (Cell{3, 0}));
        // The approach keeps it blocked: the path ends beside it.
        const auto approach = ask(RouteSearch::NearKeepingGoal, goal, blocked, none, 0);
        ASSERT_TRUE(approach);
        EXPECT_EQ(octagonal_distance(approach->back(), goal), 1);
    }
    {
        SCOPED_TRACE("a hazard on the line is sailed around; on the goal it blocks");
        const CellSet hazards{{2, 0}};
        const auto around = ask(RouteSearch::Exact, goal, none, hazards, 0);
        ASSERT_TRUE(around);
        EXPECT_EQ(std::count(around->begin(), around->end(), Cell{2, 0}), 0);
        EXPECT_FALSE(ask(RouteSearch::Exact, goal, none, CellSet{{4, 0}}, 0));
    }
    EXPECT_EQ(ask(RouteSearch::Exact, start, none, none, 0), std::vector<Cell>{});
}

} // namespace
} // namespace saltmarch
