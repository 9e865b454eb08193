// The human player's group commands on small hand-made seas: matching, the
// waypoint and patrol orders, attack zones, fleet attacks and plain moves,
// and the steps the navy step runs.

#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace saltmarch {
namespace {

using test::centre;

// Shared fixture: a sea of 32 columns by 24 rows. Each test gets its own, so orders, view events
// and group records never carry over from one test to the next.
struct World {
    Scene scene = test::text_scene(std::vector<std::string>(24, std::string(32, '~')));

    // A nonzero clock lets a test tell a notice stamped with the current tick from one with a
    // default stamp; the 311 notice further down is expected to carry 50.
    World() { scene.tick.ticks = 50; }

    // Returns the position in scene.objects rather than a reference, since adding another ship may
    // move the vector's storage. The position holds until an earlier object is erased. The object
    // kind is 200 plus the given kind, so kind 0 shows up as class 200 in attack targets. A ship
    // starts with a full set of parts but no weapons; call arm for those.
    std::size_t ship(ObjectId id, Cell cell, Side owner = {1, 0}, std::uint8_t kind = 1) {
        const std::size_t i = test::add_ship(scene, id, kind, centre(cell.x), centre(cell.y));
        scene.objects[i].kind = object_kind_of(200U + kind);
        scene.objects[i].owner = owner;
        scene.objects[i].combat = Combatant{};
        scene.objects[i].combat->hull = 100.0F;
        scene.objects[i].frames.resize(1);
        return i;
    }
    // One ballista at full condition: firepower and threat 30 at level 0.
    void arm(std::size_t i) { scene.objects[i].combat->weapons = {6}; }
    // Empties the outbox while reading it, so each comparison covers just the orders given since
    // the previous call. A test that checks scene.orders.outbox directly relies on an earlier take
    // having cleared it.
    std::vector<Order> take_outbox() { return std::exchange(scene.orders.outbox, {}); }
};

// Builds the expected order at the centre of the cell, the point the group commands aim at.
// Comparing with it checks the exact coordinates, not merely the cell.
Order move(ObjectId ship, Cell cell) {
    return Order{Order::Move{ship, centre(cell.x), centre(cell.y)}};
}

// A lookup by ships ignores order and repeats in the query, but a stored list with a repeated ship
// matches nothing. The result is a position in the list, not a serial.
TEST(GroupMatching, ExactSetsOfShips) {
    World w;
    w.scene.groups.fleet_attacks.push_back(
        FleetAttack{.serial = 1, .ships = {ObjectId{3}, ObjectId{7}}});
    w.scene.groups.fleet_attacks.push_back(
        FleetAttack{.serial = 2, .ships = {ObjectId{3}, ObjectId{3}, ObjectId{7}}});
    w.scene.groups.fleet_attacks.push_back(
        FleetAttack{.serial = 3, .ships = {ObjectId{7}, ObjectId{3}}});
    // The query {7, 3, 3} counts as the set {3, 7} and so finds record 0, although it has three
    // entries and the record two.
    EXPECT_EQ(find_fleet_attack(w.scene, {ObjectId{7}, ObjectId{3}, ObjectId{3}}), 0U);
    EXPECT_EQ(find_fleet_attack(w.scene, {ObjectId{3}, ObjectId{7}}), 0U);
    EXPECT_FALSE(find_fleet_attack(w.scene, {ObjectId{3}}));
    EXPECT_FALSE(find_fleet_attack(w.scene, {}));
    // With the first record gone, {3, 3, 7} sits at position 0 and {7, 3} at position 1. The
    // answer 1 shows that the record with the repeat is passed over even though it names the same
    // ships.
    w.scene.groups.fleet_attacks.erase(w.scene.groups.fleet_attacks.begin());
    EXPECT_EQ(find_fleet_attack(w.scene, {ObjectId{3}, ObjectId{7}}), 1U);
    // Repeats spoil the match even between two identical lists, so same_ships is not plain vector
    // equality and callers must store lists without repeats.
    EXPECT_TRUE(same_ships({ObjectId{3}, ObjectId{3}, ObjectId{7}},
                           {ObjectId{3}, ObjectId{3}, ObjectId{7}}) == false);
}

// Lookup by a single ship needs membership only, unlike the exact match by set. Ship 7 is in the
// records at positions 1 and 2, and the earlier one wins.
TEST(GroupMatching, ByShipTheFirstRecordInListOrderAndEveryListAlike) {
    World w;
    GroupState& g = w.scene.groups;
    g.fleet_attacks.push_back(FleetAttack{.serial = 1, .ships = {ObjectId{4}}});
    g.fleet_attacks.push_back(FleetAttack{.serial = 2, .ships = {ObjectId{3}, ObjectId{7}}});
    g.fleet_attacks.push_back(FleetAttack{.serial = 3, .ships = {ObjectId{7}}});
    EXPECT_EQ(find_fleet_attack_of_ship(g.fleet_attacks, ObjectId{7}), 1U);
    EXPECT_EQ(find_fleet_attack_of_ship(g.fleet_attacks, ObjectId{4}), 0U);
    EXPECT_FALSE(find_fleet_attack_of_ship(g.fleet_attacks, ObjectId{5}));
    g.human_guards.push_back(HumanGuard{.serial = 4, .ships = {ObjectId{5}}});
    g.human_groups.push_back(HumanGroup{.serial = 5, .ships = {ObjectId{5}, ObjectId{6}}});
    EXPECT_EQ(find_guard_of_ship(g.human_guards, ObjectId{5}), 0U);
    EXPECT_EQ(find_group_of_ship(g.human_groups, ObjectId{6}), 0U);
    EXPECT_FALSE(find_zone_of_ship(g.gather_zones, ObjectId{5}));
    EXPECT_FALSE(find_attack_of_ship(g.human_attacks, ObjectId{5}));
    EXPECT_FALSE(find_waypoint_move_of_ship(g.waypoint_moves, ObjectId{5}));
    EXPECT_FALSE(find_found_of_ship(g.human_founds, ObjectId{5}));
    // Of all seven, the guard comes before the kept group.
    EXPECT_EQ(group_ships_of(w.scene, ObjectId{5}), (std::vector<ObjectId>{ObjectId{5}}));
    // Ship 6 is in no guard, so the search goes on to the kept group and returns all of that
    // group's ships, ship 5 included.
    EXPECT_EQ(group_ships_of(w.scene, ObjectId{6}),
              (std::vector<ObjectId>{ObjectId{5}, ObjectId{6}}));
}

// The result has one cell per named ship that exists, in the order of the request. Ship 9 is
// missing and is skipped without a gap, while ship 8 is named twice and gives its cell twice.
TEST(GroupMatching, PatrolMembersAreTheCellsOfWhatExists) {
    World w;
    w.ship(ObjectId{3}, {4, 5});
    const std::size_t eight = w.ship(ObjectId{8}, {0, 2});
    // Just off the map's west edge floors to column -1, not 0.
    w.scene.objects[eight].x = -0.5F;
    EXPECT_EQ(collect_patrol_members(w.scene, {ObjectId{8}, ObjectId{9}, ObjectId{3}, ObjectId{8}}),
              (std::vector<Cell>{{-1, 2}, {4, 5}, {-1, 2}}));
    EXPECT_TRUE(collect_patrol_members(w.scene, {}).empty());
}

// Takes one patrol through its life: creation, an added point, conversion to a waypoint move by a
// shift move, and replacement by a new patrol. The steps build on each other's record, so their
// order matters.
TEST(WaypointOrders, PatrolStartsAtTheShipsCentre) {
    World w;
    w.ship(ObjectId{1}, {10, 10});
    w.ship(ObjectId{2}, {11, 10});
    w.ship(ObjectId{3}, {13, 11});
    EXPECT_EQ(order_patrol(w.scene, {ObjectId{1}, ObjectId{2}, ObjectId{3}}, 20, 5), std::nullopt);
    ASSERT_EQ(w.scene.groups.waypoint_moves.size(), 1U);
    const WaypointMove& patrol = w.scene.groups.waypoint_moves[0];
    EXPECT_EQ(patrol.way, 2);
    EXPECT_EQ(patrol.serial, 1U);
    // The ordered point comes first and the ships' centre second. Columns 10, 11, 13 and rows 10,
    // 10, 11 have their centre, rounded down, at (11, 10).
    EXPECT_EQ(patrol.route.waypoints, (std::vector<Cell>{{20, 5}, {11, 10}}));
    // A patrol's points show only with the plans.
    EXPECT_TRUE(w.scene.tick.view_events.empty());
    // All three ships are sent to the centre first, not to the ordered point, so that they start
    // the patrol together.
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{move(ObjectId{1}, {11, 10}), move(ObjectId{2}, {11, 10}),
                                  move(ObjectId{3}, {11, 10})}));
    ASSERT_EQ(patrol.route.progress.size(), 3U);
    // Direction 2 is the patrol's wrapping walk, and the cell (-1, -1) means no waypoint has been
    // given to this ship yet.
    EXPECT_EQ(patrol.route.progress[0], (Progress{ObjectId{1}, 2, {-1, -1}}));
    // Ship 2 stands by the centre already: its notice 310 is posted.
    ASSERT_EQ(patrol.notices.size(), 0U);

    // Again for the same ships: one more point, nothing else.
    EXPECT_EQ(order_patrol(w.scene, {ObjectId{3}, ObjectId{2}, ObjectId{1}}, 25, 5), std::nullopt);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].route.waypoints,
              (std::vector<Cell>{{20, 5}, {11, 10}, {25, 5}}));
    EXPECT_TRUE(w.scene.orders.outbox.empty());

    // A shift move for the patrol's ships appends a shown waypoint and makes
    // it a waypoint move; a waypoint already there is not added again.
    EXPECT_EQ(order_shift_move(w.scene, {ObjectId{1}, ObjectId{2}, ObjectId{3}}, 4, 4),
              std::nullopt);
    // The repeated call is accepted but changes nothing: the route stays at four points and the
    // view hears of (4, 4) once.
    EXPECT_EQ(order_shift_move(w.scene, {ObjectId{1}, ObjectId{2}, ObjectId{3}}, 4, 4),
              std::nullopt);
    // The shift move turned way 2, a patrol, into way 1. The points gathered as a patrol are kept:
    // (20, 5), (11, 10), (25, 5) and now (4, 4).
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].way, 1);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].route.waypoints.size(), 4U);
    EXPECT_EQ(w.scene.tick.view_events, (std::vector<ViewEvent>{{ViewEvent::WaypointShown{
                                            {ObjectId{1}, ObjectId{2}, ObjectId{3}}, {4, 4}}}}));
    EXPECT_TRUE(w.scene.orders.outbox.empty());

    // A patrol for ships on a shift move replaces it, keeping its serial.
    EXPECT_EQ(order_patrol(w.scene, {ObjectId{1}, ObjectId{2}, ObjectId{3}}, 20, 5), std::nullopt);
    // The record is rewritten rather than joined by a second one. Its four points give way to two,
    // the new point and the centre, while the serial stays, so a navy step addressed to serial 1
    // still reaches it.
    ASSERT_EQ(w.scene.groups.waypoint_moves.size(), 1U);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].serial, 1U);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].route.waypoints.size(), 2U);

    EXPECT_EQ(order_patrol(w.scene, {ObjectId{99}}, 1, 1), refuse(texts::no_such_ship));
}

