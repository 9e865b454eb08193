/*
 * Checks two cell searches on small text-drawn maps. The workshop search is compared with a plain
 * scan that puts the site rule to one cell after another, so the expected cell follows the rule
 * instead of being written down. The neighbour search is compared with fixed lists of cells and
 * weights, in order.
 */
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/movement/cell_tests.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

using test::TextScene;

TEST(CellSearches, FirstWorkshopSiteRowByRow) {
    // A settlement (id 1) on the coast; a workshop may go inland beside it.
    Scene scene = test::coast_scene(
        {"~~~~~~~~", "~~~~~~~~", "nnnnnnnn", "::::::::", "::::::::", "::::::::", "::::::::"});
    test::add_building(scene, ObjectId{1}, 50, {1, 3});
    auto accepted = [&](std::int32_t x, std::int32_t y) {
        return check_found_site(scene, ObjectId{1}, 55, x, y).has_value();
    };
    // The first accepted cell of the rows 3 to 6 in reading order.
    std::optional<Cell> first;
    for (std::int32_t y = 3; y < 7 && !first; ++y)
        for (std::int32_t x = 0; x < 8 && !first; ++x)
            if (accepted(x, y)) first = Cell{x, y};
    // Stops the test here when the scan found nothing, since the next line dereferences the
    // result.
    ASSERT_TRUE(first) << "the coast must allow a workshop somewhere";
    const auto [fx, fy] = *first;
    struct Row {
        const char* label;
        Cell centre;
        std::int32_t a;
        std::int32_t row_begin;
        std::int32_t row_end;
        std::optional<Cell> expected;
    };
    // Rows count from the centre's row with the end left out: centre row 3 with 0 to 4 means rows
    // 3 to 6. The reach a goes to both sides, so 4 around column 3 covers all eight columns.
    const Row rows[] = {
        {"the whole map", {3, 3}, 4, 0, 4, first},
        {"rows far past the map's edges", {3, 3}, 1000, -1000, 1000, first},
        {"no rows", {3, 3}, 4, 2, 2, std::nullopt},
        {"the shore row only", {3, 2}, 4, 0, 1, std::nullopt},
        {"off the map", {40, 40}, 2, -2, 3, std::nullopt},
        {"the found cell alone", {fx, fy}, 0, 0, 1, first},
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            first_workshop_site(scene, row.centre, row.a, row.row_begin, row.row_end, ObjectId{1}),
            row.expected)
            << row.label;
    // Another founder nowhere near finds nothing.
    EXPECT_EQ(first_workshop_site(scene, {3, 3}, 4, 0, 4, ObjectId{77}), std::nullopt);
}

TEST(MarkedNeighbours, WeightsByNumber) {
    const TextScene sea({"~~~", "~C~", "~~."});
    const Cell eight[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const auto cells = collect_marked_neighbours(sea.find('C'), eight, 0, 0, sea.view());
    // Results follow the order of the offsets. The first two weigh 3 and the rest 2; the last
    // offset lands on the '.' at (2, 2) and is dropped.
    EXPECT_EQ(cells,
              (std::vector<MarkedCell>{
                  {2, 1, 3}, {2, 0, 3}, {1, 0, 2}, {0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {1, 2, 2}}));
    // From the corner, five of the eight offsets leave the map and are dropped. With 5 and 11 the
    // heavier weight moves to the last two offsets, and {1, 0} falls to 2.
    const auto shifted = collect_marked_neighbours({0, 0}, eight, 5, 11, sea.view());
    EXPECT_EQ(shifted, (std::vector<MarkedCell>{{1, 0, 2}, {0, 1, 3}, {1, 1, 3}}));
}

} // namespace
} // namespace saltmarch
