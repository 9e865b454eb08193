// The mode switch of a computer flotilla.

#include "game/scene/computer/flotilla_block.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

// A flotilla of ships 7 and 9 (9 no longer exists) in mid task.
std::vector<Flotilla> busy_flotillas() {
    Flotilla f;
    f.ships = {ObjectId{7}, ObjectId{9}};
    f.block = 110;
    f.joined = {{ObjectId{7}, 110, 300, 0}};
    f.move_order = MoveOrder{{3, 4}, {}, 1};
    f.dock_block = DockBlock{};
    f.guard = GuardBlock{};
    f.treasure = TreasureBlock{};
    f.founding = FoundBlock{};
    f.target = ObjectId{12};
    f.no_notices = true;
    f.behaviour = std::array<std::uint32_t, 3>{5, 6, 7};
    // Index 0 is an untouched neighbour, so a switch that hits the wrong flotilla shows up; the
    // busy one is at index 1.
    return {Flotilla{}, f};
}

// Mode 110 asked of a flotilla already in 110 must neither clear nor order anything: even the
// waiting notice and the target survive, and no ship gets a behaviour order.
TEST(FlotillaBlock, TheSameModeKeepsEverything) {
    Scene scene = test::coast_scene({"~~~~", "~~~~"});
    test::add_ship(scene, ObjectId{7}, 1, {1, 1});
    std::vector<Flotilla> flotillas = busy_flotillas();
    const std::vector<Flotilla> before = flotillas;
    set_flotilla_block(scene, flotillas, 1, 110);
    EXPECT_EQ(flotillas, before);
    EXPECT_TRUE(scene.orders.outbox.empty());
}

// Going from 110 to 200 drops the notices, the task blocks, the target and the no_notices flag,
// but keeps the ship list, and the behaviour 5, 6, 7 goes out to the ships.
TEST(FlotillaBlock, ANewModeStartsFromEmptyBlocks) {
    Scene scene = test::coast_scene({"~~~~", "~~~~"});
    test::add_ship(scene, ObjectId{7}, 1, {1, 1});
    std::vector<Flotilla> flotillas = busy_flotillas();
    set_flotilla_block(scene, flotillas, 1, 200);
    const Flotilla& f = flotillas[1];
    EXPECT_EQ(f.block, 200U);
    EXPECT_TRUE(f.joined.empty());
    EXPECT_FALSE(f.move_order || f.dock_block || f.guard || f.treasure || f.founding);
    EXPECT_EQ(f.target, no_object);
    EXPECT_FALSE(f.no_notices);
    EXPECT_EQ(f.ships, (std::vector<ObjectId>{ObjectId{7}, ObjectId{9}}));
    EXPECT_EQ(flotillas[0], Flotilla{});
    // Every listed ship, even one gone, is given the flotilla's behaviour:
    // the order entry refuses the missing one.
    const std::vector<Order> expected = {Order{Order::BehaviourCommand{ObjectId{7}, 1, 5, 6, 7}},
                                         Order{Order::BehaviourCommand{ObjectId{9}, 1, 5, 6, 7}}};
    EXPECT_EQ(scene.orders.outbox, expected);
}

// A flotilla with no behaviour still queues an order for each listed ship, with three zeros in
// place of the values. Neither ship was added to this scene, which does not matter: the orders are
// made from the listed ids alone.
TEST(FlotillaBlock, NoBehaviourQueuesZeros) {
    Scene scene = test::coast_scene({"~~~~", "~~~~"});
    std::vector<Flotilla> flotillas = busy_flotillas();
    flotillas[1].behaviour.reset();
    set_flotilla_block(scene, flotillas, 1, 100);
    const std::vector<Order> expected = {Order{Order::BehaviourCommand{ObjectId{7}, 1, 0, 0, 0}},
                                         Order{Order::BehaviourCommand{ObjectId{9}, 1, 0, 0, 0}}};
    EXPECT_EQ(scene.orders.outbox, expected);
}

} // namespace
} // namespace saltmarch
