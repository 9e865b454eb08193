// A computer flotilla's orders put into effect: modes, moves, the gather
// zone ended or made with its deposits, the guard started, docking.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::add_port;
using test::add_ship;

Object& add_fish(Scene& scene, ObjectId id, Cell cell) {
    Object o;
    o.id = id;
    o.kind.value = ObjectKind::FishZone{};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.record.fields.assign(10, 0);
    o.deposit = Deposit{Resource::Fish, 500.0F, 0, 0.0F};
    scene.objects.push_back(o);
    return scene.objects.back();
}

std::vector<std::string> coast_rows() {
    std::vector<std::string> rows(16, std::string(16, '~'));
    rows[0] = std::string(16, ':');
    return rows;
}

// A coast along the top row with a Greek settlement and its port at (2, 0)
// facing south; a Greek flotilla of two merchants.
struct OrdersFleet {
    Scene scene;
    Computer computer;

    explicit OrdersFleet(const std::vector<std::string>& rows = coast_rows()) {
        scene = test::coast_scene(rows);
        test::add_building(scene, ObjectId{40}, 50, {6, 0});
        add_port(scene, ObjectId{30}, {2, 0}, 6);
        scene.economy.towns.lists[ObjectId{40}] = {ObjectId{30}};
        add_ship(scene, ObjectId{1}, 1, {3, 5});
        add_ship(scene, ObjectId{2}, 1, {4, 5});
        computer.owner = test::greek;
        computer.bases.emplace_back().site = ObjectId{40};
        Flotilla& f = computer.flotillas.emplace_back();
        f.ships = {ObjectId{1}, ObjectId{2}};
        f.home = CellRect::from_size(2, 2, 6, 6);
        f.zone = CellRect::from_size(8, 8, 4, 4);
    }
    Flotilla& flotilla() { return computer.flotillas[0]; }
    void apply(FleetOrder order) {
        flotilla().order = std::move(order);
        apply_fleet_order(scene, computer, 0);
    }
    std::vector<Order> outbox() { return std::exchange(scene.orders.outbox, {}); }
};

Order behaviour(ObjectId ship) {
    return Order{Order::BehaviourCommand{ship, 1, 0, 0, 0}};
}

TEST(FleetOrders, MoveSendsTheLivingShipsToTheCellsCentre) {
    OrdersFleet f;
    f.flotilla().ships = {ObjectId{1}, ObjectId{77}, ObjectId{2}};
    f.apply(FleetOrder{FleetOrder::Move{{3, 5}}});
    EXPECT_EQ(f.flotilla().block, 100U);
    EXPECT_EQ(f.outbox(),
              (std::vector<Order>{behaviour(ObjectId{1}), behaviour(ObjectId{77}),
                                  behaviour(ObjectId{2}), Order{Order::Move{ObjectId{1}, 224, 352}},
                                  Order{Order::Move{ObjectId{2}, 224, 352}}}));
}

TEST(FleetOrders, GatherMakesAZoneAndOtherOrdersEndIt) {
    OrdersFleet f;
    add_fish(f.scene, ObjectId{20}, {8, 8});
    add_fish(f.scene, ObjectId{21}, {9, 9});
    f.apply(
        FleetOrder{FleetOrder::Gather{FleetArea{CellRect::from_size(6, 6, 6, 6)}, Resource::Fish}});
    EXPECT_EQ(f.flotilla().block, 120U);
    ASSERT_EQ(f.scene.groups.gather_zones.size(), 1U);
    const GatherZone& zone = f.scene.groups.gather_zones[0];
    EXPECT_EQ(zone.group, (ZoneGroup{ZoneGroup::Computer{side_code(test::greek), 0}}));
    EXPECT_EQ(zone.ports, (std::vector<ObjectId>{ObjectId{30}}));
    EXPECT_EQ(zone.deposits.size(), 2U);
    // None ends the zone and keeps the mode and the task blocks.
    f.flotilla().guard = GuardBlock{};
    f.apply(FleetOrder{FleetOrder::None{}});
    EXPECT_TRUE(f.scene.groups.gather_zones.empty());
    EXPECT_EQ(f.flotilla().block, 120U);
    EXPECT_TRUE(f.flotilla().guard);
}