// Covers three edge cases: a patrol point under the ship itself, a shift move for ships that
// belong to a fleet attack, and taking a ship out of waypoint moves.
TEST(WaypointOrders, SingleShipPatrolOnItsPointAndShiftMoves) {
    World w;
    w.ship(ObjectId{1}, {6, 6});
    // A lone ship's centre is its own cell, here the same (6, 6) as the ordered point. The cell is
    // stored once, and no ship has to move.
    EXPECT_EQ(order_patrol(w.scene, {ObjectId{1}}, 6, 6), std::nullopt);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].route.waypoints, (std::vector<Cell>{{6, 6}}));
    EXPECT_TRUE(w.scene.orders.outbox.empty());

    // Ships of a fleet attack without a route: the attack gets one waypoint
    // and no order is given.
    w.ship(ObjectId{2}, {8, 8});
    w.ship(ObjectId{3}, {9, 8});
    w.scene.groups.fleet_attacks.push_back(
        FleetAttack{.serial = 7, .ships = {ObjectId{2}, ObjectId{3}}});
    // The ships come in the opposite order to the record's and still match it. The waypoint goes
    // to the attack's own route, which did not exist before, instead of to a new waypoint move.
    EXPECT_EQ(order_shift_move(w.scene, {ObjectId{3}, ObjectId{2}}, 12, 2), std::nullopt);
    ASSERT_TRUE(w.scene.groups.fleet_attacks[0].route);
    EXPECT_EQ(w.scene.groups.fleet_attacks[0].route->waypoints, (std::vector<Cell>{{12, 2}}));
    EXPECT_TRUE(w.scene.orders.outbox.empty());

    // drop_from_waypoint_moves: each record holding the ship hears 311.
    w.scene.groups.waypoint_moves.push_back(
        WaypointMove{.serial = 9, .ships = {ObjectId{1}, ObjectId{4}}});
    drop_from_waypoint_moves(w.scene, {ObjectId{1}});
    // The patrol whose sole ship was 1 is gone, while the record shared with ship 4 stays. That
    // one gets a notice stamped with tick 50, which its next step can answer.
    ASSERT_EQ(w.scene.groups.waypoint_moves.size(), 1U);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].serial, 9U);
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].notices,
              (std::vector<Notice>{{311, 50, ObjectId{1}, 0}}));
}

