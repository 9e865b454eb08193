/*
 * Checks what stop_ship does to a ship in each state it may be in. An idle or attacking ship is
 * cleared at once, while one in the middle of loading, landing, boarding or hunting only gets a
 * flag that calls the work off and keeps its task. The function takes the whole list and an index
 * because the outcome can depend on another ship on the same cell, which holds_cell decides.
 */
#include "game/scene/stop_ship.hpp"
#include "game/scene/world_view.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

Object ship_on(ObjectId id, Cell cell) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(202);
    o.x = cell_centre(cell.x);
    o.y = cell_centre(cell.y);
    o.ship = Ship{};
    return o;
}

TEST(StopShip, LoadingRunAndLandingOnlyGetTheirFlags) {
    std::vector<Object> objects{ship_on(ObjectId{1}, {1, 1})};
    Ship& ship = *objects[0].ship;
    ship.load_run = LoadRun{};
    ship.task = Task{Task::Attack{ObjectId{7}, std::nullopt}};
    ship.firing = true;
    ship.path = {{1.0F, 1.0F}};
    // A load run takes the stop for itself: it is marked released, and task, firing and path stay
    // as they were.
    stop_ship(objects, 0);
    EXPECT_TRUE(ship.load_run->released);
    EXPECT_TRUE(ship.firing);
    EXPECT_TRUE(ship.task);
    EXPECT_EQ(ship.path.size(), 1U);

    ship.load_run.reset();
    ship.landing = Landing{};
    // With guard off, stopping during a landing ends the firing. The next test has guard on, and
    // there the stop turns firing on.
    ship.behaviour.guard = false;
    stop_ship(objects, 0);
    EXPECT_TRUE(ship.landing->abort);
    EXPECT_FALSE(ship.firing);
    EXPECT_TRUE(ship.task);
}

TEST(StopShip, TasksDroppedHeldOrKeptByCell) {
    std::vector<Object> objects{ship_on(ObjectId{1}, {1, 1})};
    objects[0].ship->task = Task{Task::Attack{ObjectId{7}, std::nullopt}};
    objects[0].ship->behaviour.guard = true;
    objects[0].ship->move_state = MoveState::Turning;
    objects[0].ship->path = {{1.0F, 1.0F}, {2.0F, 2.0F}};
    objects[0].ship->pending = Point{3.0F, 3.0F};
    stop_ship(objects, 0);
    EXPECT_FALSE(objects[0].ship->task);
    EXPECT_TRUE(objects[0].ship->firing);
    EXPECT_EQ(objects[0].ship->behaviour.fire_state, FireState::Free);
    EXPECT_TRUE(objects[0].ship->path.empty());
    EXPECT_EQ(objects[0].ship->move_state, MoveState::Still);
    EXPECT_FALSE(objects[0].ship->pending);

    // A boarder still hooking keeps its task; its closing is called off.
    objects[0].ship->task = Task{Task::Board{ObjectId{7}, std::nullopt, true}};
    objects[0].ship->closing = Closing{};
    stop_ship(objects, 0);
    EXPECT_TRUE(objects[0].ship->task);
    EXPECT_TRUE(objects[0].ship->closing->called_off);

    // Two LoadAt ships on one cell: the later one keeps its task.
    std::vector<Object> pair{ship_on(ObjectId{1}, {2, 2}), ship_on(ObjectId{2}, {2, 2})};
    for (Object& o : pair) {
        o.ship->task = Task{Task::LoadAt{ObjectId{9}}};
        o.ship->closing = Closing{};
        o.ship->move_state = MoveState::Entering;
        o.ship->path = {{1.0F, 1.0F}, {2.0F, 2.0F}, {3.0F, 3.0F}};
    }
    EXPECT_TRUE(holds_cell(pair, 0));
    EXPECT_FALSE(holds_cell(pair, 1));
    // The first ship holds the cell and loses its task. It still stands there afterwards, so the
    // second is not the holder when its turn comes.
    stop_ship(pair, 0);
    stop_ship(pair, 1);
    EXPECT_FALSE(pair[0].ship->task);
    EXPECT_TRUE(pair[1].ship->task);
    EXPECT_TRUE(pair[1].ship->closing->called_off);
    // The path is cut from three points to one and the state becomes Halting, so the ship finishes
    // the step it is on instead of stopping between cells.
    EXPECT_EQ(pair[1].ship->path.size(), 1U);
    EXPECT_EQ(pair[1].ship->move_state, MoveState::Halting);

    // A hunt past its first step is called off instead.
    std::vector<Object> hunter{ship_on(ObjectId{1}, {3, 3})};
    hunter[0].ship->hunt = Hunt{.step = HuntStep::CuttingMeat};
    hunter[0].ship->task = Task{Task::Attack{ObjectId{7}, std::nullopt}};
    stop_ship(hunter, 0);
    EXPECT_TRUE(hunter[0].ship->hunt->called_off);
    EXPECT_TRUE(hunter[0].ship->task);
}

} // namespace
} // namespace saltmarch
