// The Gather order and the deposit, port and hold queries of the gathering
// code, on small hand-made seas.

#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace saltmarch {
namespace {

using test::add_port;
using test::add_ship;
using test::greek;

Object& add_deposit(Scene& scene, ObjectId id, std::size_t kind, Cell cell,
                    std::optional<float> remaining = 500.0F, bool with_part = true) {
    Object o;
    o.id = id;
    switch (kind) {
    case 7:
        o.kind.value = ObjectKind::Amber{};
        break;
    case 8:
        o.kind.value = ObjectKind::FishZone{};
        break;
    default:
        o.kind.value = ObjectKind::WhaleZone{};
        break;
    }
    o.x = static_cast<float>(cell.x * 64 + 20);
    o.y = static_cast<float>(cell.y * 64 + 20);
    o.record.fields.assign(10, 0);
    o.record.fields[6] = static_cast<std::uint32_t>(cell.x);
    o.record.fields[7] = static_cast<std::uint32_t>(cell.y);
    if (with_part) o.deposit = Deposit{static_cast<Resource>(kind - 7), remaining, 0, 0.0F};
    scene.objects.push_back(o);
    return scene.objects.back();
}

Scene open_sea(std::uint32_t side = 12) {
    return test::coast_scene(std::vector<std::string>(side, std::string(side, '~')));
}

using test::ship_of;

TEST(GatherOrder, ClassesAndDeposits) {
    Scene scene = open_sea();
    add_deposit(scene, ObjectId{20}, 7, {5, 5});
    add_deposit(scene, ObjectId{21}, 9, {8, 8});
    add_ship(scene, ObjectId{1}, 5, {1, 1});
    EXPECT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, no_object),
              refuse("Only merchant ships can gather"));
    EXPECT_EQ(order_gather(scene, ObjectId{1}, ObjectId{21}, no_object), std::nullopt);
    EXPECT_EQ(order_gather(scene, ObjectId{9}, ObjectId{21}, no_object), refuse("No such ship"));
    EXPECT_EQ(order_gather(scene, ObjectId{1}, ObjectId{99}, no_object), refuse("No such deposit"));
    add_port(scene, ObjectId{30}, {2, 2}, 0);
    EXPECT_EQ(order_gather(scene, ObjectId{1}, ObjectId{30}, no_object),
              refuse("Nothing to gather there"));
}

TEST(GatherOrder, FishKeepsItsOwnCatchAndPicksThePhaseByDistance) {
    Scene scene = open_sea();
    add_deposit(scene, ObjectId{20}, 8, {6, 6});
    add_deposit(scene, ObjectId{21}, 7, {9, 2});
    add_deposit(scene, ObjectId{22}, 8, {6, 10});
    // The area's corner is (4, 4), two cells straight from the ship: 4.
    Object& m = add_ship(scene, ObjectId{1}, 1, {4, 2});
    m.ship->cargo = 30.0F;
    m.ship->cargo_kind = Resource::Fish;
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, no_object), std::nullopt);
    const Ship& s = ship_of(scene, ObjectId{1});
    EXPECT_EQ(s.cargo, 30.0F);
    EXPECT_EQ(s.task->value,
              (Task{Task::Gather{ObjectId{20}, GatherPhase{GatherPhase::Collecting{}}}}.value));
    ASSERT_TRUE(s.gathered);
    EXPECT_EQ(s.gathered->rect, CellRect::from_corners(4, 4, 8, 8));
    ASSERT_TRUE(s.hunt);
    EXPECT_EQ(s.hunt->step, HuntStep::Approach);
    EXPECT_TRUE(s.hunt->first_plan);
    EXPECT_EQ(s.hunt->plan_goal, Cell(-1, -1));
    // Four cells straight from (4, 8) is 8: on the way first.
    scene.objects[3].x = 0 * 64 + 32;
    scene.objects[3].y = 8 * 64 + 32;
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{22}, no_object), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).task->value,
              (Task{Task::Gather{ObjectId{22}, GatherPhase{GatherPhase::ToDeposit{}}}}.value));
    // Amber takes the fish out of the hold.
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{21}, no_object), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).cargo, 0.0F);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).gathered->rect, CellRect::from_corners(7, 0, 11, 4));
}

