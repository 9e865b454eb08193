// The zone-attack task on a computer flotilla and a mission-script fleet:
// notices, the periodic re-target with its chance draws, the release.

#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::add_ship;
using test::economy_scene;
using test::greek;

using test::all;

// Two armed Greek ships of a flotilla attacking the whole map, and two
// Persian ships, the one at (15, 15) the stronger.
struct Raid {
    Scene scene = economy_scene(20, 20);
    Computer computer;

    Raid() {
        // The order of adding fixes the indexes the tests rely on: ships 1 and 2 are objects 0 and
        // 1, and the Persian ships 8 and 9 are objects 2 and 3.
        for (ObjectId id : {ObjectId{1}, ObjectId{2}}) {
            Object& o = add_ship(scene, id, 1, {2, 2 + static_cast<std::int32_t>(id.value)});
            o.combat->weapons = {6};
            // The same masks as the flotilla's behaviour below, so no behaviour command is due
            // unless a notice or a changed mask calls for one.
            o.ship->behaviour.players = all;
            o.ship->behaviour.classes = all;
        }
        // Two weapons against one make ship 8 the stronger target.
        add_ship(scene, ObjectId{8}, 1, {15, 15}, persian).combat->weapons = {6, 6};
        add_ship(scene, ObjectId{9}, 1, {10, 15}, persian).combat->weapons = {6};
        computer.owner = greek;
        computer.difficulty = 0;
        Flotilla& f = computer.flotillas.emplace_back();
        f.ships = {ObjectId{1}, ObjectId{2}};
        f.order.value = FleetOrder::Attack{FleetArea{CellRect::from_size(0, 0, 20, 20)}};
        f.behaviour = std::array<std::uint32_t, 3>{all, all, 0};
    }
    Flotilla& flotilla() { return computer.flotillas[0]; }
    // The view works on the computer itself, so a test can read the results from the flotilla
    // after each step.
    FlotillaZone view() { return FlotillaZone{FlotillaRef{computer, 0}}; }
    // Empties the outbox as it reads, so each check sees only the orders given since the last one.
    std::vector<Order> outbox() { return std::exchange(scene.orders.outbox, {}); }
};

Order attack(ObjectId ship, ObjectId target) {
    return Order{Order::Attack{ship, target}};
}

TEST(ZoneAttack, StartsAtTheStrongestAndAnswersNotices) {
    Raid r;
    FlotillaZone view = r.view();
    retarget_zone_attack(r.scene, view);
    EXPECT_EQ(r.flotilla().target, ObjectId{8U});
    EXPECT_EQ(r.outbox(), (std::vector<Order>{attack(ObjectId{1}, ObjectId{8}),
                                              attack(ObjectId{2}, ObjectId{8})}));
    // A 314 about another target re-targets nothing; newest notice first.
    r.flotilla().joined = {{ObjectId{1}, 112, 314, 9},
                           {ObjectId{2}, 112, 300, 0},
                           {ObjectId{7}, 112, 314, 8},
                           {ObjectId{1}, 190, 314, 8}};
    fleet_zone_attack_step(r.scene, view);
    // The notices are read from the back. The one with 190 and the one from ship 7, which is not
    // in the flotilla, give no order. The 300 of ship 2 renews its attack and its behaviour, and
    // the 314 of ship 1 about ship 9 only sends it back to ship 8.
    EXPECT_EQ(r.outbox(),
              (std::vector<Order>{attack(ObjectId{2}, ObjectId{8}),
                                  Order{Order::BehaviourCommand{ObjectId{2}, 1, all, all, 0}},
                                  attack(ObjectId{1}, ObjectId{8})}));
    EXPECT_TRUE(r.flotilla().joined.empty());
    // Each step with a zone counts one, whether or not it had notices.
    EXPECT_EQ(r.flotilla().elapsed, 1U);
    // The target gone, its 314 picks the next.
    r.scene.objects.erase(r.scene.objects.begin() + 2);
    r.flotilla().joined = {{ObjectId{1}, 112, 314, 8}};
    fleet_zone_attack_step(r.scene, view);
    EXPECT_EQ(r.flotilla().target, ObjectId{9U});
    // Only the ship that sent the notice is ordered to the new target; ship 2 gets nothing in this
    // step.
    EXPECT_EQ(r.outbox(), (std::vector<Order>{attack(ObjectId{1}, ObjectId{9})}));
}

