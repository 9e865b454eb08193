// The routes of convoy, zone, scout and patrol tasks.

#include "game/scene/movement/task_routes.hpp"
#include "tests/game/scene/open_sea.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Puts ships on a small sea, gives them tasks, calls keep_task_routes on the scene and reads back
// paths and tasks. One call may plan a route, turn a task round or clear it, while a ship already
// under way keeps its path. Each scenario builds its own Sea, and the checks find ships through
// sea.at by the order they were added.
TEST(TaskRoutes, ConvoyKeepsItsRange) {
    struct Row {
        std::uint8_t range;
        bool moves;
    };
    // The ward lies 2 columns and 2 rows off, which counts as 3 rather than 2: range 3 is already
    // kept, range 2 is not, so only the second row sails.
    for (const Row r : {Row{3, false}, Row{2, true}}) {
        SCOPED_TRACE(int(r.range));
        Sea sea;
        sea.ship(greek, {2, 2});
        sea.ship(greek, {4, 4});
        sea.at(0).ship->task = Task{Task::Convoy{ObjectId{2}, r.range}};
        keep_task_routes(sea.scene);
        EXPECT_EQ(!sea.at(0).ship->path.empty(), r.moves);
        if (r.moves) {
            const std::size_t planned = sea.at(0).ship->path.size();
            // Already under way to where the ward is: not planned again.
            sea.at(0).ship->path.pop_front();
            keep_task_routes(sea.scene);
            EXPECT_EQ(sea.at(0).ship->path.size(), planned - 1);
        }
    }
    Sea lost;
    lost.ship(greek, {2, 2}).ship->task = Task{Task::Convoy{ObjectId{77}, 1}};
    keep_task_routes(lost.scene);
    EXPECT_EQ(lost.at(0).ship->task, std::nullopt);
}

TEST(TaskRoutes, PatrolTurnsRoundAndScoutGoesHome) {
    Sea sea;
    const Point a{96.0F, 96.0F};
    const Point b{480.0F, 96.0F};
    // A leg heads for the patrol's first point and swaps the two at once, so while the ship sails
    // to a the task already names b as the next end.
    sea.ship(greek, {7, 1}).ship->task = Task{Task::Patrol{a, b}};
    sea.ship(greek, {5, 5}).ship->task = Task{Task::Scout{{32.0F, 608.0F}}};
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->path.back(), a);
    EXPECT_EQ(sea.at(0).ship->task, (Task{Task::Patrol{b, a}}));
    EXPECT_EQ(sea.at(1).ship->path.back(), (Point{32.0F, 608.0F}));
    EXPECT_EQ(sea.at(1).ship->task, std::nullopt);
    // Under way nothing changes; idle at the end it turns again.
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->task, (Task{Task::Patrol{b, a}}));
    sea.at(0).ship->path.clear();
    sea.at(0).x = a.x;
    sea.at(0).y = a.y;
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->path.back(), b);

    Sea walled;
    // A ship walled in by land cannot reach its end: the patrol ends.
    for (std::size_t k : {1, 10, 11}) {
        walled.scene.map.masks.sea[k] = 0;
        walled.scene.map.masks.clear[k] = 0;
    }
    walled.ship(greek, {0, 0}).ship->task = Task{Task::Patrol{{608.0F, 608.0F}, a}};
    keep_task_routes(walled.scene);
    EXPECT_EQ(walled.at(0).ship->task, std::nullopt);
}

TEST(TaskRoutes, PeacefulZoneKeeperReturnsWhenIdle) {
    Sea sea;
    const std::array<float, 4> rect{320.0F, 320.0F, 576.0F, 576.0F};
    Object& keeper = sea.ship(greek, {1, 1});
    keeper.ship->task = Task{Task::Zone{rect, false}};
    Object& busy = sea.ship(greek, {1, 8});
    busy.ship->task = Task{Task::Zone{rect, false}};
    busy.ship->path = {{96.0F, 480.0F}};
    Object& fighter = sea.ship(greek, {8, 1});
    fighter.ship->task = Task{Task::Zone{rect, true}};
    keep_task_routes(sea.scene);
    // The middle of rect is (448, 448), but the route ends 32 further along both axes.
    EXPECT_EQ(sea.at(0).ship->path.back(), (Point{480.0F, 480.0F}));
    EXPECT_EQ(sea.at(1).ship->path.size(), 1U);
    EXPECT_EQ(sea.at(2).ship->task, std::nullopt);
}

} // namespace
} // namespace saltmarch
