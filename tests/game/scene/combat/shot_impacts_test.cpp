/*
 * Checks what happens when a shot reaches its end: which sound is picked, what land_shot does to
 * the thing hit, and how step_shot_impacts works off the list of arrived shots. Shots are built
 * already aimed, so no launch or flight is involved. Sound names are drawn from the scene's gull
 * generator, and the tests run a copy of it alongside to prove how many draws were taken. Damage
 * is given in points, but several targets count it in fifteenths of a point.
 */
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/shot_impacts.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Aims at where the target stands now; a target moved afterwards would not be followed. Kind and
// item get the same number, and the flaming and volcanic flags keep their defaults, so a test that
// needs them sets them itself.
Shot at_object(const Object& target, std::uint8_t kind, float damage) {
    Shot s{};
    s.letter = kind;
    s.item = kind;
    s.from = {0.0F, 0.0F};
    s.to = {target.x, target.y};
    s.target = target.id;
    s.strikes = true;
    s.damage = damage;
    s.by = human;
    s.shooter = ObjectId{1};
    return s;
}

TEST(ImpactSound, TheTableByKindAndImpact) {
    struct Row {
        std::uint8_t kind;
        std::uint32_t n;
        bool sea;
        std::optional<std::string_view> one_of;
        bool draws;
    };
    const Row rows[] = {
        {0, 2, true, "aas005", true},        {0, 4, false, "bowlan", true},
        {9, 3, false, std::nullopt, false},  {11, 2, true, std::nullopt, false},
        {15, 1, true, "quick1", true},       {16, 2, true, "splash1", false},
        {17, 4, false, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(unsigned{row.kind});
        OrderWorld world;
        // The copy is taken before the call and drawn from once if the row says so. Equal states
        // afterwards prove exactly one draw or none, which matters because an extra draw would
        // shift whatever is drawn next. Kind 16 has a sound but only one name, so it draws
        // nothing.
        RngState gulls = world.scene.tick.gull_rng;
        EXPECT_EQ(impact_sound(world.scene, row.kind, row.n, row.sea), row.one_of);
        if (row.draws) draw(gulls);
        EXPECT_EQ(world.scene.tick.gull_rng, gulls);
    }
}

TEST(LandShot, AShipTakesHullCrewAndTheBlowMark) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human);
    Object& target = world.ship(ObjectId{2}, 3, rival, 640.0F, 320.0F);
    target.ship->crew.squads = {2, 0, 0};
    Shot shot = at_object(target, 0, 4.0F);
    RngState gulls = world.scene.tick.gull_rng;
    land_shot(world.scene, shot, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, 96.0F);
    EXPECT_EQ(world.get(ObjectId{2}).ship->blow, 4U);
    // A hit on a ship: impact 1, one of two names drawn from the gulls.
    ASSERT_EQ(world.scene.tick.sound_events.size(), 1U);
    // The copy repeats the single draw that landing made: an even number gives the first name, an
    // odd one the second.
    const std::uint32_t r = draw(gulls);
    EXPECT_EQ(world.scene.tick.sound_events[0].name, r % 2 == 0 ? "bowla1" : "strel1");
    EXPECT_EQ(world.scene.tick.gull_rng, gulls);
}

TEST(LandShot, WhatTheHitDoesByWhatWasHit) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human);
    // A ship on the slip only notes the hit.
    Object& slip = world.ship(ObjectId{2}, 3, rival, 640.0F, 320.0F);
    slip.ship->build = Build{};
    land_shot(world.scene, at_object(slip, 5, 2.0F), world.data, world.images);
    EXPECT_EQ(world.get(ObjectId{2}).combat->hull, 100.0F);
    EXPECT_EQ(world.get(ObjectId{2}).ship->build->hit_count, 1U);
    // The hit is kept as the shot's kind and its damage in fifteenths: 2.0 × 15 = 30. The hull
    // stays at 100.
    EXPECT_EQ(world.get(ObjectId{2}).ship->build->hits[0], (BuildHit{5, 30}));
    // Quick lime blinds a building for 200 ticks.
    Object& port = world.building(ObjectId{3}, 57, rival, {12, 5});
    land_shot(world.scene, at_object(port, 10, 1.0F), world.data, world.images);
    // 200 ticks of 0.04 seconds make 8.0. The shot's own damage of 1.0 is not taken from the hull.
    EXPECT_FLOAT_EQ(world.get(ObjectId{3}).combat->lime, 8.0F);
    EXPECT_EQ(world.get(ObjectId{3}).combat->hull, 100.0F);
    // Under magic protection a flaming shot of 3.0 does 2.0: 45 fifteenths
    // become 30.
    Object& yard = world.building(ObjectId{4}, 58, rival, {14, 5});
    yard.combat->protect_magic = 5.0F;
    Shot fiery = at_object(yard, 3, 3.0F);
    fiery.flaming = true;
    land_shot(world.scene, fiery, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{4}).combat->hull, 98.0F);
    // A gorgon goes to its own hit: 2 points are 30 of its fifteenths, and
    // its hull shows what is left of them.
    Object& gorgon = world.building(ObjectId{5}, 506, std::nullopt, {16, 5});
    Gorgon& risen = world.scene.combat.gorgons[ObjectId{5}];
    risen.state = GorgonState::Gazing;
    // 1500 fifteenths are 100 points. After the hit 1470 remain, and 1470 / 15 = 98 is what the
    // hull shows.
    risen.hp = 1500;
    // The earlier shots left their sounds in the list, so it is emptied to make sure the last name
    // comes from this hit.
    world.scene.tick.sound_events.clear();
    land_shot(world.scene, at_object(gorgon, 0, 2.0F), world.data, world.images);
    EXPECT_EQ(world.scene.combat.gorgons[ObjectId{5}].hp, 1470);
    EXPECT_FLOAT_EQ(world.get(ObjectId{5}).combat->hull, 98.0F);
    ASSERT_FALSE(world.scene.tick.sound_events.empty());
    EXPECT_EQ(world.scene.tick.sound_events.back().name, "hitmed");
}

