// Group commands end to end on a mission of the synthetic world: orders
// through apply_order, the tick's fleet phase running the navy step, and the
// outbox looked at after every step. Ships do not sail by themselves yet, so a small sea
// stand-in moves each ship to where its Move sent it and, for a ship on a
// waypoint route, reports the waypoint reached, as the route phase will.

#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/script/phases.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <set>

namespace saltmarch {
namespace {

test::MissionText fleet_mission() {
    std::vector<std::string> map(20, std::string(36, test::kSea));
    for (std::size_t y = 2; y < 6; ++y)
        for (std::size_t x = 16; x < 20; ++x)
            map[y][x] = test::kLand;
    // Six Greek ships in two rows, two Persian ships far east.
    const char* greek = "ABCDEF";
    for (std::size_t i = 0; i < 6; ++i)
        map[14 + i / 3][3 + 2 * (i % 3)] = greek[i];
    map[8][30] = 'X';
    map[10][31] = 'Y';
    test::MissionText text;
    text.map = map;
    for (std::size_t i = 0; i < 6; ++i)
        text.things[greek[i]] = test::ship(1, {1, 0});
    text.things['X'] = test::ship(0, {3, 0});
    text.things['Y'] = test::ship(4, {3, 0});
    text.sides = {test::human_side({1, 0}, 100, 10), test::computer_side({3, 0}, 100, 10)};
    text.views = {{{{4, 4}, {27, 4}, {0, 0}, {0, 0}}}};
    return text;
}

const test::SyntheticGame& fleet_game() {
    static const test::SyntheticGame g(fleet_mission());
    return g;
}

struct Voyage {
    SpriteTables sprites{};
    Scene scene = test::world_scene(fleet_game(), sprites, fleet_game().mission);
    std::vector<std::vector<Order>> log;

    ObjectId id_of(char letter) const {
        // Ids follow the letters in reading order.
        const std::string order = "XYABCDEF";
        return ObjectId{static_cast<std::uint32_t>(order.find(letter) + 1)};
    }
    Object& ship(ObjectId id) { return *object_by_id(scene.objects, id); }
    Cell cell(ObjectId id) { return position_cell(ship(id)); }

    Refusal order(const Order& o) { return apply_order(scene, o, fleet_game().data, sprites); }