TEST(GatherOrder, HomePortOnlyWhenItServes) {
    Scene scene = test::coast_scene({"::::::", "~~~~~~", "~~~~~~", "~~~~~~", "~~~~~~"});
    add_deposit(scene, ObjectId{20}, 8, {4, 3});
    add_port(scene, ObjectId{30}, {1, 0}, 6);
    add_port(scene, ObjectId{31}, {3, 0}, 6, test::persian);
    add_ship(scene, ObjectId{1}, 1, {1, 2});
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, ObjectId{30}), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).home_port, ObjectId{30U});
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, ObjectId{31}), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).home_port, no_object);
    scene.objects[1].asleep = 1.0F;
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, ObjectId{30}), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{1}).home_port, no_object);
}

TEST(GatherOrder, AnAmberMarkWithoutADepositSendsTheShipToTheNearest) {
    Scene scene = open_sea();
    add_deposit(scene, ObjectId{20}, 7, {5, 5}, std::nullopt, false);
    add_deposit(scene, ObjectId{21}, 7, {7, 5});
    add_deposit(scene, ObjectId{22}, 7, {6, 6});
    add_ship(scene, ObjectId{1}, 0, {1, 1});
    ASSERT_EQ(order_gather(scene, ObjectId{1}, ObjectId{20}, no_object), std::nullopt);
    // The area (3..7, 3..7) has its centre at (5, 5): (6, 6) is nearer.
    EXPECT_EQ(std::get<Task::Gather>(ship_of(scene, ObjectId{1}).task->value).deposit,
              ObjectId{22U});
    EXPECT_EQ(ship_of(scene, ObjectId{1}).gathered->rect, CellRect::from_corners(3, 3, 7, 7));
    Scene lone = open_sea();
    add_deposit(lone, ObjectId{20}, 7, {5, 5}, std::nullopt, false);
    add_ship(lone, ObjectId{1}, 0, {1, 1});
    EXPECT_EQ(order_gather(lone, ObjectId{1}, ObjectId{20}, no_object),
              refuse("Nothing to gather there"));
}

// The lookup lists the deposits once, over the objects that are not ships,
// and lists them again when the list loses an object: every cell gets the
// walk's answer, the first deposit in list order, throughout.
TEST(DepositLookup, AnswersAsTheWalkWhileTheListLosesShipsAndDeposits) {
    Scene scene = open_sea(10);
    add_ship(scene, ObjectId{1}, 1, {3, 3});
    add_deposit(scene, ObjectId{20}, 7, {3, 3});
    add_ship(scene, ObjectId{2}, 0, {6, 2});
    // A shoal on the bank's cell, after it in the list.
    add_deposit(scene, ObjectId{21}, 8, {3, 3});
    add_deposit(scene, ObjectId{22}, 9, {6, 2});
    // A bank is found by its record's cell, not by where it stands.
    Object& bank = add_deposit(scene, ObjectId{23}, 7, {8, 1});
    bank.x = 2 * 64 + 10;
    bank.y = 7 * 64 + 10;
    add_ship(scene, ObjectId{3}, 1, {8, 1});
    add_deposit(scene, ObjectId{24}, 8, {0, 9});
    const auto place = [&](std::uint32_t id) { return scene.objects.find(ObjectId{id}); };
    DepositLookup lookup;
    const auto agrees = [&](const char* when) {
        for (std::int32_t y = 0; y < 10; ++y)
            for (std::int32_t x = 0; x < 10; ++x)
                EXPECT_EQ(lookup.at(scene, {x, y}), deposit_at(scene, {x, y}))
                    << when << " at " << x << ", " << y;
    };
    agrees("listed");
    EXPECT_EQ(lookup.at(scene, {3, 3}), place(20));
    EXPECT_EQ(lookup.at(scene, {8, 1}), place(23));
    EXPECT_EQ(lookup.at(scene, {2, 7}), std::nullopt);
    // The bank leaves: the shoal after it answers for the cell.
    scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*place(20)));
    agrees("without the first bank");
    EXPECT_EQ(lookup.at(scene, {3, 3}), place(21));
    // A ship leaves: the deposits after it are one place nearer the front.
    scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*place(2)));
    agrees("without a ship");
    EXPECT_EQ(lookup.at(scene, {6, 2}), place(22));
    EXPECT_EQ(lookup.at(scene, {0, 9}), place(24));
    // The first object goes, and the last.
    scene.objects.erase(scene.objects.begin());
    scene.objects.pop_back();
    agrees("without the ends");
    EXPECT_EQ(lookup.at(scene, {0, 9}), std::nullopt);
    // Two deposits trade places in the same storage, the list keeping its
    // length, as the sort after sailing moves objects between two steps:
    // the listing cannot see it, and a lookup kept for the next step is told
    // to forget.
    const std::size_t shoal = *place(21);
    const std::size_t whale = *place(22);
    std::swap(scene.objects[shoal], scene.objects[whale]);
    // A swap through the plain vector is told to the list, as such writers
    // do; the lookup's own listing still cannot see it.
    scene.objects.changed();
    lookup.forget();
    agrees("reordered in place and forgotten");
    EXPECT_EQ(lookup.at(scene, {3, 3}), whale);
    EXPECT_EQ(lookup.at(scene, {6, 2}), shoal);
    // The objects are set from south to north, each in a row of its own,
    // and the sort turns the list about, deposits and ships alike: listed
    // anew, the lookup finds each deposit at its new place.
    const std::size_t n = scene.objects.size();
    for (std::size_t k = 0; k < n; ++k)
        scene.objects[k].y = static_cast<float>((n - k) * 64 + 32);
    const std::size_t bank_before = *place(23);
    sort_objects(scene.objects);
    ASSERT_NE(*place(23), bank_before);
    lookup.forget();
    agrees("sorted and forgotten");
    EXPECT_EQ(lookup.at(scene, {8, 1}), place(23));
}

