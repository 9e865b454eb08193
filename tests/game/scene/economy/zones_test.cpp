// Gather zones as scripts: orders made, notices posted, steps run, and the
// outbox, the deferred jobs and the navy generator checked after each.

#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/zone_jobs.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_port;
using test::add_ship;
using test::greek;

// Kind 8, the default, makes a fish ground; another value makes a leviathan one, so object kind
// and deposit resource agree. The object stands at the centre of its cell: cell 8 gives 8 * 64 +
// 32 = 544. With the default amount of 500 a ground weighs 501 in the draws checked below.
Object& add_fish(Scene& scene, ObjectId id, Cell cell, float remaining = 500.0F,
                 std::size_t kind = 8) {
    Object o;
    o.id = id;
    if (kind == 8)
        o.kind.value = ObjectKind::FishZone{};
    else
        o.kind.value = ObjectKind::WhaleZone{};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.record.fields.assign(10, 0);
    o.deposit = Deposit{kind == 8 ? Resource::Fish : Resource::Leviathan, remaining, 0, 0.0F};
    scene.objects.push_back(o);
    return scene.objects.back();
}

// A coast along the top with a port at (2, 0) facing south, two merchants
// and two fish grounds.
Scene fishing_grounds() {
    std::vector<std::string> rows(16, std::string(16, '~'));
    rows[0] = std::string(16, ':');
    Scene scene = test::coast_scene(rows);
    // The order of adding counts: the port comes first, so ship 1 is scene.objects[1], which a
    // later test reaches by that index. Ground 20 also comes before 21 in the list.
    add_port(scene, ObjectId{30}, {2, 0}, 6);
    add_ship(scene, ObjectId{1}, 1, {3, 5});
    add_ship(scene, ObjectId{2}, 1, {4, 5});
    add_fish(scene, ObjectId{20}, {8, 8});
    add_fish(scene, ObjectId{21}, {9, 9});
    return scene;
}

// Ten pixels inside the cell, so the point is off the cell's edge and its centre: pixel(8, 8) is
// (522, 522), and 522 / 64 still falls in cell 8.
Point pixel(std::int32_t x, std::int32_t y) {
    return {static_cast<float>(x * 64 + 10), static_cast<float>(y * 64 + 10)};
}

// The navy draws a fresh scene makes: the first seeds rnd_init from rng.
std::vector<std::uint32_t> navy_values(std::size_t n) {
    // Works on its own copy of the starting generator, so the values can be foretold without
    // touching a scene. Each value is the upper 16 bits of the state after a step; the seeding
    // state itself is not among them.
    RngState rng = initial_scene_rng;
    std::optional<std::uint32_t> init;
    std::uint32_t state = ensure_rnd_init(init, rng);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < n; ++i) {
        state = lcg_step(state);
        out.push_back(state >> 16);
    }
    return out;
}

const GatherZone& only_zone(const Scene& scene) {
    // ASSERT_EQ cannot stand in a function that returns a value, so the count is checked with
    // EXPECT_EQ.
    EXPECT_EQ(scene.groups.gather_zones.size(), 1U);
    return scene.groups.gather_zones.front();
}

