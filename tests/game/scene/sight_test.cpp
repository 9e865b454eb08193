/*
 * Checks how the scene's fog of war is kept: a grid with one byte per cell, where 2 is seen now, 1
 * is seen before and 0 is not seen. The helpers make an empty sea and put ships or buildings on it
 * by cell; a test then lets update_sight mark the grid and reads it back cell by cell or as a
 * count of 2s. The human side is nation 1, player 0, so objects owned by {1, 0} give sight and {3,
 * 0} stands for a foreign side. Visibility and the timing of sight points are tested on grids and
 * lists written by hand.
 */
#include "game/scene/sight.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace saltmarch {
namespace {

// The grid must be sized to width × height here, as the tests index it directly by x + y * width.
// Widening to size_t before multiplying keeps the product from wrapping at 32 bits.
Scene open_sea(std::uint32_t width, std::uint32_t height) {
    Scene scene{};
    scene.map.masks.width = width;
    scene.map.masks.height = height;
    scene.map.sight.assign(std::size_t{width} * height, 0);
    scene.sides.human = MissionDescriptor{.nation = 1, .player = 0, .state = 0};
    return scene;
}

std::size_t seen_now(const Scene& scene) {
    return static_cast<std::size_t>(std::count(scene.map.sight.begin(), scene.map.sight.end(), 2));
}

// The kind number goes in twice, as object kind 200 + kind and as the ship's own kind, and the two
// must agree. Position is given by x and y alone; unlike building_at it leaves the cell field at
// its default.
Object ship_on_cell(ObjectId id, std::int32_t cx, std::int32_t cy, Side owner,
                    std::uint8_t kind = 0) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(200 + kind);
    o.x = cell_centre(cx);
    o.y = cell_centre(cy);
    o.owner = owner;
    o.ship = Ship{};
    o.ship->kind = kind;
    o.combat = Combatant{};
    return o;
}

Object building_at(ObjectId id, std::uint32_t type, Cell cell, Side owner) {
    Object o{};
    o.id = id;
    o.kind = object_kind_of(type);
    o.cell = cell;
    o.x = cell_centre(cell.x);
    o.y = cell_centre(cell.y);
    o.owner = owner;
    o.combat = Combatant{};
    o.built = true;
    return o;
}

TEST(Sight, SightPointDiscs) {
    struct Row {
        std::uint32_t radius;
        std::size_t cells;
    };
    // Radius 1 is the full 3 × 3 square, radius 2 is 5 × 5 less its four corners (25 - 4 = 21),
    // and radius 5 is 11 × 11 less six cells at each corner (121 - 24 = 97). Radius 9 gives 97
    // again. The map's edge is not the cause, as cells 1 to 19 around (10, 10) all lie on the 20 ×
    // 20 map.
    for (Row row : {Row{0, 1}, Row{1, 9}, Row{2, 21}, Row{5, 97}, Row{9, 97}}) {
        SCOPED_TRACE(row.radius);
        Scene scene = open_sea(20, 20);
        scene.combat.sight_points.push_back({10, 10, row.radius, 5.0F});
        update_sight(scene);
        EXPECT_EQ(seen_now(scene), row.cells);
    }
    // At the corner only the cells inside the map.
    Scene corner = open_sea(20, 20);
    // The point marks the grid at once, without a call of update_sight. A quarter of the radius 2
    // disc lies on the map: 3 × 3 cells less the one at (2, 2), so 8.
    add_sight_point(corner, 0, 0);
    EXPECT_EQ(seen_now(corner), 8U);
    EXPECT_EQ(corner.combat.sight_points.back().time, 120.0F);
    EXPECT_EQ(corner.combat.sight_points.back().radius, 2U);
}

TEST(Sight, SeenNowBecomesSeenBefore) {
    Scene scene = open_sea(10, 10);
    scene.objects.push_back(ship_on_cell(ObjectId{1}, 2, 2, {1, 0}));
    update_sight(scene);
    EXPECT_EQ(sight_at(scene, 2, 2), 2);
    // A ship of kind 0 sees one cell around it, so the discs about (2, 2) and (8, 8) do not touch
    // and the old cell has to fall back to 1.
    scene.objects[0].x = cell_centre(8);
    scene.objects[0].y = cell_centre(8);
    update_sight(scene);
    EXPECT_EQ(sight_at(scene, 2, 2), 1);
    EXPECT_EQ(sight_at(scene, 8, 8), 2);
    EXPECT_EQ(sight_at(scene, 10, 0), 0);
}

