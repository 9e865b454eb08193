#include "game/assets/game_data.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/firing_pass.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

struct Battle : Small {
    GameData data{};
    SpriteTables sprites{};
    Battle() {
        scene.map.masks.width = 16;
        scene.map.masks.height = 16;
    }
    Object& armed(Side side, Cell cell, std::uint8_t ship_class, std::uint32_t bowmen) {
        Object& o = ship(side, cell, ship_class);
        o.ship->crew.squads = {bowmen, 0, 0};
        sync_arms_conditions(o);
        o.ship->behaviour.players = 0xFFFFFFFFU;
        o.ship->behaviour.classes = 0xFFFFFFFFU;
        o.ship->behaviour.positions = 0xFF;
        return o;
    }
};

TEST(FireVolley, BoatsAndMerchantsNeverFire) {
    for (std::uint8_t c : {std::uint8_t{0}, std::uint8_t{1}}) {
        Battle b;
        Object& boat = b.armed(greek, {2, 2}, c, 2);
        boat.ship->items_ready[0] = true;
        boat.ship->behaviour.aims[0].target = ObjectId{2};
        b.ship(persian, {3, 2});
        EXPECT_EQ(fire_volley(b.scene, 0, 0xF, false, b.data, b.sprites), 0);
        EXPECT_TRUE(b.scene.combat.shots.empty());
        EXPECT_FALSE(b.scene.objects[0].ship->lcg);
    }
}

// One bowman squad against a ship: the roll, the damage and the reload, all
// from the shooter's own generator.
TEST(FireVolley, RollDamageStrikesAndReload) {
    for (std::uint32_t squads : {1U, 2U}) {
        for (std::uint32_t seed = 1; seed < 30; ++seed) {
            Battle b;
            b.scene.tick.ticks = 1000;
            Object& s = b.armed(greek, {2, 2}, 3, squads);
            s.ship->lcg = RngState{seed * 2654435761U};
            s.ship->items_ready[0] = true;
            s.ship->behaviour.aims[0].target = ObjectId{2};
            s.ship->experience = 9900;
            // Hit figure 15: chance 58; one marine squad aboard.
            b.ship(persian, {4, 3}, 4).ship->crew.squads = {1, 0, 0};
            RngState st = *s.ship->lcg;
            const std::uint32_t roll = draw(st) % 100;
            // The aim point on the target draws from the target's generator.
            const std::uint32_t reload = draw(st) % 30;

            EXPECT_EQ(fire_volley(b.scene, 0, 0x1, false, b.data, b.sprites), 0x1);
            const Ship& after = *b.scene.objects[0].ship;
            EXPECT_EQ(*after.lcg, st);
            EXPECT_EQ(after.fire_times[0], 1000 + 50 + reload);
            const bool hit = roll < 58;
            EXPECT_EQ(after.experience, hit ? 10000 : 9920);
            ASSERT_EQ(b.scene.combat.shots.size(), 1U);
            const Shot& shot = b.scene.combat.shots[0];
            const std::uint32_t power = 5 * 15 * squads;
            const std::uint32_t y = hit ? 100 : 58;
            // Arrows do nothing to a hull; they fall on the crew: one squad
            // of a ship of size 10, at 45 / 5 of the hull figure.
            const float d = static_cast<float>(power * y / 100) / 15.0F;
            EXPECT_EQ(shot.damage, 0.0F);
            EXPECT_FLOAT_EQ(shot.wounds, d * 1.0F / 10.0F * 15.0F * 9.0F);
            EXPECT_EQ(shot.strikes, hit || squads > 1);
            EXPECT_EQ(shot.item, 0);
            EXPECT_EQ(shot.target, ObjectId{2U});
        }
    }
}

TEST(FireVolley, OutOfReachAndGoneTargetsSkip) {
    Battle b;
    Object& s = b.armed(greek, {2, 2}, 3, 1);
    s.ship->items_ready[0] = true;
    s.ship->behaviour.aims[0].target = ObjectId{2};
    b.ship(persian, {6, 2}); // four cells: beyond the bowmen
    EXPECT_EQ(fire_volley(b.scene, 0, 0x1, false, b.data, b.sprites), 0);
    b.scene.objects[0].ship->behaviour.aims[0].target = ObjectId{77};
    EXPECT_EQ(fire_volley(b.scene, 0, 0x1, false, b.data, b.sprites), 0);
    EXPECT_TRUE(b.scene.combat.shots.empty());
    EXPECT_FALSE(b.scene.objects[0].ship->lcg);
}

TEST(FireVolley, FireShipsNeverRollAndBurnHotter) {
    Battle b;
    b.scene.sides.flame = 5.0F;
    Object& s = b.armed(greek, {2, 2}, 8, 0);
    s.combat->hull = 65.0F * 650.0F / 15.0F;
    s.combat->weapons = {9};
    s.ship->heroes = {1};
    s.ship->items_ready[9] = true;
    s.ship->behaviour.aims[3].target = ObjectId{2};
    b.ship(persian, {3, 2});
    s.ship->lcg = RngState{99U};
    EXPECT_EQ(fire_volley(b.scene, 0, 0x8, false, b.data, b.sprites), 0x8);
    // Firepower 650 × 15 at full hull, × 1.5 for the flame, × 1.5 for the
    // hero, and × 1.5 for the fire itself.
    const std::uint32_t d = 650U * 1500U / 100U * 150U / 100U * 150U / 100U;
    EXPECT_FLOAT_EQ(b.scene.combat.shots.at(0).damage, static_cast<float>(d * 150U / 100U) / 15.0F);
    EXPECT_TRUE(b.scene.combat.shots[0].flaming);
    EXPECT_EQ(b.scene.objects[0].ship->experience, 0);
}