TEST(ZoneOrders, GatherAreaMakesAZoneAndFirstJobs) {
    Scene scene = fishing_grounds();
    // The corners are given lower right first; the rectangle must still come out as cells 8 to 9
    // both ways, 2 by 2 from (8, 8).
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(9, 9), pixel(8, 8),
                                Resource::Fish),
              std::nullopt);
    const GatherZone& zone = only_zone(scene);
    EXPECT_EQ(zone.group, (ZoneGroup{ZoneGroup::Human{1}}));
    EXPECT_EQ(scene.groups.zone_serial, 1U);
    EXPECT_EQ(zone.rect, (CellRect::from_size(8, 8, 2, 2)));
    EXPECT_EQ(zone.flags, human_gather_flags);
    EXPECT_EQ(zone.owner, greek);
    EXPECT_EQ(zone.deposits, (std::vector<ObjectId>{ObjectId{20}, ObjectId{21}}));
    EXPECT_EQ(zone.ports, (std::vector<ObjectId>{ObjectId{30}}));
    // One port: every ground weighs its amount + 1, and the first of three
    // draws stands against equal ones. Each merchant draws three times.
    const std::vector<std::uint32_t> v = navy_values(6);
    // Two grounds of 500 weigh 501 each, 1002 together. A draw of 700 stays 700 and falls to
    // ground 21; a draw of 1100 leaves 98 and falls to ground 20.
    auto ground = [](std::uint32_t value) -> ObjectId {
        return value % 1002 < 501 ? ObjectId{20} : ObjectId{21};
    };
    ASSERT_EQ(scene.orders.outbox.size(), 2U);
    // Ship 2 reads v[3], as ship 1 used up v[0] to v[2]. These first jobs name no port, unlike the
    // ones the zone's step gives later, which name port 30.
    EXPECT_EQ(scene.orders.outbox[0], (Order{Order::Gather{ObjectId{1}, ground(v[0]), no_object}}));
    EXPECT_EQ(scene.orders.outbox[1], (Order{Order::Gather{ObjectId{2}, ground(v[3]), no_object}}));
    // Replays the seeding and the six draws by hand. Comparing the end state catches a draw too
    // many or too few even where the chosen grounds happen to agree, and comparing rng shows that
    // the order took nothing from it beyond the seeding.
    RngState rng = initial_scene_rng;
    std::optional<std::uint32_t> init;
    std::uint32_t state = ensure_rnd_init(init, rng);
    for (int i = 0; i < 6; ++i)
        state = lcg_step(state);
    EXPECT_EQ(scene.tick.navy_lcg, RngState{state});
    EXPECT_EQ(scene.tick.rnd_init, init);
    EXPECT_EQ(scene.tick.rng, rng);
}

TEST(ZoneOrders, CornersRenewalAndRefusals) {
    Scene scene = fishing_grounds();
    // Neither id is in the scene, so the order is refused; the check on a single zone further down
    // shows that it left none behind.
    EXPECT_EQ(order_gather_zone(scene, {ObjectId{77}, ObjectId{78}}, pixel(1, 1), pixel(2, 2),
                                Resource::Fish),
              refuse("No such ship"));
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{2}, ObjectId{1}}, pixel(8, 8), pixel(8, 8),
                                Resource::Fish),
              std::nullopt);
    EXPECT_EQ(only_zone(scene).rect, (CellRect::from_size(8, 8, 1, 1)));
    EXPECT_EQ(only_zone(scene).deposits, (std::vector<ObjectId>{ObjectId{20}}));
    GatherZone& zone = scene.groups.gather_zones.front();
    // Notice, behaviour and route are written by hand as marks: a zone made afresh by the next
    // order would lack them, a renewed one still has them.
    zone.notices.push_back({307, 0, ObjectId{1}, 5});
    zone.behaviour = TargetFilter{1, 2, 3};
    zone.route = Route{};
    zone.route->waypoints = {{5, 5}};
    // Cleared so that the counts below cover the second order's output alone.
    scene.orders.outbox.clear();
    // The same ships again: same group, notices, route and behaviour; the
    // deposit list is made anew.
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(9, 9), pixel(9, 9),
                                Resource::Fish),
              std::nullopt);
    const GatherZone& renewed = only_zone(scene);
    // The ships were named 2, 1 the first time and 1, 2 now; the group is still number 1, so the
    // order of naming does not make another group.
    EXPECT_EQ(renewed.group, (ZoneGroup{ZoneGroup::Human{1}}));
    EXPECT_EQ(renewed.notices.size(), 1U);
    EXPECT_EQ(renewed.behaviour, (TargetFilter{1, 2, 3}));
    EXPECT_TRUE(renewed.route);
    EXPECT_EQ(renewed.deposits, (std::vector<ObjectId>{ObjectId{21}}));
    // With a route the first jobs wait in the zone, and each ship is sent
    // to the route's one waypoint.
    EXPECT_EQ(renewed.deferred.size(), 2U);
    ASSERT_EQ(scene.orders.outbox.size(), 2U);
    // The waypoint cell (5, 5) becomes the pixel at its centre, 5 * 64 + 32 = 352 both ways.
    EXPECT_EQ(scene.orders.outbox[0], (Order{Order::Move{ObjectId{1}, 5 * 64 + 32, 5 * 64 + 32}}));
    // A rectangle reaching past the map is cut to it.
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, {-1.0e12F, 900.0F},
                                {1.0e12F, 1.0e12F}, Resource::Fish),
              std::nullopt);
    EXPECT_EQ(only_zone(scene).rect, (CellRect::from_size(0, 14, 16, 2)));
}

