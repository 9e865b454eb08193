// The treasure-hunt task on a computer flotilla: the targets a hunt finds,
// who takes and who sails, the carrier brought home and escorted, a lost
// carrier, the periodic pass.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

using test::add_port;
using test::add_ship;
using test::coast_scene;

// Passed to add_ship as a ship's kind; the kind matters because it helps decide whether the ship
// may take treasure aboard.
constexpr std::uint8_t boat = 0;
constexpr std::uint8_t royal_ship = 2;
constexpr std::uint8_t fire_ship = 8;
constexpr std::uint32_t treasure_mode = 190;

// Places the treasure at the centre of its 64-unit cell, so {4, 3} gives x 288 and y 224. Without
// a kind the object is still a treasure but has no content record, and the hunt lists it as kind
// 0.
Object& add_treasure(Scene& scene, ObjectId id, Cell cell, std::optional<std::uint8_t> kind) {
    Object o;
    o.id = id;
    o.kind = ObjectKind{ObjectKind::Treasure{}, 700};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    if (kind) o.treasure = Treasure{*kind, 0, 100};
    scene.objects.push_back(o);
    return scene.objects.back();
}

// Open water 12 × 8, a Greek flotilla hunting over all of it, a Greek port
// on the land strip of the bottom row facing north.
struct Hunt {
    // Cells are numbered row by row, y * 12 + x, so {4, 3} is cell 40. Row 7 is land: ships belong
    // in rows 0 to 6 and ports in row 7.
    Scene scene = coast_scene({"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~",
                               "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "::::::::::::"});
    Computer computer;

    Hunt() {
        computer.owner = test::greek;
        computer.flotillas.emplace_back();
    }
    Flotilla& flotilla() { return computer.flotillas[0]; }
    // The view refers to the computer's flotilla, so a temporary one is enough: what a hunt
    // changes through it is read back from flotilla().
    FlotillaTreasure view() { return FlotillaTreasure{FlotillaRef{computer, 0}}; }
    // Empties the queue as it reads it, so each check sees only the orders queued since the last
    // call.
    std::vector<Order> outbox() { return std::exchange(scene.orders.outbox, {}); }
    // kinds is a bit mask with bit n for treasure kind n: 1 wants kind 0, 8 wants kind 3, and the
    // default wants every kind. Fill the flotilla's ships and the scene first, because targets and
    // records are made during this call.
    void start(std::uint32_t kinds = 0xFFFFFFFFU) {
        FlotillaTreasure v = view();
        start_treasure_hunt(scene, v, CellRect::from_size(0, 0, 12, 8), kinds, std::nullopt,
                            std::nullopt);
    }
    void step() {
        FlotillaTreasure v = view();
        fleet_treasure_step(scene, v);
    }
    // Needs a block to exist already, from start(), a step or a test's own assignment.
    const TreasureBlock& block() { return *flotilla().treasure; }
    // The id must be that of a ship already in the scene; neither the lookup nor the ship part is
    // checked.
    Ship& ship(ObjectId id) { return *object_by_id(scene.objects, id)->ship; }
};

// Lets a test begin in the middle of a hunt, with ship records of its own, without start() handing
// out targets. The mask 1 accepts treasures of kind 0.
TreasureBlock hunt_block() {
    TreasureBlock b;
    b.area = CellRect::from_size(0, 0, 12, 8);
    b.kinds = 1;
    return b;
}

// A pick-up shows as a task on the ship itself and not as an order in the outbox, so tests need
// this beside outbox().
bool taking(const Ship& ship) {
    return ship.task && std::holds_alternative<Task::Take>(ship.task->value);
}

TEST(TreasureHunt, TargetsOnePerCellOfTheWantedKinds) {
    struct Row {
        std::string name;
        std::uint32_t kinds;
        std::vector<TreasureTarget> targets;
    };
    // Targets come in cell order, 21, 40, 62, not in the order added. The first treasure of a cell
    // decides before the mask is applied: with kinds 8, treasure 22 of kind 3 stays hidden behind
    // 20 of kind 0.
    const std::vector<Row> rows = {
        {"every kind: the first of a shared cell, rows first",
         0xFFFFFFFFU,
         {{ObjectId{21}, 3, 1 * 12 + 9},
          {ObjectId{20}, 0, 3 * 12 + 4},
          {ObjectId{23}, 0, 5 * 12 + 2}}},
        {"kinds 1: no content and kind 0",
         1U,
         {{ObjectId{20}, 0, 3 * 12 + 4}, {ObjectId{23}, 0, 5 * 12 + 2}}},
        {"kinds 8: kind 3 only", 8U, {{ObjectId{21}, 3, 1 * 12 + 9}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Hunt h;
        add_ship(h.scene, ObjectId{1}, boat, {6, 6});
        h.flotilla().ships = {ObjectId{1}};
        add_treasure(h.scene, ObjectId{20}, {4, 3}, 0);
        add_treasure(h.scene, ObjectId{21}, {9, 1}, 3);
        add_treasure(h.scene, ObjectId{22}, {4, 3}, 3); // shares the cell of 20: never a target
        add_treasure(h.scene, ObjectId{23}, {2, 5}, std::nullopt);
        h.start(row.kinds);
        EXPECT_EQ(h.block().targets, row.targets);
        EXPECT_EQ(h.block().status, HuntStatus::Hunting);
        // The first target is given to the boat, which takes it.
        EXPECT_EQ(h.block().ships.size(), 1U);
        // List order counts, not distance: with every kind wanted the boat at {6, 6} gets 21 at
        // {9, 1}, though 23 at {2, 5} is nearer.
        EXPECT_EQ(h.block().ships[0].target, row.targets[0].id);
        EXPECT_TRUE(taking(h.ship(ObjectId{1})));
    }
}

TEST(TreasureHunt, NoTreasureEndsAtOnce) {
    Hunt h;
    add_ship(h.scene, ObjectId{1}, boat, {6, 6});
    h.flotilla().ships = {ObjectId{1}};
    add_port(h.scene, ObjectId{40}, {5, 7}, 2);
    h.start();
    EXPECT_EQ(h.block().status, HuntStatus::NoneFound);
    EXPECT_TRUE(h.block().ships.empty());
    // The port is recorded with its cell, 7 * 12 + 5 = 89, even when there is nothing to hunt.
    EXPECT_EQ(h.block().ports,
              (std::vector<std::pair<ObjectId, std::int32_t>>{{ObjectId{40}, 7 * 12 + 5}}));
    EXPECT_TRUE(h.outbox().empty());
}

TEST(TreasureHunt, ShipsWithoutRoomSailToTheCell) {
    Hunt h;
    // The fire ship gets no target even with nothing aboard. A royal ship with one treasure still
    // has room for another; with two it is full.
    add_ship(h.scene, ObjectId{1}, fire_ship, {6, 6});
    add_ship(h.scene, ObjectId{2}, royal_ship, {7, 6}).ship->treasures = {Treasure{}};
    add_ship(h.scene, ObjectId{3}, royal_ship, {8, 6}).ship->treasures = {Treasure{}, Treasure{}};
    h.flotilla().ships = {ObjectId{1}, ObjectId{2}, ObjectId{3}};
    add_treasure(h.scene, ObjectId{20}, {4, 3}, 0);
    h.start();
    const std::int32_t cell = 3 * 12 + 4;
    // All three records share cell 40, but only the ship that takes the treasure holds its id as
    // target.
    EXPECT_EQ(h.block().ships, (std::vector<TreasureRec>{
                                   {ObjectId{1}, 6, 6, no_object, cell, HuntState::Seeking, 0},
                                   {ObjectId{2}, 7, 6, ObjectId{20}, cell, HuntState::Seeking, 0},
                                   {ObjectId{3}, 8, 6, no_object, cell, HuntState::Seeking, 0}}));
    EXPECT_FALSE(taking(h.ship(ObjectId{1})));
    EXPECT_TRUE(taking(h.ship(ObjectId{2})));
    EXPECT_EQ(h.outbox(),
              (std::vector<Order>{Order{Order::Move{ObjectId{1}, 4 * 64 + 32, 3 * 64 + 32}},
                                  Order{Order::Move{ObjectId{3}, 4 * 64 + 32, 3 * 64 + 32}}}));
}

TEST(TreasureHunt, ACarrierGoesHomeEscorted) {
    Hunt h;
    add_ship(h.scene, ObjectId{1}, boat, {6, 2});
    add_ship(h.scene, ObjectId{2}, boat, {7, 2});
    h.flotilla().ships = {ObjectId{1}, ObjectId{2}};
    add_port(h.scene, ObjectId{40}, {1, 7}, 2);
    add_port(h.scene, ObjectId{41}, {9, 7}, 2);
    add_treasure(h.scene, ObjectId{20}, {4, 3}, 0);
    h.start();
    // Drops whatever the start queued, so the later check sees the step's orders alone.
    h.outbox();
    // The notice alone does not load the ship, so the treasure is put aboard by hand before the
    // step.
    h.ship(ObjectId{2}).treasures = {Treasure{}};
    // Newest first: the 321 of ship 2, then a 300 for a ship not in the fleet.
    h.flotilla().joined = {{ObjectId{9}, treasure_mode, 300, 0},
                           {ObjectId{2}, treasure_mode, 321, 0}};
    h.step();
    // The reach is read at the ports' own cells, which are land for both:
    // equal values, and the first port wins though 41 is nearer.
    EXPECT_EQ(h.outbox(), (std::vector<Order>{Order{Order::Unload{ObjectId{2}, ObjectId{40}, 90}},
                                              Order{Order::Follow{ObjectId{1}, ObjectId{2}, 1}}}));
    // The escort's target is the carrier and its position is the carrier's cell {7, 2}, no longer
    // its own {6, 2}. The carrier's target is the port, with its position and cell cleared to -1.
    EXPECT_EQ(h.block().ships,
              (std::vector<TreasureRec>{
                  {ObjectId{1}, 7, 2, ObjectId{2}, -1, HuntState::Escorting, 0},
                  {ObjectId{2}, -1, -1, ObjectId{40}, -1, HuntState::Carrying, 0}}));
    EXPECT_EQ(h.flotilla().elapsed, 1U);
}

TEST(TreasureHunt, ALostCarrierLooksAroundItsCell) {
    struct Row {
        std::string name;
        Cell carrier;
        HuntStatus status;
    };
    // The search reaches at least two cells to the left of the carrier: from x 6 that gets to
    // column 4, where the treasure lies, while from x 1 it would begin at -1.
    const std::vector<Row> rows = {
        {"at x 1 the search starts off the map", {1, 3}, HuntStatus::NoneFound},
        {"the treasure two cells away is found again", {6, 3}, HuntStatus::Hunting},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Hunt h;
        add_ship(h.scene, ObjectId{1}, boat, row.carrier);
        add_ship(h.scene, ObjectId{2}, boat, {9, 5});
        h.flotilla().ships = {ObjectId{1}, ObjectId{2}};
        add_treasure(h.scene, ObjectId{20}, {4, 3}, 0);
        // The block starts without targets, so one seen after the step was found by that step.
        h.flotilla().treasure = hunt_block();
        h.flotilla().treasure->ships = {
            {ObjectId{1}, -1, -1, ObjectId{40}, -1, HuntState::Carrying, 0},
            {ObjectId{2}, 9, 5, ObjectId{1}, -1, HuntState::Escorting, 0}};
        // The notice names ship 1 as carrier while it has nothing aboard, which sets off the
        // search around its cell.
        h.flotilla().joined = {{ObjectId{1}, treasure_mode, 311, 0}};
        h.step();
        EXPECT_EQ(h.block().status, row.status);
        if (row.status == HuntStatus::Hunting) {
            EXPECT_EQ(h.block().targets,
                      (std::vector<TreasureTarget>{{ObjectId{20}, 0, 3 * 12 + 4}}));
            // A renewed hunt has a record for both ships; a failed one is left with a single
            // record.
            EXPECT_EQ(h.block().ships.size(), 2U);
        } else {
            EXPECT_EQ(h.block().ships.size(), 1U);
        }
    }
}

TEST(TreasureHunt, PeriodicPassSendsCarriersHomeAndOthersAfterThem) {
    Hunt h;
    add_ship(h.scene, ObjectId{1}, boat, {6, 2});
    // The blow set here is why ClearBlow is queued for ship 2, ahead of its Unload; ship 1 gets
    // none.
    add_ship(h.scene, ObjectId{2}, boat, {7, 2}).ship->blow = 3;
    h.flotilla().ships = {ObjectId{1}, ObjectId{2}};
    add_port(h.scene, ObjectId{41}, {9, 7}, 2);
    h.flotilla().treasure = hunt_block();
    // Ship 1 carries nothing though its record says so: it follows the first
    // carrier record, its own.
    h.flotilla().treasure->ships = {
        {ObjectId{1}, -1, -1, ObjectId{41}, -1, HuntState::Carrying, 0},
        {ObjectId{2}, -1, -1, ObjectId{41}, -1, HuntState::Carrying, 0}};
    h.ship(ObjectId{2}).treasures = {Treasure{}};
    // The pass is tested before the counter rises: a step beginning at 90 only counts to 91, and
    // the one beginning at 91 runs the pass, restarts from 0 and ends at 1.
    h.flotilla().elapsed = 90;
    h.step();
    EXPECT_TRUE(h.outbox().empty());
    EXPECT_EQ(h.flotilla().elapsed, 91U);
    h.step();
    EXPECT_EQ(h.outbox(),
              (std::vector<Order>{Order{Order::Follow{ObjectId{1}, ObjectId{1}, 1}},
                                  Order{Order::ClearBlow{ObjectId{2}}},
                                  Order{Order::Unload{ObjectId{2}, ObjectId{41}, 90}}}));
    EXPECT_EQ(h.flotilla().elapsed, 1U);
}

TEST(TreasureHunt, AnEndedPickUpMarksTheHunt) {
    Hunt h;
    // No hunt was started and the flotilla has no ships, so the step has to make the block itself
    // to hold the status.
    h.flotilla().joined = {{ObjectId{1}, treasure_mode, 322, 0}};
    h.step();
    // Must stop the test on failure, since block() on the next line dereferences the block.
    ASSERT_TRUE(h.flotilla().treasure);
    EXPECT_EQ(h.block().status, HuntStatus::TakenUndelivered);
}

} // namespace
} // namespace saltmarch