TEST(ZoneAttack, PeriodicRetargetActsOnDrawsUpToSixty) {
    Raid r;
    // A seed whose first draw lets ship 1 act and whose second holds ship 2.
    std::uint32_t seed = 1;
    // A ship acts when its draw is 60 or less, so the seed needs a first draw up to 60 and a
    // second of 61 or more.
    for (;; ++seed) {
        RngState s{seed};
        const std::uint32_t a = draw(s) % 100;
        const std::uint32_t b = draw(s) % 100;
        if (a <= 60 && b >= 61) break;
    }
    r.scene.tick.navy_lcg = RngState{seed};
    // Equal to the period, which is not yet enough: the first step only counts on to 121, and the
    // second re-targets and leaves 1, a reset to 0 plus its own count.
    r.flotilla().elapsed = 120;
    FlotillaZone view = r.view();
    EXPECT_EQ(view.period(), 120U);
    fleet_zone_attack_step(r.scene, view);
    EXPECT_TRUE(r.outbox().empty());
    EXPECT_EQ(r.flotilla().elapsed, 121U);
    // Ship 2 is held back by its draw, yet its blow is still cleared: the draw decides only about
    // the attack.
    r.scene.objects[1].ship->blow = 8;
    fleet_zone_attack_step(r.scene, view);
    EXPECT_EQ(r.outbox(), (std::vector<Order>{attack(ObjectId{1}, ObjectId{8}),
                                              Order{Order::ClearBlow{ObjectId{2}}}}));
    EXPECT_EQ(r.flotilla().elapsed, 1U);
    RngState expected{seed};
    // One draw for each ship, taken from the scene's navy generator; the step that did not
    // re-target drew nothing.
    draw(expected);
    draw(expected);
    EXPECT_EQ(r.scene.tick.navy_lcg, expected);
}

TEST(ZoneAttack, ARammingShipIsStillCorrected) {
    Raid r;
    r.computer.difficulty = 1; // every ship acts
    Ship& rammer = *r.scene.objects[0].ship;
    rammer.task = Task{Task::Ram{ObjectId{8}}};
    rammer.blow = 9;
    // Differs from the flotilla's mask, which calls for a behaviour command.
    rammer.behaviour.players = 1;
    r.flotilla().elapsed = 76;
    FlotillaZone view = r.view();
    fleet_zone_attack_step(r.scene, view);
    // Ship 1 gets its behaviour and blow put right but no attack order, which would break off its
    // ramming. Ship 2 is not ramming and is sent to the target.
    EXPECT_EQ(r.outbox(),
              (std::vector<Order>{Order{Order::BehaviourCommand{ObjectId{1}, 1, all, all, 0}},
                                  Order{Order::ClearBlow{ObjectId{1}}},
                                  attack(ObjectId{2}, ObjectId{8})}));
}

TEST(ZoneAttack, AnEmptyZoneReleasesTheFleet) {
    Raid r;
    // Leaves only the two Greek ships, so the zone holds no enemy.
    r.scene.objects.resize(2);
    r.flotilla().target = ObjectId{8};
    r.flotilla().elapsed = 200;
    r.flotilla().joined = {{ObjectId{1}, 190, 321, 0}};
    FlotillaZone view = r.view();
    // The notices are taken first; then the pass finds nothing.
    fleet_zone_attack_step(r.scene, view);
    EXPECT_EQ(r.flotilla().target, no_object);
    EXPECT_TRUE(r.flotilla().no_notices);
    EXPECT_TRUE(view.freed());
    EXPECT_TRUE(r.outbox().empty());
    // A pass that finds no target does not reset the counter: 200 becomes 201, not 1.
    EXPECT_EQ(r.flotilla().elapsed, 201U);
    // Without a zone the counter stops.
    r.flotilla().order.value = FleetOrder::None{};
    fleet_zone_attack_step(r.scene, view);
    EXPECT_EQ(r.flotilla().elapsed, 201U);
}

TEST(ZoneAttack, MissionFleetsAndUnarmedShips) {
    Raid r;
    Fleet fleet;
    fleet.ships = {ObjectId{1}, ObjectId{2}};
    BrainZone view{fleet};
    EXPECT_EQ(view.owner(), no_side);
    EXPECT_FALSE(view.zone());
    EXPECT_EQ(view.masks(), 0U);
    EXPECT_FALSE(view.freed());
    // Asking for the target creates the fleet's attack block with its default values; setting the
    // area below relies on the block being there.
    EXPECT_EQ(view.target_mut(), no_object);
    EXPECT_EQ(fleet.attack, AttackBlock{});
    EXPECT_EQ(view.period(), 90U);
    // Covers columns and rows 12 to 19, so ship 8 at (15, 15) is inside and ship 9 at (10, 15) is
    // not.
    fleet.attack->area = CellRect::from_size(12, 12, 8, 8);
    fleet.player = greek;
    fleet.behaviour = std::array<std::uint32_t, 3>{all, all, 0};
    // An unarmed ship sails to the centre of the target's cell.
    r.scene.objects[1].combat->weapons.clear();
    retarget_zone_attack(r.scene, view);
    EXPECT_EQ(fleet.attack->target, ObjectId{8U});
    // The unarmed ship gets a move instead of an attack, to 15 * 64 + 32 = 992 on both axes.
    EXPECT_EQ(r.outbox(),
              (std::vector<Order>{attack(ObjectId{1}, ObjectId{8}),
                                  Order{Order::Move{ObjectId{2}, 15 * 64 + 32, 15 * 64 + 32}}}));
    view.release();
    EXPECT_TRUE(fleet.attack->freed);
}

} // namespace
} // namespace saltmarch
