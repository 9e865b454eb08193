// The queued orders of the outbox, run by their phase on a scene of the
// synthetic world.

#include "game/scene/orders/phases.hpp"
#include "tests/game/scene/world_phases.hpp"

#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using test::WorldPhases;

TEST_F(WorldPhases, QueuedOrdersRunFromTheSecondStepAndRefusalsVanish) {
    ObjectId ship = no_object;
    for (const Object& o : scene.objects)
        if (o.ship) ship = o.id;
    scene.orders.outbox = {
        Order{Order::Move{.ship = ObjectId{4242}, .x = 100.0F, .y = 100.0F}},
        Order{Order::Move{.ship = ship, .x = 7 * 64 + 32.0F, .y = 2 * 64 + 32.0F}}};
    scene.tick.ticks = 1;
    run_queued_orders(scene, data(), sprites);
    EXPECT_EQ(scene.orders.outbox.size(), 2U); // the first step leaves them
    scene.orders.tick_orders[ObjectId{77}] = TickOrder{};
    scene.tick.ticks = 2;
    run_queued_orders(scene, data(), sprites);
    EXPECT_TRUE(scene.orders.outbox.empty());
    EXPECT_FALSE(scene.orders.tick_orders.contains(ObjectId{77}));
    // The ship's order passed its checks and stands in the step's record.
    EXPECT_TRUE(scene.orders.tick_orders.contains(ship));
    EXPECT_FALSE(scene.orders.tick_orders.contains(ObjectId{4242}));
    EXPECT_TRUE(scene.tick.messages.empty());
    // With an empty outbox the record of the step is still emptied.
    scene.orders.tick_orders[ObjectId{77}] = TickOrder{};
    scene.tick.ticks = 3;
    run_queued_orders(scene, data(), sprites);
    EXPECT_TRUE(scene.orders.tick_orders.empty());
}

} // namespace
} // namespace saltmarch