// A refresh turns back only the cells it marked last time; over ships that
// move, sight points that come and go, cells cleared behind its back and the
// grid swapped for another seat's, it must leave the grid exactly as a walk
// of the whole map does. A copy of the scene has a grid of its own, which
// its refresh walks whole.
TEST(Sight, RefreshOfItsOwnMarksAgreesWithTheWalk) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::uint32_t state = seed;
        // A small generator of its own makes every run from a seed repeat, so the seed and step in
        // a failure's trace lead back to it. The upper bits are used because the low bits of such
        // a generator repeat after a short period.
        auto draw = [&](std::uint32_t range) {
            state = state * 1103515245U + 12345U;
            return (state >> 16) % range;
        };
        Scene scene = open_sea(24, 18);
        for (std::uint32_t i = 0; i < 6; ++i)
            scene.objects.push_back(ship_on_cell(
                ObjectId{i + 1}, static_cast<std::int32_t>(draw(24)),
                static_cast<std::int32_t>(draw(18)), i % 3 == 2 ? Side{3, 0} : Side{1, 0},
                static_cast<std::uint8_t>(draw(10))));
        std::vector<std::uint8_t> other_seat(scene.map.sight.size(), 0);
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            for (Object& o : scene.objects) {
                // Some ships leave the map on the west and north.
                o.x = cell_centre(static_cast<std::int32_t>(draw(26)) - 2);
                o.y = cell_centre(static_cast<std::int32_t>(draw(20)) - 2);
                o.asleep = draw(5) == 0;
            }
            switch (draw(6)) {
            case 0:
                scene.combat.sight_points.push_back({static_cast<std::int32_t>(draw(24)),
                                                     static_cast<std::int32_t>(draw(18)), draw(6),
                                                     1.0F});
                break;
            case 1:
                if (!scene.combat.sight_points.empty()) scene.combat.sight_points.pop_back();
                break;
            case 2:
                // The value drawn is 0 or 1, so this never plants a 2 that the refresh did not
                // mark itself.
                scene.map.sight[draw(24 * 18)] = static_cast<std::uint8_t>(draw(2));
                break;
            case 3:
                // The grid that comes in may still hold 2s from the last time it was in place, and
                // these have to turn to 1 as well.
                std::swap(scene.map.sight, other_seat);
                break;
            default:
                break;
            }
            // The copy is taken before either refresh, so both start from the same grid. Taken
            // afterwards, it would have nothing left to disagree about.
            Scene walked = scene;
            update_sight(walked);
            update_sight(scene);
            ASSERT_EQ(scene.map.sight, walked.map.sight);
        }
    }
}

TEST(Sight, BuildingsAndSleepers) {
    Scene scene = open_sea(20, 20);
    scene.objects.push_back(building_at(ObjectId{1}, 50, {5, 5}, {1, 0}));
    update_sight(scene);
    // Four discs of radius 2 around the 2 × 2 footprint: the cells of a
    // less the four corners of its bounding 6 × 6 square, two cells each.
    EXPECT_EQ(seen_now(scene), 32U);
    Scene asleep = open_sea(20, 20);
    asleep.objects.push_back(building_at(ObjectId{1}, 50, {5, 5}, {1, 0}));
    // A sleeping building gives no sight at all, not even of its own footprint.
    asleep.objects[0].asleep = 1.0F;
    update_sight(asleep);
    EXPECT_EQ(seen_now(asleep), 0U);
}

TEST(Sight, ShipRadiusByClassAndArms) {
    Levels levels{};
    Object boat = ship_on_cell(ObjectId{1}, 0, 0, {1, 0}, 0);
    EXPECT_EQ(ship_sight_radius(boat, levels), 1U);
    Object royal = ship_on_cell(ObjectId{1}, 0, 0, {1, 0}, 2);
    EXPECT_EQ(ship_sight_radius(royal, levels), 3U);
    Object fire = ship_on_cell(ObjectId{1}, 0, 0, {1, 0}, 8);
    EXPECT_EQ(ship_sight_radius(fire, levels), 3U);
    Object killer = ship_on_cell(ObjectId{1}, 0, 0, {1, 0}, 6);
    killer.combat->weapons = {6};
    EXPECT_EQ(ship_sight_radius(killer, levels), 5U);
    // Level 2 at this index takes the radius from 5 to 6, one cell and not two.
    levels.reach[2] = 2;
    EXPECT_EQ(ship_sight_radius(killer, levels), 6U);
    // An object without a ship part has radius 0 here; the discs of buildings do not come from
    // this function.
    Object building = building_at(ObjectId{1}, 57, {0, 0}, {1, 0});
    EXPECT_EQ(ship_sight_radius(building, levels), 0U);
}

TEST(Sight, Visibility) {
    Scene scene = open_sea(10, 10);
    scene.objects.push_back(ship_on_cell(ObjectId{1}, 1, 1, {1, 0}));
    scene.objects.push_back(ship_on_cell(ObjectId{2}, 8, 8, {3, 0}));
    scene.objects.push_back(building_at(ObjectId{3}, 57, {8, 7}, {3, 0}));
    // Both foreign objects stand on cells seen before but not now. That is enough to show the
    // building and not the ship, while the human's own ship shows on a cell that is still 0.
    scene.map.sight[8 + 8 * 10] = 1;
    scene.map.sight[8 + 7 * 10] = 1;
    EXPECT_TRUE(is_object_visible(scene, scene.objects[0]));
    EXPECT_FALSE(is_object_visible(scene, scene.objects[1]));
    EXPECT_TRUE(is_object_visible(scene, scene.objects[2]));
    scene.tick.shoals_gone[ObjectId{3}] = 1.0F;
    EXPECT_FALSE(is_object_visible(scene, scene.objects[2]));
    // Without fog every cell reads as 2, even (50, 50), which is off this 10 × 10 map.
    scene.map.fog = false;
    EXPECT_TRUE(is_object_visible(scene, scene.objects[1]));
    EXPECT_EQ(sight_at(scene, 50, 50), 2);
    // A hazard that is not up is hidden even without fog.
    scene.combat.hazards[ObjectId{2}].state = HazardState::Gone;
    EXPECT_FALSE(is_object_visible(scene, scene.objects[1]));
}

TEST(SightPoints, RunOutTogether) {
    Scene scene = open_sea(10, 10);
    // With a step of 0.04 the first point falls below zero and the third lands on it, and both
    // must go in the same call. They stand on either side of the one that stays, so removal must
    // neither skip an entry nor drop the wrong one.
    scene.combat.sight_points = {{1, 1, 2, 0.03F}, {5, 5, 1, 0.5F}, {2, 2, 3, 0.04F}};
    step_sight_points(scene, 0.04F);
    ASSERT_EQ(scene.combat.sight_points.size(), 1U);
    EXPECT_EQ(scene.combat.sight_points[0].x, 5);
    EXPECT_FLOAT_EQ(scene.combat.sight_points[0].time, 0.46F);
}

} // namespace
} // namespace saltmarch
