// The operations on one script fleet: task modes, merges, triggers, the
// move status and the formation of a fleet under way.

#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Fleet 0 holds one ship and fleet 1 another, so an order or a ship that lands in the wrong fleet
// is noticed.
TEST(BrainFleetOps, ModesMergesAndOutOfRangeFleets) {
    BrainScene b({idle_step(0, 0), idle_step(0, 1)});
    const ObjectId a = b.fleet_ship(0, {1, 1});
    const ObjectId c = b.fleet_ship(1, {2, 2});
    b.fleet().behaviour = {{1, 2, 3}};
    // A new mode sends the fleet's behaviour on to its ship: the last three numbers of the
    // expected command are the 1, 2, 3 set above. The ship of fleet 1 gets nothing.
    set_brain_fleet_mode(b.scene, 0, 130);
    EXPECT_EQ(b.scene.orders.outbox,
              (std::vector<Order>{Order{Order::BehaviourCommand{a, 1, 1, 2, 3}}}));
    // Put in after the first change of mode, so that the repeated call has a task block it could
    // wrongly drop.
    b.fleet().treasure = TreasureBlock{};
    b.scene.orders.outbox.clear();
    set_brain_fleet_mode(b.scene, 0, 130);
    EXPECT_TRUE(b.scene.orders.outbox.empty()) << "the same mode queues nothing";
    EXPECT_TRUE(b.fleet().treasure) << "and keeps the task blocks";
    // Merging a fleet into itself must neither double its ships nor empty it.
    merge_brain_fleets(b.scene, 0, 0);
    EXPECT_EQ(b.fleet(0).ships, std::vector<ObjectId>{a});
    // The first number is the fleet that receives: the other's ships go behind its own, and the
    // other is left empty.
    merge_brain_fleets(b.scene, 0, 1);
    EXPECT_EQ(b.fleet(0).ships, (std::vector<ObjectId>{a, c}));
    EXPECT_TRUE(b.fleet(1).ships.empty());
    // A fleet number beyond the brain's fleets does nothing.
    merge_brain_fleets(b.scene, 0, 7);
    // The brain has fleets 0 and 1, so 9 names none. Ship a is offered to that fleet too and must
    // stay in fleet 0 rather than be removed from its old place first.
    set_brain_fleet_state(b.scene, 9, 3);
    set_brain_fleet_mode(b.scene, 9, 100);
    brain_fleet_take_ship(b.scene, 9, a);
    EXPECT_EQ(b.fleet(0).ships, (std::vector<ObjectId>{a, c}));
    EXPECT_TRUE(fleet_ships(b.scene, 9).empty());
    EXPECT_EQ(move_order_status(b.scene, 9), std::nullopt);
}

TEST(BrainFleetOps, TakingAShipTellsTheFleetsTask) {
    struct Row {
        std::uint32_t block;
        bool freed;
        bool notice;
        bool joined;
    };
    // The block number decides how a task hears of a new ship: 112, 130, 140 and 190 get a notice,
    // 100 and 120 get the ship in the joined list, and 0 gets neither. An attack that is already
    // freed gets no notice either.
    const Row rows[] = {{0, false, false, false},  {112, false, true, false},
                        {112, true, false, false}, {130, false, true, false},
                        {140, false, true, false}, {190, false, true, false},
                        {100, false, false, true}, {120, false, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.block);
        // A new scene for each row, so that notices and joined ships of one row are not counted in
        // the next.
        BrainScene b({idle_step(0, 0)});
        const ObjectId id = b.fleet_ship(0, {1, 1});
        b.fleet().block = row.block;
        if (row.block == 112) b.fleet().attack = AttackBlock{.freed = row.freed};
        brain_fleet_take_ship(b.scene, 0, id);
        EXPECT_EQ(b.fleet().notices.size(), row.notice ? 1U : 0U);
        if (row.notice) {
            EXPECT_EQ(b.fleet().notices[0], (FleetNotice{id, 300, 0}));
        }
        EXPECT_EQ(b.fleet().joined.size(), row.joined ? 1U : 0U);
    }
    // A gather zone of the fleet takes the ship itself.
    BrainScene b({idle_step(0, 0)});
    const ObjectId id = b.fleet_ship(0, {1, 1});
    // In the table above block 100 puts the ship into the joined list. With a gather zone that
    // belongs to fleet 0 the zone takes the ship instead, and the joined list stays empty.
    b.fleet().block = 100;
    GatherZone zone{};
    zone.group = ZoneGroup{ZoneGroup::Brain{0}};
    b.scene.groups.gather_zones.push_back(zone);
    // An odd number that can be recognised again as the time in the zone's notice.
    b.scene.tick.ticks = 77;
    brain_fleet_take_ship(b.scene, 0, id);
    EXPECT_EQ(b.scene.groups.gather_zones[0].ships, std::vector<ObjectId>{id});
    EXPECT_EQ(b.scene.groups.gather_zones[0].notices, (std::vector<Notice>{{300, 77, id, 0}}));
    EXPECT_TRUE(b.fleet().joined.empty());
}

