// Ports, unloading and loading crews on a small hand-made coast.

#include "game/scene/economy/crew_loading.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/support/computer_match.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_port;
using test::add_ship;
using test::greek;
using test::persian;

// A bay: land to the west and north, open water elsewhere.
std::vector<std::string> bay_rows() {
    // Columns 0 to 2 and row 0 are land, so water runs from x 3 to 8 and y 1 to 5. A port at x 2
    // facing east has its quay on the first water column.
    return {":::::::::", ":::~~~~~~", ":::~~~~~~", ":::~~~~~~", ":::~~~~~~", ":::~~~~~~"};
}

using test::ship_of;

// Runs one order per row in a fresh scene. A cargo of 0.5 is too little to unload while 1.0 is
// enough, and a hero aboard is reason enough with no cargo at all.
TEST(Unload, RefusesInOrderAndTakesAShipWithAnythingAboard) {
    struct Row {
        const char* name;
        float cargo;
        bool hero;
        ObjectId port;
        bool busy;
        std::optional<Side> port_owner;
        Refusal result;
    };
    const Row rows[] = {
        {"no catch", 0.5F, false, ObjectId{10}, false, greek, "The ship has nothing to unload"},
        {"a hero", 0.0F, true, ObjectId{10}, false, greek, std::nullopt},
        {"catch", 1.0F, false, ObjectId{10}, false, greek, std::nullopt},
        {"no port", 5.0F, false, ObjectId{77}, false, greek, "Choose one of your ports"},
        {"busy port", 5.0F, false, ObjectId{10}, true, greek, "Choose one of your ports"},
        {"enemy port", 5.0F, false, ObjectId{10}, false, persian, "Choose one of your ports"},
        {"ownerless port", 5.0F, false, ObjectId{10}, false, std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = test::coast_scene(bay_rows());
        Object& port = add_port(scene, ObjectId{10}, {2, 2}, 0, row.port_owner);
        // A port that is asleep counts as busy. This is set before the ship is added, as adding an
        // object may move the ones already there.
        if (row.busy) port.asleep = 1.0F;
        Object& s = add_ship(scene, ObjectId{5}, 1, {6, 4});
        s.ship->cargo = row.cargo;
        if (row.hero) s.ship->heroes.push_back(3);
        // No object has id 44; the order carries the remembered deposit into the new task without
        // looking it up.
        s.ship->last_deposit = ObjectId{44};
        EXPECT_EQ(order_unload(scene, ObjectId{5}, row.port, 90), row.result);
        const Ship& after = ship_of(scene, ObjectId{5});
        // Tests whether there is a refusal, not what it says: a refused order must leave the ship
        // without a task.
        if (row.result) {
            EXPECT_FALSE(after.task);
            continue;
        }
        ASSERT_TRUE(after.task);
        EXPECT_EQ(after.task->value,
                  (Task{Task::Gather{ObjectId{44}, GatherPhase{GatherPhase::ToPort{ObjectId{10}}}}}
                       .value));
        // One more than the 90 handed to the order.
        EXPECT_EQ(after.priority, 91);
        EXPECT_EQ(after.order_tag, 1);
        EXPECT_EQ(after.home_port, ObjectId{10U});
    }
}

TEST(Unload, PriorityIsOneByteAndWraps) {
    Scene scene = test::coast_scene(bay_rows());
    add_port(scene, ObjectId{10}, {2, 2}, 0);
    add_ship(scene, ObjectId{5}, 1, {6, 4}).ship->cargo = 300.0F;
    // 255 + 1 is 256, which is 0 in one byte; the order itself still succeeds.
    ASSERT_EQ(order_unload(scene, ObjectId{5}, ObjectId{10}, 255), std::nullopt);
    EXPECT_EQ(ship_of(scene, ObjectId{5}).priority, 0);
    EXPECT_EQ(order_unload(scene, ObjectId{99}, ObjectId{10}, 1), refuse("No such ship"));
}

// Both quays are two columns and two rows from the ship, so the list order decides and port 20
// wins. Once that port sleeps, 21 is the answer.
TEST(Ports, NearestOwnPortBySailingFirstOnTiesNeverBusy) {
    Scene scene = test::coast_scene(bay_rows());
    // Both quays lie two cells from the ship: (3, 1) and (3, 5) from (5, 3).
    add_port(scene, ObjectId{20}, {2, 5}, 0);
    add_port(scene, ObjectId{21}, {2, 1}, 0);
    add_ship(scene, ObjectId{5}, 1, {5, 3});
    EXPECT_EQ(nearest_own_port(scene, 2), ObjectId{20});
    scene.objects[0].asleep = 1.0F;
    EXPECT_EQ(nearest_own_port(scene, 2), ObjectId{21});
    // A barbarian ship goes to its own kind of port only.
    Scene wild = test::coast_scene(bay_rows());
    add_port(wild, ObjectId{20}, {2, 3}, 0, Side{4, 0});
    add_ship(wild, ObjectId{5}, 1, {5, 3}, Side{4, 0});
    // The port belongs to the ship's own side and is awake, yet it does not count, since a
    // barbarian ship looks for a camp.
    EXPECT_EQ(nearest_own_port(wild, 1), std::nullopt);
}

// The ports as a walk over every object in list order lists them.
std::vector<PortCandidate> ports_walked(const Scene& scene) {
    // The plain reference for port_candidates: a camp counts with its own cell, a port with its
    // quay and only while it is not busy. Places off the map are dropped. The owner is recorded
    // but not filtered on.
    std::vector<PortCandidate> ports;
    for (const Object& o : scene.objects) {
        const bool camp = barbarian_number(o) == 64u;
        const bool port = building_number(o) == 57u && !building_busy(o);
        if (!camp && !port) continue;
        const std::optional<Cell> cell = camp ? std::optional<Cell>{o.cell} : quay_cell(o);
        if (cell && in_map(scene, *cell)) ports.push_back({o.id, o.owner, *cell, camp});
    }
    return ports;
}

// Compares position by position, so two lists with the same ports in another order differ, as do
// lists of unequal length.
bool same_ports(const std::vector<PortCandidate>& a, const std::vector<PortCandidate>& b) {
    return std::ranges::equal(a, b, [](const PortCandidate& x, const PortCandidate& y) {
        return x.id == y.id && x.owner == y.owner && x.cell == y.cell && x.barbarian == y.barbarian;
    });
}

// The ports are read from the kept places of the buildings and the camps:
// between ships, a camp, a busy port and other buildings, and as ports are
// put to sleep, taken away, added and reordered, the list is the one a walk
// over every object gives.
TEST(Ports, CandidatesAreThoseAWalkOverEveryObjectFinds) {
    // Three of these objects should be listed: ports 20 and 23 and camp 22. The ships and building
    // 21 stand between them so that positions in the object list and in the port list differ.
    Scene scene = test::coast_scene(bay_rows());
    add_ship(scene, ObjectId{5}, 1, {6, 4});
    add_port(scene, ObjectId{20}, {2, 5}, 0);
    add_building(scene, ObjectId{21}, 50, {1, 1});
    add_ship(scene, ObjectId{6}, 1, {5, 3});
    Object camp;
    camp.id = ObjectId{22};
    camp.kind.value = ObjectKind::Barbarian{.type = 64};
    camp.cell = {2, 3};
    camp.owner = Side{4, 0};
    scene.objects.push_back(camp);
    add_port(scene, ObjectId{23}, {2, 1}, 0, test::persian);
    // The count is checked beside the comparison, because two lists that are wrong in the same
    // way, such as both empty, would still be equal.
    const auto check = [&](const char* what, std::size_t count) {
        SCOPED_TRACE(what);
        const std::vector<PortCandidate> listed = port_candidates(scene);
        EXPECT_TRUE(same_ports(listed, ports_walked(scene)));
        EXPECT_EQ(listed.size(), count);
    };
    check("as made", 3);
    // Leaves camp 22 and port 23.
    object_by_id(scene.objects, ObjectId{20})->asleep = 1.0F;
    check("a port asleep", 2);
    // Camp 22 is then the last one listed, as port 20 is still asleep.
    remove_objects(scene.objects, {ObjectId{23}});
    check("a port gone", 1);
    // Port 24 joins at the end of the objects while 20 wakes in its old place, giving 20, 22 and
    // 24.
    add_port(scene, ObjectId{24}, {2, 4}, 0);
    object_by_id(scene.objects, ObjectId{20})->asleep.reset();
    check("a port added, one awake", 3);
    // The objects stand from south to north, and the sort turns the list
    // about.
    const std::size_t n = scene.objects.size();
    // The six objects get y from 416 down to 96, so the last one comes first after the sort. Their
    // cells stay as they were.
    for (std::size_t k = 0; k < n; ++k)
        scene.objects[k].y = static_cast<float>((n - k) * 64 + 32);
    sort_objects(scene.objects);
    check("reordered", 3);
    // Port 24 was added last; finding it in front shows that the sort really changed the order.
    EXPECT_EQ(port_candidates(scene).front().id, ObjectId{24});
}

// Through the computers' match, where ports are built and ships come and go,
// the ports listed are the ones a walk over every object finds.
TEST(Ports, TheComputersMatchListsThePortsAWalkFinds) {
    test::ComputerMatch match;
    const Scene& scene = match.scene;
    // Every 25th step is compared, which makes 120 comparisons in an optimised build and 24
    // otherwise.
    const std::uint32_t steps = test::optimised_build ? 3000 : 600;
    std::size_t most = 0;
    for (std::uint32_t step = 0; step < steps; ++step) {
        match.tick();
        if (step % 25 != 0) continue;
        const std::vector<PortCandidate> listed = port_candidates(scene);
        ASSERT_TRUE(same_ports(listed, ports_walked(scene))) << step;
        // Keeps the longest list seen, so that a match with fewer than two ports at a time fails
        // instead of passing on nearly empty lists.
        most = std::max(most, listed.size());
    }
    // The match did what the comparison is about.
    EXPECT_GT(most, 1U);
}

// The numbers handed to the dock functions are positions in scene.objects, not ids. Port 0 faces
// east and docks at (3, 3), whose middle is 3 × 64 + 32 = 224 on both axes.
TEST(Ports, DockWaterCellNeedsAStraightFacingOntoWater) {
    Scene scene = test::coast_scene(bay_rows());
    add_port(scene, ObjectId{20}, {2, 3}, 0);
    add_port(scene, ObjectId{21}, {2, 1}, 1);
    EXPECT_EQ(dock_water_cell(scene, 0), Cell(3, 3));
    EXPECT_EQ(port_water_point(scene, 0), Point(3 * 64 + 32, 3 * 64 + 32));
    // North-east: no dock cell, the port's own position is the target, but
    // the quay cell still counts for the nearest port.
    EXPECT_EQ(dock_water_cell(scene, 1), std::nullopt);
    EXPECT_EQ(port_water_point(scene, 1), Point(2 * 64 + 32, 1 * 64 + 32));
    add_ship(scene, ObjectId{5}, 1, {3, 0 + 1});
    // With port 20 asleep, 21 is the one port left to find, although it has no dock cell.
    scene.objects[0].asleep = 1.0F;
    EXPECT_EQ(nearest_own_port(scene, 2), ObjectId{21});
}

// Rings are tried outward from the footprint. Below rows 1 and 2, ring 1 reaches row 3, still
// land, and ring 2 reaches the water in row 4. On a map without water the ring is 1.
TEST(Ports, SiteReachRingIsTheFirstWithWater) {
    Scene scene =
        test::coast_scene({"::::::::::", "::::::::::", "::::::::::", "::::::::::", "~~~~~~~~~~"});
    // Footprint rows 1 and 2: water two rows below the footprint.
    add_building(scene, ObjectId{1}, 50, {4, 1});
    EXPECT_EQ(site_reach(scene, 0), (SiteReach{4, 1, 2, 2}));
    Scene inland = test::coast_scene(std::vector<std::string>(12, "::::::::::::"));
    add_building(inland, ObjectId{1}, 50, {5, 5});
    EXPECT_EQ(site_reach(inland, 0).ring, 1);
}

// A settlement (id 1) and a second site (id 2) on the west shore. ship() puts ship 9 at (3, 3),
// close enough to load from either one.
struct LoadScene {
    Scene scene = test::coast_scene(bay_rows());
    LoadScene() {
        add_building(scene, ObjectId{1}, 51, {1, 2});
        add_building(scene, ObjectId{2}, 55, {1, 4});
    }
    Object& ship(std::uint8_t kind) { return add_ship(scene, ObjectId{9}, kind, {3, 3}); }
    // Replaces the pieces of one item and writes the whole stock back, so the other items keep
    // theirs. There is one condition per piece, so the length of the list is the number in stock.
    void stock(ObjectId site, std::uint8_t item, std::vector<std::uint8_t> conditions) {
        Stock s = settlement_stock(scene, site);
        s[item] = std::move(conditions);
        store_settlement_stock(scene, site, s);
    }
};

// Six pieces of item 0 wait but four go aboard, the best ones: 90, 80, 70 and 60. The six of item
// 2 then bring the crew to ten. What stays ashore keeps its order, 50 before 40.
TEST(LoadCrew, MerchantTakesSwordsmenFirstThenTheBestBowmen) {
    LoadScene w;
    w.ship(1);
    w.stock(ObjectId{1}, 0, {50, 90, 60, 80, 70, 40});
    w.stock(ObjectId{1}, 2, {100, 100, 100, 100, 100, 100});
    ASSERT_EQ(order_load_crew(w.scene, ObjectId{9}), std::nullopt);
    const Ship& s = ship_of(w.scene, ObjectId{9});
    EXPECT_EQ(s.crew.squads, (std::array<std::uint32_t, 3>{4, 0, 6}));
    EXPECT_EQ(s.conditions[0], (std::vector<std::uint8_t>{90, 80, 70, 60}));
    EXPECT_EQ(settlement_stock(w.scene, ObjectId{1})[0], (std::vector<std::uint8_t>{50, 40}));
    EXPECT_TRUE(settlement_stock(w.scene, ObjectId{1})[2].empty());
}

// Two of the three pieces of item 8 join the weapon already aboard. The load of 7 is what three
// machines at two places each and one squad at one place add up to, so the third machine and the
// second squad stay behind.
TEST(LoadCrew, BomberHalvesThePlacesForTheBigMachines) {
    LoadScene w;
    Object& b = w.ship(3);
    b.combat->weapons.push_back(6);
    w.stock(ObjectId{2}, 8, {100, 100, 100});
    w.stock(ObjectId{2}, 0, {100, 100});
    ASSERT_EQ(order_load_crew(w.scene, ObjectId{9}), std::nullopt);
    const Object& after = *object_by_id(w.scene.objects, ObjectId{9});
    EXPECT_EQ(after.combat->weapons, (std::vector<std::uint8_t>{6, 8, 8}));
    EXPECT_EQ(after.ship->crew.squads[0], 1U);
    EXPECT_EQ(settlement_stock(w.scene, ObjectId{2})[8].size(), 1U);
    EXPECT_EQ(arms_load(after), 7U);
}

TEST(LoadCrew, RefusalsAndHeroes) {
    {
        LoadScene w;
        // Something is in stock and nobody is aboard, yet a ship of kind 8 is refused as full.
        w.ship(8);
        w.stock(ObjectId{1}, 0, {100});
        EXPECT_EQ(order_load_crew(w.scene, ObjectId{9}), refuse("The ship is full"));
    }
    {
        LoadScene w;
        w.ship(1);
        EXPECT_EQ(order_load_crew(w.scene, ObjectId{9}), refuse("Nothing is waiting to be loaded"));
        EXPECT_EQ(order_load_crew(w.scene, ObjectId{99}), refuse("No such ship"));
    }
    {
        LoadScene w;
        // Ship 8 lies away from both sites. Nothing is in stock here either, so the answer shows
        // that the place is checked before the stock.
        add_ship(w.scene, ObjectId{8}, 1, {7, 5});
        EXPECT_EQ(order_load_crew(w.scene, ObjectId{8}),
                  refuse("The ship must lie next to your settlement or workshop"));
    }
    {
        LoadScene w;
        w.ship(2).ship->argus_count = 7;
        // Heroes alone are enough for the order to succeed. Two go aboard in the order they wait,
        // the third stays at the site, and argus_count is set back to 0.
        w.scene.script.site_heroes[ObjectId{1}] = {5, 2, 4};
        ASSERT_EQ(order_load_crew(w.scene, ObjectId{9}), std::nullopt);
        EXPECT_EQ(ship_of(w.scene, ObjectId{9}).heroes, (std::vector<std::uint8_t>{5, 2}));
        EXPECT_EQ(ship_of(w.scene, ObjectId{9}).argus_count, 0U);
        EXPECT_EQ(w.scene.script.site_heroes.at(ObjectId{1}), (std::vector<std::uint8_t>{4}));
    }
}

TEST(LoadItem, ChecksInOrderAndTakesTheBestPieceWhenBeside) {
    LoadScene w;
    Object& s = w.ship(3);
    // These weapons leave room for another piece of item 4 but not for one of item 6, so the same
    // ship is refused first and served later.
    s.combat->weapons = {6, 6, 4, 4};
    w.stock(ObjectId{1}, 6, {70, 90});
    w.stock(ObjectId{1}, 4, {60});
    EXPECT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{9}, 6), refuse("No room aboard"));
    EXPECT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{9}, 7), refuse("None left"));
    EXPECT_EQ(order_load_item(w.scene, ObjectId{77}, ObjectId{9}, 4), refuse("No such settlement"));
    ASSERT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{9}, 4), std::nullopt);
    EXPECT_EQ(ship_of(w.scene, ObjectId{9}).conditions[4].back(), 60);
    EXPECT_TRUE(settlement_stock(w.scene, ObjectId{1})[4].empty());
    // The order above took the last piece, so the stock is filled again; otherwise the refusals
    // below could come from an empty store.
    w.stock(ObjectId{1}, 4, {60});
    add_ship(w.scene, ObjectId{8}, 1, {5, 3});
    EXPECT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{8}, 4),
              refuse("This ship carries no weapons"));
    add_ship(w.scene, ObjectId{7}, 3, {5, 3}, persian);
    EXPECT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{7}, 4),
              refuse("Choose one of your ships"));
}

// For a ship that is not beside the site the order succeeds but moves nothing yet: the ship gets a
// fetch task and the piece stays in the settlement's stock.
TEST(LoadItem, AShipAwaySetsOutToFetch) {
    LoadScene w;
    add_ship(w.scene, ObjectId{9}, 3, {7, 5});
    w.stock(ObjectId{1}, 4, {60});
    ASSERT_EQ(order_load_item(w.scene, ObjectId{1}, ObjectId{9}, 4), std::nullopt);
    ASSERT_TRUE(ship_of(w.scene, ObjectId{9}).task);
    EXPECT_EQ(ship_of(w.scene, ObjectId{9}).task->value, (Task{Task::Fetch{ObjectId{1}, 4}}.value));
    EXPECT_EQ(settlement_stock(w.scene, ObjectId{1})[4].size(), 1U);
}

} // namespace
} // namespace saltmarch
