/*
 * Fires volleys through engage_target in small built worlds and checks the shots that land in
 * scene.combat.shots. A test sets up shooter and target, hands over a Strike and compares a shot's
 * damage, wounds, wear and end points with figures worked out by hand. The scene's generator in
 * scene.tick.rng is shared state: tests that depend on the rolls copy it before the call, replay
 * the draws on the copy and compare both states at the end. The later tests cover what a volley
 * does besides shooting, namely the attacked ship's reply and the computer player's record of
 * attacks.
 */
#include "game/scene/combat/strikes.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Leaves aim, damage, hit and flaming at their defaults, so a test that needs a fixed outcome has
// to set them itself.
Strike volley(ObjectId attacker, ObjectId target, std::vector<std::uint8_t> kinds) {
    Strike s{};
    s.kinds = std::move(kinds);
    s.owner = human;
    s.origin_mode = 2;
    s.target = target;
    s.attacker = attacker;
    return s;
}

// The shot's chance from 100 draws: the roll is one step of the scene
// generator, state >> 16 mod 100.
std::uint32_t roll_after(RngState& state) {
    // The state is taken by reference and moves on one step per call, so a caller must roll once
    // per shot and in shot order to stay level with the scene.
    return draw(state) % 100;
}

TEST(EngageTarget, AVolleyWithoutAimDrawsOncePerShot) {
    OrderWorld world;
    Object& shooter = world.ship(ObjectId{1}, 3, human, 320.0F, 320.0F);
    shooter.combat->weapons = {5, 5};
    // Three cells east: r = 192 × 33 / (9 × 64) = 11; Royal Ship evasion 20.
    world.ship(ObjectId{2}, 2, rival, 512.0F, 320.0F);
    // Copied before the volley, because engage_target advances the scene's own generator and the
    // replay below must start from the same state.
    RngState state = world.scene.tick.rng;
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {5, 5}), world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 2U);
    // The sum is 52, so rolls 0 to 51 hit and 52 to 99 miss.
    const std::int32_t chance = 20 + 43 - 11;
    for (const Shot& shot : world.scene.combat.shots) {
        std::uint32_t roll = roll_after(state);
        // Two catapults: a miss still carries the chance.
        float h = static_cast<std::uint32_t>(chance) > roll ? 100.0F : static_cast<float>(chance);
        // A hit gives 100 / 100 × 80 = 80, a miss 52 / 100 × 80 = 41.6.
        float d = h / 100.0F * 80.0F;
        // Size 21 (class) + 0: the hull takes d × 21 / 21.
        EXPECT_FLOAT_EQ(shot.damage, d);
        // Holds for both outcomes of the roll: with two catapults even the reduced shot counts as
        // striking.
        EXPECT_TRUE(shot.strikes);
        EXPECT_EQ(shot.from, (Point{320.0F, 320.0F}));
        // No aim point: a shot that strikes flies at the target itself.
        EXPECT_EQ(shot.to, (Point{512.0F, 320.0F}));
        EXPECT_EQ(shot.letter, 5);
        EXPECT_EQ(shot.shooter, ObjectId{1U});
        EXPECT_EQ(shot.by, human);
    }
    // Equal states after two replayed draws show that the volley drew exactly once per shot and
    // for nothing else.
    EXPECT_EQ(world.scene.tick.rng, state);
}

TEST(EngageTarget, GreekFireAlwaysHitsYetDraws) {
    OrderWorld world;
    world.ship(ObjectId{1}, 8, human).combat->weapons = {9};
    world.ship(ObjectId{2}, 3, rival, 2000.0F, 320.0F);
    RngState state = world.scene.tick.rng;
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {9}), world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 1U);
    EXPECT_TRUE(world.scene.combat.shots[0].strikes);
    // The fire ship's fire flies as its own kind, burning.
    EXPECT_EQ(world.scene.combat.shots[0].letter, 12);
    EXPECT_EQ(world.scene.combat.shots[0].variant, 1);
    // The value is thrown away, since the fire hits whatever the roll; the step alone matters, as
    // later draws would shift without it.
    draw(state);
    EXPECT_EQ(world.scene.tick.rng, state);
}