// A trigger that fires gives the state to change to, and one that does not gives nullopt. The last
// argument is the time that clocked triggers are held against.
TEST(BrainFleetOps, Triggers) {
    BrainScene b({idle_step(0, 0)});
    const Triggers none_left{{StepTrigger::ShipCount{std::nullopt, 0, 4, true}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, none_left, 0), 4U);
    const ObjectId own = b.fleet_ship(0, {1, 1});
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, none_left, 0), std::nullopt);
    // The clocked trigger names entry 2 as its clock, which is 100 here: at 99 it is silent and at
    // 100 it fires.
    b.fleet().vars = {1, 2, 100, 0};
    const Triggers clocked{{StepTrigger::ShipCount{2, 0, 5, false}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, clocked, 99), std::nullopt);
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, clocked, 100), 5U);
    // Index 4 lies just past the four values set above, so the trigger stays silent instead of
    // reading beyond them.
    const Triggers bad_counter{{StepTrigger::ShipCount{std::nullopt, 4, 5, false}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, bad_counter, 0), std::nullopt);

    // Attacked: too early forgets the attacker; a human attacker near the
    // map's corner gives a clipped box around it.
    const ObjectId human = b.ship(greek, {0, 15}).id;
    const Triggers attacked{{StepTrigger::AttackedByHuman{6, 40}}};
    b.fleet().attacked_by = human;
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, attacked, 39), std::nullopt);
    EXPECT_EQ(b.fleet().attacked_by, std::nullopt);
    // Set again because the early check has just forgotten the attacker.
    b.fleet().attacked_by = human;
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, attacked, 40), 6U);
    EXPECT_EQ(b.fleet().attacked_by, std::nullopt);
    // The box starts two cells before the attacker at (0, 15). On x that would be -2 and is held
    // at 0, with the width of 5 kept; on y it is 13, and the 16-cell map leaves three rows, 13 to
    // 15.
    EXPECT_EQ(b.fleet().last_area, (CellRect::from_size(0, 13, 5, 3)));
    b.fleet().attacked_by = own;
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, attacked, 40), std::nullopt);
    EXPECT_EQ(b.fleet().attacked_by, own) << "another side's attacker is kept";
    // An id that names no object is forgotten, unlike the attacker of another side just above,
    // which is kept.
    b.fleet().attacked_by = ObjectId{999};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, attacked, 40), std::nullopt);
    EXPECT_EQ(b.fleet().attacked_by, std::nullopt);

    // Human ships in a rectangle, and an object on a cell.
    const Triggers in{{StepTrigger::HumanIn{CellRect::from_size(0, 14, 2, 2), 7}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, in, 0), 7U);
    // A trigger that fires also leaves its rectangle in the fleet as its area.
    EXPECT_EQ(b.fleet().area, (CellRect::from_size(0, 14, 2, 2)));
    // One column further right the rectangle covers x 1 and 2 and misses the human ship at x 0.
    const Triggers out{{StepTrigger::HumanIn{CellRect::from_size(1, 14, 2, 2), 7}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, out, 0), std::nullopt);
    b.building(50, greek, {8, 8});
    // The last field says whether the object should be there or be missing. The building placed at
    // (8, 8) is found at (9, 9) but not at (10, 9), so both triggers fire.
    const Triggers town_at{{StepTrigger::ObjectAt{3, 9, 9, 50, true}}};
    const Triggers no_town_at{{StepTrigger::ObjectAt{3, 10, 9, 50, false}}};
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, town_at, 0), 3U);
    EXPECT_EQ(brain_fleet_triggers(b.scene, 0, no_town_at, 0), 3U);
}

