// The building planner on small coasts, and its region labels against
// scipy's connected components.

#include "game/scene/economy/building_planner.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/economy/python_oracle.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_building;

TEST(LabelRegions, MatchScipyWhereNoCoastBlocks) {
    auto python = test::python_with("scipy");
    SALTMARCH_NEED_ORACLE(python, "python3-numpy python3-scipy");
    std::ostringstream input;
    std::vector<std::string> ours;
    RngState state{99};
    for (std::uint32_t size : {1U, 3U, 8U, 13U, 21U}) {
        for (int round = 0; round < 4; ++round) {
            const std::uint32_t w = size;
            const std::uint32_t h = size + static_cast<std::uint32_t>(round);
            std::vector<std::uint8_t> bytes;
            input << w << " " << h;
            for (std::uint32_t i = 0; i < w * h; ++i) {
                bytes.push_back(draw(state) % 10 < static_cast<std::uint32_t>(3 + round) ? 255 : 0);
                input << " " << unsigned{bytes.back()};
            }
            input << "\n";
            std::string line;
            for (std::int32_t v : label_regions(bytes, w, h))
                line += (line.empty() ? "" : " ") + std::to_string(v);
            ours.push_back(line);
        }
    }
    test::expect_script_lines(*python, "label_check.py", input.str(), ours);
}

