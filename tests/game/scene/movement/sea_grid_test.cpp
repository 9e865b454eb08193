#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/movement/walk_field.hpp"
#include "tests/support/text_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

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
    {
        SCOPED_TRACE("the goal held by another ship is freed for the exact search");
        const CellSet blocked{{4, 0}, {0, 0}};
        const auto exact = route_path_exact(view, start, goal, false, blocked, none, 0);
        ASSERT_TRUE(exact);
        EXPECT_EQ(exact->back(), goal);
        const auto near = route_path_near(view, start, goal, false, blocked, none, 1);
        ASSERT_TRUE(near);
        EXPECT_EQ(near->back(), (Cell{3, 0}));
        // The approach keeps it blocked: the path ends beside it.
        const auto approach = route_path_approach(view, start, goal, false, blocked, none, 0);
        ASSERT_TRUE(approach);
        EXPECT_EQ(octagonal_distance(approach->back(), goal), 1);
    }
    {
        SCOPED_TRACE("a hazard on the line is sailed around; on the goal it blocks");
        const CellSet hazards{{2, 0}};
        const auto around = route_path_exact(view, start, goal, false, none, hazards, 0);
        ASSERT_TRUE(around);
        EXPECT_EQ(std::count(around->begin(), around->end(), Cell{2, 0}), 0);
        EXPECT_FALSE(route_path_exact(view, start, goal, false, none, CellSet{{4, 0}}, 0));
    }
    EXPECT_EQ(route_path_exact(view, start, start, false, none, none, 0), std::vector<Cell>{});
}

} // namespace
} // namespace saltmarch
