// Take tasks: sailing, landing and targets that are gone.

#include "game/scene/economy/take_tasks.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <variant>

namespace saltmarch {
namespace {

using test::mid;

// Follows one ship through the steps of a take task, one call of step_take_tasks at a time. The
// order of the blocks matters, since each starts from the state the one before left behind.
TEST(TakeTasks, SailLandAndGoneTargets) {
    Scene scene = test::text_scene({"~~~~~~~~", "~~~=....", "~~~.....", "~~~~~~~~"});
    test::set_pictures(scene, 3, 4);
    // The ship is added before the treasure, so its index stays valid when the object at position
    // 1 is erased further down.
    const std::size_t s = test::add_ship_at(scene, ObjectId{1}, 1, {2, 1});
    test::place(scene, ObjectId{9}, 700, ObjectKind{ObjectKind::Treasure{}, 700}, mid(5), mid(2));
    // The ship already lies at the first cell of land, on water; the second is the shore cell
    // beside it. The site (5, 2) is where the treasure was placed.
    const Task take{Task::Take{.target = ObjectId{9},
                               .at = std::nullopt,
                               .land = std::array{Cell{2, 1}, Cell{3, 1}},
                               .site = {5, 2},
                               .step = TakeStep::Sailing,
                               .hero = std::nullopt}};
    scene.objects[s].ship->task = take;
    // A path with a point left means the ship is still sailing, even though that point is its own
    // cell.
    scene.objects[s].ship->path = {{mid(2), mid(1)}};
    step_take_tasks(scene, test::no_data(), test::no_images());
    EXPECT_EQ(scene.objects[s].ship->task, take) << "under way";
    // An empty path counts as arrival. The first call moves the step to Landing and the next
    // creates the landing.
    scene.objects[s].ship->path.clear();
    step_take_tasks(scene, test::no_data(), test::no_images());
    EXPECT_EQ(std::get<Task::Take>(scene.objects[s].ship->task->value).step, TakeStep::Landing);
    step_take_tasks(scene, test::no_data(), test::no_images());
    ASSERT_TRUE(scene.objects[s].ship->landing);
    EXPECT_EQ(scene.objects[s].ship->landing->at, 0) << "started, stepped from the next tick";
    step_take_tasks(scene, test::no_data(), test::no_images());
    // From here the landing advances by two a call: 0, 2, 4.
    EXPECT_EQ(scene.objects[s].ship->landing->at, 2);
    // The treasure gone: the landing still runs.
    scene.objects.erase(scene.objects.begin() + 1);
    step_take_tasks(scene, test::no_data(), test::no_images());
    EXPECT_EQ(scene.objects[s].ship->landing->at, 4);
    // At step 0 a gone target ends the task.
    scene.objects[s].ship->landing.reset();
    // The path is still empty, so the missing target is met at the Sailing step, before a landing
    // has begun.
    scene.objects[s].ship->task = take;
    step_take_tasks(scene, test::no_data(), test::no_images());
    EXPECT_FALSE(scene.objects[s].ship->task);
    // Sailing onto a treasure at sea: done once the ship is on its cell.
    scene.objects[s].ship->task = Task{Task::Take{.target = ObjectId{9},
                                                  .at = Cell{2, 1},
                                                  .land = std::nullopt,
                                                  .site = {2, 1},
                                                  .step = TakeStep::Sailing,
                                                  .hero = std::nullopt}};
    step_take_tasks(scene, test::no_data(), test::no_images());
    EXPECT_FALSE(scene.objects[s].ship->task);
}

} // namespace
} // namespace saltmarch
