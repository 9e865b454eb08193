// Sight points running out, ship pictures by damage, and the routes of
// convoy, zone, scout and patrol tasks.

#include "game/assets/game_data.hpp"
#include "game/scene/movement/task_routes.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/tick/ship_pictures.hpp"
#include "tests/game/scene/tick/open_sea.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

// With a step of 0.04 the point at 0.03 falls below zero and the one at 0.04 lands on it, and both
// go, so a time of exactly zero counts as run out. The survivor sits between them in the list and
// keeps 0.5 - 0.04 = 0.46.
TEST(SightPoints, RunOutTogether) {
    Sea sea;
    sea.scene.combat.sight_points = {{1, 1, 2, 0.03F}, {5, 5, 1, 0.5F}, {2, 2, 3, 0.04F}};
    step_sight_points(sea.scene, 0.04F);
    ASSERT_EQ(sea.scene.combat.sight_points.size(), 1U);
    EXPECT_EQ(sea.scene.combat.sight_points[0].x, 5);
    EXPECT_FLOAT_EQ(sea.scene.combat.sight_points[0].time, 0.46F);
}

TEST(ShipPictures, DamageStages) {
    struct Row {
        float hull, max_hull;
        std::uint8_t stage;
    };
    // Pairs of rows sit on either side of each limit: 71% is still stage 1 and 70% is stage 2, 36%
    // is stage 2 and 35% is stage 3. A hull below zero stays at stage 3. With a maximum of 0 the
    // stages come out as if it were 1: 0.5 is half and gives 2, 1 is full and gives 1.
    for (const Row r : {Row{72, 100, 1}, Row{71, 100, 1}, Row{70, 100, 2}, Row{36, 100, 2},
                        Row{35, 100, 3}, Row{-5, 100, 3}, Row{0.5F, 0, 2}, Row{1, 0, 1}}) {
        SCOPED_TRACE(r.hull);
        Sea sea;
        Object& o = sea.ship(greek);
        o.combat->hull = r.hull;
        o.combat->max_hull = r.max_hull;
        EXPECT_EQ(damage_stage(o), r.stage);
    }
    // A ship without a combat part has no hull to measure and counts as undamaged.
    Sea bare;
    Object& o = bare.ship(greek);
    o.combat.reset();
    EXPECT_EQ(damage_stage(o), 1);
}

TEST(ShipPictures, RedrawnOncePerChangeOfKey) {
    static const test::SyntheticGame game;
    SpriteTables sprites{};
    Scene scene = test::world_scene(game, sprites, "two_sides");
    std::size_t index = 0;
    while (index < scene.objects.size() &&
           (!scene.objects[index].ship || scene.objects[index].frames.empty()))
        ++index;
    ASSERT_LT(index, scene.objects.size());
    // Looks the ship up again on each use, so no reference is held across a redraw.
    auto first_ship = [&]() -> Object& { return scene.objects[index]; };
    // Returns the number of lines the redraw wrote to stderr; 0 means it had nothing to report.
    auto redraw = [&] {
        testing::internal::CaptureStderr();
        redraw_ships(scene, game.data, sprites);
        const std::string text = testing::internal::GetCapturedStderr();
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    first_ship().combat->hull = 0.72F * first_ship().combat->max_hull;
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_FALSE(first_ship().frames.empty());
    // In the key the second entry is the damage stage and the third the ram level, so dropping
    // from 72% to 70% changes 1 to 2.
    first_ship().combat->hull = 0.70F * first_ship().combat->max_hull;
    // A single blank frame serves as a marker: more than one frame afterwards means the pictures
    // were loaded again, exactly one means they were left alone.
    first_ship().frames = {Frame{}};
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 2, 0, 0}));
    EXPECT_GT(first_ship().frames.size(), 1U);
    // Within a stage nothing is loaded again; the next stage and the ram
    // level each give one new key.
    first_ship().frames = {Frame{}};
    first_ship().combat->hull = 0.40F * first_ship().combat->max_hull;
    EXPECT_EQ(redraw(), 0);
    EXPECT_EQ(first_ship().frames.size(), 1U);
    first_ship().combat->hull = 0.35F * first_ship().combat->max_hull;
    redraw();
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 3, 0, 0}));
    EXPECT_GT(first_ship().frames.size(), 1U);
    first_ship().ship->ram = 1;
    redraw();
    EXPECT_EQ(first_ship().ship->picture_key, (std::array<std::uint8_t, 4>{0, 3, 1, 0}));
}