TEST(EngageTarget, AMissByASingleCatapultOnAShipCarriesNothing) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human).combat->weapons = {5};
    // Far away: the chance is 0 and every roll misses.
    world.ship(ObjectId{2}, 3, rival, 320.0F + 64.0F * 30.0F, 320.0F);
    // A building as second target, to be fired at from the same distant ship; of its shot just the
    // presence is checked, through the count of two.
    world.building(ObjectId{3}, 57, rival, {31, 5});
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {5}), world.data, world.images);
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{3}, {5}), world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 2U);
    const Shot& miss = world.scene.combat.shots[0];
    EXPECT_FALSE(miss.strikes);
    EXPECT_EQ(miss.damage, 0.0F);
    // It flies 16 to 48 pixels wide of the target on each axis.
    const float dx = std::fabs(miss.to.x - (320.0F + 64.0F * 30.0F));
    const float dy = std::fabs(miss.to.y - 320.0F);
    EXPECT_TRUE(dx >= 16.0F && dx <= 48.0F) << dx;
    EXPECT_TRUE(dy >= 16.0F && dy <= 48.0F) << dy;
}

// With hit, damage and aim given in the strike, the expected figures rest on no roll, and the 100
// points can be followed through protection, armour and the split by size.
TEST(EngageTarget, ProtectionArmourAndTheSplitOverAShip) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human);
    Object& target = world.ship(ObjectId{2}, 3, rival, 640.0F, 320.0F);
    target.combat->protect_weapons = 10.0F;
    target.ship->armour = 1;
    target.ship->crew.squads = {1, 1, 0};
    target.combat->weapons = {6};
    world.scene.sides.research_levels[rival].armour_kinds[1] = 2;
    Strike s = volley(ObjectId{1}, ObjectId{2}, {6});
    s.aim = Pixel{640, 320};
    s.damage = 100.0F;
    s.hit = true;
    s.flaming = true;
    engage_target(world.scene, s, world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 1U);
    const Shot& shot = world.scene.combat.shots[0];
    // e = 0.2 × (1 - 0.33); size = 1 armour + 18 class + 2 weapon weight.
    float d = 100.0F * 0.2F * (1.0F - 33.0F / 100.0F);
    // d is 13.4 and the sizes add up to 21, so the hull gets 13.4 × 18 / 21 = 11.49. The armour's
    // own 1 / 21 shows up in none of the three figures.
    EXPECT_FLOAT_EQ(shot.damage, d * 100.0F / 100.0F * (18.0F / 21.0F));
    EXPECT_FLOAT_EQ(shot.wounds, d * 2.0F / 21.0F * 15.0F * (80.0F / 200.0F));
    // The weapons' part is 13.4 × 2 / 21 × 15 = 19.14; the wounds above are the same amount times
    // 80 / 200, or 7.66.
    EXPECT_FLOAT_EQ(shot.wear, d * 2.0F / 21.0F * 15.0F);
    EXPECT_TRUE(shot.flaming);
    EXPECT_EQ(shot.to, (Point{640.0F, 320.0F}));
    // A fort under the same protection takes it whole.
    world.building(ObjectId{3}, 52, rival, {12, 12}).combat->protect_weapons = 10.0F;
    // The rest of the strike stays as it was, so the fort meets the same 100 points, and its
    // result differs through the target alone.
    s.target = ObjectId{3};
    engage_target(world.scene, s, world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 2U);
    EXPECT_FLOAT_EQ(world.scene.combat.shots[1].damage, 100.0F);
}