TEST(FiringPass, FreeFireOnItsOwnTicks) {
    Battle b;
    Object& s = b.armed(greek, {2, 2}, 3, 2); // id 1
    s.ship->behaviour.fire_state = FireState::Free;
    s.ship->behaviour.guard = true;
    b.ship(persian, {4, 2}); // id 2
    b.ship(greek, {2, 3});   // id 3: own side
    for (std::uint32_t t = 0; t < 4; ++t) {
        b.scene.tick.ticks = 100 + t;
        step_firing_pass(b.scene, b.data, b.sprites);
        const std::size_t want = ((100 + t) & 3U) >= 1 ? 1 : 0;
        EXPECT_EQ(b.scene.combat.shots.size(), want) << t;
    }
    const Ship& after = *b.scene.objects[0].ship;
    EXPECT_EQ(b.scene.combat.shots.at(0).target, ObjectId{2U});
    EXPECT_GE(after.fire_times[0], 101U + 50U);
    EXPECT_LE(after.fire_times[0], 101U + 79U);
    EXPECT_EQ(after.positions_ready, (std::array<bool, 4>{}));
    // Reloading: the next turns fire nothing until the time has come.
    for (std::uint32_t t = 104; t < after.fire_times[0]; ++t) {
        b.scene.tick.ticks = t;
        step_firing_pass(b.scene, b.data, b.sprites);
    }
    EXPECT_EQ(b.scene.combat.shots.size(), 1U);
}

// A boat's or merchant's turn follows its capabilities as they are at the
// pass: without the attack command it takes none, and once it has the
// command (a captured ship is given every one) it readies its arms on its
// next turn.
TEST(FiringPass, BoatsAndMerchantsTakeTurnsByTheirAttackCommand) {
    const std::uint32_t without = ~std::uint32_t{command_attack};
    struct Row {
        const char* label;
        std::uint8_t ship_class;
        std::uint32_t caps;
        std::uint32_t caps_later;
        bool ready_first;
        bool ready_later;
    };
    for (const Row& row : {
             Row{"boat with", 0, 0xFFFFFFFFU, 0xFFFFFFFFU, true, true},
             Row{"merchant with", 1, 0xFFFFFFFFU, 0xFFFFFFFFU, true, true},
             Row{"boat without", 0, without, without, false, false},
             Row{"merchant captured", 1, without, 0xFFFFFFFFU, false, true},
             Row{"warship without", 3, without, without, false, false},
         }) {
        Battle b;
        Object& s = b.armed(greek, {2, 2}, row.ship_class, 2); // id 1
        s.ship->caps = row.caps;
        s.ship->behaviour.fire_state = FireState::Free;
        s.ship->behaviour.guard = true;
        b.ship(persian, {4, 2});
        b.scene.tick.ticks = 101;
        step_firing_pass(b.scene, b.data, b.sprites);
        EXPECT_EQ(b.scene.objects[0].ship->items_ready[0], row.ready_first) << row.label;
        b.scene.objects[0].ship->caps = row.caps_later;
        for (std::uint32_t t = 102; t <= 105; ++t) {
            b.scene.tick.ticks = t;
            step_firing_pass(b.scene, b.data, b.sprites);
        }
        EXPECT_EQ(b.scene.objects[0].ship->items_ready[0], row.ready_later) << row.label;
    }
}

TEST(FiringPass, AimedFireFallsBackToPursuitAndArrives) {
    Battle b;
    Object& s = b.armed(greek, {2, 2}, 3, 2);
    set_aims(s, ObjectId{2}, 3 * 4, 0x1);
    ASSERT_EQ(s.ship->behaviour.fire_state, FireState::Pursuit);
    s.ship->behaviour.fire_state = FireState::Aimed;
    b.ship(persian, {9, 2}); // id 2, out of every reach
    b.scene.tick.ticks = 1;
    step_firing_pass(b.scene, b.data, b.sprites);
    EXPECT_EQ(b.scene.objects[0].ship->behaviour.fire_state, FireState::Pursuit);
    // Pursuit: closes to distance 2 (the bowmen reach two and three alike),
    // so a target two cells away is reached.
    b.scene.objects[1].x = 4 * 64 + 32;
    b.scene.tick.ticks = 5;
    step_firing_pass(b.scene, b.data, b.sprites);
    EXPECT_EQ(b.scene.objects[0].ship->behaviour.fire_state, FireState::Aimed);
    EXPECT_EQ(b.scene.objects[0].ship->attack_step, 1);
    b.scene.tick.ticks = 9;
    step_firing_pass(b.scene, b.data, b.sprites);
    EXPECT_EQ(b.scene.combat.shots.size(), 1U);
}

TEST(FiringPass, PursuitDropsATargetThatChangedSides) {
    Battle b;
    Object& s = b.armed(greek, {2, 2}, 3, 2);
    s.ship->behaviour.guard = true;
    set_aims(s, ObjectId{2}, 3 * 4, 0x1);
    b.ship(greek, {9, 2});
    s.ship->task = Task{Task::Attack{.target = ObjectId{2}, .jam = std::nullopt}};
    b.scene.tick.ticks = 1;
    step_firing_pass(b.scene, b.data, b.sprites);
    const Ship& after = *b.scene.objects[0].ship;
    EXPECT_EQ(after.behaviour.fire_state, FireState::Free);
    EXPECT_TRUE(after.firing);
    EXPECT_FALSE(after.task);
}

} // namespace
} // namespace saltmarch