TEST(PickGatherCell, OnlyTheFirstTwentyFourInRowOrder) {
    Scene scene = open_sea(12);
    std::uint32_t id = 100;
    std::vector<ObjectId> order;
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 10; ++x) {
            add_deposit(scene, ObjectId{id}, 8, {x, y});
            order.push_back(ObjectId{id++});
        }
    add_ship(scene, ObjectId{1}, 1, {11, 11});
    const std::size_t ship = scene.objects.size() - 1;
    for (std::int32_t n = 0; n < 60; ++n) {
        auto picked = pick_gather_cell(scene, ship, 0, 0, 10, 10, Resource::Fish, 2, n);
        ASSERT_TRUE(picked);
        const ObjectId got = scene.objects[*picked].id;
        EXPECT_EQ(got, order[static_cast<std::size_t>(n % 24)]);
    }
    // A negative n draws from the ship's own generator, seeded from
    // rnd_init times the ship's id.
    scene.tick.rnd_init = 7;
    auto picked = pick_gather_cell(scene, ship, 0, 0, 10, 10, Resource::Fish, 2, -1);
    const std::uint32_t state = lcg_step(7 * 1);
    EXPECT_EQ(scene.objects[ship].ship->lcg, RngState{state});
    EXPECT_EQ(scene.objects[*picked].id, order[(state >> 16) % 24]);
}

