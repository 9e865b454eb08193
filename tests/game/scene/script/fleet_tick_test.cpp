// The fleet tick: the berth watch of gathering ships, the pruning of gone
// ships, the old job queues handed over, the work list in stepping order and
// the brain fleets' steps.

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_tick.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/script/brain_scene.hpp"
#include "tests/support/build_kind.hpp"
#include "tests/support/computer_match.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

ScriptStep step_of(std::uint8_t group, std::uint8_t order) {
    return {{}, long_idle, {}, group, order};
}

TEST(FleetTick, WorkListRunsSidesByKeyThenSubInInsertionOrder) {
    // miss005: group 0 barbarians (4, 0) key 16, group 1 red (3, 3) key 15,
    // group 2 no side. The Greek human (1, 0) has key 4.
    BrainScene s({step_of(2, 0), step_of(0, 5), step_of(1, 0), step_of(1, 0), step_of(0, 2)});
    s.fleet(0).player = Side{1, 0}; // rewritten every tick
    for (std::uint32_t serial : {7U, 3U, 7U})
        s.scene.groups.human_groups.push_back({serial, {}, 0, std::nullopt, std::nullopt});
    Computers computers;
    computers.on = true;
    Computer& red = computers.players.emplace_back();
    red.owner = {3, 3};
    red.flotillas.resize(2);
    s.scene.computer.computers = computers;

    // Listed into a list that held another tick's entries.
    std::vector<FleetWork> work{{1, 1, FleetOwner::Human, 0, 0}, {2, 2, FleetOwner::Brain, 9, 0}};
    fleet_work_list(s.scene, work);
    const std::vector<FleetWork> expected = {
        {4, 3, FleetOwner::Human, 0, 0},
        {4, 7, FleetOwner::Human, 0, 0}, // the duplicate serial once
        {15, 0, FleetOwner::Computer, 0, 0},
        {15, 0, FleetOwner::Brain, 2, 0}, // same side and order: step order
        {15, 0, FleetOwner::Brain, 3, 0},
        {15, 1, FleetOwner::Computer, 0, 1},
        {16, 2, FleetOwner::Brain, 4, 0},
        {16, 5, FleetOwner::Brain, 1, 0},
        {0xFFFFFFFFU, 0, FleetOwner::Brain, 0, 0}, // no side: last
    };
    EXPECT_EQ(work, expected);
    EXPECT_EQ(s.fleet(0).player, std::nullopt);
    EXPECT_EQ(s.fleet(2).player, (Side{3, 3}));

    // Computers switched off are neither listed nor pruned.
    s.scene.computer.computers->on = false;
    s.scene.computer.computers->players[0].flotillas[0].ships = {ObjectId{999}};
    fleet_tick(s.scene);
    EXPECT_EQ(s.scene.computer.computers->players[0].flotillas[0].ships,
              (std::vector<ObjectId>{ObjectId{999}}));
    fleet_work_list(s.scene, work);
    EXPECT_FALSE(work.empty());
    for (const FleetWork& entry : work)
        EXPECT_NE(entry.owner, FleetOwner::Computer);
    s.scene.computer.computers->on = true;
    fleet_tick(s.scene);
    EXPECT_TRUE(s.scene.computer.computers->players[0].flotillas[0].ships.empty());
}