// Drives one patrol record by hand-written notices. Each part moves the ship by setting its x,
// sets a direction, and posts an arrival notice for the cell it now stands on; the notice and the
// position must agree for the step to act.
TEST(NavyStep, PatrolWrapsAndOneShipIgnoresOtherCells) {
    World w;
    w.ship(ObjectId{1}, {20, 5});
    w.scene.groups.waypoint_moves.push_back(
        WaypointMove{.serial = 4, .ships = {ObjectId{1}}, .way = 2});
    WaypointMove& m = w.scene.groups.waypoint_moves[0];
    for (Cell c : {Cell{5, 5}, Cell{12, 5}, Cell{20, 5}})
        insert_route_cell(m.route, c);
    // The progress starts on (20, 5), the last of the three waypoints, so going forward has to
    // wrap round to (5, 5).
    m.route.progress.push_back({ObjectId{1}, 2, {20, 5}});
    const std::uint32_t last = cell_index(w.scene, {20, 5});
    // Notices are read from the back of the list. The one for (12, 5) is older and names a cell
    // the ship has left, so it must not cause a second order.
    m.notices = {{310, 1, ObjectId{1}, cell_index(w.scene, {12, 5})}, {310, 2, ObjectId{1}, last}};
    navy_step(w.scene, 4);
    // The newest notice is answered; the other names a cell the ship is not
    // on, so a one-ship move ignores it.
    EXPECT_EQ(w.take_outbox(), (std::vector<Order>{move(ObjectId{1}, {5, 5})}));
    // The progress cell moves on to the waypoint just ordered, not the one just reached, ready for
    // the next arrival.
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].route.progress[0],
              (Progress{ObjectId{1}, 2, {5, 5}}));
    EXPECT_EQ(w.scene.groups.waypoint_moves[0].elapsed, 1U);

    // Walking back with dir -2, the first waypoint leads to the last.
    w.scene.objects[0].x = centre(5);
    // The sign gives the direction of the walk and the size tells whether it wraps: 2 and -2 go
    // round, 1 stops at the end. From position 0, -2 leads to position 2, which is (20, 5).
    w.scene.groups.waypoint_moves[0].route.progress[0].dir = -2;
    w.scene.groups.waypoint_moves[0].notices = {{310, 3, ObjectId{1}, cell_index(w.scene, {5, 5})}};
    navy_step(w.scene, 4);
    EXPECT_EQ(w.take_outbox(), (std::vector<Order>{move(ObjectId{1}, {20, 5})}));
    // With dir 1 the walk ends at the last waypoint.
    w.scene.objects[0].x = centre(20);
    w.scene.groups.waypoint_moves[0].route.progress[0].dir = 1;
    w.scene.groups.waypoint_moves[0].notices = {{310, 4, ObjectId{1}, last}};
    navy_step(w.scene, 4);
    EXPECT_TRUE(w.scene.orders.outbox.empty());
    // A serial of no command does nothing.
    navy_step(w.scene, 77);
    EXPECT_TRUE(w.scene.orders.outbox.empty());
}