TEST(ZoneOrders, GatherAtTheCornerAndAddingToAZone) {
    Scene scene = fishing_grounds();
    add_fish(scene, ObjectId{22}, {0, 15});
    add_fish(scene, ObjectId{23}, {12, 12}, 50.0F, 9);
    ASSERT_EQ(order_gather_at(scene, {ObjectId{1}, ObjectId{2}}, ObjectId{22}, 0), std::nullopt);
    // One cell on each side of (0, 15) would span columns -1 to 1 and rows 14 to 16. Within the 16
    // by 16 map that leaves columns 0 and 1 and rows 14 and 15.
    EXPECT_EQ(only_zone(scene).rect, (CellRect::from_size(0, 14, 2, 2)));
    EXPECT_EQ(only_zone(scene).flags, 256U);
    // Keys 4 on ships that form a fish zone: the leviathan ground joins it.
    ASSERT_EQ(order_gather_at(scene, {ObjectId{2}, ObjectId{1}}, ObjectId{23}, 4), std::nullopt);
    EXPECT_EQ(only_zone(scene).deposits, (std::vector<ObjectId>{ObjectId{22}, ObjectId{23}}));
    // With the class turned to leviathan by hand, the same order on fish ground 20 is accepted but
    // adds nothing. The joining goes one way: a fish zone takes a leviathan ground, a leviathan
    // zone does not take a fish ground.
    scene.groups.gather_zones.front().class_ = Resource::Leviathan;
    ASSERT_EQ(order_gather_at(scene, {ObjectId{1}, ObjectId{2}}, ObjectId{20}, 4), std::nullopt);
    EXPECT_EQ(only_zone(scene).deposits, (std::vector<ObjectId>{ObjectId{22}, ObjectId{23}}));
    // Object 30 exists but is a port without a deposit, while 99 is no object at all; each case
    // has its own refusal.
    EXPECT_EQ(order_gather_at(scene, {ObjectId{1}, ObjectId{2}}, ObjectId{30}, 0),
              refuse("Nothing to gather there"));
    EXPECT_EQ(order_gather_at(scene, {ObjectId{1}, ObjectId{2}}, ObjectId{99}, 0),
              refuse("No such deposit"));
    // A zone's waypoint: on the map only, and each cell once.
    EXPECT_EQ(order_zone_waypoint(scene, {ObjectId{1}}, 3, 3), refuse("No such group"));
    ASSERT_EQ(order_zone_waypoint(scene, {ObjectId{1}, ObjectId{2}}, 3, 3), std::nullopt);
    ASSERT_EQ(order_zone_waypoint(scene, {ObjectId{1}, ObjectId{2}}, 3, 3), std::nullopt);
    // Columns run from 0 to 15, so 16 is the first one off the map. The refused waypoint must not
    // reach the route either, which the last check shows.
    EXPECT_EQ(order_zone_waypoint(scene, {ObjectId{1}, ObjectId{2}}, 16, 3),
              refuse("The ship cannot go there"));
    EXPECT_EQ(only_zone(scene).route->waypoints, (std::vector<Cell>{{3, 3}}));
}

