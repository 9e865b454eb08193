#include "game/scene/orders/dispatch.hpp"
#include "game/scene/orders/order_checks.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/game/scene/orders/stand_ins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using Calls = std::vector<std::string>;

// The constructor alone does the work: declaring one at the top of a test wipes the recorded calls
// and the preset refusal left by earlier tests. Nothing is put back at the end, so a test that
// leaves it out sees its predecessor's calls.
struct Fresh {
    Fresh() { stand_ins() = StandIns{}; }
};

using test::text;

const UpgradeKind weapons{UpgradeKind::Weapons{}};

// One row per variant, in tag order: what the dispatch reaches with the
// order's fields. The stand-ins answer "stand-in" so that a handler's
// refusal is seen passing through; the handlers of this subsystem are seen
// by their first refusal for a missing object (99).
TEST(Dispatch, EveryVariantReachesItsHandlerWithItsFields) {
    struct Row {
        Order order;
        Calls calls;
        Refusal result;
    };
    const Refusal stand_in = text("stand-in");
    const std::vector<ObjectId> ships{ObjectId{7}, ObjectId{8}};
    // The world holds no objects at all, so the rows show how the handlers answer to a missing
    // one. Many refuse with a text of their own, while others, such as Stop, the group orders,
    // ClearBlow and Remember, are taken all the same.
    const Row rows[] = {
        {{Order::Move{ObjectId{99}, 1, 2}}, {}, text(texts::cannot_go)},
        {{Order::MoveKeep{ObjectId{99}, 1, 2}}, {}, text(texts::cannot_go)},
        {{Order::Waypoint{ObjectId{99}, 1, 2}}, {}, text(texts::cannot_go)},
        {{Order::Stop{ObjectId{99}}}, {}, std::nullopt},
        {{Order::KeepGroup{ships}}, {}, std::nullopt},
        {{Order::NewGroup{ships}}, {}, std::nullopt},
        {{Order::JoinGroup{ObjectId{7}, ObjectId{8}}}, {}, std::nullopt},
        {{Order::LeaveGroup{ObjectId{7}}}, {}, std::nullopt},
        {{Order::DefaultArming{false}}, {}, std::nullopt},
        {{Order::Attack{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_ship)},
        {{Order::Close{ObjectId{7}, ObjectId{8}, true}}, {}, text(texts::no_such_ship)},
        {{Order::Behaviour{ObjectId{99}, 3}}, {}, text(texts::no_such_ship)},
        {{Order::BehaviourCommand{ObjectId{99}, 1, 2, 3, 4}}, {}, text(texts::not_a_ship)},
        {{Order::Scout{ObjectId{99}, 1, 2}}, {}, text(texts::no_such_ship)},
        {{Order::Patrol{ships, 3, 4}}, {}, text(texts::no_such_ship)},
        {{Order::Zone{ObjectId{7}, {1, 2}, {3, 4}, true}}, {}, text(texts::no_such_ship)},
        {{Order::Zone{ObjectId{7}, {1, 2}, {3, 4}, false}}, {}, text(texts::no_such_ship)},
        {{Order::GatherZone{ObjectId{7}, {1, 2}, {3, 4}, Resource::Fish}},
         {},
         text(texts::no_such_ship)},
        {{Order::Convoy{ObjectId{99}, {1, 2}, {3, 4}}}, {}, text(texts::no_such_ship)},
        {{Order::Unload{ObjectId{7}, ObjectId{8}, 75}}, {}, text(texts::no_such_ship)},
        {{Order::Gather{ObjectId{7}, ObjectId{8}, ObjectId{9}}}, {}, text(texts::no_such_ship)},
        {{Order::ZoneWaypoint{ships, 3, 4}}, {}, text("No such group")},
        {{Order::ShiftMove{ships, 3, 4}}, {}, text(texts::no_such_ship)},
        {{Order::FleetMove{ships, 3, 4}}, {}, text(texts::no_such_ship)},
        {{Order::AttackZone{ships, {1, 2}, {3, 4}}}, {}, text(texts::no_such_ship)},
        {{Order::GuardZone{ships, {1, 2}, {3, 4}}}, {}, text(texts::no_such_ship)},
        {{Order::FleetAttack{ships, ObjectId{9}, 2, 1}}, {}, text("Nothing is selected")},
        {{Order::FleetFound{ships, 3, 4, 5, 1}}, {}, text(texts::no_such_ship)},
        {{Order::GatherAt{ships, ObjectId{9}, 1}}, {}, text("No such deposit")},
        {{Order::GatherArea{ships, {1, 2}, {3, 4}, Resource::Amber}},
         {},
         text(texts::no_such_ship)},
        {{Order::Follow{ObjectId{99}, ObjectId{8}, 2}}, {}, text(texts::no_such_ship)},
        {{Order::ClearBlow{ObjectId{99}}}, {}, std::nullopt},
        {{Order::Remember{ObjectId{99}, {1, 2}}}, {}, std::nullopt},
        {{Order::Take{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_ship)},
        {{Order::Found{ObjectId{7}, 3, 4, 51}}, {}, text(texts::no_such_ship)},
        {{Order::Repair{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_ship)},
        {{Order::Sell{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_ship)},
        {{Order::Mend{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_building)},
        {{Order::LoadCrew{ObjectId{7}}}, {}, text(texts::no_such_ship)},
        {{Order::LoadItem{ObjectId{7}, ObjectId{8}, 2}}, {}, text("No such settlement")},
        {{Order::LoadObject{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_ship)},
        {{Order::Transfer{ObjectId{99}, ObjectId{8}, Cargo{Cargo::Goods{}}}},
         {},
         text(texts::no_such_object)},
        {{Order::Discard{ObjectId{99}, Cargo{Cargo::Goods{}}}}, {}, text(texts::no_such_object)},
        {{Order::EndLoad{ObjectId{99}}}, {}, text(texts::no_such_object)},
        {{Order::SellItem{ObjectId{7}, 2}}, {}, text("No such settlement")},
        {{Order::SellFitting{ObjectId{7}, true, 2}}, {}, text("No such settlement")},
        {{Order::SellObject{ObjectId{7}, ObjectId{8}}}, {}, text("No such settlement")},
        {{Order::SellTown{ObjectId{7}}}, {}, text("No such settlement")},
        {{Order::RepairStock{ObjectId{7}}}, {}, text("No such building")},
        {{Order::SelfMend{ObjectId{99}}}, {}, text(texts::no_such_building)},
        {{Order::StructureShip{ObjectId{7}, 3}}, {}, std::nullopt},
        {{Order::Halt{ObjectId{99}}}, {}, text(texts::no_such_object)},
        {{Order::FortBehaviour{ObjectId{99}, 2}}, {}, text(texts::not_a_fort)},
        {{Order::FortRepair{ObjectId{99}}}, {}, text(texts::no_such_building)},
        {{Order::FortCast{ObjectId{7}, SpellKind::Fireball, 3, 4, ObjectId{9}}},
         {},
         text(texts::no_such_fort)},
        {{Order::ShipCast{ObjectId{99}, 5, 3, 4, std::nullopt}}, {}, text(texts::no_such_ship)},
        {{Order::BuildShip{ObjectId{7}, 2}}, {}, text("No such shipyard")},
        {{Order::YardShip{ObjectId{7}, 2, false, true}}, {}, text("No such shipyard")},
        {{Order::TownMend{ObjectId{99}, ObjectId{8}}}, {}, text(texts::no_such_building)},
        {{Order::TownSpell{ObjectId{7}, 2, {3, 4}, std::nullopt, ObjectId{9}, 10}},
         {},
         std::nullopt},
        {{Order::TownStudy{ObjectId{7}, rival, weapons}}, {}, text(texts::no_study_building)},
        {{Order::TownLearn{ObjectId{99}, rival, TempleKind::War}}, {}, text(texts::no_temple)},
        {{Order::TownBerths{ObjectId{7}, rival}}, {}, std::nullopt},
        {{Order::BuildArgo{ObjectId{7}}}, {}, text("No such shipyard")},
        {{Order::CancelShip{ObjectId{7}, 2}}, {}, text("No such shipyard")},
        {{Order::Train{ObjectId{7}, 2}}, {}, text("No such building")},
        {{Order::CancelTrain{ObjectId{7}, 2}}, {}, text("Nothing is being made here")},
        {{Order::CancelRefit{ObjectId{7}, weapons, 2}}, {}, text("None of those are queued")},
        {{Order::Refit{ObjectId{7}, weapons, 2}}, {}, text("No such building")},
        {{Order::Research{ObjectId{7}, weapons}}, {}, text("No such building")},
        {{Order::Upgrade{ObjectId{7}}}, {}, text("No such object")},
        {{Order::PlaceBuilding{ObjectId{7}, 55, 3, 4, 2}}, {}, text("No settlement")},
        {{Order::LearnSpell{TempleKind::War, ObjectId{7}}}, {}, text(texts::need_temple)},
        {{Order::CastFlame{ObjectId{7}}}, {}, text(texts::temple_does_not_know)},
        {{Order::CastWind{5}}, {}, text(texts::temple_does_not_know)},
        {{Order::CastOn{SpellKind::Lightning, ObjectId{8}}}, {}, text(texts::nothing_there)},
        {{Order::CastArea{SpellKind::Lightning, 3, 4}},
         {},
         text("Too far from your temple (reach: 12 cells)")},
        {{Order::CastHazard{SpellKind::Reef, 3, 4}}, {}, text(texts::choose_open_water)},
    };
    // Every variant in tag order; Zone has a row for each of its two roads.
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        std::size_t tag = rows[i].order.value.index();
        // A row may open the next tag or repeat the one just seen, and nothing else. After the
        // first Zone row, tag 15, `next` is 16: the second Zone row passes by 15 + 1 == 16, tag 16
        // passes as the next one, and 17 would fail, so a skipped variant is caught where it is
        // missing.
        ASSERT_TRUE(tag == next || tag + 1 == next);
        next = tag + 1;
        OrderWorld world;
        world.scene.sides.default_arming = false;
        stand_ins() = StandIns{};
        stand_ins().refusal = stand_in;
        Refusal result = dispatch_order(world.scene, rows[i].order, world.data, world.images);
        EXPECT_EQ(stand_ins().calls, rows[i].calls);
        EXPECT_EQ(result, rows[i].result);
    }
    // Without this the rows could stop early: the check in the loop sees gaps between rows but not
    // variants missing after the last one.
    EXPECT_EQ(next, std::variant_size_v<decltype(Order::value)>);
}

TEST(Dispatch, TheVariantsCarriedOutInPlace) {
    Fresh fresh;
    OrderWorld world;
    world.ship(ObjectId{1}, 3);
    Scene& scene = world.scene;
    dispatch_order(scene, {Order::DefaultArming{false}}, world.data, world.images);
    EXPECT_FALSE(scene.sides.default_arming);

    Order remember{Order::Remember{ObjectId{1}, {4, 5}}};
    dispatch_order(scene, remember, world.data, world.images);
    dispatch_order(scene, remember, world.data, world.images);
    // The order ran twice, yet the list holds the cell once: a repeat adds nothing.
    EXPECT_EQ(world.get(ObjectId{1}).ship->remembered, (std::vector<Cell>{{4, 5}}));

    world.get(ObjectId{1}).ship->blow = 3;
    dispatch_order(scene, {Order::ClearBlow{ObjectId{1}}}, world.data, world.images);
    EXPECT_FALSE(world.get(ObjectId{1}).ship->blow);

    // A MoveKeep that succeeds leaves the priority as it was; a Move sets 0.
    world.get(ObjectId{1}).ship->priority = 9;
    EXPECT_EQ(
        dispatch_order(scene, {Order::MoveKeep{ObjectId{1}, 400, 400}}, world.data, world.images),
        std::nullopt);
    EXPECT_EQ(world.get(ObjectId{1}).ship->priority, 9);
    // The point is moved to the centre of its cell: 400 / 64 = 6, and 6 × 64 + 32 = 416.
    EXPECT_EQ(world.get(ObjectId{1}).ship->path.back(), (Point{416, 416}));
    dispatch_order(scene, {Order::Move{ObjectId{1}, 400, 400}}, world.data, world.images);
    EXPECT_EQ(world.get(ObjectId{1}).ship->priority, 0);

    // BehaviourCommand: a barbarian stronghold with a combat part is a fort,
    // a settlement is no ship.
    world.building(ObjectId{20}, 63, std::nullopt);
    world.building(ObjectId{21}, 50);
    stand_ins().calls.clear();
    dispatch_order(scene, {Order::BehaviourCommand{ObjectId{20}, 1, 2, 3, 4}}, world.data,
                   world.images);
    // The first number, 1, is no mask; the three after it become the masks in the same order.
    EXPECT_EQ(world.get(ObjectId{20}).combat->fire.masks, (FortMasks{2, 3, 4}));
    EXPECT_EQ(dispatch_order(scene, {Order::BehaviourCommand{ObjectId{21}, 1, 2, 3, 4}}, world.data,
                             world.images),
              text(texts::not_a_ship));

    // FleetFound: the living ships form a founding expedition for the site;
    // with the queue key a second site joins the same expedition.
    EXPECT_EQ(dispatch_order(scene, {Order::FleetFound{{ObjectId{1}, ObjectId{99}}, 3, 4, 1, 0}},
                             world.data, world.images),
              std::nullopt);
    ASSERT_EQ(scene.groups.human_founds.size(), 1U);
    // Ship 99 does not exist and is left out without refusing the order, since ship 1 can still
    // go.
    EXPECT_EQ(scene.groups.human_founds[0].ships, (std::vector<ObjectId>{ObjectId{1}}));
    // The queue key is the 4 in the last field, where the first order had 0.
    EXPECT_EQ(dispatch_order(scene, {Order::FleetFound{{ObjectId{1}}, 6, 7, 1, 4}}, world.data,
                             world.images),
              std::nullopt);
    ASSERT_EQ(scene.groups.human_founds.size(), 1U);
    ASSERT_TRUE(scene.groups.human_founds[0].block);
    EXPECT_EQ(scene.groups.human_founds[0].block->sites.size(), 2U);
}

TEST(Dispatch, GatherAtAcknowledgesOnlyTakenOrdersOfGreeksAndPersians) {
    struct Row {
        std::string_view label;
        ObjectId deposit;
        std::vector<ObjectId> ships;
        std::uint32_t nation;
        std::size_t sounds;
    };
    // The three silent rows each change one thing in the first: an unknown deposit, an empty ship
    // list, or nation 4, whose order is otherwise the same. The Persian row shows that nation 1 is
    // not the only one to answer.
    const Row rows[] = {
        {"taken", ObjectId{2}, {ObjectId{1}}, 1, 1},
        {"refused", ObjectId{99}, {ObjectId{1}}, 1, 0},
        {"no ships", ObjectId{2}, {}, 1, 0},
        {"nation 4", ObjectId{2}, {ObjectId{1}}, 4, 0},
        {"Persian", ObjectId{2}, {ObjectId{1}}, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        // The seat and the ship get the same nation, so the ship stays the seat's own in each row.
        world.scene.sides.human.nation = row.nation;
        world.ship(ObjectId{1}, 1, Side{row.nation, 0});
        Object& deposit = world.building(ObjectId{2}, 401, std::nullopt, {3, 3}, false);
        deposit.deposit = Deposit{.resource = Resource::Fish};
        stand_ins() = StandIns{};
        RngState before = world.scene.tick.gull_rng;
        dispatch_order(world.scene, {Order::GatherAt{row.ships, row.deposit, 0}}, world.data,
                       world.images);
        ASSERT_EQ(world.scene.tick.sound_events.size(), row.sounds);
        if (row.sounds == 0) {
            // A silent order must not draw either, because a draw nobody hears would shift the
            // picks that come after it.
            EXPECT_EQ(world.scene.tick.gull_rng, before);
            continue;
        }
        RngState state = before;
        // Drawing from the copy gives the pick the order must have made and moves the copy on by
        // one draw, so the last check proves that there was exactly one. With a pick of 2 the
        // expected name is `fi4`.
        std::uint32_t pick = draw_below(state, 6);
        const char* fish[] = {"fi3", "fi1", "fi4", "fish1", "fish2", "fish3"};
        EXPECT_EQ(world.scene.tick.sound_events[0].name, fish[pick]);
        // NaN is unequal even to itself, so an equality check on x would fail here.
        EXPECT_TRUE(std::isnan(world.scene.tick.sound_events[0].x));
        EXPECT_EQ(world.scene.tick.gull_rng, state);
    }
}

// ---- Order entry ----

TEST(OrderEntry, HoldsBackBeforeTheSecondTickAndFormsGroupsAtOnce) {
    Fresh fresh;
    OrderWorld world;
    world.ship(ObjectId{1}, 3);
    // A guard holding the ship shows whether it was detached.
    world.scene.groups.human_guards.push_back(HumanGuard{.serial = 9, .ships = {ObjectId{1}}});
    // Both ticks lie before the limit of 2, so the two moves land in the outbox. The answer is
    // empty because an order that is held back counts as taken for now.
    for (std::uint32_t tick : {0U, 1U}) {
        world.scene.tick.ticks = tick;
        EXPECT_EQ(apply_order(world.scene, {Order::Move{ObjectId{1}, 100, 100}}, world.data,
                              world.images),
                  std::nullopt);
    }
    // There is no object 5, but nobody asks yet: the target is looked up by the handler, so the
    // order passes now, while the same order sent at tick 2 below is refused.
    EXPECT_EQ(apply_order(world.scene, {Order::Attack{ObjectId{1}, ObjectId{5}}}, world.data,
                          world.images),
              std::nullopt);
    // The group order is the fourth one sent and does not wait, so the outbox ends up with 3
    // entries and not 4.
    EXPECT_EQ(apply_order(world.scene, {Order::KeepGroup{{ObjectId{1}}}}, world.data, world.images),
              std::nullopt);
    // Held back in arrival order; the group order and the detaching ran at
    // once; nothing reached a handler.
    ASSERT_EQ(world.scene.orders.outbox.size(), 3U);
    EXPECT_EQ(world.scene.orders.outbox[0], (Order{Order::Move{ObjectId{1}, 100, 100}}));
    EXPECT_EQ(world.scene.orders.outbox[2], (Order{Order::Attack{ObjectId{1}, ObjectId{5}}}));
    // The ship was detached from any other command first.
    EXPECT_TRUE(world.scene.groups.human_guards.empty());
    ASSERT_EQ(world.scene.groups.human_groups.size(), 1U);
    EXPECT_EQ(world.scene.groups.human_groups[0].ships, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_FALSE(world.get(ObjectId{1}).ship->pending);

    // From tick 2 on the order goes to its handler.
    world.scene.tick.ticks = 2;
    stand_ins().calls.clear();
    EXPECT_EQ(apply_order(world.scene, {Order::Attack{ObjectId{1}, ObjectId{5}}}, world.data,
                          world.images),
              text(texts::no_such_target));
    // The attack took the ship out of its kept group.
    EXPECT_TRUE(world.scene.groups.human_groups.empty());
    // The outbox still holds the three early orders: sending a later one neither adds to it nor
    // empties it.
    EXPECT_EQ(world.scene.orders.outbox.size(), 3U);
}

// A seat chooses whether its new ships are armed; the choice is never held
// back, not even before the second tick.
TEST(OrderEntry, ASeatSetsItsDefaultArmingAtOnce) {
    Fresh fresh;
    // 0 and 1 lie before the limit at which orders stop being held back and 5 lies after it, so
    // the same result is required on both sides.
    for (std::uint32_t tick : {0U, 1U, 5U}) {
        SCOPED_TRACE(tick);
        OrderWorld world;
        world.scene.tick.ticks = tick;
        ASSERT_TRUE(world.scene.sides.default_arming);
        EXPECT_EQ(apply_order(world.scene, {Order::DefaultArming{false}}, world.data, world.images),
                  std::nullopt);
        EXPECT_FALSE(world.scene.sides.default_arming);
        // An empty outbox tells a choice made at once apart from one that was made and also queued
        // for a second run.
        EXPECT_TRUE(world.scene.orders.outbox.empty());
        EXPECT_EQ(apply_order(world.scene, {Order::DefaultArming{true}}, world.data, world.images),
                  std::nullopt);
        EXPECT_TRUE(world.scene.sides.default_arming);
    }
}

TEST(OrderEntry, DetachesTheShipByTheVariantsTable) {
    // `kept` puts the ship into a kept group first; `released` says whether the guard must have
    // lost the ship afterwards.
    struct Row {
        Order order;
        bool kept;
        bool released;
    };
    // Move appears twice because its result depends on the kept group: without one the guard lets
    // go of the ship, with one it does not. MoveKeep, Attack, Sell and Follow release the ship
    // even from within a kept group. GatherZone, LoadObject and Halt leave the guard alone even
    // without one.
    const Row rows[] = {
        {{Order::Move{ObjectId{1}, 100, 100}}, false, true},
        {{Order::Move{ObjectId{1}, 100, 100}}, true, false},
        {{Order::Stop{ObjectId{1}}}, true, false},
        {{Order::Take{ObjectId{1}, ObjectId{5}}}, true, false},
        {{Order::MoveKeep{ObjectId{1}, 100, 100}}, true, true},
        {{Order::Attack{ObjectId{1}, ObjectId{5}}}, true, true},
        {{Order::Sell{ObjectId{1}, ObjectId{5}}}, true, true},
        {{Order::Follow{ObjectId{1}, ObjectId{5}, 2}}, true, true},
        {{Order::GatherZone{ObjectId{1}, {0, 0}, {1, 1}, Resource::Amber}}, false, false},
        {{Order::LoadObject{ObjectId{1}, ObjectId{5}}}, false, false},
        {{Order::Halt{ObjectId{1}}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.order.value.index());
        OrderWorld world;
        world.ship(ObjectId{1}, 3);
        // At tick 0 a ship order waits in the outbox, so no handler can touch the guard, and what
        // happens to it is the work of the detaching alone.
        world.scene.tick.ticks = 0;
        if (row.kept)
            world.scene.groups.human_groups.push_back(
                HumanGroup{.serial = 1, .ships = {ObjectId{4}, ObjectId{1}}});
        // A guard holding the ship shows whether it was released.
        world.scene.groups.human_guards.push_back(HumanGuard{.serial = 9, .ships = {ObjectId{1}}});
        stand_ins() = StandIns{};
        apply_order(world.scene, row.order, world.data, world.images);
        // The guard's only ship is 1, and a guard with no ships left is removed, so an empty list
        // means the ship was released.
        bool released = world.scene.groups.human_guards.empty();
        EXPECT_EQ(released, row.released);
    }
}

// Every seat order that acts through a ship, building or settlement of
// another side is refused, and so is every order a seat never sends; the
// same orders from a computer side's outbox are taken.
TEST(OrderEntry, ASeatActsOnlyForItsOwnSide) {
    // The refusal names what kind of object was not the seat's: a ship, a settlement, or something
    // else such as a fort. Halt shows this with two rows, `not_yours` for the fort 4 and
    // `not_your_ship` for the ship 2.
    struct Row {
        Order order;
        std::string_view text;
    };
    // 2 a rival ship, 3 a rival settlement, 4 a rival fort, 5 our ship.
    const Row rows[] = {
        {{Order::Move{ObjectId{2}, 100, 100}}, texts::not_your_ship},
        {{Order::Stop{ObjectId{2}}}, texts::not_your_ship},
        {{Order::Attack{ObjectId{2}, ObjectId{5}}}, texts::not_your_ship},
        {{Order::KeepGroup{{ObjectId{5}, ObjectId{2}}}}, texts::not_your_ship},
        {{Order::JoinGroup{ObjectId{2}, ObjectId{5}}}, texts::not_your_ship},
        {{Order::FleetAttack{{ObjectId{2}}, ObjectId{5}, 0, 0}}, texts::not_your_ship},
        {{Order::BehaviourCommand{ObjectId{4}, 1, 0, 0, 0}}, texts::not_yours},
        {{Order::LoadObject{ObjectId{3}, ObjectId{4}}}, texts::not_your_settlement},
        {{Order::Transfer{ObjectId{2}, ObjectId{5}, Cargo{Cargo::Goods{}}}}, texts::not_your_ship},
        {{Order::Discard{ObjectId{4}, Cargo{Cargo::Goods{}}}}, texts::not_yours},
        {{Order::Mend{ObjectId{3}, ObjectId{4}}}, texts::not_your_settlement},
        {{Order::SellObject{ObjectId{6}, ObjectId{4}}}, texts::not_yours},
        {{Order::Halt{ObjectId{4}}}, texts::not_yours},
        {{Order::Halt{ObjectId{2}}}, texts::not_your_ship},
        {{Order::Upgrade{ObjectId{3}}}, texts::not_your_settlement},
        {{Order::Refit{ObjectId{4}, weapons, 1}}, texts::not_yours},
        {{Order::RepairStock{ObjectId{4}}}, texts::not_yours},
        {{Order::CastFlame{ObjectId{4}}}, texts::not_yours},
        {{Order::ShipCast{ObjectId{2}, 1, 0, 0, std::nullopt}}, texts::not_your_ship},
        {{Order::StructureShip{ObjectId{6}, 1}}, texts::not_yours},
        {{Order::YardShip{ObjectId{6}, 1, true, true}}, texts::not_yours},
        {{Order::TownStudy{ObjectId{6}, human, weapons}}, texts::not_yours},
        {{Order::TownLearn{ObjectId{6}, human, TempleKind::Sea}}, texts::not_yours},
        {{Order::TownSpell{ObjectId{6}, 0, {0, 0}, std::nullopt, std::nullopt, 0}},
         texts::not_yours},
        {{Order::TownBerths{ObjectId{6}, human}}, texts::not_yours},
    };
    // In the KeepGroup row ship 5 is ours and ship 2 is not; one foreign ship is enough to refuse
    // the whole list.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.order.value.index());
        OrderWorld world;
        world.ship(ObjectId{2}, 3, rival);
        world.building(ObjectId{3}, 50, rival);
        world.building(ObjectId{4}, 52, rival, {12, 10});
        world.ship(ObjectId{5}, 3);
        // This settlement is the seat's own. The rows that name only object 6 are therefore
        // refused for the order itself, which a seat never sends, while SellObject names 6 as the
        // settlement and fails on the rival's fort 4.
        world.building(ObjectId{6}, 50, human, {20, 20});
        stand_ins() = StandIns{};
        EXPECT_EQ(apply_order(world.scene, row.order, world.data, world.images), text(row.text));
        EXPECT_TRUE(stand_ins().calls.empty());
        EXPECT_TRUE(world.scene.orders.outbox.empty());
    }
    // The computer side's own orders pass the road that its outbox takes.
    OrderWorld world;
    world.ship(ObjectId{2}, 3, rival);
    stand_ins() = StandIns{};
    // The attack handler itself answers: there is no target 5 here.
    EXPECT_EQ(check_ship_order(world.scene, {Order::Attack{ObjectId{2}, ObjectId{5}}}, world.data,
                               world.images),
              text(texts::no_such_target));
    // No building 3 was placed in this world, yet the order is taken: this road does not refuse
    // the variant as the seat's entrance does above.
    EXPECT_EQ(check_ship_order(world.scene, {Order::StructureShip{ObjectId{3}, 1}}, world.data,
                               world.images),
              std::nullopt);
}

// ---- State checks ----

TEST(OrderChecks, CommandBitsAndBusyTexts) {
    // `set_up` is a plain function pointer, so the lambdas below must not capture; each gets the
    // row's own world and changes it just before the order is checked.
    struct Row {
        std::string_view label;
        Order order;
        void (*set_up)(OrderWorld&);
        Refusal result;
    };
    // Some rows put the ship in one state and vary the order, since the answer depends on both: in
    // a held hunt Waypoint gets `hunting` and Move gets `cannot_now`.
    const Row rows[] = {
        {"held hunt: Waypoint is hunting",
         {Order::Waypoint{ObjectId{1}, 100, 100}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->hunt = Hunt{.held = true}; },
         text(texts::hunting)},
        {"held hunt: Move lacks its bit",
         {Order::Move{ObjectId{1}, 100, 100}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->hunt = Hunt{.held = true}; },
         text(texts::cannot_now)},
        {"being sold",
         {Order::Scout{ObjectId{1}, 100, 100}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->task = Task{Task::Sell{}}; },
         text(texts::being_sold)},
        {"in the yard with its bits",
         {Order::Move{ObjectId{1}, 100, 100}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->build = Build{}; },
         text(texts::being_built)},
        {"in the yard, busy checks",
         {Order::Follow{ObjectId{1}, ObjectId{1}, 2}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->build = Build{}; },
         text(texts::being_built)},
        {"landing",
         {Order::Convoy{ObjectId{1}, {0, 0}, {1, 1}}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->landing = Landing{}; },
         text(texts::landing)},
        {"reloading",
         {Order::Follow{ObjectId{1}, ObjectId{1}, 2}},
         [](OrderWorld& w) {
             w.get(ObjectId{1}).ship->load_run = LoadRun{.stage = LoadRunStage::Pull};
         },
         text(texts::reloading)},
        {"LoadCrew while reloading",
         {Order::LoadCrew{ObjectId{1}}},
         [](OrderWorld& w) {
             // The state is the same as in the row above, but LoadCrew is not refused as
             // reloading. It gets as far as the check of where the ship lies and fails there.
             w.get(ObjectId{1}).ship->load_run = LoadRun{.stage = LoadRunStage::Pull};
         },
         text("The ship must lie next to your settlement or workshop")},
        {"amber needs both gather bits",
         {Order::Gather{ObjectId{1}, ObjectId{2}, no_object}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->caps = 0x40; },
         text(texts::cannot_now)},
        {"fish needs 0x20 only",
         {Order::Gather{ObjectId{1}, ObjectId{3}, no_object}},
         [](OrderWorld& w) {
             // 0x20 alone is enough for fish, while the row above has 0x40 alone and is refused
             // for amber, which wants 0x20 | 0x40 = 0x60.
             w.get(ObjectId{1}).ship->caps = 0x20;
             w.get(ObjectId{1}).ship->kind = 1;
             w.get(ObjectId{3}).deposit = Deposit{.resource = Resource::Fish};
         },
         std::nullopt},
        {"a full Royal Ship cannot take",
         {Order::Take{ObjectId{1}, ObjectId{2}}},
         [](OrderWorld& w) {
             // Two treasures and two heroes fill the ship, which leaves no place for anything the
             // order would take aboard.
             w.get(ObjectId{1}).ship->treasures.resize(2);
             w.get(ObjectId{1}).ship->heroes = {1, 2};
         },
         text(texts::cannot_now)},
        {"close to board needs 0x10",
         {Order::Close{ObjectId{1}, ObjectId{2}, true}},
         [](OrderWorld& w) { w.get(ObjectId{1}).ship->caps = 0x8; },
         text(texts::cannot_now)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        world.ship(ObjectId{1}, 2);
        world.building(ObjectId{2}, 400, std::nullopt, {3, 3}, false);
        world.building(ObjectId{3}, 401, std::nullopt, {4, 4}, false);
        row.set_up(world);
        stand_ins() = StandIns{};
        stand_ins().refusal = text("stand-in");
        EXPECT_EQ(check_ship_order(world.scene, row.order, world.data, world.images), row.result);
        if (row.result && row.result != text("stand-in")) {
            EXPECT_TRUE(world.scene.orders.tick_orders.empty());
        }
    }
}

// Orders given to one ship within one window, and what keeps its effect.
TEST(OrderChecks, PrecedenceWindows) {
    // The orders go out one after another without clearing the records in between, so to the
    // checks they all fall into one window.
    struct Row {
        std::string_view label;
        std::vector<Order> orders;
        Calls calls;
        // The record left: 'R' Ran with `rank`, 'S' Stopped, 'D' Dropped,
        // '-' none.
        char record;
        std::uint8_t rank;
    };
    const Order move{Order::Move{ObjectId{1}, 400, 400}};
    const Order attack{Order::Attack{ObjectId{1}, ObjectId{5}}};
    const Order found{Order::Found{ObjectId{1}, 3, 3, 50}};
    // A move has rank 3 and a found rank 0. Attack then move ends at 3 because the later move
    // outranks the attack, and move then attack stays at 3 because the attack gives way. After a
    // Stop the record is Stopped, and the found that follows does not turn it into a Ran of rank
    // 0.
    const Row rows[] = {
        {"move then attack: the attack is weaker", {move, attack}, {}, 'R', 3},
        {"attack then move: the move replaces it", {attack, move}, {}, 'R', 3},
        {"move then move", {move, move}, {}, 'R', 3},
        {"found then found", {found, found}, {}, 'R', 0},
        {"stop after a move shuts out a found",
         {move, {Order::Stop{ObjectId{1}}}, found},
         {},
         'S',
         0},
        {"waypoints never touch the record",
         {{Order::Waypoint{ObjectId{1}, 400, 400}},
          {Order::Scout{ObjectId{1}, 1, 1}},
          {Order::Follow{ObjectId{1}, ObjectId{5}, 2}}},
         {},
         '-',
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        world.ship(ObjectId{1}, 3);
        world.building(ObjectId{5}, 52, rival, {12, 12});
        world.building(ObjectId{6}, 401, std::nullopt, {4, 4}, false);
        // This is a copy, not a reference: the orders below change the ship, and the record must
        // hold it as it was before the first of them.
        Ship original = *world.get(ObjectId{1}).ship;
        stand_ins() = StandIns{};
        for (const Order& order : row.orders)
            check_ship_order(world.scene, order, world.data, world.images);
        // The routes set for moves are not what the rows are about.
        std::erase_if(stand_ins().calls,
                      [](const std::string& call) { return call.starts_with("set_route"); });
        EXPECT_EQ(stand_ins().calls, row.calls);
        auto& records = world.scene.orders.tick_orders;
        if (row.record == '-') {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1U);
        const TickOrder& record = records.at(ObjectId{1});
        if (row.record == 'S') {
            EXPECT_TRUE(std::holds_alternative<TickOrder::Stopped>(record.value));
        } else {
            const auto* ran = std::get_if<TickOrder::Ran>(&record.value);
            ASSERT_NE(ran, nullptr);
            EXPECT_EQ(ran->rank, row.rank);
            // For attack then move this means the ship before the attack, not between the two, so
            // the second order must not overwrite the copy made for the first.
            EXPECT_EQ(*ran->before, original);
        }
    }
}

TEST(OrderChecks, AShipCaughtMidStepIsStoppedAndARefusedOrderStillCounts) {
    Fresh fresh;
    OrderWorld world;
    world.ship(ObjectId{1}, 3);
    world.building(ObjectId{6}, 401, std::nullopt, {4, 4}, false);
    Ship& ship = *world.get(ObjectId{1}).ship;
    ship.task = Task{Task::Gather{ObjectId{6}, GatherPhase{GatherPhase::Collecting{}}}};
    // This flag makes the difference from the next window, where the ship also collects but is not
    // busy and its order runs.
    ship.net_busy = true;
    Order gather{Order::Gather{ObjectId{1}, ObjectId{6}, no_object}};
    // Both orders are taken, though neither starts a new gathering: the first stops the ship and
    // leaves a Dropped record, and the second does not change that.
    EXPECT_EQ(check_ship_order(world.scene, gather, world.data, world.images), std::nullopt);
    EXPECT_EQ(check_ship_order(world.scene, gather, world.data, world.images), std::nullopt);
    EXPECT_TRUE(stand_ins().calls.empty());
    EXPECT_TRUE(std::holds_alternative<TickOrder::Dropped>(
        world.scene.orders.tick_orders.at(ObjectId{1}).value));
    // stop_ship ended the gathering.
    EXPECT_FALSE(world.get(ObjectId{1}).ship->task);

    // Next window: a Move off the map is refused, leaves its Ran record and
    // the ship as before without its gathering task.
    world.scene.orders.tick_orders.clear();
    world.get(ObjectId{1}).ship->task =
        Task{Task::Gather{ObjectId{6}, GatherPhase{GatherPhase::Collecting{}}}};
    world.get(ObjectId{1}).ship->net_busy = false;
    // A Move that succeeds sets the priority to 0, so a 7 that is still there at the end shows
    // that the refused one did not get that far.
    world.get(ObjectId{1}).ship->priority = 7;
    // An x of -100 lies outside the map, so the ship cannot go there. The record is made before
    // the handler refuses, which is why a Ran of rank 3 is left behind: a refused move still takes
    // its place in the window.
    EXPECT_EQ(check_ship_order(world.scene, {Order::Move{ObjectId{1}, -100, 5}}, world.data,
                               world.images),
              text(texts::cannot_go));
    const auto* ran =
        std::get_if<TickOrder::Ran>(&world.scene.orders.tick_orders.at(ObjectId{1}).value);
    ASSERT_NE(ran, nullptr);
    EXPECT_EQ(ran->rank, 3);
    // The gathering was ended before the move was refused, and the refusal does not bring it back.
    EXPECT_FALSE(world.get(ObjectId{1}).ship->task);
    EXPECT_EQ(world.get(ObjectId{1}).ship->priority, 7);
}

TEST(OrderChecks, AFiringShipHasItsAimsSettledFirst) {
    Fresh fresh;
    OrderWorld world;
    world.ship(ObjectId{1}, 8);
    world.ship(ObjectId{2}, 3);
    // Both ships get the same start and the same order and differ in class alone, so a difference
    // in their aims afterwards comes from the class.
    for (ObjectId id : {ObjectId{1U}, ObjectId{2U}}) {
        Ship& ship = *world.get(id).ship;
        ship.firing = true;
        ship.behaviour.fire_state = FireState::Pursuit;
        for (Aim& aim : ship.behaviour.aims)
            aim = Aim{.target = ObjectId{9}, .state = AimState::Committed};
        // Aim 1 loses its target and serves as the control: it has to stay Committed although it
        // lies among the first three.
        ship.behaviour.aims[1].target = no_object;
        check_ship_order(world.scene, {Order::Move{id, 400, 400}}, world.data, world.images);
    }
    // A fire ship settles all four aims, other classes the first three.
    const auto& fire_ship = world.get(ObjectId{1}).ship->behaviour;
    const auto& other = world.get(ObjectId{2}).ship->behaviour;
    EXPECT_EQ(fire_ship.fire_state, FireState::Aimed);
    EXPECT_EQ(fire_ship.aims[0].state, AimState::Released);
    EXPECT_EQ(fire_ship.aims[1].state, AimState::Committed);
    EXPECT_EQ(fire_ship.aims[3].state, AimState::Released);
    EXPECT_EQ(other.aims[2].state, AimState::Released);
    // Aim 3 has a target like aim 2, so on this ship it stays Committed only because its class
    // does not settle the fourth aim. On the fire ship the same aim is Released.
    EXPECT_EQ(other.aims[3].state, AimState::Committed);
    const auto& before =
        std::get<TickOrder::Ran>(world.scene.orders.tick_orders.at(ObjectId{2}).value).before;
    // The saved ship already reads Aimed and not Pursuit, so the aims are settled before the copy
    // is made; a copy made earlier would still hold Pursuit.
    EXPECT_EQ(before->behaviour.fire_state, FireState::Aimed);
}

} // namespace
} // namespace saltmarch