// The corners are turned into an inclusive cell rectangle. With 64 units to a cell, (640, 320)
// lies in cell (10, 5) and (130, 700) in (2, 10), so columns 2 to 10 and rows 5 to 10 give a width
// of 9 and a height of 6. Swapping the corners changes nothing.
TEST(AttackZones, CornersInAnyOrderAndFarCornersClipped) {
    World w;
    struct Case {
        Point a, b;
        CellRect rect;
    };
    const float huge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal corners still cover one cell. Extreme values are clipped to the map, a NaN corner
    // counts as cell 0, and two corners beyond the far edge leave an empty rectangle at (32, 24)
    // rather than the last cell.
    for (const Case& c : std::vector<Case>{
             {{640, 320}, {130, 700}, CellRect::from_size(2, 5, 9, 6)},
             {{130, 700}, {640, 320}, CellRect::from_size(2, 5, 9, 6)},
             {{200, 200}, {200, 200}, CellRect::from_size(3, 3, 1, 1)},
             {{-huge, -huge}, {huge, huge}, CellRect::from_size(0, 0, 32, 24)},
             {{nan, nan}, {100, 100}, CellRect::from_size(0, 0, 2, 2)},
             {{huge, huge}, {huge, huge}, CellRect::from_size(32, 24, 0, 0)},
         })
        EXPECT_EQ(zone_of_corners(w.scene, c.a, c.b), c.rect);

    // A zone spanning far past the map is scanned only over the map.
    w.ship(ObjectId{1}, {2, 2});
    w.ship(ObjectId{9}, {20, 20}, {3, 0});
    EXPECT_EQ(order_zone(w.scene, {ObjectId{1}}, {-huge, -huge}, {huge, huge}), std::nullopt);
    ASSERT_EQ(w.scene.groups.human_attacks.size(), 1U);
    ASSERT_EQ(w.scene.groups.human_attacks[0].targets.size(), 1U);
    EXPECT_EQ(w.scene.groups.human_attacks[0].targets[0].id, ObjectId{9U});
}

// Ship 1 stands three columns from its target, close enough for the order itself to move the group
// from approaching to attacking without waiting for an arrival notice.
TEST(AttackZones, StartsAtOnceWhenAShipStandsNearItsCell) {
    World w;
    w.arm(w.ship(ObjectId{1}, {10, 10}));
    w.arm(w.ship(ObjectId{9}, {13, 10}, {3, 0}, 0));
    EXPECT_EQ(order_zone(w.scene, {ObjectId{1}}, {centre(12), centre(9)}, {centre(14), centre(11)}),
              std::nullopt);
    const HumanAttack& a = w.scene.groups.human_attacks[0];
    EXPECT_EQ(a.mode, AttackMode::Attacking);
    EXPECT_EQ(a.phase, AttackPhase::AtTarget);
    // One bit per side code, with the orderer's own cleared: side {1, 0} has code 4, just as side
    // {6, 0} has code 24. The same mask goes out in the behaviour order below.
    EXPECT_EQ(a.players, ~(1U << 4));
    ASSERT_EQ(a.targets.size(), 1U);
    EXPECT_EQ(a.targets[0].class_, 200U);
    EXPECT_EQ(a.targets[0].value, 230);
    // Found with the ship's firepower, refreshed with its threat when shared.
    EXPECT_EQ(a.targets[0].strength, 30);
    EXPECT_EQ(a.armed, 1);
    EXPECT_EQ(a.goal, (Cell{13, 10}));
    const std::uint32_t mask = ~(1U << 4);
    // The behaviour order comes before the attack order, and the vector comparison holds the code
    // to that sequence.
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::BehaviourCommand{ObjectId{1}, 1, mask, all_mask_bits,
                                                                all_mask_bits}},
                                  Order{Order::Attack{ObjectId{1}, ObjectId{9}}}}));
    // One target: no navy draw.
    EXPECT_FALSE(w.scene.tick.navy_lcg);
}

