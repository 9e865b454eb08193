// The per-mission tables of the story as numbered goal kinds, row by row,
// held against the goal lists the outcome check reads, and the heroes whose
// joining counts.

#include "game/scene/goals.hpp"
#include "game/scene/script/story.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// kind, then a, b, c, d, e.
using Goal = std::array<std::uint32_t, 6>;

// Each mission's goals are written here as short rows of numbers, turned into GoalTest values and
// compared with what mission_goals returns. A row passes through numbered, and list gathers the
// results in the order written, so a goal that is moved fails just as a changed one does. A second
// table checks mission_heroes in the same way. The constant is the largest 32-bit signed value: it
// leaves a rectangle open on one side and still fits when cast to a signed coordinate.
constexpr std::uint32_t max = 2147483647;

GoalTest numbered(const Goal& g) {
    // The middle two numbers change places: {10, 0, 2, 1, 3} lists one corner and then the other,
    // and becomes the rectangle {0, 1, 2, 3}, covering columns 0 to 1 and rows 2 to 3.
    const GoalRect rect{static_cast<std::int32_t>(g[1]), static_cast<std::int32_t>(g[3]),
                        static_cast<std::int32_t>(g[2]), static_cast<std::int32_t>(g[4])};
    // Computed for every kind, but used only where the first number is an id. For rectangle kinds
    // it holds a cut-down coordinate that goes unread.
    const auto byte = static_cast<std::uint8_t>(g[1]);
    switch (g[0]) {
    // Kinds 0 and 1 differ only in the flag, and they alone read the sixth number.
    case 0:
        return {GoalTest::TreasureAtSettlement{false, rect, static_cast<std::uint8_t>(g[5])}};
    case 1:
        return {GoalTest::TreasureAtSettlement{true, rect, static_cast<std::uint8_t>(g[5])}};
    case 2:
        return {GoalTest::Standard{0}};
    case 3:
        return {GoalTest::HeroJoined{byte}};
    // Numbers left out of a row are zero, so {4} means hero 0, while {5, 5} in the next kind names
    // hero 5.
    case 4:
        return {GoalTest::HeroHeld{byte}};
    case 5:
        return {GoalTest::HeroKept{byte}};
    case 6:
        return {GoalTest::TreasureAboard{byte}};
    case 8:
        return {GoalTest::TreasureKept{byte}};
    case 9:
        return {GoalTest::TreasureDelivered{byte}};
    case 10:
        return {GoalTest::SettlementIn{rect}};
    case 11:
        return {GoalTest::HeroesGathered{rect}};
    case 12:
        return {GoalTest::HasArgo{}};
    case 13:
        return {GoalTest::KeepsArgo{}};
    case 14:
        return {GoalTest::ArgoIn{rect}};
    case 15:
        return {GoalTest::ArgoCarriesHeroes{}};
    case 16:
        // A bare {16} gives false and {16, 1} gives true.
        return {GoalTest::RivalsBeaten{g[1] != 0}};
    case 17:
        return {GoalTest::CastlesCleared{rect}};
    case 18:
        return {GoalTest::ShipUntilWoken{}};
    case 19:
        return {GoalTest::SettlementOnceWoken{rect}};
    case 20:
        return {GoalTest::StraitOpen{}};
    // Kind 7 has no case and ends up here too. ADD_FAILURE records the failure without stopping,
    // so an empty goal is returned and the remaining rows are still compared.
    default:
        ADD_FAILURE() << "no goal kind " << g[0];
        return {};
    }
}

std::vector<GoalTest> list(const std::vector<Goal>& goals) {
    std::vector<GoalTest> out;
    for (const Goal& g : goals)
        out.push_back(numbered(g));
    return out;
}

TEST(MissionTables, GoalListsAsNumberedKinds) {
    struct Row {
        const char* mission;
        // The expected victory goals; the second list holds the defeat goals, and interval the
        // period.
        std::vector<Goal> first;
        std::vector<Goal> second;
        std::uint32_t interval;
    };
    const Row rows[] = {
        {"miss000", {{2}, {6, 27}}, {{10, 19, 0, 20, 1}}, 125},
        {"miss001",
         {{2}, {11, 0, 2, 1, 3}, {9, 27}, {4}},
         {{8, 27}, {10, 0, 2, 1, 3}, {5}, {18}},
         75},
        {"miss002", {{10, 0, 2, 1, 3}, {15}}, {{10, 0, 2, 1, 3}, {13}, {4}, {5, 5}}, 75},
        {"miss003",
         {{12}, {11, 0, 40, 4, 47}, {10, 35, 20, 36, 21}, {4}},
         {{12}, {10, 35, 20, 36, 21}, {4}},
         125},
        {"miss004", {{16}, {12}, {11, 25, 5, 27, 7}, {4}}, {{12}, {4}, {19, 25, 5, 27, 7}}, 125},
        {"miss005", {{12}, {11, 0, 0, 2, 2}, {4}}, {{12}, {4}}, 125},
        {"miss006", {{12}, {11, 0, 0, 12, 8}, {4}}, {{12}, {4}}, 125},
        {"miss007",
         {{10, 52, 1, 53, 2}, {12}, {17, 10, 65, 49, 75}},
         {{10, 52, 1, 53, 2}, {12}, {4}},
         75},
        {"miss008",
         {{10, 0, 30, 1, 31}, {14, 57, 0, max, 7}, {11, 55, 0, 59, 2}},
         {{10, 0, 30, 1, 31}, {12}, {4}},
         75},
        {"miss009", {{14, 60, 0, max, 4}, {11, 60, 0, 69, 6}}, {{12}, {4}, {20}}, 75},
        {"miss010",
         {{14, 50, 0, max, 8}, {11, 50, 0, 64, 8}, {1, 50, 0, 64, 8, 16}},
         {{12}, {4}},
         75},
        {"miss011", {{12}, {11, 0, 0, 5, 5}, {4}, {1, 0, 0, 5, 5, 16}}, {{12}, {4}}, 125},
        {"miss012", {{12}, {11, 2, 48, 8, 52}, {4}, {1, 2, 48, 8, 52, 16}}, {{12}, {4}}, 125},
        {"miss013",
         {{12}, {11, 0, 58, 2, 60}, {1, 0, 58, 2, 60, 16}, {4}, {16, 1}},
         {{12}, {4}, {10, 0, 58, 2, 60}},
         125},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        const auto goals = mission_goals(row.mission);
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(goals);
        EXPECT_EQ(goals->victory, list(row.first));
        EXPECT_EQ(goals->defeat, list(row.second));
        EXPECT_EQ(goals->period, row.interval);
    }
    // Names outside the table yield no goals at all, rather than empty lists.
    EXPECT_FALSE(mission_goals("miss014"));
    EXPECT_FALSE(mission_goals("two_sides"));
}

TEST(MissionTables, HeroesWhoseJoiningCounts) {
    struct Row {
        const char* mission;
        std::vector<std::uint8_t> heroes;
    };
    // Order counts, so miss006 must give 3 before 2. The capital in "Miss001" shows that names are
    // matched by exact case: it gets an empty list, where "miss001" gets hero 0.
    const Row rows[] = {{"miss000", {}},     {"miss001", {0}},    {"miss002", {5}},
                        {"miss003", {1}},    {"miss004", {8}},    {"miss005", {7}},
                        {"miss006", {3, 2}}, {"miss007", {4, 6}}, {"miss008", {}},
                        {"miss013", {}},     {"Miss001", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mission);
        EXPECT_EQ(mission_heroes(row.mission), row.heroes);
    }
}

} // namespace
} // namespace saltmarch