// Without group commands or a mission's fleets the tick steps the
// computers' flotillas straight from the players, in the order the work
// list gives them: each flotilla here tells the ship that joined it of its
// behaviour, so the orders come in stepping order. Two computers of one key
// interleave their flotillas, as the list does.
TEST(FleetTick, TheComputersFlotillasAreSteppedInTheWorkListsOrder) {
    struct Row {
        std::string name;
        std::vector<Side> owners;
    };
    for (const Row& row : std::vector<Row>{{"keys 15, 4 and 9", {{3, 3}, {1, 0}, {2, 1}}},
                                           {"keys 9, 4 and 9", {{2, 1}, {1, 0}, {2, 1}}}}) {
        SCOPED_TRACE(row.name);
        Scene scene = test::coast_scene({"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"});
        Computers computers;
        computers.on = true;
        std::uint32_t id = 1;
        for (const Side owner : row.owners) {
            Computer& player = computers.players.emplace_back();
            player.owner = owner;
            for (std::uint32_t f = 0; f < 2; ++f, ++id) {
                Flotilla& flotilla = player.flotillas.emplace_back();
                flotilla.role = 1;
                flotilla.block = 100;
                flotilla.behaviour = std::array<std::uint32_t, 3>{id, 0, 0};
                flotilla.ships = {ObjectId{id}};
                flotilla.joined = {{ObjectId{id}, 100, notice::joined, 0}};
                test::add_ship(scene, ObjectId{id}, 4, {static_cast<std::int32_t>(id % 8), 1},
                               owner);
            }
        }
        scene.computer.computers = computers;
        std::vector<FleetWork> work;
        fleet_work_list(scene, work);
        std::vector<Order> expected;
        for (const FleetWork& entry : work) {
            ASSERT_EQ(entry.owner, FleetOwner::Computer);
            const std::uint32_t ship =
                static_cast<std::uint32_t>(entry.index * 2 + entry.flotilla + 1);
            expected.push_back(Order{Order::BehaviourCommand{ObjectId{ship}, 1, ship, 0, 0}});
        }
        ASSERT_EQ(expected.size(), 6U);
        scene.orders.outbox.clear();
        fleet_tick(scene);
        EXPECT_EQ(scene.orders.outbox, expected);
    }
}

TEST(FleetTick, WithoutHumanSideTheHumanKeyIsZero) {
    BrainScene s({step_of(0, 1)});
    s.scene.sides.human.state = 2;
    s.scene.groups.human_groups.push_back({9, {}, 0, std::nullopt, std::nullopt});
    std::vector<FleetWork> work;
    fleet_work_list(s.scene, work);
    ASSERT_EQ(work.size(), 2U);
    EXPECT_EQ(work[0], (FleetWork{0, 9, FleetOwner::Human, 0, 0}));
    EXPECT_EQ(work[1], (FleetWork{16, 1, FleetOwner::Brain, 0, 0}));
}

TEST(FleetTick, SerialsAreCollectedListByList) {
    Small s;
    GatherZone zone;
    zone.group = ZoneGroup{ZoneGroup::Human{12}};
    s.scene.groups.gather_zones.push_back(zone);
    GatherZone brain_zone;
    brain_zone.group = ZoneGroup{ZoneGroup::Brain{0}};
    s.scene.groups.gather_zones.push_back(brain_zone);
    s.scene.groups.human_groups.push_back({5, {}, 0, std::nullopt, std::nullopt});
    s.scene.groups.human_groups.push_back({2, {}, 0, std::nullopt, std::nullopt});
    EXPECT_EQ(collect_group_serials(s.scene), (std::vector<std::uint32_t>{12, 5, 2}));
}

// A port at (5, 5) whose berth lies east at (6, 5); the water runs east from
// the berth along row 5 only, so fewer than two berth cells are ever free.
struct Berth {
    Scene scene =
        test::coast_scene({"::::::::::::", "::::::::::::", "::::::::::::", "::::::::::::",
                           "::::::::::::", "::::::~~~~~~", "::::::::::::", "::::::::::::"});
    ObjectId port = ObjectId{40};
    ObjectId ship = ObjectId{41};