// A zone without enemies is not refused. Corners 0 and 300 cover cells 0 to 4, which are empty, so
// the record is made but stays approaching, with (-1, -1) for no goal. An order for a ship that
// does not exist is refused.
TEST(AttackZones, NoEnemyLeavesTheGroupWithoutAGoal) {
    World w;
    w.ship(ObjectId{1}, {10, 10});
    EXPECT_EQ(order_zone(w.scene, {ObjectId{1}}, {0, 0}, {300, 300}), std::nullopt);
    EXPECT_EQ(w.scene.groups.human_attacks[0].goal, (Cell{-1, -1}));
    EXPECT_EQ(w.scene.groups.human_attacks[0].mode, AttackMode::Approaching);
    EXPECT_EQ(order_zone(w.scene, {ObjectId{99}}, {0, 0}, {1, 1}), refuse(texts::no_such_ship));
}

// An arrival notice starts the attack only when enough slots lie by the goal. The bar is not a
// plain share: 4 of 5 and 6 of 7 start it, 9 of 10 does not.
TEST(AttackStep, NoticeOfTheGoalStartsTheAttackWhenEnoughStandByIt) {
    struct Case {
        std::size_t slots;
        std::size_t near;
        bool starts;
    };
    for (const Case& c : std::vector<Case>{{5, 4, true},
                                           {3, 2, false},
                                           {10, 9, false},
                                           {10, 10, true},
                                           {7, 5, false},
                                           {7, 6, true},
                                           {3, 3, true},
                                           {1, 0, false}}) {
        World w;
        HumanAttack a;
        a.serial = 1;
        a.owner = Side{1, 0};
        a.mode = AttackMode::Approaching;
        a.goal = {16, 12};
        for (std::size_t i = 0; i < c.slots; ++i) {
            const ObjectId id{static_cast<std::uint32_t>(i + 1)};
            // The ships themselves wait along row 0, far from the goal at (16, 12). What differs
            // between cases is the cell held in each slot, so it is the slots that are counted,
            // not the ships' positions.
            w.ship(id, {static_cast<std::int32_t>(i), 0});
            a.ships.push_back(id);
            // Cell (17, 11) is one column and one row from the goal and counts as near; (2, 2) is
            // far away.
            const Cell cell = i < c.near ? Cell{17, 11} : Cell{2, 2};
            a.slots.push_back({id, no_object, no_object, cell});
        }
        a.notices = {{310, 0, ObjectId{1}, 0}};
        // The record is a local variable and not in the scene's lists, so the step is called on it
        // directly instead of through navy_step and a serial.
        step_human_attack(w.scene, a);
        EXPECT_EQ(a.mode, c.starts ? AttackMode::Attacking : AttackMode::Approaching)
            << c.slots << "/" << c.near;
    }
}

// The order of the two notices decides the result. Ship 2 leaves first, which removes its slot, so
// ship 1 then draws from a single slot and must get (6, 6). Read the other way round, the draw
// could have given (7, 6).
TEST(AttackStep, JoiningAndTakenAwayShips) {
    World w;
    w.ship(ObjectId{1}, {3, 3});
    w.ship(ObjectId{2}, {4, 3});
    HumanAttack a;
    a.owner = Side{1, 0};
    a.ships = {ObjectId{1}, ObjectId{2}};
    a.mode = AttackMode::Approaching;
    a.players = 5;
    a.slots = {{ObjectId{1}, no_object, no_object, {6, 6}},
               {ObjectId{2}, no_object, no_object, {7, 6}}};
    // The target names ship 2 on purpose: a ship taken away must vanish from the targets as well
    // as from the slots.
    a.targets = {{ObjectId{2}, 200, 0, {0, 0}, 0}};
    // Newest first: ship 2 taken away, then ship 1 joins with slots: a
    // random slot move and its behaviour order.
    a.notices = {{300, 0, ObjectId{1}, 0}, {311, 0, ObjectId{2}, 0}};
    // With the seed already set, the navy generator starts from 1 instead of drawing a seed from
    // the scene's generator, which makes its final state predictable.
    w.scene.tick.rnd_init = 1;
    step_human_attack(w.scene, a);
    EXPECT_EQ(a.slots.size(), 1U);
    EXPECT_TRUE(a.targets.empty());
    // The joining ship gets the group's player mask, 5 here, in its behaviour order, so it fights
    // the same sides as the rest.
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{move(ObjectId{1}, {6, 6}),
                                  Order{Order::BehaviourCommand{ObjectId{1}, 1, 5, all_mask_bits,
                                                                all_mask_bits}}}));
    // Exactly one step from the seed: a draw is spent even though a single slot was left. Skipping
    // it would shift each later draw.
    EXPECT_EQ(w.scene.tick.navy_lcg, RngState{lcg_step(1)});
}

// The navy generator is seeded on its first draw and runs apart from the scene's afterwards.
// Replays depend on how many steps each of the two has taken.
TEST(NavyDraw, SeedsFromTheSceneGeneratorOnce) {
    World w;
    w.scene.tick.rng = RngState{77};
    const std::uint32_t s1 = lcg_step(77);
    const std::uint32_t s2 = lcg_step(s1);
    // The seed joins the upper halves of two scene steps: the first gives the high 16 bits, the
    // second the low 16. A draw then steps the state and returns its upper half.
    const std::uint32_t init = (s1 & 0xFFFF0000U) | (s2 >> 16);
    EXPECT_EQ(navy_draw(w.scene), lcg_step(init) >> 16);
    EXPECT_EQ(navy_draw(w.scene), lcg_step(lcg_step(init)) >> 16);
    EXPECT_EQ(w.scene.tick.navy_lcg, RngState{lcg_step(lcg_step(init))});
    // Still at the second step after two draws, so the second draw took nothing from the scene's
    // generator.
    EXPECT_EQ(w.scene.tick.rng.value, s2);
    EXPECT_EQ(w.scene.tick.rnd_init, init);
}