TEST(EngageTarget, AWalkersBlowIsItsStrengthByHealth) {
    OrderWorld world;
    world.building(ObjectId{1}, 500, std::nullopt, {3, 3});
    world.building(ObjectId{2}, 57, rival, {5, 5});
    Strike s{};
    s.kinds = {0};
    // In this mode the shot runs from launch_point to blow_point, as the from and to checks below
    // show, and not between the two objects' positions.
    s.origin_mode = 1;
    s.blow_point = {300, 310};
    s.launch_point = {200, 210};
    s.health = 55;
    s.blow_hit = true;
    s.target = ObjectId{2};
    s.attacker = ObjectId{1};
    RngState state = world.scene.tick.rng;
    engage_target(world.scene, s, world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 1U);
    const Shot& shot = world.scene.combat.shots[0];
    // Band 4: 775 per mille of round(7 × 15) = 105 → 81 fifteenths.
    float d = 81.0F / 15.0F;
    EXPECT_FLOAT_EQ(shot.wounds, 0.0F);
    EXPECT_FLOAT_EQ(shot.damage, d);
    EXPECT_EQ(shot.to, (Point{300.0F, 310.0F}));
    EXPECT_EQ(shot.from, (Point{200.0F, 210.0F}));
    EXPECT_EQ(shot.variant, 6);
    EXPECT_FALSE(shot.by);
    EXPECT_TRUE(shot.strikes);
    // The outcome comes in with blow_hit, so the generator must not move.
    EXPECT_EQ(world.scene.tick.rng, state);
}

TEST(EngageTarget, TheAttackedSideAnswers) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human).combat->weapons = {5};
    Object& guard = world.ship(ObjectId{2}, 3, rival, 640.0F, 320.0F);
    guard.combat->weapons = {5};
    guard.ship->behaviour.guard = true;
    guard.ship->behaviour.aggressor = true;
    world.scene.computer.computers = Computers{};
    Computer computer{};
    computer.owner = rival;
    // One entry short of the limit of 64: the first volley fills the list and the second finds it
    // full.
    computer.attacks.resize(63);
    world.scene.computer.computers->players.push_back(computer);
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {5}), world.data, world.images);
    const Ship& answered = *world.get(ObjectId{2}).ship;
    EXPECT_EQ(answered.task, (Task{Task::Attack{ObjectId{1}, std::nullopt}}));
    EXPECT_EQ(answered.behaviour.aims[1], (Aim{ObjectId{1}, AimState::Committed, 4}));
    auto& attacks = world.scene.computer.computers->players[0].attacks;
    ASSERT_EQ(attacks.size(), 64U);
    EXPECT_EQ(attacks.back(), (SeenAttack{ObjectId{2}, ObjectId{1}}));
    // The 65th is not recorded.
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {5}), world.data, world.images);
    EXPECT_EQ(attacks.size(), 64U);
    // A missing attacker: the answers stand, no shots fly.
    world.scene.combat.shots.clear();
    // The shots were cleared just before, so the empty list speaks for this call alone.
    engage_target(world.scene, volley(ObjectId{99}, ObjectId{2}, {5}), world.data, world.images);
    EXPECT_TRUE(world.scene.combat.shots.empty());
}

TEST(EngageTarget, TheFlameOfTheSideMakesShotsFlaming) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human).combat->weapons = {5, 5};
    world.ship(ObjectId{2}, 2, rival, 384.0F, 320.0F);
    world.scene.sides.flame = 3.0F;
    // The ship carries two catapults but the volley names one, and one shot flies: the kinds in
    // the strike set the number. Its flaming flag is unset, so the fire comes from the side's
    // flame.
    engage_target(world.scene, volley(ObjectId{1}, ObjectId{2}, {5}), world.data, world.images);
    ASSERT_EQ(world.scene.combat.shots.size(), 1U);
    EXPECT_TRUE(world.scene.combat.shots[0].flaming);
    EXPECT_EQ(world.scene.combat.shots[0].variant, 1);
    // The share is all or nothing in these cases: kinds 0 and 10 leave the hull 0 per cent, 9 and
    // 40 give it 100.
    EXPECT_EQ(hull_share(0), 0U);
    EXPECT_EQ(hull_share(10), 0U);
    EXPECT_EQ(hull_share(9), 100U);
    EXPECT_EQ(hull_share(40), 100U);
}

} // namespace
} // namespace saltmarch
