// Launch cells, the yards near a site and cancelling waiting ship orders.

#include "economy_world.hpp"
#include "game/scene/economy/yard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace saltmarch {
namespace {

using test::greek;

Scene yard_scene(std::uint32_t facing) {
    Scene scene = test::settlement_with({58});
    Object& yard = scene.objects[1];
    yard.frames.resize(11);
    yard.record.fields[10] = facing;
    scene.map.terrain = {32, 32, std::vector<std::uint32_t>(32 * 32, 0)};
    return scene;
}

TEST(Yard, LaunchCellAndItsState) {
    Scene scene = yard_scene(6);
    EXPECT_EQ(building_front_cell(scene.objects, 1), (Cell{6, 5}));
    EXPECT_EQ(yard_launch_state(scene, 1, false, 0), 0);
    // Shallow water: only the deep-draught classes, only with the depth check.
    scene.map.terrain.words[5 * 32 + 6] = 3 << 4;
    EXPECT_EQ(yard_launch_state(scene, 1, true, 2), -5);
    EXPECT_EQ(yard_launch_state(scene, 1, true, 1), 0);
    EXPECT_EQ(yard_launch_state(scene, 1, false, 2), 0);
    scene.map.terrain.words[5 * 32 + 6] = 8;
    EXPECT_EQ(yard_launch_state(scene, 1, false, 0), -1);
    scene.map.terrain.words[5 * 32 + 6] = 0;

    Object ship;
    ship.id = ObjectId{40};
    ship.kind.value = ObjectKind::Ship{};
    ship.ship = Ship{};
    ship.x = 6 * 64 + 10;
    ship.y = 5 * 64 + 10;
    scene.objects.push_back(ship);
    EXPECT_EQ(yard_launch_state(scene, 1, false, 0), -1);
    EXPECT_EQ(yard_launch_state_by_id(scene, ObjectId{2}), -1);
    scene.objects.back().ship->landing = Landing{};
    scene.objects.back().ship->task = Task{Task::Repair{}};
    EXPECT_EQ(yard_launch_state(scene, 1, false, 0), 0);

    scene.economy.constructions.push_back(test::going_up_at(ObjectId{2}));
    EXPECT_EQ(yard_launch_state(scene, 1, false, 0), -5);
    EXPECT_EQ(yard_launch_state_by_id(scene, ObjectId{1}), -5); // a settlement is no yard

    Scene unfinished = yard_scene(9);
    EXPECT_EQ(building_front_cell(unfinished.objects, 1), std::nullopt);
    EXPECT_EQ(yard_launch_state(unfinished, 1, false, 0), -1);
}

// The yard scene's site with three more buildings round it, two of its
// side and one of another: yards 2 and 3 are the ones near it.
Scene site_among_yards() {
    Scene scene = yard_scene(0);
    test::add_building(scene, ObjectId{3}, 59, {8, 8});
    test::add_building(scene, ObjectId{4}, 58, {9, 4});
    test::add_building(scene, ObjectId{5}, 58, {5, 5}, test::persian);
    return scene;
}

TEST(Yard, YardsNearASite) {
    Scene scene = site_among_yards();
    EXPECT_EQ(yards_near(scene, ObjectId{1}, greek),
              (std::vector<ObjectId>{ObjectId{2}, ObjectId{3}}));
    EXPECT_TRUE(yards_near(scene, ObjectId{99}, greek).empty());
}

// The yards are read from the list's kept places of its Buildings: after
// each change of the list, through its members or through the plain vector
// with changed(), the answers follow the list as it is then, in its order,
// and the site view's yards are the same.
TEST(Yard, TheYardsNearASiteFollowTheListAsItChanges) {
    struct Row {
        const char* label;
        std::function<void(ObjectList&)> change;
        std::vector<ObjectId> yards;
    };
    Object ship;
    ship.id = ObjectId{40};
    ship.kind.value = ObjectKind::Ship{};
    ship.ship = Ship{};
    ship.x = 6 * 64;
    ship.y = 6 * 64;
    const std::vector<Row> rows = {
        {"as made", [](ObjectList&) {}, {ObjectId{2}, ObjectId{3}}},
        {"the two yards swapped in place",
         [](ObjectList& objects) {
             std::swap(static_cast<std::vector<Object>&>(objects)[1],
                       static_cast<std::vector<Object>&>(objects)[2]);
             objects.changed();
         },
         {ObjectId{3}, ObjectId{2}}},
        {"a ship put between them",
         [&](ObjectList& objects) { objects.insert(objects.begin() + 2, ship); },
         {ObjectId{2}, ObjectId{3}}},
        {"the first yard taken out",
         [](ObjectList& objects) { objects.erase(objects.begin() + 1); },
         {ObjectId{3}}},
        {"a yard joining at the end",
         [](ObjectList& objects) {
             Object yard = objects[1];
             yard.id = ObjectId{6};
             objects.push_back(yard);
         },
         {ObjectId{2}, ObjectId{3}, ObjectId{6}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = site_among_yards();
        ASSERT_EQ(yards_near(scene, ObjectId{1}, greek),
                  (std::vector<ObjectId>{ObjectId{2}, ObjectId{3}}));
        row.change(scene.objects);
        EXPECT_EQ(yards_near(scene, ObjectId{1}, greek), row.yards);
        YardSiteView view;
        view_yard_site(scene, ObjectId{1}, greek, view);
        EXPECT_EQ(view.yards, row.yards);
    }
}

// The one walk a ship request makes answers as the walks it stands for:
// the near yards, and each yard's launch state with a ship on its front, a
// ship just beyond the view's window, one at a position with no cell, or
// none. One view is written over and over, as the requests write theirs: a
// list kept from the view before would show as a yard or a cell too many.
TEST(Yard, TheSitesViewAnswersAsTheWalks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        std::vector<Point> ships;
    };
    const Case cases[] = {
        {"no ship", {}},
        {"on the first yard's front", {{6 * 64 + 10, 5 * 64 + 10}}},
        {"on the second yard's front", {{9 * 64 + 63, 3 * 64}}},
        {"on the edge of the window and beyond it",
         {{9 * 64 + 32, 9 * 64 + 32}, {10 * 64, 4 * 64}}},
        {"without a cell", {{nan, 5 * 64 + 10}, {6 * 64 + 10, nan}}},
        {"far off the map", {{-3e9F, 3e9F}}},
    };
    YardSiteView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene = yard_scene(6);
        Object& second = test::add_building(scene, ObjectId{3}, 58, {9, 4});
        second.frames.resize(11);
        second.record.fields[10] = 2;
        test::add_building(scene, ObjectId{4}, 58, {5, 5}, test::persian);
        std::uint32_t id = 40;
        for (Point p : c.ships) {
            Object ship;
            ship.id = ObjectId{id++};
            ship.kind.value = ObjectKind::Ship{};
            ship.ship = Ship{};
            ship.x = p.x;
            ship.y = p.y;
            scene.objects.push_back(ship);
        }
        for (ObjectId site : {ObjectId{1}, ObjectId{99}}) {
            view_yard_site(scene, site, greek, view);
            EXPECT_EQ(view.yards, yards_near(scene, site, greek));
            if (!view.centre) {
                EXPECT_TRUE(view.occupied.empty());
            }
            for (std::size_t i = 0; i < scene.objects.size(); ++i)
                EXPECT_EQ(yard_launch_state(scene, i, false, 0, view),
                          yard_launch_state(scene, i, false, 0))
                    << i;
        }
    }
}

TEST(Yard, CancelTakesTheNewestAndRefundsWhatItPaid) {
    Scene scene = yard_scene(0);
    auto order = [](std::uint8_t kind, bool argo, std::uint32_t amber) {
        ShipOrder o;
        o.site = ObjectId{2};
        o.ship = kind;
        o.argo = argo;
        o.paid = {amber, 0};
        return o;
    };
    scene.economy.ship_orders = {order(0, false, 200), order(0, false, 150), order(2, true, 1100)};
    EXPECT_EQ(order_cancel_ship(scene, ObjectId{2}, 0), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 150U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 150U);
    EXPECT_EQ(order_cancel_ship(scene, ObjectId{2}, 0), std::nullopt);
    EXPECT_EQ(scene.sides.amber, 350U);
    EXPECT_EQ(order_cancel_ship(scene, ObjectId{2}, 0), "None of those are waiting");
    EXPECT_EQ(order_cancel_ship(scene, ObjectId{2}, 2), "None of those are waiting");
    EXPECT_EQ(scene.economy.ship_orders.size(), 1U);
    EXPECT_EQ(order_cancel_ship(scene, ObjectId{77}, 0), "No such shipyard");
}

} // namespace
} // namespace saltmarch