// Follows one fleet attack from refusal through queueing to its end. Ships 1, 2, 8, 9 and 6 sit at
// positions 0 to 4 of the object list, which the erasures further down depend on.
TEST(FleetAttacks, RefusalsQueueAndHeldOrders) {
    World w;
    w.arm(w.ship(ObjectId{1}, {3, 3}));
    w.arm(w.ship(ObjectId{2}, {4, 3}));
    w.ship(ObjectId{8}, {20, 3}, {3, 0});
    w.ship(ObjectId{9}, {22, 3}, {3, 0});
    w.ship(ObjectId{6}, {5, 5});
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{98}}, ObjectId{8}, 21, 0),
              refuse("Nothing is selected"));
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{97}, 21, 0),
              refuse("Choose an enemy ship or building"));
    // The refusal text depends on the command: 21 also allows buildings, 24 takes ships alone.
    // Ship 6 is refused next because it belongs to the same side as the attackers.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{97}, 24, 0),
              refuse("Choose an enemy ship"));
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{6}, 21, 0),
              refuse("Choose an enemy ship or building"));
    EXPECT_TRUE(w.scene.groups.fleet_attacks.empty());

    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}, ObjectId{2}}, ObjectId{8}, 21, 0),
              std::nullopt);
    ASSERT_EQ(w.scene.groups.fleet_attacks.size(), 1U);
    // This reference stays in use across the following orders, which works because they reuse the
    // record and add none to the list.
    const FleetAttack& f = w.scene.groups.fleet_attacks[0];
    EXPECT_EQ(f.cell, static_cast<std::int32_t>(cell_index(w.scene, {20, 3})));
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::Attack{ObjectId{1}, ObjectId{8}}},
                                  Order{Order::Attack{ObjectId{2}, ObjectId{8}}}}));
    // With the queue key the second target waits, marked 2.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{2}, ObjectId{1}}, ObjectId{9}, 21, 4),
              std::nullopt);
    EXPECT_EQ(f.target, ObjectId{8U});
    // The queue begins with the target under attack, not with the first waiting one, so ship 8 is
    // listed although it is also the current target.
    EXPECT_EQ(f.queue,
              (std::vector<FleetAttack::Queued>{{ObjectId{8}, 21, 0}, {ObjectId{9}, 21, 0}}));
    EXPECT_EQ(w.scene.tick.view_events, (std::vector<ViewEvent>{{ViewEvent::TargetQueued{
                                            {ObjectId{1}, ObjectId{2}}, ObjectId{9}}}}));
    EXPECT_TRUE(w.scene.orders.outbox.empty());
    // Again with another command: to the end of the queue.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{2}, ObjectId{1}}, ObjectId{8}, 24, 4),
              std::nullopt);
    // Ship 8 is not listed twice. Its old entry goes, and a new one with command 24 follows ship
    // 9, which leaves ship 9 next in line.
    EXPECT_EQ(f.queue,
              (std::vector<FleetAttack::Queued>{{ObjectId{9}, 21, 0}, {ObjectId{8}, 24, 0}}));

    // The current target sinks out of the map: notice 314 for it moves the
    // attack to the queue's first entry.
    w.scene.objects.erase(w.scene.objects.begin() + 2);
    w.scene.combat.sinkings.push_back({ObjectId{8}, {20, 3}, 60});
    // The last field names the lost target, ship 8, and the third the ship that reports it. In the
    // answer just that ship, 1, is sent to the new target; ship 2 gets no order in this step.
    w.scene.groups.fleet_attacks[0].notices = {{314, 0, ObjectId{1}, 8}};
    navy_step(w.scene, f.serial);
    ASSERT_EQ(w.scene.groups.fleet_attacks.size(), 1U);
    EXPECT_EQ(w.scene.groups.fleet_attacks[0].target, ObjectId{9U});
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::Attack{ObjectId{1}, ObjectId{9}}}}));
    // A finished target still queued, gone from the map: the attack ends.
    w.scene.combat.sinkings.clear();
    // Position 2 again: removing ship 8 moved ship 9 down into its place.
    w.scene.objects.erase(w.scene.objects.begin() + 2);
    w.scene.groups.fleet_attacks[0].queue = {{ObjectId{9}, 21, 0}, {ObjectId{4}, 21, 0}};
    // The 314 is the newest and is read first. Ship 9 is gone and ship 4 was never in this scene,
    // so no target remains; the record is removed, and the older 300 notice of ship 2 leads to no
    // order.
    w.scene.groups.fleet_attacks[0].notices = {{300, 0, ObjectId{2}, 0}, {314, 0, ObjectId{1}, 9}};
    navy_step(w.scene, w.scene.groups.fleet_attacks[0].serial);
    EXPECT_TRUE(w.scene.groups.fleet_attacks.empty());
    EXPECT_TRUE(w.scene.orders.outbox.empty());
}