    explicit Berth(std::uint32_t words = 11, std::uint32_t direction = 0) {
        Object& p = test::add_building(scene, port, 57, {5, 5});
        p.record.fields.resize(words);
        if (words > 10) p.record.fields[10] = direction;
        Object& o = test::add_ship(scene, ship, 0, {8, 5});
        o.ship->task = Task{Task::Gather{no_object, GatherPhase{GatherPhase::ToPort{port}}}};
        o.ship->home_port = port;
        GatherZone zone;
        zone.group = ZoneGroup{ZoneGroup::Human{1}};
        zone.ships = {ship};
        scene.groups.gather_zones.push_back(zone);
    }
    Ship& s() { return *scene.objects[1].ship; }
    Object& o() { return scene.objects[1]; }
    void at(std::uint32_t tick) {
        scene.tick.ticks = tick;
        watch_berths(scene);
    }
    void place(Cell cell) {
        o().x = static_cast<float>(cell.x * 64 + 32);
        o().y = static_cast<float>(cell.y * 64 + 32);
    }
};

TEST(FleetTick, ACrowdedBerthIsWaitedForThenGivenWayThenGivenUp) {
    Berth b;
    ASSERT_EQ(b.scene.objects[1].id, b.ship);
    b.at(1000);
    EXPECT_EQ(b.s().berth_wait, 0U) << "two cells away it does not wait";
    b.place({7, 5});
    b.at(1000);
    EXPECT_EQ(b.s().berth_wait, 1000U);
    b.at(1299);
    EXPECT_TRUE(b.s().path.empty());
    b.at(1300);
    EXPECT_EQ(b.s().berth_wait, 1000U) << "moving aside keeps the wait";
    EXPECT_FALSE(b.s().path.empty()) << "moved aside at T + 300";
    b.s().path.clear();
    b.at(1301);
    EXPECT_TRUE(b.s().path.empty()) << "once";
    b.at(1349);
    EXPECT_EQ(b.s().home_port, b.port);
    b.at(1350);
    EXPECT_EQ(b.s().berth_wait, 0U);
    EXPECT_EQ(b.s().home_port, no_object);
    const auto& notices = b.scene.groups.gather_zones[0].notices;
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].code, notice::gathering_ended);
    EXPECT_EQ(notices[0].ship, b.ship);
    EXPECT_EQ(notices[0].tick, 1350U);
    b.at(1400);
    EXPECT_EQ(b.s().berth_wait, 1400U) << "a new wait starts next to the berth";
}

TEST(FleetTick, AWaitPastItsTimeEndsEvenWhenTheBerthHasRoom) {
    Berth b;
    // Open the water above and below the berth: three cells free.
    for (std::int32_t x : {5, 6, 7})
        for (std::int32_t y : {4, 6}) {
            const std::size_t i = static_cast<std::size_t>(y * 12 + x);
            b.scene.map.masks.sea[i] = 1;
            b.scene.map.masks.clear[i] = 1;
            b.scene.map.terrain.words[i] = 0;
        }
    b.place({7, 5});
    b.s().berth_wait = 1;
    b.at(301);
    EXPECT_TRUE(b.s().path.empty()) << "room enough: no move aside";
    b.at(0xFFFFFFFFU); // T − W taken unsigned
    EXPECT_EQ(b.s().berth_wait, 0U);
    EXPECT_EQ(b.s().home_port, b.port);
    EXPECT_TRUE(b.scene.groups.gather_zones[0].notices.empty());
}