TEST(ZoneOrders, SixGatherersTakeTheGroundsInTurn) {
    Scene scene = fishing_grounds();
    for (std::uint32_t id = 3; id <= 6; ++id)
        add_ship(scene, ObjectId{id}, 1, {static_cast<std::int32_t>(id), 6});
    // Added after ground 21 but lying in an earlier row, so that row order and the order of the
    // object list give different results.
    add_fish(scene, ObjectId{22}, {9, 8});
    ASSERT_EQ(order_gather_zone(
                  scene,
                  {ObjectId{1}, ObjectId{2}, ObjectId{3}, ObjectId{4}, ObjectId{5}, ObjectId{6}},
                  pixel(8, 8), pixel(9, 9), Resource::Fish),
              std::nullopt);
    // Row order: (8, 8) 20, (9, 8) 22, (9, 9) 21.
    const ObjectId grounds[] = {ObjectId{20}, ObjectId{22}, ObjectId{21}};
    ASSERT_EQ(scene.orders.outbox.size(), 6U);
    // Ship 4 gives (4 - 1) % 3 = 0 and starts again at ground 20; each ground ends up with two
    // ships.
    for (std::uint32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(scene.orders.outbox[id - 1],
                  (Order{Order::Gather{ObjectId{id}, grounds[(id - 1) % 3], no_object}}));
    // Taking turns needs no draw, so the navy generator has not even been seeded, whereas the
    // two-ship order above drew six times.
    EXPECT_FALSE(scene.tick.navy_lcg);
}

// A zone's scan lists the deposits in its own rectangle alone, in row order,
// and adds them to its list: the scans follow one another over one scene,
// as the zones' steps do, so that a deposit kept from the scan before would
// show.
TEST(ZoneQueries, EachScanReadsItsOwnRectangle) {
    Scene scene = fishing_grounds();
    add_fish(scene, ObjectId{22}, {9, 8});
    struct Row {
        const char* label;
        CellRect rect;
        std::vector<ObjectId> found;
    };
    const Row rows[] = {
        {"all three", CellRect::from_size(8, 8, 2, 2), {ObjectId{20}, ObjectId{22}, ObjectId{21}}},
        {"the lower one", CellRect::from_size(9, 9, 1, 1), {ObjectId{21}}},
        {"none", CellRect::from_size(0, 2, 4, 4), {}},
        {"a column", CellRect::from_size(9, 0, 1, 16), {ObjectId{22}, ObjectId{21}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new zone for each row starts with an empty deposit list, so what stands in it
        // afterwards was put there by this scan alone.
        GatherZone zone;
        zone.class_ = Resource::Fish;
        zone.rect = row.rect;
        std::vector<ObjectId> found;
        for (const DepositEntry& entry : zone_deposit_entries(scene, zone, false))
            found.push_back(entry.id);
        // The scan has two results, the entries it returns and the ids it writes into the zone;
        // both must have the same deposits in the same order.
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(zone.deposits, row.found);
    }
}

TEST(ZoneJobs, AFullHoldUnloadsAndRoomGathersInTheScoredChoice) {
    // The two loads lie on either side of the point where a ship turns from gathering to
    // unloading. The 900 below merely tells the test's two rows apart.
    for (float cargo : {950.0F, 850.0F}) {
        Scene scene = fishing_grounds();
        scene.objects[1].ship->cargo = cargo;
        scene.objects[1].ship->cargo_kind = Resource::Fish;
        GatherZone zone;
        zone.group = ZoneGroup{ZoneGroup::Human{1}};
        zone.owner = greek;
        zone.class_ = Resource::Fish;
        zone.ships = {ObjectId{1}};
        zone.deposits = {ObjectId{20}, ObjectId{21}};
        // The zone is built by hand instead of by an order, so no first jobs are in the outbox and
        // the single order counted below is the chosen one.
        const auto entries = zone_deposit_entries(scene, zone, true);
        ASSERT_EQ(entries.size(), 2U);
        const std::uint32_t code = choose_gather_job(scene, zone, 1, entries, true, false);
        ASSERT_EQ(scene.orders.outbox.size(), 1U);
        if (cargo > 900.0F) {
            EXPECT_EQ(code, unload_job);
            // The choice both returns the job's code and sends the order. The zone was given no
            // ports by hand, yet port 30 is found in either case.
            EXPECT_EQ(scene.orders.outbox[0],
                      (Order{Order::Unload{ObjectId{1}, ObjectId{30}, 90}}));
        } else {
            EXPECT_EQ(code, 25U);
            const auto* g = std::get_if<Order::Gather>(&scene.orders.outbox[0].value);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->port, ObjectId{30U});
        }
    }
}

TEST(ZoneJobs, DeferredJobsOnePerShipAndHeldForADroppedPort) {
    Scene scene = fishing_grounds();
    GatherZone zone;
    zone.ships = {ObjectId{1}};
    zone.ports = std::vector<ObjectId>{ObjectId{30}};
    // The last argument, true, puts the job in the zone's deferred list instead of the outbox. The
    // second job for the same ship replaces the first, so a ship never has two waiting.
    dispatch_gather_job(scene, zone, {ObjectId{1}, ObjectId{20}, 401, no_object, 25}, true);
    dispatch_gather_job(scene, zone, {ObjectId{1}, no_object, 0, ObjectId{31}, unload_job}, true);
    ASSERT_EQ(zone.deferred.size(), 1U);
    EXPECT_EQ(zone.deferred[0], (Job{ObjectId{1}, no_object, 0, ObjectId{31}, unload_job}));
    // Port 31 is not among the zone's ports, so the job is neither sent nor thrown away; it stays
    // until its port is listed.
    release_deferred_job(scene, zone, 0, 1);
    EXPECT_EQ(zone.deferred.size(), 1U);
    EXPECT_TRUE(scene.orders.outbox.empty());
    // Naming a listed port is enough: the same call now sends the unloading order and takes the
    // job off the list.
    zone.deferred[0].b = ObjectId{30};
    release_deferred_job(scene, zone, 0, 1);
    EXPECT_TRUE(zone.deferred.empty());
    ASSERT_EQ(scene.orders.outbox.size(), 1U);
    EXPECT_EQ(scene.orders.outbox[0], (Order{Order::Unload{ObjectId{1}, ObjectId{30}, 90}}));
}

TEST(ZoneStep, NoticesLastFirstThenThePeriodicPass) {
    Scene scene = fishing_grounds();
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(8, 8), pixel(9, 9),
                                Resource::Fish),
              std::nullopt);
    scene.orders.outbox.clear();
    GatherZone& zone = scene.groups.gather_zones.front();
    // At 86 the periodic pass would fall due in this step. The jobs given by the notices put it
    // off: the count goes on to 87, and the following step runs the pass and leaves the count at
    // 1.
    zone.elapsed = 86;
    notify_ship_group(scene, ObjectId{1}, 300, 0);
    notify_ship_group(scene, ObjectId{1}, 313, 0);
    // The cell is packed as column plus row times the map's width of 16: (3, 4) is 3 + 4 * 16 =
    // 67. The zone stores the packed number and unpacks it when it tells the ships.
    notify_ship_group(scene, ObjectId{2}, 307, 3 + 4 * 16);
    // Ship 99 is in no group, so nothing is posted for it and the count below is three, not four.
    notify_ship_group(scene, ObjectId{99}, 300, 0);
    ASSERT_EQ(zone.notices.size(), 3U);
    gather_zone_step(scene, 0);
    // 307 first, then 313 and 300 each give ship 1 a job with the port
    // chosen; 300 also passes on the group's behaviour. A job given skips
    // the periodic pass.
    ASSERT_EQ(scene.orders.outbox.size(), 3U);
    for (std::size_t i = 0; i < 2; ++i) {
        // get_if gives null for another kind of order, so the pointer is checked before it is
        // read.
        const auto* g = std::get_if<Order::Gather>(&scene.orders.outbox[i].value);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ship, ObjectId{1U});
        EXPECT_EQ(g->port, ObjectId{30U});
    }
    EXPECT_EQ(scene.orders.outbox[2], (Order{Order::BehaviourCommand{ObjectId{1}, 1, 0, 0, 0}}));
    EXPECT_EQ(zone.wrecks, (std::vector<std::uint32_t>{67}));
    EXPECT_EQ(zone.elapsed, 87U);
    scene.orders.outbox.clear();
    // The next step runs the pass: idle gatherers get jobs, every ship is
    // told every reported cell.
    gather_zone_step(scene, 0);
    EXPECT_EQ(zone.elapsed, 1U);
    // Two gathering jobs, then one reported cell told to two ships: 2 + 2 * 1 = 4, with the jobs
    // ahead of the reports.
    ASSERT_EQ(scene.orders.outbox.size(), 4U);
    EXPECT_TRUE(std::holds_alternative<Order::Gather>(scene.orders.outbox[0].value));
    EXPECT_TRUE(std::holds_alternative<Order::Gather>(scene.orders.outbox[1].value));
    EXPECT_EQ(scene.orders.outbox[2], (Order{Order::Remember{ObjectId{1}, {3, 4}}}));
    EXPECT_EQ(scene.orders.outbox[3], (Order{Order::Remember{ObjectId{2}, {3, 4}}}));
}