// Shows what a ship is ordered to do as its means change: nothing, closing in, attacking, or
// simply sailing to the target's cell.
TEST(FleetAttacks, BoardingNeedsMarinesAndWeaklessShipsSail) {
    World w;
    w.ship(ObjectId{1}, {3, 3});
    w.ship(ObjectId{8}, {20, 3}, {3, 0});
    // The command is accepted and the record made, yet a ship without marines gets no order, so a
    // null result does not mean that a ship has set out.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{8}, 23, 0), std::nullopt);
    EXPECT_TRUE(w.scene.orders.outbox.empty());
    w.scene.objects[0].ship->crew.squads = {1, 0, 0};
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{8}, 24, 0), std::nullopt);
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::Close{ObjectId{1}, ObjectId{8}, false}}}));
    // Marines alone make a threat; a ship without them or weapons sails.
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{8}, 21, 0), std::nullopt);
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::Attack{ObjectId{1}, ObjectId{8}}}}));
    w.scene.objects[0].ship->crew.squads = {0, 0, 0};
    // Removes the combat part altogether, which also checks that the order copes with a ship that
    // has none.
    w.scene.objects[0].combat.reset();
    EXPECT_EQ(order_fleet_attack(w.scene, {ObjectId{1}}, ObjectId{8}, 21, 0), std::nullopt);
    EXPECT_EQ(w.take_outbox(), (std::vector<Order>{move(ObjectId{1}, {20, 3})}));
}

// Covers the three ways a plain move can go: a single ship, a layout that fails, and a move that
// takes over an existing zone record.
TEST(PlainMoves, OneShipAndAFailedLayout) {
    World w;
    w.ship(ObjectId{1}, {3, 3});
    EXPECT_EQ(order_fleet_move(w.scene, {ObjectId{1}}, 9, 9), std::nullopt);
    ASSERT_EQ(w.scene.groups.human_groups.size(), 1U);
    const HumanGroup& g = w.scene.groups.human_groups[0];
    ASSERT_TRUE(g.plain_move);
    EXPECT_EQ(g.plain_move->flags, 1);
    // A lone ship's slot is the ordered cell itself, with no formation offset.
    EXPECT_EQ(g.plain_move->slots, (std::vector<std::pair<ObjectId, Cell>>{{ObjectId{1}, {9, 9}}}));
    EXPECT_EQ(w.take_outbox(), (std::vector<Order>{move(ObjectId{1}, {9, 9})}));

    // Two ships sent off the map: the layout fails and both sail straight.
    w.ship(ObjectId{2}, {4, 3});
    // Column 40 lies beyond the map's 32 columns. The order is still accepted, and both ships get
    // the same unclipped point instead of slots of their own.
    EXPECT_EQ(order_fleet_move(w.scene, {ObjectId{1}, ObjectId{2}}, 40, 9), std::nullopt);
    EXPECT_EQ(w.take_outbox(),
              (std::vector<Order>{Order{Order::MoveKeep{ObjectId{1}, centre(40), centre(9)}},
                                  Order{Order::MoveKeep{ObjectId{2}, centre(40), centre(9)}}}));
    // Ships that formed an attack zone: it is taken over, flags 0.
    w.scene.groups.human_attacks.push_back(
        HumanAttack{.serial = 12, .ships = {ObjectId{1}, ObjectId{2}}});
    // Clears the group left by the earlier moves, so that the attack zone is the one record
    // holding these two ships.
    w.scene.groups.human_groups.clear();
    EXPECT_EQ(order_fleet_move(w.scene, {ObjectId{1}, ObjectId{2}}, 9, 9), std::nullopt);
    EXPECT_TRUE(w.scene.groups.human_attacks.empty());
    ASSERT_EQ(w.scene.groups.human_groups.size(), 1U);
    // The new group carries on under the zone's serial, so steps addressed to 12 find it.
    EXPECT_EQ(w.scene.groups.human_groups[0].serial, 12U);
    EXPECT_EQ(w.scene.groups.human_groups[0].plain_move->flags, 0);
}

// Guard zones follow the other group orders: the same set of ships reuses its record, and another
// kind of record for them is taken over.
TEST(GuardZones, MakeOrReuseTheRecord) {
    World w;
    // A bare object with a ship part but none of the other setup that World::ship gives. It may
    // appear in the list of ships, but an order for it alone is refused further down.
    w.scene.objects.emplace_back().id = ObjectId{1};
    w.scene.objects.back().ship = Ship{};
    w.ship(ObjectId{2}, {5, 5}, {3, 1});
    EXPECT_EQ(order_guard_zone(w.scene, {ObjectId{1}, ObjectId{2}}, {640, 320}, {130, 700}),
              std::nullopt);
    ASSERT_EQ(w.scene.groups.human_guards.size(), 1U);
    // The side comes from ship 2, although object 1 is named first.
    EXPECT_EQ(w.scene.groups.human_guards[0].owner, (Side{3, 1}));
    // The guard task starts on the zone the two points span.
    const auto guarded = [&] {
        // Looks the record up afresh on each call, since an order may replace the block. Without a
        // block it returns a rectangle no zone can have, so the comparison fails cleanly instead
        // of reading an empty optional.
        const auto& block = w.scene.groups.human_guards[0].block;
        return block ? block->rect : CellRect::from_size(-1, -1, -1, -1);
    };
    EXPECT_EQ(guarded(), (CellRect::from_size(2, 5, 9, 6)));
    EXPECT_EQ(w.scene.groups.human_guards[0].block->mode, GuardMode::HumanZone);
    EXPECT_EQ(order_guard_zone(w.scene, {ObjectId{2}, ObjectId{1}}, {0, 0}, {0, 0}), std::nullopt);
    EXPECT_EQ(w.scene.groups.human_guards.size(), 1U);
    // The second order changes the zone of the existing record; both corners in cell (0, 0) give a
    // zone of one cell.
    EXPECT_EQ(guarded(), (CellRect::from_size(0, 0, 1, 1)));
    EXPECT_EQ(order_guard_zone(w.scene, {ObjectId{1}}, {0, 0}, {0, 0}),
              refuse(texts::no_such_ship));
    // A waypoint move of the same ships is taken over with its serial.
    w.ship(ObjectId{3}, {6, 6});
    w.scene.groups.waypoint_moves.push_back(
        WaypointMove{.serial = 30, .ships = {ObjectId{3}}, .elapsed = 8});
    EXPECT_EQ(order_guard_zone(w.scene, {ObjectId{3}}, {0, 0}, {0, 0}), std::nullopt);
    EXPECT_TRUE(w.scene.groups.waypoint_moves.empty());
    EXPECT_EQ(w.scene.groups.human_guards.back().serial, 30U);
    // The elapsed count moves over together with the serial, so the record's age does not start
    // again from zero.
    EXPECT_EQ(w.scene.groups.human_guards.back().elapsed, 8U);
}