TEST(FleetOrders, AGatherZoneWithoutPortsOrSiteIsHandedNoDeposits) {
    // (10, 8) lies farther from the port than (6, 6): the zone puts the
    // deposits it is handed farthest first, and finds its own row by row.
    struct Row {
        std::string name;
        void (*change)(OrdersFleet&);
        std::vector<ObjectId> ports;
        std::vector<ObjectId> deposits;
    };
    const std::vector<Row> rows = {
        {"the settlement's Port chooses",
         [](OrdersFleet&) {},
         {ObjectId{30}},
         {ObjectId{21}, ObjectId{20}}},
        {"the settlement has no Port",
         [](OrdersFleet& f) { f.scene.economy.towns.lists[ObjectId{40}] = {}; },
         {},
         {ObjectId{20}, ObjectId{21}}},
        {"the settlement has no member list",
         [](OrdersFleet& f) { f.scene.economy.towns.lists.erase(ObjectId{40}); },
         {},
         {ObjectId{20}, ObjectId{21}}},
        {"the flotilla's base is no base",
         [](OrdersFleet& f) { f.flotilla().base = 5; },
         {},
         {ObjectId{20}, ObjectId{21}}},
        {"the site has no owner",
         [](OrdersFleet& f) { object_by_id(f.scene.objects, ObjectId{40})->owner.reset(); },
         {},
         {ObjectId{20}, ObjectId{21}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFleet f;
        add_fish(f.scene, ObjectId{20}, {6, 6});
        add_fish(f.scene, ObjectId{21}, {10, 8});
        row.change(f);
        EXPECT_EQ(base_ports(f.scene, f.computer, 0), row.ports);
        f.apply(FleetOrder{
            FleetOrder::Gather{FleetArea{CellRect::from_size(6, 6, 6, 6)}, Resource::Fish}});
        // The order makes the zone all the same.
        ASSERT_EQ(f.scene.groups.gather_zones.size(), 1U);
        EXPECT_EQ(f.scene.groups.gather_zones[0].deposits, row.deposits);
    }
}

TEST(FleetOrders, DepositChoice) {
    struct Row {
        std::string name;
        CellRect area;
        std::size_t deposits;
    };
    const std::vector<Row> rows = {
        {"five cells qualify, the best four are taken", CellRect::from_size(2, 2, 10, 10), 4},
        {"an area one cell wide has no candidates", CellRect::from_size(4, 2, 1, 10), 0},
        {"the last row and column are no candidates", CellRect::from_size(2, 2, 3, 1), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFleet f;
        for (std::int32_t i = 0; i < 5; ++i)
            add_fish(f.scene, ObjectId{20 + static_cast<std::uint32_t>(i)}, {4, 2 + 2 * i});
        const auto deposits =
            choose_gather_deposits(f.scene, test::greek, {ObjectId{30}}, row.area, Resource::Fish);
        EXPECT_EQ(deposits.size(), row.deposits);
        for (const DepositCandidate& d : deposits)
            EXPECT_EQ(d.x, 4);
    }
}

// Two deposits in one cell: the first in the list decides what the cell
// holds, so a fish zone under a leviathan zone is no fish candidate, and one
// over it is, whichever cells of the area are asked first.
TEST(FleetOrders, TheFirstDepositOfACellDecides) {
    const auto whale = [](Scene& scene, ObjectId id, Cell cell) {
        add_fish(scene, id, cell).kind.value = ObjectKind::WhaleZone{};
    };
    OrdersFleet f;
    whale(f.scene, ObjectId{20}, {4, 4});
    add_fish(f.scene, ObjectId{21}, {4, 4});
    add_fish(f.scene, ObjectId{22}, {6, 4});
    whale(f.scene, ObjectId{23}, {6, 4});
    add_fish(f.scene, ObjectId{24}, {2, 2});
    std::vector<ObjectId> ids;
    for (const DepositCandidate& d :
         choose_gather_deposits(f.scene, test::greek, {ObjectId{30}},
                                CellRect::from_size(2, 2, 10, 10), Resource::Fish))
        ids.push_back(d.id);
    std::ranges::sort(ids);
    EXPECT_EQ(ids, (std::vector<ObjectId>{ObjectId{22}, ObjectId{24}}));
}

// A wall of land along row 3 from column 1 to 9: below it, (2, 4) reaches the
// port's berth (2, 1) shortest round the wall's west end through column 0;
// (9, 2) lies above it; (6, 6) is a pond that no route leaves.
std::vector<std::string> walled_rows() {
    std::vector<std::string> rows = coast_rows();
    rows[3].replace(1, 9, std::string(9, ':'));
    rows[5].replace(5, 3, ":::");
    rows[6].replace(5, 3, ":~:");
    rows[7].replace(5, 3, ":::");
    return rows;
}

void add_three_fish(Scene& scene) {
    add_fish(scene, ObjectId{20}, {2, 4});
    add_fish(scene, ObjectId{21}, {9, 2});
    add_fish(scene, ObjectId{22}, {6, 6});
}

OrdersFleet walled_fleet() {
    OrdersFleet f(walled_rows());
    add_three_fish(f.scene);
    return f;
}

TEST(FleetOrders, ARouteLeavingTheAreaSortsAfterEveryRouteInside) {
    struct Row {
        std::string name;
        CellRect area;
        std::vector<ObjectId> deposits;
    };
    const std::vector<Row> rows = {
        {"column 0 inside: the shorter route first",
         CellRect::from_size(0, 1, 11, 10),
         {ObjectId{20}, ObjectId{21}, ObjectId{22}}},
        {"column 0 one cell outside: -50000 after the longer route",
         CellRect::from_size(1, 1, 10, 10),
         {ObjectId{21}, ObjectId{20}, ObjectId{22}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFleet f = walled_fleet();
        std::vector<ObjectId> ids;
        for (const DepositCandidate& d :
             choose_gather_deposits(f.scene, test::greek, {ObjectId{30}}, row.area, Resource::Fish))
            ids.push_back(d.id);
        EXPECT_EQ(ids, row.deposits);
    }
}

// The port's field is kept from one choice to the next over the same sea:
// asked first over the open sea and then, for the same port and map size,
// over the same scene walled in place, the choice is the one a copy of the
// scene makes (a copy keeps none of its answers), and it is not the open
// sea's.
TEST(FleetOrders, AKeptPortFieldGoesWhenTheSeaChanges) {
    const CellRect area = CellRect::from_size(1, 1, 10, 10);
    const auto choose = [&area](const Scene& scene) {
        std::vector<ObjectId> ids;
        for (const DepositCandidate& d :
             choose_gather_deposits(scene, test::greek, {ObjectId{30}}, area, Resource::Fish))
            ids.push_back(d.id);
        return ids;
    };
    OrdersFleet f;
    add_three_fish(f.scene);
    const std::vector<ObjectId> fresh_open = choose(Scene(f.scene));
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(choose(f.scene), fresh_open);
    EXPECT_EQ(f.scene.memos.port_fields.size(), 1U);
    EXPECT_EQ(Scene(f.scene).memos.port_fields.size(), 0U);
    test::draw_map(f.scene, test::TextMap(walled_rows(), 0));
    const std::vector<ObjectId> fresh_walled = choose(Scene(f.scene));
    ASSERT_NE(fresh_open, fresh_walled);
    EXPECT_EQ(fresh_walled, choose(walled_fleet().scene));
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(choose(f.scene), fresh_walled);
}

TEST(FleetOrders, SendFlotillaHome) {
    struct Row {
        std::string name;
        CellRect zone;
        Cell centre;
        std::int32_t tol;
    };
    const std::vector<Row> rows = {
        {"a 4 x 4 zone", CellRect::from_size(8, 8, 4, 4), {10, 10}, 2},
        {"a 6 x 6 zone", CellRect::from_size(2, 2, 6, 6), {5, 5}, 3},
        {"width 3: tolerance 1", CellRect::from_size(8, 8, 3, 3), {9, 9}, 1},
        {"width 1", CellRect::from_size(8, 8, 1, 1), {8, 8}, 1},
        {"width 0", CellRect::from_size(8, 8, 0, 5), {8, 10}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFleet f;
        f.flotilla().ships = {ObjectId{1}, ObjectId{77}, ObjectId{2}};
        add_fish(f.scene, ObjectId{20}, {8, 8});
        f.apply(FleetOrder{
            FleetOrder::Gather{FleetArea{CellRect::from_size(6, 6, 6, 6)}, Resource::Fish}});
        // Another flotilla's zone is not this one's to end.
        GatherZone other = f.scene.groups.gather_zones.at(0);
        other.group = ZoneGroup{ZoneGroup::Computer{side_code(test::greek), 1}};
        f.scene.groups.gather_zones.push_back(other);
        f.outbox();
        f.flotilla().zone = row.zone;
        send_flotilla_home(f.scene, f.computer, 0);
        EXPECT_EQ(f.flotilla().order, (FleetOrder{FleetOrder::Move{row.centre}}));
        EXPECT_EQ(f.flotilla().block, 100U);
        ASSERT_EQ(f.scene.groups.gather_zones.size(), 1U);
        EXPECT_EQ(f.scene.groups.gather_zones[0].group, other.group);
        ASSERT_TRUE(f.flotilla().move_order);
        EXPECT_EQ(f.flotilla().move_order->to, row.centre);
        EXPECT_EQ(f.flotilla().move_order->tol, row.tol);
        EXPECT_EQ(f.flotilla().move_order->slots.size(), 2U);
        // The new mode queues the behaviours, then the formation moves the
        // living ships.
        const std::vector<Order> orders = f.outbox();
        ASSERT_EQ(orders.size(), 5U);
        EXPECT_EQ(std::vector<Order>(orders.begin(), orders.begin() + 3),
                  (std::vector<Order>{behaviour(ObjectId{1}), behaviour(ObjectId{77}),
                                      behaviour(ObjectId{2})}));
        const std::vector<ObjectId> moved{ObjectId{1}, ObjectId{2}};
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const auto* move = std::get_if<Order::Move>(&orders[3 + i].value);
            ASSERT_NE(move, nullptr) << i;
            EXPECT_EQ(move->ship, moved[i]);
        }
    }
}

TEST(FleetOrders, SendFlotillaHomeOutsideTheFormationSendsEachShip) {
    // The formation refuses a centre off the map: each living ship is sent
    // there itself, keeping its formation place.
    OrdersFleet f;
    f.flotilla().ships = {ObjectId{1}, ObjectId{77}, ObjectId{2}};
    f.flotilla().block = 100;
    f.flotilla().zone = CellRect::from_size(20, 8, 2, 2);
    send_flotilla_home(f.scene, f.computer, 0);
    EXPECT_EQ(f.flotilla().move_order->tol, 1);
    EXPECT_EQ(f.outbox(),
              (std::vector<Order>{Order{Order::MoveKeep{ObjectId{1}, 21 * 64 + 32, 9 * 64 + 32}},
                                  Order{Order::MoveKeep{ObjectId{2}, 21 * 64 + 32, 9 * 64 + 32}}}));
}

TEST(FleetOrders, GuardStartsOnTheHomeWithTheZoneAsFormationArea) {
    OrdersFleet f;
    f.flotilla().task = 7;
    f.computer.difficulty = 0;
    f.apply(FleetOrder{FleetOrder::Guard{}});
    EXPECT_EQ(f.flotilla().block, 110U);
    ASSERT_TRUE(f.flotilla().guard);
    EXPECT_EQ(f.flotilla().guard->flags, 0x10001U);
    EXPECT_EQ(f.flotilla().guard->rect, (CellRect::from_size(2, 2, 6, 6)));
    EXPECT_EQ(f.flotilla().guard->rect2, (CellRect::from_size(8, 8, 4, 4)));
    EXPECT_EQ(f.flotilla().guard->mode, GuardMode::Flotilla);
    ASSERT_TRUE(f.flotilla().guard->posts);
    // Again in the same mode: the notices stay, the guard starts afresh.
    f.flotilla().joined = {{ObjectId{1}, 110, 300, 0}};
    f.flotilla().guard->engaged = std::vector<GuardBlock::Engaged>{};
    f.apply(FleetOrder{FleetOrder::Guard{}});
    EXPECT_EQ(f.flotilla().joined.size(), 1U);
    EXPECT_FALSE(f.flotilla().guard->engaged);
    f.computer.difficulty = 1;
    f.flotilla().task = 0;
    f.apply(FleetOrder{FleetOrder::Guard{}});
    EXPECT_EQ(f.flotilla().guard->flags, 0U);
}

TEST(FleetOrders, DockingOfOneShipMovesNothing) {
    OrdersFleet f;
    f.flotilla().ships = {ObjectId{1}};
    f.computer.manager = 3;
    f.apply(FleetOrder{FleetOrder::Dock{}});
    EXPECT_EQ(f.flotilla().block, 200U);
    ASSERT_TRUE(f.flotilla().dock_block);
    const DockBlock& b = *f.flotilla().dock_block;
    EXPECT_EQ(b.mode, DockMode::Dock);
    EXPECT_EQ(b.hand, 3);
    EXPECT_EQ(b.area, (CellRect::from_size(8, 8, 4, 4)));
    EXPECT_EQ(b.ships,
              (std::vector<DockRec>{{ObjectId{1}, no_object, 0, 0, 0, DockShipState::Waiting}}));
    EXPECT_EQ(f.outbox(), (std::vector<Order>{behaviour(ObjectId{1})}));
    // Two ships: the second is sent to its slot.
    f.flotilla().ships = {ObjectId{1}, ObjectId{2}};
    f.apply(FleetOrder{FleetOrder::Sell{}});
    EXPECT_EQ(f.flotilla().dock_block->mode, DockMode::Sell);
    const auto orders = f.outbox();
    ASSERT_EQ(orders.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<Order::Move>(orders[0].value));
}

} // namespace
} // namespace saltmarch