TEST(FleetTick, PortsThatCannotBeWatched) {
    struct Row {
        std::string name;
        std::uint32_t words;
        std::uint32_t direction;
        bool watched;
    };
    const std::vector<Row> rows = {
        {"eleven words, direction 0", 11, 0, true},
        {"ten words", 10, 0, false},
        {"direction 9", 11, 9, false},
        {"direction 8: the berth is the port's cell, two away", 11, 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Berth b(row.words, row.direction);
        b.place({7, 5});
        b.at(500);
        EXPECT_EQ(b.s().berth_wait != 0, row.watched);
    }
}

// The watch keeps the ships bound for a port from one tick to the next: a
// ship sent on to port afterwards, placed with such a trip, or turned
// elsewhere is watched, or not, as a scene that kept nothing watches it.
TEST(FleetTick, TheKeptShipsBoundForAPortFollowEveryChange) {
    struct Row {
        std::string name;
        std::function<void(Berth&)> change;
        std::size_t waiting; // ships that start a wait
    };
    const ObjectId other{42};
    const auto to_port = [](ObjectId port) {
        return Task{Task::Gather{no_object, GatherPhase{GatherPhase::ToPort{port}}}};
    };
    const std::vector<Row> rows = {
        {"sent on to port by an unload order",
         [&](Berth& b) {
             GameData data;
             SpriteTables sprites;
             EXPECT_EQ(apply_order(b.scene, Order{Order::Unload{other, b.port}}, data, sprites),
                       std::nullopt);
         },
         2},
        {"placed with a trip to port",
         [&](Berth& b) {
             test::add_ship(b.scene, ObjectId{43}, 0, {7, 5}).ship->task = to_port(b.port);
         },
         2},
        {"its trip turned elsewhere", [&](Berth& b) { b.s().task.reset(); }, 0},
        {"sent on to port in a copy of the scene",
         [&](Berth& b) {
             Scene copy = b.scene;
             object_by_id(copy.objects, other)->ship->task = to_port(b.port);
             b.scene = copy;
         },
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Berth b;
        b.place({7, 5});
        Object& o = test::add_ship(b.scene, other, 0, {7, 5});
        o.ship->cargo = 50.0F;
        o.ship->cargo_kind = Resource::Amber;
        b.at(1000);
        ASSERT_EQ(b.s().berth_wait, 1000U);
        b.s().berth_wait = 0;
        row.change(b);
        Scene fresh = b.scene;
        fresh.memos.port_bound = {};
        for (Scene* scene : {&b.scene, &fresh}) {
            scene->tick.ticks = 2000;
            watch_berths(*scene);
        }
        std::size_t waiting = 0;
        for (const Object& ship : fresh.objects) {
            if (!ship.ship) continue;
            SCOPED_TRACE(ship.id.value);
            const Ship& kept = *object_by_id(b.scene.objects, ship.id)->ship;
            EXPECT_EQ(kept.berth_wait, ship.ship->berth_wait);
            EXPECT_EQ(kept.home_port, ship.ship->home_port);
            if (ship.ship->berth_wait == 2000) ++waiting;
        }
        EXPECT_EQ(waiting, row.waiting);
    }
}

// Through the computers' match, where the gatherers head home to unload,
// the ships kept as bound for a port hold, whenever the watch may read them,
// every ship a walk over all of them finds heading for one.
TEST(FleetTick, TheComputersMatchKeepsEveryShipBoundForAPort) {
    test::ComputerMatch match;
    const Scene& scene = match.scene;
    const std::uint32_t steps = test::optimised_build ? 6000 : 600;
    std::size_t bound_seen = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        const PortBoundShips& bound = scene.memos.port_bound;
        // A list kept over another roster or length is not read again.
        if (bound.kept != scene.objects.mark()) continue;
        for (const Object& o : scene.objects) {
            if (!o.ship || !o.ship->task) continue;
            const auto* gather = std::get_if<Task::Gather>(&o.ship->task->value);
            if (gather == nullptr ||
                !std::holds_alternative<GatherPhase::ToPort>(gather->phase.value))
                continue;
            ++bound_seen;
            EXPECT_TRUE(std::ranges::find(bound.ships, o.id) != bound.ships.end())
                << "step " << step << ", ship " << o.id.value;
        }
    }
    EXPECT_GT(bound_seen, 0U);
}

// The fleet tick keeps its zones' table and the room of its target places
// from one tick to the next. A match whose every tick runs on a thread of
// its own, which starts with nothing kept, is the answer; the same match
// ticked on one thread, first in turn with another one that has no gather
// zones and whose ships stand elsewhere and then alone, tick after tick, must
// play it step for step: nothing kept from an earlier tick or from the other
// scene may answer for a tick.
TEST(FleetTick, WhatItKeepsFromTickToTickServesOnlyTheTickAndSceneItWasMadeOver) {
    const std::uint32_t steps = test::optimised_build ? 1500 : 200;
    std::vector<std::uint64_t> fresh_values;
    {
        test::ComputerMatch fresh;
        for (std::uint32_t step = 0; step < steps; ++step) {
            std::thread([&] { fresh.tick(); }).join();
            fresh_values.push_back(check_value(fresh.scene));
        }
    }
    // The other match is played until its computers have gather zones.
    test::ComputerMatch other;
    for (std::uint32_t step = 0; step < 3000 && other.scene.groups.gather_zones.empty(); ++step)
        other.tick();
    ASSERT_FALSE(other.scene.groups.gather_zones.empty());
    other.scene.groups.gather_zones.clear();
    test::ComputerMatch turns;
    for (std::uint32_t step = 0; step < steps; ++step) {
        if (step < steps / 2) other.tick();
        turns.tick();
        ASSERT_EQ(check_value(turns.scene), fresh_values[step]) << "step " << step;
    }
}

// The zones the computers' flotillas attack and guard, as x0, y0, x1, y1,
// and the whole map.
std::vector<std::array<std::int32_t, 4>> flotilla_rects(const Scene& scene) {
    const auto corners = [](const CellRect& r) {
        return std::array<std::int32_t, 4>{r.x, r.y, r.x + r.w, r.y + r.h};
    };
    std::vector<std::array<std::int32_t, 4>> rects{{0, 0, static_cast<std::int32_t>(scene.width()),
                                                    static_cast<std::int32_t>(scene.height())}};
    for (const Computer& player : scene.computer.computers->players)
        for (const Flotilla& flotilla : player.flotillas) {
            if (const auto* attack = std::get_if<FleetOrder::Attack>(&flotilla.order.value))
                rects.push_back(corners(attack->area.cells));
            if (flotilla.guard) rects.push_back(corners(flotilla.guard->rect));
        }
    return rects;
}

TEST(FleetTick, ThePlacesKeptAsTheFleetsStartAnswerAfterThemAsAWalkDoes) {
    // The flotillas read the targets of their zones from places kept
    // through the fleet tick, which holds only while no fleet's step moves
    // an object or changes its kind. Kept before the tick and asked after
    // it, every zone's answer must be a fresh walk's.
    test::ComputerMatch match;
    const Scene& scene = match.scene;
    const std::uint32_t steps = test::optimised_build ? 4000 : 600;
    const std::uint32_t every = test::optimised_build ? 20 : 10;
    std::size_t held = 0;
    std::size_t zones = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        if (step % every != 0) continue;
        Scene copy = scene;
        TargetPlaces places;
        places.in_rect(copy, 0, 0, 1, 1);
        const std::uint64_t generation = copy.objects.generation();
        fleet_tick(copy);
        if (copy.objects.generation() == generation) ++held;
        for (const auto& [x0, y0, x1, y1] : flotilla_rects(copy)) {
            ++zones;
            ASSERT_EQ(places.in_rect(copy, x0, y0, x1, y1), targets_in_rect(copy, x0, y0, x1, y1))
                << "step " << step << ", " << x0 << "," << y0 << " to " << x1 << "," << y1;
        }
    }
    // Most fleet ticks leave the list as it was, so the kept places were
    // the ones asked; and the flotillas had zones to ask about.
    EXPECT_GT(2 * held, steps / every);
    EXPECT_GT(zones, 2 * held);
}

