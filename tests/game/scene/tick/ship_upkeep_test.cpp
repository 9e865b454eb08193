// Quick lime on ships wearing off, fetch tasks ending and the pruning of
// load links.

#include "game/scene/tick/ship_upkeep.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::mid;

std::vector<std::string> sea(std::size_t w, std::size_t h) {
    return std::vector<std::string>(h, std::string(w, '~'));
}

TEST(ShipUpkeep, LimeFetchAndLinks) {
    Scene scene = test::text_scene(sea(16, 14));
    const std::size_t a = test::add_ship_at(scene, ObjectId{1}, 1, {12, 11});
    const std::size_t b = test::add_ship_at(scene, ObjectId{2}, 1, {13, 11}, Side{3, 0});
    scene.objects[a].combat->lime = 0.03F;
    scene.objects[a].combat->lime_total = 5.0F;
    scene.objects[b].combat->lime_total = 5.0F;
    wear_off_lime_and_finish_fetches(scene, 0.04F);
    EXPECT_EQ(scene.objects[a].combat->lime, 0.0F);
    EXPECT_EQ(scene.objects[a].combat->lime_total, 0.0F);
    EXPECT_EQ(scene.objects[b].combat->lime_total, 5.0F) << "no lime: untouched";

    scene.sides.human.state = 0;
    scene.sides.human.nation = 1;
    test::place(scene, ObjectId{3}, 50, ObjectKind{ObjectKind::Building{50}, 50}, mid(10), mid(10));
    scene.objects[2].owner = Side{1, 0};
    scene.objects[a].ship->task = Task{Task::Fetch{ObjectId{3}, 2}};
    scene.objects[b].ship->task = Task{Task::Fetch{ObjectId{3}, 2}};
    // The same walk wears off the lime of a ship that ends its fetch.
    scene.objects[a].combat->lime = 0.5F;
    scene.objects[a].combat->lime_total = 5.0F;
    wear_off_lime_and_finish_fetches(scene, 0.04F);
    EXPECT_FLOAT_EQ(scene.objects[a].combat->lime, 0.46F);
    EXPECT_EQ(scene.objects[a].combat->lime_total, 5.0F);
    EXPECT_FALSE(scene.objects[a].ship->task);
    EXPECT_FALSE(scene.objects[b].ship->task);
    // The ship in reach asked for the item (the settlement has none, and the
    // human side is told); the one out of reach did not.
    EXPECT_EQ(scene.tick.messages, std::vector<std::string>{"None left"});

    scene.objects[2].combat = Combatant{.hull = 0.0F, .max_hull = 10.0F};
    scene.objects[1].owner.reset();
    test::place(scene, ObjectId{4}, 700, ObjectKind{ObjectKind::Treasure{}, 700}, mid(1), mid(1));
    scene.orders.loads = {{ObjectId{1}, ObjectId{4}},
                          {ObjectId{3}, ObjectId{1}},
                          {ObjectId{1}, ObjectId{99}},
                          {ObjectId{2}, ObjectId{3}}};
    prune_load_links(scene);
    EXPECT_EQ(scene.orders.loads,
              (std::vector<LoadLink>{{ObjectId{1}, ObjectId{4}}, {ObjectId{2}, ObjectId{3}}}));
}

} // namespace
} // namespace saltmarch