TEST(LabelRegions, CoastTilesBlockTheirWaterSides) {
    // Bit 2 (north) on the lower cell keeps the two cells apart, whichever
    // of them the step starts from.
    EXPECT_EQ(label_regions({0, 4}, 1, 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(label_regions({64, 0}, 1, 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(label_regions({0, 1}, 1, 2), (std::vector<std::int32_t>{1, 1}));
}

// Regions are kept with the grid they were numbered over: grids asked in
// turn, again and again, more of them than are kept, differing in one byte,
// in a coast bit alone, or only in their width, each get their own regions.
TEST(LabelRegions, AGridAskedAgainGetsItsOwnRegions) {
    struct Row {
        std::vector<std::uint8_t> bytes;
        std::uint32_t w;
        std::uint32_t h;
        std::vector<std::int32_t> regions;
    };
    const std::vector<Row> rows = {
        {{0, 255, 0}, 3, 1, {1, 0, 2}},
        {{0, 0, 0}, 3, 1, {1, 1, 1}},
        {{0, 0, 255, 0}, 2, 2, {1, 1, 0, 1}},
        {{0, 0, 255, 0}, 4, 1, {1, 1, 0, 2}},
        {{0, 4}, 1, 2, {1, 2}},
        {{0, 1}, 1, 2, {1, 1}},
        {{255, 255}, 1, 2, {0, 0}},
        {{0, 0, 255}, 1, 2, {1, 1}},
    };
    for (int round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < 2 * rows.size(); ++k) {
            // Forward, then back, then every third row.
            const std::size_t i = round == 2        ? (3 * k) % rows.size()
                                  : k < rows.size() ? k
                                                    : 2 * rows.size() - 1 - k;
            SCOPED_TRACE(testing::Message() << "round " << round << " row " << i);
            EXPECT_EQ(label_regions(rows[i].bytes, rows[i].w, rows[i].h), rows[i].regions);
        }
}

TEST(Planner, InlandKindsNearTheCoastTiesByTheQuicksort) {
    Scene scene = test::coast_scene({"~~~~~~~~", "~~~nn~~~", "::::::::", "::::::::", "::::::::"});
    add_building(scene, ObjectId{1}, 50, {3, 3});
    // (3, 2) and (4, 2) both see two coast cells (60); the quicksort puts
    // (3, 2) first.
    EXPECT_EQ(plan_building(scene, ObjectId{1}, 55), (PlannedSite{3, 2, 255}));
    EXPECT_EQ(plan_building(scene, ObjectId{9}, 55), std::nullopt);
    // No coast beside the footprint: no moorage.
    EXPECT_EQ(plan_building(scene, ObjectId{1}, 57), std::nullopt);
}

TEST(Planner, MooragesFaceTheWaterAndTieTheOtherWay) {
    Scene scene = test::coast_scene({"~~~~~~~~", "~~~nn~~~", "::::::::", "::::::::", "::::::::"});
    add_building(scene, ObjectId{1}, 50, {3, 2});
    // Both coast cells score 40 (four open cells around their water); of two
    // the selection sort puts the later first.
    EXPECT_EQ(plan_building(scene, ObjectId{1}, 57), (PlannedSite{4, 1, 2}));
}

// The judged candidate at the cell, as (facing, score); none when the cell
// was not a candidate.
std::optional<std::pair<std::int32_t, std::int32_t>> judged(const std::vector<SiteCandidate>& list,
                                                            std::int32_t x, std::int32_t y) {
    for (const SiteCandidate& c : list)
        if (c.x == x && c.y == y) return std::pair{c.facing, c.score};
    return std::nullopt;
}

TEST(Planner, CandidateScoresByKind) {
    {
        Scene scene =
            test::coast_scene({"~~~~~~~~", "~~~nn~~~", "::::::::", "::::::::", "::::::::"});
        add_building(scene, ObjectId{1}, 50, {3, 3});
        const auto list = building_candidates(scene, ObjectId{1}, 55);
        EXPECT_EQ(judged(list, 3, 2), (std::pair{-1, 60}));
        EXPECT_EQ(judged(list, 2, 2), (std::pair{-1, 30}));
        // A coast cell is never proposed for a Workshop.
        EXPECT_EQ(judged(list, 3, 1), std::nullopt);
    }
    {
        // A fort on tile 22 starts at 130, on tile 0 at 50; beside the
        // settlement 75 more for each of its cells, beside an own fort 50 less, and 5 for each
        // open-water cell of the octagon around it.
        std::vector<std::string> rows(13, std::string(15, ':'));
        rows[5][11] = rows[5][12] = rows[6][11] = rows[6][12] = '~';
        Scene scene = test::coast_scene(rows);
        scene.map.map_grid.cells[8 + 6 * 15] = 22;
        add_building(scene, ObjectId{1}, 50, {6, 6});
        add_building(scene, ObjectId{2}, 52, {9, 7});
        const auto list = building_candidates(scene, ObjectId{1}, 53);
        EXPECT_EQ(judged(list, 8, 6), (std::pair{0, 130 + 2 * 75 - 50 + 20}));
        EXPECT_EQ(judged(list, 8, 5), (std::pair{0, 50 + 75 + 20}));
        EXPECT_EQ(judged(list, 5, 5), (std::pair{0, 50 + 75 + 10}));
        EXPECT_EQ(plan_building(scene, ObjectId{1}, 53), (PlannedSite{8, 6, 0}));
        // Tile 1 holds no fort.
        scene.map.map_grid.cells[8 + 5 * 15] = 1;
        EXPECT_EQ(judged(building_candidates(scene, ObjectId{1}, 53), 8, 5), std::nullopt);
    }
    {
        // (2, 1) has water only to the north, in front of the port at (3, 0):
        // the second pass takes it, -100 for that, -100 for the cell itself,
        // +10 for the free water beside it.
        Scene scene = test::coast_scene({"~~~w~~", "nnn:nn", "::::::", "::::::", "::::::"});
        test::add_port(scene, ObjectId{2}, {3, 0}, 4);
        add_building(scene, ObjectId{1}, 50, {1, 2});
        const auto list = building_candidates(scene, ObjectId{1}, 57);
        EXPECT_EQ(judged(list, 2, 1), (std::pair{2, -190}));
        EXPECT_EQ(judged(list, 1, 1), (std::pair{2, -80}));
        EXPECT_EQ(judged(list, 0, 1), (std::pair{2, 20}));
        EXPECT_EQ(plan_building(scene, ObjectId{1}, 57), (PlannedSite{0, 1, 2}));
    }
}

TEST(Planner, LandCellsFortsAndSides) {
    Scene scene = test::coast_scene({"~~~~", "nn::", "::::"});
    // Water cells and land whose code is not 8 are blocked.
    scene.map.terrain.words[2 + 4 * 2] = 9;
    EXPECT_EQ(collect_land_cells(scene),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 4, 4, 0, 0, 0, 0, 255, 0}));
    add_building(scene, ObjectId{1}, 52, {1, 1});
    add_building(scene, ObjectId{2}, 53, {0, 2}, test::persian);
    add_building(scene, ObjectId{3}, 54, {5, 1});
    add_building(scene, ObjectId{4}, 55, {2, 2});
    EXPECT_EQ(collect_site_candidates(scene, test::greek, 0, 9), (std::vector<std::size_t>{0}));
    EXPECT_EQ(owner_sides(scene.objects), (std::set<Side>{test::greek, test::persian}));
    EXPECT_TRUE(owner_sides({}).empty());
}

} // namespace
} // namespace saltmarch