TEST(TaskRoutes, ConvoyKeepsItsRange) {
    struct Row {
        std::uint8_t range;
        bool moves;
    };
    // The ships are two cells apart on both axes, about 2.83 in a straight line, so a range of 3
    // is kept already and a range of 2 makes the escort sail.
    for (const Row r : {Row{3, false}, Row{2, true}}) {
        SCOPED_TRACE(int(r.range));
        Sea sea;
        sea.ship(greek, {2, 2});
        sea.ship(greek, {4, 4});
        sea.at(0).ship->task = Task{Task::Convoy{ObjectId{2}, r.range}};
        keep_task_routes(sea.scene);
        EXPECT_EQ(!sea.at(0).ship->path.empty(), r.moves);
        if (r.moves) {
            // The escort has not moved, so a new plan would bring back the full length; one step
            // fewer shows that the old path was kept.
            const std::size_t planned = sea.at(0).ship->path.size();
            // Already under way to where the ward is: not planned again.
            sea.at(0).ship->path.pop_front();
            keep_task_routes(sea.scene);
            EXPECT_EQ(sea.at(0).ship->path.size(), planned - 1);
        }
    }
    // No object has the id 77, and a convoy whose ward is gone loses its task.
    Sea lost;
    lost.ship(greek, {2, 2}).ship->task = Task{Task::Convoy{ObjectId{77}, 1}};
    keep_task_routes(lost.scene);
    EXPECT_EQ(lost.at(0).ship->task, std::nullopt);
}

// A patrol task names the end to sail to first. Once that route is set the two ends swap, so the
// task already holds the next leg while the ship is under way. A scout is given one route and
// loses its task at once, but still sails the path.
TEST(TaskRoutes, PatrolTurnsRoundAndScoutGoesHome) {
    Sea sea;
    const Point a{96.0F, 96.0F};
    const Point b{480.0F, 96.0F};
    sea.ship(greek, {7, 1}).ship->task = Task{Task::Patrol{a, b}};
    sea.ship(greek, {5, 5}).ship->task = Task{Task::Scout{{32.0F, 608.0F}}};
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->path.back(), a);
    EXPECT_EQ(sea.at(0).ship->task, (Task{Task::Patrol{b, a}}));
    EXPECT_EQ(sea.at(1).ship->path.back(), (Point{32.0F, 608.0F}));
    EXPECT_EQ(sea.at(1).ship->task, std::nullopt);
    // Under way nothing changes; idle at the end it turns again.
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->task, (Task{Task::Patrol{b, a}}));
    // Stands in for the arrival at a: an empty path is what makes the patrol start its next leg,
    // here to b.
    sea.at(0).ship->path.clear();
    sea.at(0).x = a.x;
    sea.at(0).y = a.y;
    keep_task_routes(sea.scene);
    EXPECT_EQ(sea.at(0).ship->path.back(), b);

    Sea walled;
    // A ship walled in by land cannot reach its end: the patrol ends.
    for (std::size_t k : {1, 10, 11}) {
        walled.scene.map.masks.sea[k] = 0;
        walled.scene.map.masks.clear[k] = 0;
    }
    walled.ship(greek, {0, 0}).ship->task = Task{Task::Patrol{{608.0F, 608.0F}, a}};
    keep_task_routes(walled.scene);
    EXPECT_EQ(walled.at(0).ship->task, std::nullopt);
}

TEST(TaskRoutes, PeacefulZoneKeeperReturnsWhenIdle) {
    Sea sea;
    const std::array<float, 4> rect{320.0F, 320.0F, 576.0F, 576.0F};
    // Each reference is used only until the next ship is added; the checks below go through at()
    // instead.
    Object& keeper = sea.ship(greek, {1, 1});
    keeper.ship->task = Task{Task::Zone{rect, false}};
    Object& busy = sea.ship(greek, {1, 8});
    busy.ship->task = Task{Task::Zone{rect, false}};
    busy.ship->path = {{96.0F, 480.0F}};
    Object& fighter = sea.ship(greek, {8, 1});
    fighter.ship->task = Task{Task::Zone{rect, true}};
    keep_task_routes(sea.scene);
    // The middle of the rectangle is (320 + 576) / 2 = 448 on both axes. Cells are 64 wide, so
    // that lies in cell 7, and the path ends at the cell's centre, 7 * 64 + 32 = 480.
    EXPECT_EQ(sea.at(0).ship->path.back(), (Point{480.0F, 480.0F}));
    // The busy keeper has a path already, so its single step is not replaced.
    EXPECT_EQ(sea.at(1).ship->path.size(), 1U);
    // A zone task with the flag set is dropped here instead of being given a route.
    EXPECT_EQ(sea.at(2).ship->task, std::nullopt);
}

} // namespace
} // namespace saltmarch