TEST(ZoneStep, ADryZoneIsDoneOnlyWhenMadeToEnd) {
    // Keys 0 orders the ships to one ground, keys 1 to an area. Both zones then run dry, and only
    // the first may be marked done.
    for (int keys : {0, 1}) {
        Scene scene = fishing_grounds();
        if (keys == 0)
            ASSERT_EQ(order_gather_at(scene, {ObjectId{1}, ObjectId{2}}, ObjectId{20}, 0),
                      std::nullopt);
        else
            ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(8, 8), pixel(9, 9),
                                        Resource::Fish),
                      std::nullopt);
        // The deposits go after the order, so the zone still lists ids that no longer stand for an
        // object, and the step has to notice that.
        std::erase_if(scene.objects, [](const Object& o) { return o.deposit.has_value(); });
        GatherZone& zone = scene.groups.gather_zones.front();
        zone.elapsed = 86;
        scene.orders.outbox.clear();
        gather_zone_step(scene, 0);
        EXPECT_TRUE(scene.orders.outbox.empty());
        EXPECT_EQ(zone.done, keys == 0) << "keys " << keys;
        // The status is the same in both cases, so it does not tell a finished zone from one that
        // waits.
        EXPECT_EQ(gather_zone_status(scene, zone.group), (std::pair{501U, 10U}));
    }
}