// Each cell is answered by its first deposit in list order, the cells in
// row order whatever the list's order, and each pick reads only its own
// bounds: the picks follow one another as a turn's do, so that a deposit
// kept from the pick before would show.
TEST(PickGatherCell, EachCellByItsFirstDepositPickAfterPick) {
    Scene scene = open_sea(12);
    add_deposit(scene, ObjectId{30}, 8, {1, 3});
    add_deposit(scene, ObjectId{31}, 7, {2, 1});
    add_deposit(scene, ObjectId{32}, 8, {2, 1});
    add_deposit(scene, ObjectId{33}, 8, {5, 1});
    add_ship(scene, ObjectId{1}, 1, {11, 11});
    const std::size_t ship = scene.objects.size() - 1;
    struct Row {
        const char* label;
        std::int32_t x0, y0, x1, y1;
        Resource resource;
        std::int32_t n;
        std::optional<ObjectId> picked;
    };
    const Row rows[] = {
        {"the first cell in row order", 0, 0, 10, 10, Resource::Fish, 0, ObjectId{33}},
        {"the second", 0, 0, 10, 10, Resource::Fish, 1, ObjectId{30}},
        {"a cell whose first deposit is amber", 0, 0, 3, 3, Resource::Fish, 0, std::nullopt},
        {"the amber there", 0, 0, 3, 3, Resource::Amber, 0, ObjectId{31}},
        {"the lower rows alone", 0, 2, 10, 10, Resource::Fish, 0, ObjectId{30}},
        {"no deposit inside", 6, 6, 10, 10, Resource::Fish, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto picked =
            pick_gather_cell(scene, ship, row.x0, row.y0, row.x1, row.y1, row.resource, 2, row.n);
        EXPECT_EQ(picked ? std::optional{scene.objects[*picked].id} : std::nullopt, row.picked);
    }
}

TEST(PickGatherCell, AmberWithoutItsRecordIsPassedOver) {
    Scene scene = open_sea();
    add_deposit(scene, ObjectId{20}, 7, {2, 2}, std::nullopt, false);
    add_deposit(scene, ObjectId{21}, 7, {4, 4});
    add_ship(scene, ObjectId{1}, 1, {9, 9});
    auto picked = pick_gather_cell(scene, 2, 0, 0, 3, 3, Resource::Amber, 0, 0);
    EXPECT_FALSE(picked);
    picked = pick_gather_cell(scene, 2, 0, 0, 6, 6, Resource::Amber, 0, 0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(scene.objects[*picked].id, ObjectId{21U});
}

TEST(Holds, EmptyHoldsOfBoatsAndMerchants) {
    struct Row {
        std::uint8_t kind;
        float cargo;
        std::uint32_t free;
    };
    const Row rows[] = {{1, 950.0F, 0}, {1, 850.0F, 1}, {1, 0.0F, 10},
                        {0, 101.0F, 2}, {0, 900.0F, 0}, {3, 0.0F, 0}};
    for (const Row& row : rows) {
        Scene scene = open_sea();
        add_ship(scene, ObjectId{1}, row.kind, {1, 1}).ship->cargo = row.cargo;
        EXPECT_EQ(free_holds(scene.objects[0]), row.free) << row.cargo;
    }
}

TEST(ZonePorts, SortedByCellAndChosenByLoadOrReach) {
    Scene scene = test::coast_scene({"::::::::::", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"});
    add_port(scene, ObjectId{31}, {6, 0}, 6);
    add_port(scene, ObjectId{30}, {2, 0}, 6);
    GatherZone zone;
    zone.owner = greek;
    EXPECT_EQ(zone_ports(scene, zone), (std::vector<ObjectId>{ObjectId{30}, ObjectId{31}}));
    ASSERT_TRUE(zone.ports);
    // Without a ship, equal loads: the first.
    EXPECT_EQ(choose_port(scene, zone, std::nullopt), ObjectId{30});
    // A ship walled off from both ports: the first of the list.
    Scene walled =
        test::coast_scene({"::::::::::", "~~~~~~~~~~", "~~~~~~~~~~", "::::::::::", "~~~~~~~~~~"});
    add_port(walled, ObjectId{30}, {2, 0}, 6);
    add_port(walled, ObjectId{31}, {6, 0}, 6);
    add_ship(walled, ObjectId{1}, 1, {8, 4});
    GatherZone other;
    other.owner = greek;
    EXPECT_EQ(choose_port(walled, other, std::size_t{2}), ObjectId{30});
    // A ship near the second port goes there.
    add_ship(walled, ObjectId{2}, 1, {6, 2});
    EXPECT_EQ(choose_port(walled, other, std::size_t{3}), ObjectId{31});
}

TEST(RouteCells, NextWaypointAndTheEnds) {
    Route route;
    route.waypoints = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(next_route_cell(route, 2, 1, 1, 10), (RouteCell{13, false}));
    EXPECT_EQ(next_route_cell(route, 3, 1, 2, 10), (RouteCell{11, true}));
    EXPECT_EQ(next_route_cell(route, 3, 1, 1, 10), (RouteCell{-1, true}));
    EXPECT_EQ(next_route_cell(route, 1, 1, -2, 10), (RouteCell{13, true}));
    EXPECT_EQ(next_route_cell(route, 2, 1, 0, 10), (RouteCell{11, false}));
    EXPECT_EQ(next_route_cell(route, 5, 5, 1, 10), (RouteCell{-1, false}));
}

} // namespace
} // namespace saltmarch
