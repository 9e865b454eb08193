// The queued orders of the outbox, run by their phase on a scene of the
// synthetic world.

#include "game/scene/orders/order_entry.hpp"
#include "game/scene/orders/phases.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/world_phases.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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

// Orders go through the outbox exactly once: what is queued before a step
// runs at that step and never again, and what an order queues while it runs
// waits for the next step. A shift move entered before the second step runs
// there, and the move it sends its ship runs at the third step only.
TEST_F(WorldPhases, QueuedOrdersRunOnceAtTheNextStep) {
    ObjectId ship = no_object;
    for (const Object& o : scene.objects)
        if (o.ship) ship = o.id;
    ASSERT_NE(ship, no_object);
    scene.tick.ticks = 1;
    ASSERT_FALSE(apply_order(scene, Order{Order::ShiftMove{.ships = {ship}, .x = 7, .y = 4}},
                             data(), sprites)
                     .has_value());
    ASSERT_TRUE(scene.groups.waypoint_moves.empty()); // queued, not yet run
    struct Seen {
        bool shift_ran = false; // a waypoint move made at this step
        bool move_ran = false;  // the ship's move order recorded at this step
        std::size_t moves = 0;  // waypoint moves standing after the step
    };
    const std::vector<Seen> expected = {
        {.shift_ran = true, .move_ran = false, .moves = 1},
        {.shift_ran = false, .move_ran = true, .moves = 1},
        {.shift_ran = false, .move_ran = false, .moves = 1},
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        scene.tick.ticks = 2 + static_cast<std::uint32_t>(k);
        run_queued_orders(scene, data(), sprites);
        const auto& moves = scene.groups.waypoint_moves;
        EXPECT_EQ(moves.size(), expected[k].moves);
        EXPECT_EQ(!moves.empty() && moves.front().made == scene.tick.ticks, expected[k].shift_ran);
        EXPECT_EQ(scene.orders.tick_orders.contains(ship), expected[k].move_ran);
    }
    EXPECT_TRUE(scene.orders.outbox.empty());
}

// Each step's record holds the ship its order found, as it was before the
// order, and nothing of the ships the step before recorded: a ship with
// heroes aboard is ordered first, then one with none, then both.
TEST_F(WorldPhases, EachStepsRecordHoldsItsOwnShipAsItWas) {
    std::size_t first = scene.objects.size();
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.objects[i].ship) first = i;
    ASSERT_LT(first, scene.objects.size());
    scene.objects[first].ship->heroes = {3, 5};
    Object other = scene.objects[first];
    other.id = ObjectId{900};
    other.x += 3 * 64.0F;
    other.cell.x += 3;
    other.ship->heroes.clear();
    scene.objects.push_back(other);
    const ObjectId a = scene.objects[first].id;
    const ObjectId b = other.id;
    const auto move = [](ObjectId ship) {
        return Order{Order::Move{.ship = ship, .x = 9 * 64 + 32.0F, .y = 4 * 64 + 32.0F}};
    };
    const auto ship_now = [&](ObjectId id) {
        return *scene.objects[*find_object(scene.objects, id)].ship;
    };
    const std::vector<std::vector<ObjectId>> steps = {{a}, {b}, {b, a}, {a}};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<std::pair<ObjectId, Ship>> before;
        for (const ObjectId id : steps[k]) {
            scene.orders.outbox.push_back(move(id));
            before.emplace_back(id, ship_now(id));
        }
        scene.tick.ticks = 2 + static_cast<std::uint32_t>(k);
        run_queued_orders(scene, data(), sprites);
        EXPECT_EQ(scene.orders.tick_orders.size(), steps[k].size());
        for (const auto& [id, ship] : before) {
            const auto* ran = std::get_if<TickOrder::Ran>(&scene.orders.tick_orders.at(id).value);
            ASSERT_NE(ran, nullptr);
            EXPECT_EQ(*ran->before, ship);
            EXPECT_EQ(ran->before->heroes.size(), id == a ? 2U : 0U);
        }
    }
}

} // namespace
} // namespace saltmarch