TEST(LandShot, MissesAndLavaBombsFindTheirCell) {
    OrderWorld world;
    // Turns cell (6, 5) of the 32-wide sea mask into land. The ship below stands on that cell,
    // which is why the miss sounds as one on land.
    world.scene.map.masks.sea[5 * 32 + 6] = 0;
    // A shot that does not strike misses; on land it is impact 4.
    Object& ship = world.ship(ObjectId{2}, 3, rival, 6 * 64 + 10, 5 * 64 + 10);
    // The shot still ends exactly on the ship. Only the cleared strikes flag makes it a miss, not
    // any distance.
    Shot miss = at_object(ship, 0, 4.0F);
    miss.strikes = false;
    land_shot(world.scene, miss, world.data, world.images);
    EXPECT_EQ(world.get(ObjectId{2}).combat->hull, 100.0F);
    EXPECT_EQ(world.scene.tick.sound_events.back().name, "bowlan");
    // A lava bomb on empty sea only splashes.
    Shot bomb{};
    bomb.letter = 16;
    bomb.volcanic = true;
    bomb.to = {20 * 64 + 5, 20 * 64 + 5};
    land_shot(world.scene, bomb, world.data, world.images);
    EXPECT_EQ(world.scene.tick.sound_events.back().name, "splash1");
    // On the ship's cell it takes the ship: weight 18 × 80 / load 18.
    Shot lava{};
    lava.letter = 5;
    lava.volcanic = true;
    // The bomb names no target, so the ship is found by the cell of the end point: (424, 360) and
    // the ship's (394, 330) both fall in cell (6, 5). Its damage is left at zero, and the 80
    // points come from the weight instead.
    lava.to = {6 * 64 + 40, 5 * 64 + 40};
    land_shot(world.scene, lava, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, 100.0F - 80.0F);
}

TEST(ShotImpacts, ArrivedShotsLandFromTheLast) {
    OrderWorld world;
    world.ship(ObjectId{2}, 3, rival, 640.0F, 320.0F);
    world.ship(ObjectId{3}, 3, rival, 960.0F, 320.0F);
    // The references are taken only after both ships are in, since the object list is a vector and
    // may move its members as it grows.
    const Object& a = world.get(ObjectId{2});
    const Object& b = world.get(ObjectId{3});
    world.scene.combat.shots = {at_object(a, 0, 1.0F), at_object(b, 0, 1.0F),
                                at_object(b, 0, 1.0F)};
    // The second shot is turned on ship 2 as well, but with its own end point, so the x of each
    // sound tells which shot landed first.
    world.scene.combat.shots[1].target = ObjectId{2};
    world.scene.combat.shots[1].to = {700.0F, 320.0F};
    world.scene.combat.arrived_shots = {0, 1};
    step_shot_impacts(world.scene, TickCall{}, world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 1U);
    // Landing from the last index down lets a shot be taken out without shifting the arrived ones
    // still to come. The shot that had not arrived survives, and ship 2 has lost one point to each
    // of the other two: 100 - 2 = 98.
    EXPECT_EQ(world.scene.combat.shots[0].target, ObjectId{3U});
    ASSERT_EQ(world.scene.tick.sound_events.size(), 2U);
    EXPECT_EQ(world.scene.tick.sound_events[0].x, 700.0F);
    EXPECT_EQ(world.scene.tick.sound_events[1].x, 640.0F);
    EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, 98.0F);
    EXPECT_TRUE(world.scene.combat.arrived_shots.empty());
}

} // namespace
} // namespace saltmarch
