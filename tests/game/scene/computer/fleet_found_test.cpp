// The founding task: route bookkeeping, the site list and the task's steps
// on a human expedition.

#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

using test::add_ship;
using test::coast_scene;
using test::greek;

TEST(FoundingRoute, SetShipGoal) {
    struct Row {
        std::string name;
        Cell goal;
        bool near;
    };
    const std::vector<Row> rows = {
        {"the (2, 2) diagonal counts 2", {7, 7}, false},
        {"(1, 2) is (4 + 1) div 2", {6, 7}, false},
        {"the neighbouring diagonal", {6, 6}, true},
        {"its own cell", {5, 5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Route route;
        EXPECT_EQ(set_ship_goal(route, ObjectId{4}, {5, 5}, row.goal, false, 1), row.near);
        EXPECT_EQ(route.count, 1);
        EXPECT_EQ(route.progress, (std::vector<Progress>{{ObjectId{4}, 1, row.goal}}));
    }
}

TEST(FoundingRoute, RemovalKeepsWalksRoundAndNeverGoesBelowZero) {
    Route route;
    route.progress = {{ObjectId{4}, 2, {1, 1}}, {ObjectId{5}, 1, {2, 2}}};
    route.count = 0; // as an old save may hold it
    EXPECT_FALSE(set_ship_goal(route, ObjectId{4}, {0, 0}, {9, 9}, true, 0));
    EXPECT_EQ(route.progress[0], (Progress{ObjectId{4}, 2, {9, 9}}));
    EXPECT_FALSE(set_ship_goal(route, ObjectId{5}, {0, 0}, {-1, -1}, true, 0));
    EXPECT_EQ(route.progress.size(), 1U);
    EXPECT_EQ(route.count, 0);
    // A ship without an entry gets one even when asked to remove it.
    EXPECT_FALSE(set_ship_goal(route, ObjectId{6}, {0, 0}, {5, 0}, true, -1));
    EXPECT_EQ(route.progress.back(), (Progress{ObjectId{6}, -1, {5, 0}}));
    EXPECT_EQ(route.count, 2);
}

TEST(FoundingSites, AddFoundSite) {
    const FoundSite a{CellRect::from_size(1, 1, 1, 1), -1, 50};
    const FoundSite b{CellRect::from_size(2, 2, 1, 1), -1, 52};
    std::vector<FoundSite> sites{a, b};
    add_found_site(sites, a);
    EXPECT_EQ(sites, (std::vector<FoundSite>{a, b}));
    const FoundSite a_fort{CellRect::from_size(1, 1, 1, 1), -1, 53};
    add_found_site(sites, a_fort);
    EXPECT_EQ(sites, (std::vector<FoundSite>{b, a_fort}));
    const FoundSite c{CellRect::from_size(3, 3, 1, 1), 7, 54};
    add_found_site(sites, c);
    EXPECT_EQ(sites, (std::vector<FoundSite>{b, a_fort, c}));
}

TEST(FoundingSites, StatusAndCodes) {
    Scene scene = test::economy_scene();
    add_ship(scene, ObjectId{3}, 1, {2, 2});
    FoundBlock done;
    done.done = true;
    EXPECT_EQ(founding_status(scene, {ObjectId{3}}, done), (FoundingStatus{501, 10}));
    EXPECT_EQ(founding_status(scene, {ObjectId{9}, ObjectId{3}}, FoundBlock{}),
              (FoundingStatus{500, 0}));
    EXPECT_EQ(founding_status(scene, {ObjectId{9}}, std::nullopt), (FoundingStatus{501, 1}));
    EXPECT_EQ(founding_status(scene, {}, std::nullopt), (FoundingStatus{501, 1}));
    const std::vector<std::pair<std::uint8_t, std::uint32_t>> codes{{1, 50}, {2, 52}, {3, 53},
                                                                    {4, 54}, {0, 52}, {9, 52}};
    for (auto [code, type] : codes)
        EXPECT_EQ(founding_type_of_code(code), type) << unsigned{code};
}

// Two Greek ships off a coast running along row 2, land below it.
struct Expedition {
    Scene scene = coast_scene(
        {"~~~~~~~~~~", "~~~~~~~~~~", "nnnnnnnnnn", "::::::::::", "::::::::::", "::::::::::"});
    HumanFound found;

    Expedition() {
        add_ship(scene, ObjectId{1}, 1, {2, 1});
        add_ship(scene, ObjectId{2}, 1, {6, 1});
        found.serial = 5;
        found.ships = {ObjectId{1}, ObjectId{2}};
    }
    std::vector<Order> outbox() { return std::exchange(scene.orders.outbox, {}); }
    std::uint32_t cell(Cell c, std::uint32_t type) { return cell_index(scene, c) | (type << 24); }
};

Order found_at(ObjectId ship, std::int32_t x, std::int32_t y, std::uint32_t type) {
    return Order{Order::Found{ship, x, y, type}};
}

TEST(FoundingTask, SitesOneAfterTheOther) {
    Expedition e;
    HumanFounding view{e.found};
    start_founding(e.scene, view, 50, CellRect::from_size(3, 3, 1, 1));
    EXPECT_EQ(e.outbox(), (std::vector<Order>{found_at(ObjectId{1}, 3, 3, 50),
                                              found_at(ObjectId{2}, 3, 3, 50)}));
    start_founding(e.scene, view, 52, CellRect::from_size(7, 2, 1, 1));
    EXPECT_EQ(e.outbox(), (std::vector<Order>{found_at(ObjectId{1}, 7, 2, 52),
                                              found_at(ObjectId{2}, 7, 2, 52)}));
    ASSERT_TRUE(e.found.block);
    EXPECT_EQ(e.found.block->sites.size(), 2U);

    // A 304 of another type at the first site removes nothing; the other
    // ship is stopped all the same.
    e.found.notices = {{304, 0, ObjectId{1}, e.cell({3, 3}, 53)}};
    fleet_found_step(e.scene, e.found);
    EXPECT_EQ(e.outbox(), (std::vector<Order>{Order{Order::Stop{ObjectId{2}}}}));
    EXPECT_EQ(e.found.block->sites.size(), 2U);
    EXPECT_EQ(e.found.block->class_, 50U);

    // The settlement stands: the fort's site becomes the current one.
    e.found.notices = {{304, 0, ObjectId{1}, e.cell({3, 3}, 50)}};
    fleet_found_step(e.scene, e.found);
    EXPECT_EQ(e.outbox(), (std::vector<Order>{Order{Order::Stop{ObjectId{2}}}}));
    EXPECT_EQ(e.found.block->sites,
              (std::vector<FoundSite>{{CellRect::from_size(7, 2, 1, 1), -1, 52}}));
    EXPECT_EQ(e.found.block->class_, 52U);
    EXPECT_EQ(e.found.block->area, (CellRect::from_size(7, 2, 1, 1)));
    EXPECT_FALSE(e.found.block->done);

    // The stopped ship is sent on at the next periodic pass, once still
    // and not landing; the one landing its party waits.
    e.scene.objects[0].ship->landing.emplace();
    e.scene.objects[1].ship->blow = 9;
    e.found.elapsed = 100;
    fleet_found_step(e.scene, e.found);
    EXPECT_TRUE(e.outbox().empty());
    EXPECT_EQ(e.found.elapsed, 101U);
    fleet_found_step(e.scene, e.found);
    EXPECT_EQ(e.outbox(), (std::vector<Order>{Order{Order::ClearBlow{ObjectId{2}}},
                                              found_at(ObjectId{2}, 7, 2, 52)}));
    EXPECT_EQ(e.found.elapsed, 1U);

    // The last site founded: done, and no more orders.
    e.found.notices = {{304, 0, ObjectId{2}, e.cell({7, 2}, 52)}};
    fleet_found_step(e.scene, e.found);
    EXPECT_TRUE(e.found.block->done);
    e.outbox();
    e.scene.objects[0].ship->landing.reset();
    e.scene.objects[1].ship->blow.reset();
    e.found.elapsed = 200;
    fleet_found_step(e.scene, e.found);
    EXPECT_TRUE(e.outbox().empty());
}

TEST(FoundingTask, JoinersAndUnfoundableSites) {
    Expedition e;
    e.found.behaviour = TargetFilter{4, 5, 6};
    HumanFounding view{e.found};
    // A site in the water gives no order.
    start_founding(e.scene, view, 50, CellRect::from_size(3, 0, 1, 1));
    EXPECT_TRUE(e.outbox().empty());
    // Nor a site of two cells, nor a class that is founded otherwise.
    start_founding(e.scene, view, 50, CellRect::from_size(3, 3, 2, 1));
    start_founding(e.scene, view, 57, CellRect::from_size(3, 3, 1, 1));
    EXPECT_TRUE(e.outbox().empty());
    start_founding(e.scene, view, 50, CellRect::from_size(5, 3, 1, 1));
    e.outbox();
    // A joining ship is assigned and given the fleet's behaviour; a notice
    // of a ship not in the fleet is dropped.
    e.found.notices = {{300, 0, ObjectId{2}, 0}, {300, 0, ObjectId{8}, 0}};
    fleet_found_step(e.scene, e.found);
    EXPECT_EQ(e.outbox(),
              (std::vector<Order>{found_at(ObjectId{2}, 5, 3, 50),
                                  Order{Order::BehaviourCommand{ObjectId{2}, 1, 4, 5, 6}}}));
}

} // namespace
} // namespace saltmarch