// A zone's step keeps its ships as it found them all on the map: a ship
// gone from the list, or one that changed hands, since the last step is
// stepped as a scene that kept nothing steps it.
TEST(ZoneStep, TheKeptShipsFollowEveryChangeOfTheList) {
    struct Row {
        std::string name;
        std::function<void(Scene&)> change;
    };
    // The id is captured by value, since the predicate is used after the outer call has returned.
    const auto erase = [](ObjectId id) { return [id](const Object& o) { return o.id == id; }; };
    const std::vector<Row> rows = {
        {"a ship erased from the list",
         [&](Scene& scene) {
             scene.objects.erase(
                 std::find_if(scene.objects.begin(), scene.objects.end(), erase(ObjectId{1})));
         }},
        {"a ship erased past the list as another joins",
         [&](Scene& scene) {
             // One object leaves and one joins, so the list is as long as before: a check of its
             // length alone would miss the change.
             std::erase_if(scene.objects, erase(ObjectId{2}));
             add_ship(scene, ObjectId{3}, 1, {5, 5});
         }},
        {"the first ship changed hands",
         [](Scene& scene) {
             object_by_id(scene.objects, ObjectId{1})->owner = test::persian;
             scene.objects.owner_changed();
         }},
        // The hand changes in the copy without a word to its list: only the
        // copy's own roster, new to every kept step, shows it.
        {"the scene copied, then the first ship's owner written in place",
         [](Scene& scene) {
             // The copy is assigned back over the scene, so the step that follows runs on a list
             // whose owner was changed without owner_changed() being called.
             Scene copy = scene;
             object_by_id(copy.objects, ObjectId{1})->owner = test::persian;
             scene = copy;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = fishing_grounds();
        ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(8, 8), pixel(9, 9),
                                    Resource::Fish),
                  std::nullopt);
        // Steps taken before the change, so that the zone has ships kept from an earlier step that
        // could go stale.
        for (int step = 0; step < 2; ++step)
            gather_zone_step(scene, 0);
        ASSERT_EQ(scene.groups.gather_zones[0].ships.size(), 2U);
        row.change(scene);
        // Copied after the change and stripped of its kept steps, this scene has to look its ships
        // up again; its result is the measure for the one that kept them.
        Scene fresh = scene;
        fresh.memos.stepped_zones.clear();
        gather_zone_step(scene, 0);
        gather_zone_step(fresh, 0);
        const GatherZone& kept = scene.groups.gather_zones[0];
        const GatherZone& expected = fresh.groups.gather_zones[0];
        EXPECT_EQ(kept.ships, expected.ships);
        EXPECT_EQ(kept.owner, expected.owner);
        // Each change shows in the step: a ship fewer, or another owner.
        EXPECT_TRUE(kept.ships.size() == 1U || kept.owner == test::persian);
    }
}