TEST(FleetTick, GoneShipsLeaveTheHumanCommandsAndEmptyZonesGo) {
    Small s;
    const ObjectId kept = s.ship(greek, {1, 1}).id;
    s.scene.groups.human_groups.push_back({3, {kept, ObjectId{77}}, 0, std::nullopt, std::nullopt});
    s.scene.groups.human_groups.push_back({4, {ObjectId{78}}, 0, std::nullopt, std::nullopt});
    HumanGuard guard;
    guard.serial = 5;
    guard.ships = {kept, ObjectId{79}};
    s.scene.groups.human_guards.push_back(guard);
    GatherZone empty;
    empty.group = ZoneGroup{ZoneGroup::Human{6}};
    s.scene.groups.gather_zones.push_back(empty);
    GatherZone brains;
    brains.group = ZoneGroup{ZoneGroup::Brain{0}};
    s.scene.groups.gather_zones.push_back(brains);
    prune_human_commands(s.scene);
    ASSERT_EQ(s.scene.groups.human_groups.size(), 1U);
    EXPECT_EQ(s.scene.groups.human_groups[0].ships, (std::vector<ObjectId>{kept}));
    ASSERT_EQ(s.scene.groups.human_guards.size(), 1U);
    EXPECT_EQ(s.scene.groups.human_guards[0].ships, (std::vector<ObjectId>{kept}));
    ASSERT_FALSE(s.scene.groups.human_guards[0].notices.empty());
    EXPECT_EQ(s.scene.groups.human_guards[0].notices.back().code, notice::taken_away);
    ASSERT_EQ(s.scene.groups.gather_zones.size(), 2U) << "zones are not pruned";
    fleet_tick(s.scene);
    ASSERT_EQ(s.scene.groups.gather_zones.size(), 1U) << "only the human zone goes";
    EXPECT_TRUE(
        std::holds_alternative<ZoneGroup::Brain>(s.scene.groups.gather_zones[0].group.value));
}