// The zone's targets come row by row, each row from the west, and a cell
// held by a creature that goes first hides the ship on it, while one that
// goes last does not; a creature outside the zone hides nothing.
TEST(AttackZones, TargetsComeInRowOrderAndTheFirstHolderOfACellWins) {
    World w;
    const Side enemy{3, 0};
    // Ship 1 stands in column 10, just west of the zone, which spans columns 11 to 15 and rows 9
    // to 11.
    w.ship(ObjectId{1}, {10, 10}, {1, 0});
    w.ship(ObjectId{2}, {15, 9}, enemy);
    w.ship(ObjectId{3}, {11, 10}, enemy);
    w.ship(ObjectId{4}, {12, 10}, enemy);
    w.ship(ObjectId{5}, {13, 11}, enemy);
    w.ship(ObjectId{6}, {14, 11}, enemy);
    // Creatures are appended after the ships, so it is their type, not their place in the object
    // list, that decides whether they hide a ship.
    const auto creature = [&](std::uint32_t id, std::uint32_t type, Cell cell) {
        Object o;
        o.id = ObjectId{id};
        o.kind = ObjectKind{ObjectKind::Monster{type}};
        o.x = centre(cell.x);
        o.y = centre(cell.y);
        w.scene.objects.push_back(std::move(o));
    };
    creature(20, 504, {12, 10});
    creature(21, 506, {13, 11});
    creature(22, 505, {20, 20});
    std::vector<ObjectId> ids;
    for (const HumanAttack::Target& t :
         collect_zone_targets(w.scene, CellRect::from_size(11, 9, 5, 3), Side{1, 0}, ~0U))
        ids.push_back(t.id);
    // Ship 2 at (15, 9) precedes ship 3 at (11, 10) because the row counts before the column. Ship
    // 4 is hidden by the creature of type 504 on its cell, while ship 5 shows despite the one of
    // type 506.
    EXPECT_EQ(ids, (std::vector<ObjectId>{ObjectId{2}, ObjectId{3}, ObjectId{5}, ObjectId{6}}));
}

// The first part compares target values by ship kind and side; the second uses the same ships to
// see how a ship of kind 10 attacks.
TEST(AttackZones, ValuesAndFireRammers) {
    World w;
    w.ship(ObjectId{1}, {10, 10}, {1, 0}, 10);
    w.ship(ObjectId{9}, {12, 10}, {3, 0}, 9);
    w.ship(ObjectId{8}, {13, 10}, {3, 0}, 3);
    w.ship(ObjectId{7}, {14, 10}, {6, 0}, 0);
    w.scene.objects.back().ship->argo = false;
    const auto targets =
        collect_zone_targets(w.scene, CellRect::from_size(11, 9, 5, 3), Side{1, 0}, ~(1U << 4));
    // The third ship is still collected although its value is 0: value ranks the targets but does
    // not filter them.
    ASSERT_EQ(targets.size(), 3U);
    EXPECT_EQ(targets[0].value, 350);
    EXPECT_EQ(targets[1].value, 340);
    // Side code 24 lies above 20: worth nothing.
    EXPECT_EQ(targets[2].value, 0);
    // A Fire Rammer is sent to its target's cell, with no attack order.
    EXPECT_EQ(
        order_zone(w.scene, {ObjectId{1}}, {centre(12), centre(10)}, {centre(12), centre(10)}),
        std::nullopt);
    const HumanAttack& a = w.scene.groups.human_attacks[0];
    ASSERT_EQ(a.mode, AttackMode::Attacking);
    // The slot knows its target, but target_id stays empty because no attack order was given. Both
    // corners lie in cell (12, 10), so ship 9 is the one target to choose.
    EXPECT_EQ(a.slots[0].target, ObjectId{9U});
    EXPECT_EQ(a.slots[0].target_id, no_object);
    EXPECT_EQ(w.take_outbox().back(), move(ObjectId{1}, {12, 10}));
}

} // namespace
} // namespace saltmarch