    // One fixed step of the group commands; their orders are taken and
    // carried out by the sea stand-in. The whole tick would run them through
    // its own order phase in the same step, before the stand-in sees them.
    std::vector<Order> tick() {
        scene.tick.ticks += 1;
        step_fleets(scene, fleet_game().data, sprites);
        return sail();
    }
    // Takes the outbox and carries its moves out.
    std::vector<Order> sail() {
        std::vector<Order> orders = std::exchange(scene.orders.outbox, {});
        for (const Order& o : orders) {
            const auto* m = std::get_if<Order::Move>(&o.value);
            if (m == nullptr) continue;
            Object& s = ship(m->ship);
            s.x = m->x;
            s.y = m->y;
            const Cell at = position_cell(s);
            for (WaypointMove& w : scene.groups.waypoint_moves)
                if (std::find(w.ships.begin(), w.ships.end(), m->ship) != w.ships.end() &&
                    waypoint_index(w.route, at))
                    w.notices.push_back({310, scene.tick.ticks, m->ship, cell_index(scene, at)});
        }
        log.push_back(orders);
        return orders;
    }
    void ticks(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            tick();
    }
};

std::vector<ObjectId> greek_ships(const Voyage& r) {
    std::vector<ObjectId> ids;
    for (char c : std::string("ABCDEF"))
        ids.push_back(r.id_of(c));
    return ids;
}

TEST(GroupScenarios, FleetMoveKeepsItsFormationAndArrives) {
    Voyage r;
    ASSERT_EQ(r.ship(r.id_of('A')).owner, (Side{1, 0}));
    r.ticks(2);
    const std::vector<ObjectId> fleet = greek_ships(r);
    EXPECT_EQ(r.order(Order{Order::FleetMove{fleet, 26, 14}}), std::nullopt);
    // The order itself sends every ship to its own cell.
    std::vector<Order> first = std::exchange(r.scene.orders.outbox, {});
    ASSERT_EQ(first.size(), 6U);
    std::set<Cell> cells;
    for (const Order& o : first) {
        const auto& m = std::get<Order::Move>(o.value);
        const Cell c{cell_of(m.x), cell_of(m.y)};
        cells.insert(c);
        EXPECT_LE(std::max(std::abs(c.x - 26), std::abs(c.y - 14)), 3);
    }
    EXPECT_EQ(cells.size(), 6U);
    ASSERT_EQ(r.scene.groups.human_groups.size(), 1U);
    EXPECT_EQ(r.scene.groups.human_groups[0].plain_move->slots.size(), 6U);
    // The sea takes them there.
    for (const Order& o : first) {
        const auto& m = std::get<Order::Move>(o.value);
        r.ship(m.ship).x = m.x;
        r.ship(m.ship).y = m.y;
    }
    // The west flank stays west.
    EXPECT_LT(r.cell(r.id_of('A')).x, r.cell(r.id_of('C')).x);
    // Standing on their slots, nothing is sent again, also at the periodic
    // check after 101 steps.
    for (int i = 0; i < 110; ++i)
        EXPECT_TRUE(r.tick().empty()) << i;
    // A ship pushed two cells off its slot is sent back at the next check.
    const ObjectId a = r.id_of('A');
    const Cell slot = r.cell(a);
    r.ship(a).x += 128.0F;
    std::vector<Order> resent;
    for (int i = 0; i < 110 && resent.empty(); ++i)
        resent = r.tick();
    EXPECT_EQ(resent, (std::vector<Order>{
                          Order{Order::Move{a, cell_centre(slot.x), cell_centre(slot.y)}}}));
    EXPECT_EQ(r.cell(a), slot);
}

TEST(GroupScenarios, AttackZoneEngagesTheTargetsInIt) {
    Voyage r;
    r.ticks(2);
    const std::vector<ObjectId> fleet = greek_ships(r);
    EXPECT_EQ(
        r.order(Order{Order::AttackZone{fleet, {28.0F * 64, 7.0F * 64}, {33.0F * 64, 11.0F * 64}}}),
        std::nullopt);
    ASSERT_EQ(r.scene.groups.human_attacks.size(), 1U);
    const HumanAttack& attack = r.scene.groups.human_attacks[0];
    ASSERT_EQ(attack.targets.size(), 2U);
    // Two targets: the main one was drawn from the navy stream.
    EXPECT_TRUE(r.scene.tick.navy_lcg);
    // Behaviour orders for all six first, then the first formation moves.
    std::vector<Order> first = std::exchange(r.scene.orders.outbox, {});
    ASSERT_GE(first.size(), 6U);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(std::holds_alternative<Order::BehaviourCommand>(first[i].value)) << i;
    EXPECT_EQ(attack.mode, AttackMode::Approaching);
    for (std::size_t i = 6; i < first.size(); ++i) {
        const auto& m = std::get<Order::Move>(first[i].value);
        r.ship(m.ship).x = m.x;
        r.ship(m.ship).y = m.y;
    }
    // The group moves on by stages until it attacks; every order it gives
    // is a move of its own ships or an attack on a target of the zone.
    std::set<ObjectId> targets{r.id_of('X'), r.id_of('Y')};
    std::set<ObjectId> attacked;
    for (int i = 0; i < 2000 && r.scene.groups.human_attacks[0].mode != AttackMode::Attacking;
         ++i) {
        for (const Order& o : r.tick()) {
            if (const auto* a = std::get_if<Order::Attack>(&o.value)) {
                EXPECT_TRUE(targets.contains(a->target));
                attacked.insert(a->target);
            } else {
                ASSERT_TRUE(std::holds_alternative<Order::Move>(o.value));
            }
        }
    }
    EXPECT_EQ(r.scene.groups.human_attacks[0].mode, AttackMode::Attacking);
    r.tick();
    for (const auto& orders : r.log)
        for (const Order& o : orders)
            if (const auto* a = std::get_if<Order::Attack>(&o.value)) attacked.insert(a->target);
    EXPECT_FALSE(attacked.empty());
    // Every slot has a target of the zone.
    for (const HumanAttack::Slot& slot : r.scene.groups.human_attacks[0].slots)
        EXPECT_TRUE(targets.contains(slot.target)) << slot.ship;
}

TEST(GroupScenarios, PatrolCyclesItsWaypoints) {
    Voyage r;
    r.ticks(2);
    const ObjectId a = r.id_of('A');
    const ObjectId b = r.id_of('B');
    EXPECT_EQ(r.order(Order{Order::Patrol{{a, b}, 10, 8}}), std::nullopt);
    const Cell home{4, 14};
    ASSERT_EQ(r.scene.groups.waypoint_moves.size(), 1U);
    EXPECT_EQ(r.scene.groups.waypoint_moves[0].route.waypoints, (std::vector<Cell>{{10, 8}, home}));
    // First to the ships' centre.
    std::vector<Order> first = std::exchange(r.scene.orders.outbox, {});
    const auto to = [](ObjectId ship, Cell c) {
        return Order{Order::Move{ship, cell_centre(c.x), cell_centre(c.y)}};
    };
    EXPECT_EQ(first, (std::vector<Order>{to(a, home), to(b, home)}));
    r.scene.orders.outbox = first;
    r.sail();
    // Both reach it; each step then sends them on, round and round.
    const auto& notices = r.scene.groups.waypoint_moves[0].notices;
    EXPECT_EQ(notices.size(), 2U);
    // Newest notice first, so the two ships take turns at the front.
    EXPECT_EQ(r.tick(), (std::vector<Order>{to(b, {10, 8}), to(a, {10, 8})}));
    EXPECT_EQ(r.tick(), (std::vector<Order>{to(a, home), to(b, home)}));
    EXPECT_EQ(r.tick(), (std::vector<Order>{to(b, {10, 8}), to(a, {10, 8})}));
    EXPECT_EQ(r.cell(a), (Cell{10, 8}));
}

TEST(GroupScenarios, GuardZoneRunsTheGuardTaskEveryStep) {
    Voyage r;
    r.ticks(2);
    const std::vector<ObjectId> fleet{r.id_of('A'), r.id_of('B')};
    EXPECT_EQ(r.order(Order{Order::GuardZone{fleet, {64.0F * 20, 64.0F * 12}, {64.0F, 64.0F}}}),
              std::nullopt);
    ASSERT_EQ(r.scene.groups.human_guards.size(), 1U);
    ASSERT_TRUE(r.scene.groups.human_guards[0].block);
    EXPECT_EQ(r.scene.groups.human_guards[0].block->rect, (CellRect::from_size(1, 1, 20, 12)));
    // Each step of the task counts one on the command's counter.
    const std::uint32_t before = r.scene.groups.human_guards[0].elapsed;
    r.ticks(3);
    EXPECT_EQ(r.scene.groups.human_guards[0].elapsed, before + 3);
    // The intruder's notices reach the task through its notice operation.
    r.scene.groups.human_guards[0].notices.push_back({314, 9, fleet[0], r.id_of('X').value});
    EXPECT_EQ(take_notices(r.scene.groups.human_guards[0]),
              (std::vector<std::pair<ObjectId, std::uint32_t>>{{fleet[0], 314}}));
    EXPECT_TRUE(r.scene.groups.human_guards[0].notices.empty());
}

TEST(GroupScenarios, SameOrdersGiveTheSameRun) {
    const auto run = [] {
        Voyage r;
        r.ticks(2);
        r.order(Order{
            Order::AttackZone{greek_ships(r), {28.0F * 64, 7.0F * 64}, {33.0F * 64, 11.0F * 64}}});
        r.log.push_back(std::exchange(r.scene.orders.outbox, {}));
        r.ticks(300);
        return std::tuple{r.log, r.scene.tick.navy_lcg, r.scene.tick.rng,
                          r.scene.groups.human_attacks};
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace saltmarch