TEST(FleetTick, OldRepairJobsGoToTheFrontOfTheFleetsQueue) {
    BrainScene s({step_of(0, 0), step_of(0, 1), step_of(0, 2), step_of(0, 3)});
    LandFleet& land = s.brain().lands[3];
    land.queue.push_back(AgendaEntry{0, computer::Job{computer::Job::Ask{}}});
    s.brain().jobs.push_back(brain::Job{brain::Job::Repair{3}});
    fleet_tick(s.scene);
    EXPECT_TRUE(s.brain().jobs.empty());
    const auto& queue = s.brain().lands.at(3).queue;
    ASSERT_GE(queue.size(), 2U);
    EXPECT_EQ(queue[0].prio, 1);
    const auto* ask = std::get_if<computer::Job::Ask>(&queue[0].job.value);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->ask.kind, 96U);
    EXPECT_EQ(ask->flags, 0U);
}

// ---- The brain fleet step ----

struct Repairing : BrainScene {
    ObjectId a = no_object;
    ObjectId b = no_object;
    Repairing() : BrainScene({step_of(0, 0)}) {
        a = fleet_ship(0, {2, 2});
        b = fleet_ship(0, {3, 3});
        fleet().block = 130;
        fleet().repair = RepairOrder{};
        fleet().repair->dock = ObjectId{50};
    }
    std::vector<Order> step() {
        scene.orders.outbox.clear();
        brain_fleet_step(scene, 0);
        return scene.orders.outbox;
    }
};

TEST(BrainFleetStep, RepairNoticesAreReadLastToFirst) {
    Repairing r;
    r.fleet().repair->mended = {r.a, r.b};
    r.fleet().notices = {
        {r.b, notice::joined, 0}, {r.a, notice::left_berth, 0}, {ObjectId{99}, 300, 0}};
    const std::vector<Order> orders = r.step();
    // 308 about a: a moves to the end of mended, once; the halt is queued.
    EXPECT_EQ(r.fleet().repair->mended, (std::vector<ObjectId>{r.b, r.a}));
    ASSERT_EQ(orders.size(), 3U);
    EXPECT_EQ(orders[0], (Order{Order::Halt{r.a}}));
    // 300 about b: no candidate docks, the dock stays 50 and b is sent.
    EXPECT_EQ(orders[1], (Order{Order::Repair{r.b, ObjectId{50}}}));
    EXPECT_EQ(orders[2], (Order{Order::BehaviourCommand{r.b, 1, 0, 0, 0}}));
    EXPECT_TRUE(r.fleet().notices.empty());
    EXPECT_EQ(r.fleet().repair->elapsed, 1U);
}