TEST(ZoneStep, AFleetsZoneTakesTheFleetsShipsWithoutRepeats) {
    struct Row {
        const char* name;
        std::vector<std::uint32_t> fleet;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
    };
    // The fleet's own order is what counts: the ids are not sorted, and a repeat is dropped in
    // favour of its first place, so 2, 1, 2 becomes 2, 1.
    const Row rows[] = {
        {"rising, as the zone has them", {1, 2}, {1, 2}, {1, 2}},
        {"rising, one joined", {1, 2, 5}, {1, 2}, {1, 2, 5}},
        {"rising, one left", {2}, {1, 2}, {2}},
        {"out of order", {2, 1}, {1, 2}, {2, 1}},
        {"a repeat next to its first", {1, 2, 2}, {1, 2}, {1, 2}},
        {"a repeat further on", {2, 1, 2}, {2, 1}, {2, 1}},
        {"a repeat, the zone's list otherwise", {1, 1, 2}, {2, 1}, {1, 2}},
        {"none", {}, {1, 2}, {}},
    };
    const auto ids = [](const std::vector<std::uint32_t>& values) {
        std::vector<ObjectId> out;
        for (const std::uint32_t v : values)
            out.push_back(ObjectId{v});
        return out;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = fishing_grounds();
        // The ship that joins in the second row has to exist on the map; in the other rows it is
        // in no fleet list and must stay out of the zone.
        add_ship(scene, ObjectId{5}, 1, {5, 5});
        ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(8, 8), pixel(9, 9),
                                    Resource::Fish),
                  std::nullopt);
        scene.script.brain = Brain{};
        scene.script.brain->fleets.resize(1);
        scene.script.brain->fleets[0].ships = ids(row.fleet);
        GatherZone& zone = scene.groups.gather_zones[0];
        // The zone made for the player is handed to fleet 0 by hand, so the step takes its ships
        // from fleets[0] and not from the zone's former list.
        zone.group = ZoneGroup{ZoneGroup::Brain{0}};
        zone.ships = ids(row.before);
        gather_zone_step(scene, 0);
        // With an empty fleet the zone itself stays in place, only without ships.
        EXPECT_EQ(scene.groups.gather_zones[0].ships, ids(row.after));
    }
}

