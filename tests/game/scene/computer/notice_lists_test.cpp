// The notice lists a fleet task reads: a flotilla's by the mode they were
// posted under, a mission-script fleet's whole.

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace saltmarch {
namespace {

TEST(NoticeLists, PairsOfEachTaskMode) {
    const std::vector<FlotillaNotice> joined{
        {1, 140, 300, 0}, {2, 190, 321, 4}, {3, 112, 300, 0},
        {4, 140, 304, 7}, {5, 120, 300, 0}, {1, 190, 300, 9},
    };
    const struct {
        std::uint32_t mode;
        std::vector<TaskNotice> pairs;
    } rows[] = {
        {140, {{1, 300, 0}, {4, 304, 7}}},
        {190, {{2, 321, 4}, {1, 300, 9}}},
        {112, {{3, 300, 0}}},
        {200, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(pairs_of_kind(joined, row.mode), row.pairs);
    }
    EXPECT_TRUE(pairs_of_kind({}, 140).empty());
}

TEST(NoticeLists, ScriptFleetNoticesAreCopiedWhole) {
    const std::vector<FleetNotice> notices{{5, 310, 12}, {5, 300, 0}, {2, 321, 1}};
    EXPECT_EQ(leading_fields(notices),
              (std::vector<TaskNotice>{{5, 310, 12}, {5, 300, 0}, {2, 321, 1}}));
    EXPECT_TRUE(leading_fields({}).empty());
}

} // namespace
} // namespace saltmarch