TEST(BrainFleetStep, UnmendedShipsAreSentAgainEvery96Ticks) {
    Repairing r;
    r.fleet().repair->mended = {r.b};
    r.fleet().repair->elapsed = 95;
    EXPECT_TRUE(r.step().empty());
    EXPECT_EQ(r.step(), (std::vector<Order>{Order{Order::Repair{r.a, ObjectId{50}}}}));
    EXPECT_EQ(r.fleet().repair->elapsed, 1U);
    // Not in a tick in which a joining ship was sent.
    r.fleet().repair->elapsed = 200;
    r.fleet().notices = {{r.b, notice::joined, 0}};
    EXPECT_EQ(r.step().size(), 2U);
    EXPECT_EQ(r.fleet().repair->elapsed, 201U);
    // Without a dock the joining ship gets only its behaviour; the re-send
    // still resets its counter.
    r.fleet().repair->dock = no_object;
    r.fleet().notices = {{r.a, notice::joined, 0}};
    EXPECT_EQ(r.step(), (std::vector<Order>{Order{Order::BehaviourCommand{r.a, 1, 0, 0, 0}}}));
    EXPECT_EQ(r.fleet().repair->elapsed, 1U);
    r.fleet().repair->elapsed = 96;
    EXPECT_TRUE(r.step().empty());
    EXPECT_EQ(r.fleet().repair->elapsed, 1U);
}

TEST(BrainFleetStep, AGatheringFleetStepsItsOwnZoneOnly) {
    BrainScene s({step_of(0, 0), step_of(0, 1)});
    const ObjectId ship = s.fleet_ship(1, {2, 2});
    s.fleet(1).block = 120;
    GatherZone other;
    other.group = ZoneGroup{ZoneGroup::Brain{0}};
    GatherZone own;
    own.group = ZoneGroup{ZoneGroup::Brain{1}};
    s.scene.groups.gather_zones = {other, own, own};
    brain_fleet_step(s.scene, 1);
    EXPECT_EQ(s.scene.groups.gather_zones[0].elapsed, 0U);
    EXPECT_EQ(s.scene.groups.gather_zones[1].elapsed, 1U);
    EXPECT_EQ(s.scene.groups.gather_zones[1].ships, (std::vector<ObjectId>{ship}));
    EXPECT_EQ(s.scene.groups.gather_zones[2].elapsed, 0U) << "the first zone of the fleet only";
}

TEST(BrainFleetStep, ModesWithoutTheirRecordOnlyWorkTheLandAgenda) {
    struct Row {
        std::string name;
        std::uint32_t block;
    };
    const std::vector<Row> rows = {
        {"repair without a repair order", 130}, {"zone attack without a block", 112},
        {"gather without a zone", 120},         {"an odd mode", 111},
        {"an unlisted even mode", 150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BrainScene s({step_of(0, 0)});
        const ObjectId ship = s.fleet_ship(0, {2, 2});
        s.fleet().block = row.block;
        s.fleet().notices = {{ship, notice::joined, 0}};
        s.brain().tick = 100;
        brain_fleet_land(s.brain(), 0).last = 0;
        brain_fleet_step(s.scene, 0);
        EXPECT_TRUE(s.scene.orders.outbox.empty());
        EXPECT_EQ(s.fleet().notices.size(), 1U) << "the notices stay";
        EXPECT_EQ(s.brain().lands.at(0).last, 100U) << "the agenda ran";
    }
    // No agenda, no land step.
    BrainScene s({step_of(0, 0)});
    brain_fleet_step(s.scene, 0);
    EXPECT_TRUE(s.brain().lands.empty());
}

} // namespace
} // namespace saltmarch