TEST(GroupNotices, WhatHoldsAShipTakesItsNotice) {
    Scene scene = fishing_grounds();
    // Nothing holds the ship yet, so the answer is false. True means that a holder was found, not
    // that the notice was kept, as the dropped one below shows.
    EXPECT_FALSE(notify_ship_group(scene, ObjectId{1}, 312, 400));
    scene.groups.human_groups.push_back(HumanGroup{.serial = 4, .ships = {ObjectId{1}}});
    scene.script.brain.emplace();
    Fleet fleet;
    fleet.ships = {ObjectId{1}, ObjectId{2}};
    fleet.block = 150;
    scene.script.brain->fleets.push_back(fleet);
    // A kept group without a move takes nothing; the brain fleet of block
    // 150 holds the ship and drops the notice.
    EXPECT_TRUE(notify_ship_group(scene, ObjectId{1}, 312, 400));
    EXPECT_TRUE(scene.script.brain->fleets[0].notices.empty());
    // The same fleet with another block keeps the notice, now for its second ship, along with the
    // ship's id, code and value.
    scene.script.brain->fleets[0].block = 130;
    EXPECT_TRUE(notify_ship_group(scene, ObjectId{2}, 312, 400));
    EXPECT_EQ(scene.script.brain->fleets[0].notices,
              (std::vector<FleetNotice>{{ObjectId{2}, 312, 400}}));
}

TEST(GroupNotices, ReleasingTheLastShipEndsAHumanZone) {
    Scene scene = fishing_grounds();
    ASSERT_EQ(order_gather_zone(scene, {ObjectId{1}, ObjectId{2}}, pixel(8, 8), pixel(9, 9),
                                Resource::Fish),
              std::nullopt);
    // A zone of the mission script that shares ship 2 with the player's zone, to show that
    // releasing the ship touches the player's zone alone.
    GatherZone script_zone;
    script_zone.group = ZoneGroup{ZoneGroup::Brain{0}};
    script_zone.ships = {ObjectId{2}};
    scene.groups.gather_zones.push_back(script_zone);
    release_ships(scene, {ObjectId{1}});
    EXPECT_EQ(scene.groups.gather_zones[0].ships, (std::vector<ObjectId>{ObjectId{2}}));
    // The zone is told of the loss by a notice naming the ship that left, posted at the end of its
    // list.
    EXPECT_EQ(scene.groups.gather_zones[0].notices.back(), (Notice{311, 0, ObjectId{1}, 0}));
    release_ships(scene, {ObjectId{2}});
    // The player's zone lost its last ship and is gone, so index 0 now means the script's zone,
    // here and in the last check.
    ASSERT_EQ(scene.groups.gather_zones.size(), 1U);
    EXPECT_EQ(scene.groups.gather_zones[0].ships, (std::vector<ObjectId>{ObjectId{2}}));
    // New and joined groups.
    order_new_group(scene, {ObjectId{77}});
    EXPECT_TRUE(scene.groups.human_groups.empty());
    EXPECT_EQ(scene.groups.zone_serial, 1U);
    order_new_group(scene, {ObjectId{1}});
    ASSERT_EQ(scene.groups.human_groups.size(), 1U);
    // Zones and kept groups take their numbers from one counter: the zone had 1, so this group
    // gets 2.
    EXPECT_EQ(scene.groups.human_groups[0].serial, 2U);
    // Ship 2 is added to the group that holds ship 1, behind it in the list.
    order_join_group(scene, ObjectId{1}, ObjectId{2});
    EXPECT_EQ(scene.groups.human_groups[0].ships,
              (std::vector<ObjectId>{ObjectId{1}, ObjectId{2}}));
    // The mission script's zone keeps its ship.
    EXPECT_EQ(scene.groups.gather_zones[0].ships, (std::vector<ObjectId>{ObjectId{2}}));
}

} // namespace
} // namespace saltmarch
