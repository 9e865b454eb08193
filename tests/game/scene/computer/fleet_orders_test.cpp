// A computer flotilla's orders put into effect: modes, moves, the gather
// zone ended or made with its deposits, the guard started, docking.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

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

// A coast along the top row with a Greek settlement and its port at (2, 0)
// facing south; a Greek flotilla of two merchants.
struct Fleet {
    Scene scene;
    Computer computer;

    Fleet() {
        std::vector<std::string> rows(16, std::string(16, '~'));
        rows[0] = std::string(16, '.');
        scene = test::coast_scene(rows);
        test::add_building(scene, 40, 50, {6, 0});
        add_port(scene, 30, {2, 0}, 6);
        scene.economy.towns.lists[40] = {30};
        add_ship(scene, 1, 1, {3, 5});
        add_ship(scene, 2, 1, {4, 5});
        computer.owner = test::greek;
        computer.bases.emplace_back().site = ObjectId{40};
        Flotilla& f = computer.flotillas.emplace_back();
        f.ships = {1, 2};
        f.home = {2, 2, 6, 6};
        f.zone = {8, 8, 4, 4};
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
    Fleet f;
    f.flotilla().ships = {1, 77, 2};
    f.apply(FleetOrder{FleetOrder::Move{{3, 5}}});
    EXPECT_EQ(f.flotilla().block, 100U);
    EXPECT_EQ(f.outbox(), (std::vector<Order>{behaviour(1), behaviour(77), behaviour(2),
                                              Order{Order::Move{1, 224, 352}},
                                              Order{Order::Move{2, 224, 352}}}));
}

TEST(FleetOrders, GatherMakesAZoneAndOtherOrdersEndIt) {
    Fleet f;
    add_fish(f.scene, 20, {8, 8});
    add_fish(f.scene, 21, {9, 9});
    f.apply(FleetOrder{FleetOrder::Gather{FleetArea{{6, 6, 6, 6}}, Resource::Fish}});
    EXPECT_EQ(f.flotilla().block, 120U);
    ASSERT_EQ(f.scene.groups.gather_zones.size(), 1U);
    const GatherZone& zone = f.scene.groups.gather_zones[0];
    EXPECT_EQ(zone.group, (ZoneGroup{ZoneGroup::Computer{side_code(test::greek), 0}}));
    EXPECT_EQ(zone.ports, (std::vector<ObjectId>{30}));
    EXPECT_EQ(zone.deposits.size(), 2U);
    // None ends the zone and keeps the mode and the task blocks.
    f.flotilla().guard = GuardBlock{};
    f.apply(FleetOrder{FleetOrder::None{}});
    EXPECT_TRUE(f.scene.groups.gather_zones.empty());
    EXPECT_EQ(f.flotilla().block, 120U);
    EXPECT_TRUE(f.flotilla().guard);
}

TEST(FleetOrders, AGatherZoneWithoutPortsIsMadeAllTheSame) {
    Fleet f;
    add_fish(f.scene, 20, {8, 8});
    f.scene.economy.towns.lists[40] = {};
    EXPECT_TRUE(base_ports(f.scene, f.computer, 0).empty());
    f.apply(FleetOrder{FleetOrder::Gather{FleetArea{{6, 6, 6, 6}}, Resource::Fish}});
    // The zone is handed no ports and no deposits; it looks for its own.
    EXPECT_EQ(f.scene.groups.gather_zones.size(), 1U);
}

TEST(FleetOrders, DepositChoice) {
    struct Row {
        std::string name;
        CellRect area;
        std::size_t deposits;
    };
    const std::vector<Row> rows = {
        {"five cells qualify, the best four are taken", {2, 2, 10, 10}, 4},
        {"an area one cell wide has no candidates", {4, 2, 1, 10}, 0},
        {"the last row and column are no candidates", {2, 2, 3, 1}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fleet f;
        for (std::int32_t i = 0; i < 5; ++i)
            add_fish(f.scene, 20 + static_cast<std::uint32_t>(i), {4, 2 + 2 * i});
        const auto deposits =
            choose_gather_deposits(f.scene, test::greek, {30}, row.area, Resource::Fish);
        EXPECT_EQ(deposits.size(), row.deposits);
        for (const DepositCandidate& d : deposits)
            EXPECT_EQ(d.x, 4);
    }
}

TEST(FleetOrders, GuardStartsOnTheHomeWithTheZoneAsFormationArea) {
    Fleet f;
    f.flotilla().task = 7;
    f.computer.difficulty = 0;
    f.apply(FleetOrder{FleetOrder::Guard{}});
    EXPECT_EQ(f.flotilla().block, 110U);
    ASSERT_TRUE(f.flotilla().guard);
    EXPECT_EQ(f.flotilla().guard->flags, 0x10001U);
    EXPECT_EQ(f.flotilla().guard->rect, (CellRect{2, 2, 6, 6}));
    EXPECT_EQ(f.flotilla().guard->rect2, (CellRect{8, 8, 4, 4}));
    EXPECT_EQ(f.flotilla().guard->mode, GuardMode::Flotilla);
    ASSERT_TRUE(f.flotilla().guard->posts);
    // Again in the same mode: the notices stay, the guard starts afresh.
    f.flotilla().joined = {{1, 110, 300, 0}};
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
    Fleet f;
    f.flotilla().ships = {1};
    f.computer.manager = 3;
    f.apply(FleetOrder{FleetOrder::Dock{}});
    EXPECT_EQ(f.flotilla().block, 200U);
    ASSERT_TRUE(f.flotilla().dock_block);
    const DockBlock& b = *f.flotilla().dock_block;
    EXPECT_EQ(b.mode, DockMode::Dock);
    EXPECT_EQ(b.hand, 3);
    EXPECT_EQ(b.area, (CellRect{8, 8, 4, 4}));
    EXPECT_EQ(b.ships, (std::vector<DockRec>{{1, 0, 0, 0, 0, DockShipState::Waiting}}));
    EXPECT_EQ(f.outbox(), (std::vector<Order>{behaviour(1)}));
    // Two ships: the second is sent to its slot.
    f.flotilla().ships = {1, 2};
    f.apply(FleetOrder{FleetOrder::Sell{}});
    EXPECT_EQ(f.flotilla().dock_block->mode, DockMode::Sell);
    const auto orders = f.outbox();
    ASSERT_EQ(orders.size(), 1U);
    EXPECT_TRUE(std::holds_alternative<Order::Move>(orders[0].value));
}

} // namespace
} // namespace saltmarch
