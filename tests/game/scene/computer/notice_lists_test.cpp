// The notice lists a fleet task reads: a flotilla's by the mode they were
// posted under, a mission-script fleet's whole.

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/scene.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace saltmarch {
namespace {

// Entries are chosen by the second field alone and lose it in the result, while their order stays.
// The id cannot stand in for the mode: object 1 is posted under 140 and again under 190, and each
// list must carry its own entry with its own figures.
TEST(NoticeLists, PairsOfEachTaskMode) {
    const std::vector<FlotillaNotice> joined{
        {ObjectId{1}, 140, 300, 0}, {ObjectId{2}, 190, 321, 4}, {ObjectId{3}, 112, 300, 0},
        {ObjectId{4}, 140, 304, 7}, {ObjectId{5}, 120, 300, 0}, {ObjectId{1}, 190, 300, 9},
    };
    const struct {
        std::uint32_t mode;
        std::vector<TaskNotice> pairs;
    } rows[] = {
        {140, {{ObjectId{1}, 300, 0}, {ObjectId{4}, 304, 7}}},
        {190, {{ObjectId{2}, 321, 4}, {ObjectId{1}, 300, 9}}},
        {112, {{ObjectId{3}, 300, 0}}},
        {200, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(pairs_of_kind(joined, row.mode), row.pairs);
    }
    EXPECT_TRUE(pairs_of_kind({}, 140).empty());
}

TEST(NoticeLists, ScriptFleetNoticesAreCopiedWhole) {
    // Object 5 stands twice and the ids are not sorted, so a copy that merged duplicates or
    // ordered by id would fail.
    const std::vector<FleetNotice> notices{
        {ObjectId{5}, 310, 12}, {ObjectId{5}, 300, 0}, {ObjectId{2}, 321, 1}};
    EXPECT_EQ(leading_fields(notices),
              (std::vector<TaskNotice>{
                  {ObjectId{5}, 310, 12}, {ObjectId{5}, 300, 0}, {ObjectId{2}, 321, 1}}));
    EXPECT_TRUE(leading_fields({}).empty());
}

} // namespace
} // namespace saltmarch
