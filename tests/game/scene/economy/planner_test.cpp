// The building planner on small coasts, and its region labels against
// scipy's connected components.

#include "game/scene/economy/planner.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace saltmarch {
namespace {

using test::add_building;

TEST(LabelRegions, MatchScipyWhereNoCoastBlocks) {
    // The system's python holds the Debian scipy; another one on the path may not.
    std::string python = "/usr/bin/python3";
    if (!test::run_tool(python + " -c 'import scipy'", "")) python = "python3";
    if (!test::run_tool(python + " -c 'import scipy'", "")) GTEST_SKIP() << "no scipy";
    std::ostringstream input;
    std::vector<std::string> ours;
    std::uint32_t state = 99;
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
    auto report = test::run_tool(python + " '" SALTMARCH_SOURCE_DIR
                                          "/tests/game/scene/economy/label_check.py'",
                                 input.str());
    ASSERT_TRUE(report);
    std::istringstream lines(*report);
    std::string line;
    std::size_t k = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(k, ours.size());
        EXPECT_EQ(ours[k], line) << "grid " << k;
        ++k;
    }
    EXPECT_EQ(k, ours.size());
}

TEST(LabelRegions, CoastTilesBlockTheirWaterSides) {
    // Bit 2 (north) on the lower cell keeps the two cells apart, whichever
    // of them the step starts from.
    EXPECT_EQ(label_regions({0, 4}, 1, 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(label_regions({64, 0}, 1, 2), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(label_regions({0, 1}, 1, 2), (std::vector<std::int32_t>{1, 1}));
}

TEST(Planner, InlandKindsNearTheCoastTiesByTheQuicksort) {
    Scene scene = test::coast_scene({"~~~~~~~~", "~~~nn~~~", "........", "........", "........"});
    add_building(scene, 1, 50, {3, 3});
    // (3, 2) and (4, 2) both see two coast cells (60); the quicksort puts
    // (3, 2) first.
    EXPECT_EQ(plan_building(scene, 1, 55), (PlannedSite{3, 2, 255}));
    EXPECT_EQ(plan_building(scene, 9, 55), std::nullopt);
    // No coast beside the footprint: no moorage.
    EXPECT_EQ(plan_building(scene, 1, 57), std::nullopt);
}

TEST(Planner, MooragesFaceTheWaterAndTieTheOtherWay) {
    Scene scene = test::coast_scene({"~~~~~~~~", "~~~nn~~~", "........", "........", "........"});
    add_building(scene, 1, 50, {3, 2});
    // Both coast cells score 40 (four open cells around their water); of two
    // the selection sort puts the later first.
    EXPECT_EQ(plan_building(scene, 1, 57), (PlannedSite{4, 1, 2}));
}

TEST(Planner, LandCellsFortsAndSides) {
    Scene scene = test::coast_scene({"~~~~", "nn..", "...."});
    // Water cells and land whose code is not 8 are blocked.
    scene.map.terrain.words[2 + 4 * 2] = 9;
    EXPECT_EQ(collect_land_cells(scene),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 4, 4, 0, 0, 0, 0, 255, 0}));
    add_building(scene, 1, 52, {1, 1});
    add_building(scene, 2, 53, {0, 2}, test::persian);
    add_building(scene, 3, 54, {5, 1});
    add_building(scene, 4, 55, {2, 2});
    EXPECT_EQ(collect_site_candidates(scene, test::greek, 0, 9), (std::vector<std::size_t>{0}));
    EXPECT_EQ(owner_sides(scene.objects), (std::set<SidePair>{test::greek, test::persian}));
    EXPECT_TRUE(owner_sides({}).empty());
    EXPECT_EQ(side_set({{3, 1}, {1, 0}, {3, 1}}), (std::set<SidePair>{{1, 0}, {3, 1}}));
}

} // namespace
} // namespace saltmarch