// The first number of a status is 500 while a ship still has a course and 501 once none has. The
// second is then 11 if a ship has arrived and 1 if not; one arrival is enough, even with another
// ship stuck.
TEST(BrainFleetOps, MoveStatus) {
    struct Row {
        std::string what;
        std::vector<Cell> at;      // one ship per cell
        std::vector<bool> sailing; // has a course
        std::uint32_t tol;
        std::pair<std::uint32_t, std::uint32_t> status;
    };
    // Distance is twice the longer axis plus the shorter, halved. For (12, 12) against (10, 10)
    // that is (2 × 2 + 2) / 2 = 3, just over the tolerance of 2.
    const Row rows[] = {
        {"all there", {{10, 10}, {10, 10}}, {false, false}, 0, {501, 11}},
        // (2 × 2 + 1) / 2 = 2.
        {"within the tolerance", {{12, 11}}, {false}, 2, {501, 11}},
        {"just beyond", {{12, 12}}, {false}, 2, {501, 1}},
        {"one sails on", {{10, 10}, {2, 2}}, {false, true}, 0, {500, 0}},
        {"one stuck, one there", {{10, 10}, {2, 2}}, {false, false}, 0, {501, 11}},
        {"all stuck", {{2, 2}, {3, 3}}, {false, false}, 0, {501, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BrainScene b({idle_step(0, 0)});
        for (std::size_t k = 0; k < row.at.size(); ++k) {
            const ObjectId id = b.fleet_ship(0, row.at[k]);
            // A goal is what makes a ship count as sailing; without one it is either there or
            // stuck.
            if (row.sailing[k]) object_by_id(b.scene.objects, id)->ship->goal = Cell{10, 10};
        }
        b.fleet().move_order = MoveOrder{{10, 10}, {}, static_cast<std::int32_t>(row.tol)};
        EXPECT_EQ(move_order_status(b.scene, 0), row.status);
    }
    BrainScene b({idle_step(0, 0)});
    EXPECT_EQ(move_order_status(b.scene, 0), std::nullopt) << "no move order";
    b.fleet().move_order = MoveOrder{{10, 10}, {}, 0};
    EXPECT_EQ(move_order_status(b.scene, 0), (std::pair{501U, 1U})) << "no ships";
    // Ids that name no object count as arrived, whereas an empty list does not, nor does an object
    // that has lost its ship part.
    b.fleet().ships = {ObjectId{50}, ObjectId{51}};
    EXPECT_EQ(move_order_status(b.scene, 0), (std::pair{501U, 11U})) << "ids naming nothing";
    const ObjectId wreck = b.fleet_ship(0, {3, 3});
    object_by_id(b.scene.objects, wreck)->ship.reset();
    b.fleet().ships = {wreck};
    EXPECT_EQ(move_order_status(b.scene, 0), (std::pair{501U, 1U})) << "no ship part left";
    // A ship's own slot counts, not the target.
    const ObjectId slotted = b.fleet_ship(0, {4, 4});
    b.fleet().ships = {slotted};
    // The slot is the cell the ship is on, while the target (10, 10) is far beyond the tolerance
    // of 0, so 11 can only come from the slot.
    b.fleet().move_order->slots = {{slotted, {4, 4}}};
    EXPECT_EQ(move_order_status(b.scene, 0), (std::pair{501U, 11U}));
}

TEST(BrainFleetOps, MoveToSendsTheFleetInFormation) {
    BrainScene b({idle_step(0, 0)});
    const ObjectId a = b.fleet_ship(0, {1, 1});
    const ObjectId c = b.fleet_ship(0, {2, 1});
    b.fleet().repair = RepairOrder{};
    brain_fleet_move_to(b.scene, 0, 10, 10, 1);
    EXPECT_EQ(b.fleet().block, 100U);
    EXPECT_EQ(b.fleet().repair, std::nullopt);
    ASSERT_TRUE(b.fleet().move_order);
    EXPECT_EQ(b.fleet().move_order->tol, 1);
    const auto& slots = b.fleet().move_order->slots;
    ASSERT_EQ(slots.size(), 2U);
    EXPECT_EQ(slots[0].first, a);
    EXPECT_EQ(slots[1].first, c);
    // Two ships must not be sent to the same cell.
    EXPECT_NE(slots[0].second, slots[1].second);
    // Counts moves alone, so that other kinds of order in the outbox do not matter.
    std::size_t moves = 0;
    for (const Order& order : b.scene.orders.outbox)
        moves += std::holds_alternative<Order::Move>(order.value) ? 1 : 0;
    EXPECT_EQ(moves, 2U);
}

TEST(BrainFleetOps, MoveStepResendsDriftedShipsAndPlacesJoinedOnes) {
    BrainScene b({idle_step(0, 0)});
    const ObjectId near = b.fleet_ship(0, {9, 9});
    const ObjectId far = b.fleet_ship(0, {5, 10});
    // Slots are cells but orders use map units, 64 to a cell and aimed at its centre: (7, 10)
    // becomes 7 × 64 + 32 = 480 and 10 × 64 + 32 = 672.
    b.fleet().move_order = MoveOrder{{10, 10}, {{near, {10, 10}}, {far, {7, 10}}}, 0};
    // The re-send needs more than 100 elapsed steps. The first call finds 100 and only counts on
    // to 101; the second finds 101, sends the order and starts over, which leaves 1.
    b.fleet().elapsed = 100;
    brain_fleet_move_step(b.scene, 0);
    EXPECT_TRUE(b.scene.orders.outbox.empty());
    EXPECT_EQ(b.fleet().elapsed, 101U);
    brain_fleet_move_step(b.scene, 0);
    // One cell off diagonally stays; two off in x only is sent back.
    EXPECT_EQ(b.scene.orders.outbox, (std::vector<Order>{Order{Order::Move{far, 480.0F, 672.0F}}}));
    EXPECT_EQ(b.fleet().elapsed, 1U);
    // A joined id that is not in the fleet is dropped without effect.
    b.scene.orders.outbox.clear();
    b.fleet().joined = {ObjectId{777}};
    // Well past the limit, so the re-send is due and its restart of the count shows that the
    // unknown id did not hold it up.
    b.fleet().elapsed = 200;
    brain_fleet_move_step(b.scene, 0);
    EXPECT_TRUE(b.fleet().joined.empty());
    EXPECT_EQ(b.fleet().elapsed, 1U) << "no ship joined: the re-send ran";
    // Without a move order nothing happens.
    b.fleet().move_order.reset();
    brain_fleet_move_step(b.scene, 0);
    EXPECT_EQ(b.fleet().elapsed, 1U);
    // A single joined ship is sent to the target itself.
    BrainScene one({idle_step(0, 0)});
    const ObjectId solo = one.fleet_ship(0, {2, 2});
    one.fleet().move_order = MoveOrder{{6, 6}, {}, 0};
    one.fleet().joined = {solo};
    brain_fleet_move_step(one.scene, 0);
    EXPECT_EQ(one.scene.orders.outbox,
              (std::vector<Order>{Order{Order::Move{solo, 416.0F, 416.0F}}}));
}

TEST(BrainFleetOps, StateChangesAndListedShips) {
    BrainScene b({idle_step(0, 0)});
    // A building's id stands in the fleet's list here: the check goes by whether the id is in the
    // brain's building list.
    const ObjectId yard = b.building(64, barbarian, {3, 3}).id;
    b.fleet().ships = {yard};
    EXPECT_FALSE(fleet_ship_listed(b.scene, 0));
    b.brain().building = {{yard, 2, 0}};
    EXPECT_TRUE(fleet_ship_listed(b.scene, 0));
    b.fleet().state = 4;
    b.fleet().started = true;
    b.fleet().ordered = true;
    b.fleet().paused_at = 9;
    // A change of state remembers the old one and clears the marks of its progress, so the new
    // state starts afresh.
    set_brain_fleet_state(b.scene, 0, 6);
    EXPECT_EQ(b.fleet().state, 6U);
    EXPECT_EQ(b.fleet().previous, 4U);
    EXPECT_FALSE(b.fleet().started);
    EXPECT_FALSE(b.fleet().ordered);
    EXPECT_EQ(b.fleet().paused_at, std::nullopt);
    // This value is not a state number but asks for the remembered one, so state and previous
    // change places: 6 and 4 become 4 and 6.
    set_brain_fleet_state(b.scene, 0, previous_state);
    EXPECT_EQ(b.fleet().state, 4U);
    EXPECT_EQ(b.fleet().previous, 6U);
}

} // namespace
} // namespace saltmarch
