// The open cell of a rectangle where docking ships gather.

#include "game/scene/computer/docking.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(Docking, FirstOpenCellIn) {
    struct Row {
        std::string name;
        CellRect rect;
        std::int32_t cell;
    };
    // 6 × 4: land in the west columns 0 and 1 and on row 3.
    const Scene scene = test::coast_scene({"..~~~~", "..~~~~", "..~~~~", "......"});
    const std::vector<Row> rows = {
        {"an open centre", {2, 0, 3, 3}, 1 * 6 + 3},
        {"a land centre: the first open cell", {0, 0, 3, 4}, 2},
        {"a 1 x 1 rectangle on land answers its own index", {1, 3, 1, 1}, 3 * 6 + 1},
        {"no open cell answers the centre", {0, 0, 2, 2}, 1 * 6 + 1},
        {"wholly left of the map: the centre, negative", {-4, 0, 2, 1}, -3},
        {"left of the map on row 1: another row's index", {-4, 1, 2, 1}, 3},
        {"(-1, -1) off the corner", {-1, -1, 1, 1}, -7},
        {"starting right of the map", {6, 0, 2, 2}, -1},
        {"starting below the map", {0, 4, 2, 2}, -1},
        {"a centre beyond the right side reads another cell", {4, 2, 9, 1}, 2 * 6 + 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(first_open_cell_in(scene, row.rect), row.cell);
    }
}

} // namespace
} // namespace saltmarch
