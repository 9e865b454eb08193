/*
 * Drives the battle phases that run on a scene and checks the state they leave: the forts' random
 * draws, healing by held treasures, spells on ships and buildings, ships' fires and castles that
 * fire. The tests call the phase functions directly and compare combat parts and the records under
 * scene.combat. Where time matters, a test sets scene.tick.ticks by hand before the call. Where it
 * steps one world repeatedly, later checks rely on what the earlier calls left behind.
 */
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/economy/ship_work.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Forts 7, 8 and 3 each get a generator in building_lcgs, kept by id and seeded once. The test
// replays the seeding of fort 7 by hand from a copy of the scene's generator and compares the
// results.
TEST(FortDraws, OwnGeneratorOnceThenDrawsEveryStep) {
    OrderWorld world;
    Scene& scene = world.scene;
    Object& a = world.building(ObjectId{7}, 53, human, {3, 3});
    // A start value that the seeding must replace: asleep becomes a draw modulo 15 times 0.04, so
    // between 0 and 0.56.
    a.asleep = 2.0F;
    world.building(ObjectId{8}, 54, rival, {6, 6}).combat->lime = 0.3F;
    world.building(ObjectId{9}, 55, human, {8, 8});
    // A fort out of the order of the ids: its generator is searched for.
    world.building(ObjectId{3}, 53, rival, {9, 9}).combat->lime = 0.3F;
    SpriteTables sprites;
    // The draws are renewed in the walk that heals and repairs the ships.
    auto renew_fort_draws = [&] {
        renew_fort_draws_heal_ships_then_repair_and_sell(scene, world.data, sprites);
    };
    RngState rng = scene.tick.rng;
    renew_fort_draws();

    std::optional<std::uint32_t> base;
    RngState expect_rng = rng;
    RngState s = object_seed(ObjectId{7}, base, expect_rng);
    // The order of the draws matters: the first from the fort's generator gives asleep, the second
    // the fire seed. The generator stored for the fort is the state after these two.
    EXPECT_FLOAT_EQ(*world.get(ObjectId{7}).asleep, static_cast<float>(draw(s) % 15) * 0.04F);
    const std::uint32_t fire_seed = draw(s);
    EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{7}), s);
    // One object_seed call accounts for the scene generator's whole change, although the phase
    // seeded three forts in this step.
    EXPECT_EQ(scene.tick.rng, expect_rng);
    FortFire fire{};
    fire.seed = RngState{fire_seed};
    renew_fire_draws(fire);
    EXPECT_EQ(world.get(ObjectId{7}).combat->fire.draws, fire.draws);
    // The limed fort has its generator but keeps its draws.
    EXPECT_TRUE(scene.combat.building_lcgs.contains(ObjectId{8}));
    EXPECT_EQ(world.get(ObjectId{8}).combat->fire.draws, WeaponKindU32{});
    EXPECT_FALSE(scene.combat.building_lcgs.contains(ObjectId{9}));

    // A fort with its generator is not seeded again; from state 0 the first
    // draw is the third state's upper half.
    world.get(ObjectId{7}).combat->fire.seed = RngState{0};
    RngState kept = scene.combat.building_lcgs.at(ObjectId{7});
    const RngState kept_out_of_order = scene.combat.building_lcgs.at(ObjectId{3});
    renew_fort_draws();
    EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{7}), kept);
    EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{3}), kept_out_of_order);
    EXPECT_EQ(scene.combat.building_lcgs.size(), 3U);
    EXPECT_EQ(world.get(ObjectId{7}).combat->fire.draws[0], 0xA704U);

    // A list put in its place (a loaded game's) without the generators of
    // forts 7 and 8: they are seeded again.
    scene.combat.building_lcgs = {{ObjectId{3}, kept_out_of_order}};
    renew_fort_draws();
    EXPECT_TRUE(scene.combat.building_lcgs.contains(ObjectId{7}));
    EXPECT_TRUE(scene.combat.building_lcgs.contains(ObjectId{8}));
    EXPECT_EQ(scene.combat.building_lcgs.at(ObjectId{3}), kept_out_of_order);
    EXPECT_EQ(scene.combat.building_lcgs.size(), 3U);
}

TEST(FortHealing, HeldTreasuresMendArmsAndWalls) {
    struct Row {
        const char* label;
        std::vector<Treasure> held;
        int calls;
        std::uint8_t condition;
        float hull;
        float healing;
    };
    // One percent costs 1000. At 500 a tick, two ticks reach it and leave 0; a third leaves 500
    // waiting. With items of 500 and 1000 of kind 16, one tick leaves 0, so the last item sets the
    // rate; a sum of 1500 would leave 500.
    const Row rows[] = {
        {"500 a tick: one percent every second tick", {{16, 500, 0}}, 2, 51, 51.0F, 0.0F},
        {"three ticks keep the rest", {{16, 500, 0}}, 3, 51, 51.0F, 500.0F},
        {"kind 15 mends the arms only", {{16, 500, 0}, {15, 1000, 0}}, 1, 51, 50.0F, 0.0F},
        {"the last item of kind 15 or 16 gives the rate",
         {{16, 500, 0}, {9, 7, 0}, {16, 1000, 0}},
         1,
         51,
         51.0F,
         0.0F},
        {"no healing treasure", {{9, 7, 0}}, 4, 50, 50.0F, 0.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        Object& fort = world.building(ObjectId{7}, 52, human, {3, 3});
        fort.combat->weapons = {3};
        fort.combat->conditions = {50};
        fort.combat->hull = 50.0F;
        // Held treasures are listed with the fort's id and keep the row's order, which decides the
        // item that gives the rate.
        for (const Treasure& t : row.held)
            world.scene.script.held.emplace_back(7, t);
        for (int i = 0; i < row.calls; ++i)
            heal_forts(world.scene, 0.04F);
        const Combatant& c = *world.get(ObjectId{7}).combat;
        ASSERT_EQ(c.conditions.size(), 1U);
        EXPECT_EQ(c.conditions[0], row.condition);
        EXPECT_FLOAT_EQ(c.hull, row.hull);
        EXPECT_FLOAT_EQ(c.healing, row.healing);
    }
}

TEST(SpellSpans, ShipsAndBuildingsEndTheirSpells) {
    OrderWorld world;
    Scene& scene = world.scene;
    Object& ship = world.ship(ObjectId{1}, 4);
    // An effect's value is turned into a span on the first step, at 25 ticks per unit: 2.0 gives
    // 50 ticks and 4.0 gives 100, both starting at tick 100.
    ship.combat->protect_magic = 2.0F;
    ship.combat->protect_weapons = 4.0F;
    Object& house = world.building(ObjectId{2}, 55);
    house.combat->phantom = 2.0F;
    house.combat->lime = 2.0F;
    house.combat->lime_total = 2.0F;
    Object& stone = world.ship(ObjectId{3}, 4);
    // Stone already carries its own span: it began at tick 90 and lasts 60, so it ends at 150 like
    // the ship's protection against magic.
    stone.combat->stone_since = 90;
    stone.combat->stone_len = 60;
    scene.tick.ticks = 100;
    SpriteTables sprites;
    step_stone_charms_and_spells(scene, world.data, sprites);
    EXPECT_EQ(world.get(ObjectId{1}).combat->magic_span, (TickSpan{100, 50}));
    EXPECT_EQ(world.get(ObjectId{1}).combat->weapon_span, (TickSpan{100, 100}));
    EXPECT_EQ(world.get(ObjectId{2}).combat->phantom_span, (TickSpan{100, 50}));
    // Steps through each tick up to 152, so that for ends at 150 and 151 both the last tick with
    // the effect and the first without it are seen.
    for (std::uint32_t t = 101; t <= 152; ++t) {
        scene.tick.ticks = t;
        step_stone_charms_and_spells(scene, world.data, sprites);
        const Combatant& s = *world.get(ObjectId{1}).combat;
        const Combatant& b = *world.get(ObjectId{2}).combat;
        // The ship's span ends at 150, the building's phantom one tick later
        // and its lime at 150.
        EXPECT_EQ(s.protect_magic > 0.0F, t < 150) << t;
        // Protection against weapons goes one tick after protection against magic.
        EXPECT_EQ(s.protect_weapons > 0.0F, t < 151) << t;
        EXPECT_EQ(b.phantom > 0.0F, t < 151) << t;
        EXPECT_EQ(b.lime > 0.0F, t < 150) << t;
        EXPECT_EQ(world.get(ObjectId{3}).combat->stone_len != 0, t < 150) << t;
    }
}

// The spells' walks pass over a part that holds no spell: each spell or
// span alone, on a ship or a building, is still started or ended, and a
// part with none, or with an effect spent below zero, is left as it was.
TEST(SpellSpans, EachSpellAloneIsSteppedAndNoneLeavesThePartAlone) {
    struct Case {
        const char* name;
        void (*lay)(Combatant&);
        bool ship;
        bool stepped = true;
    };
    // The test steps at tick 100. An effect without a span gets one started there, while a span
    // from 0 of length 10 is long over and gets ended.
    const Case cases[] = {
        {"phantom", [](Combatant& c) { c.phantom = 1.0F; }, true},
        {"protection against weapons", [](Combatant& c) { c.protect_weapons = 1.0F; }, true},
        {"protection against magic", [](Combatant& c) { c.protect_magic = 1.0F; }, true},
        {"phantom's span", [](Combatant& c) { c.phantom_span = TickSpan{0, 10}; }, true},
        {"weapons' span", [](Combatant& c) { c.weapon_span = TickSpan{0, 10}; }, true},
        {"magic's span", [](Combatant& c) { c.magic_span = TickSpan{0, 10}; }, true},
        {"stone", [](Combatant& c) { c.stone_len = 10; }, true},
        {"phantom", [](Combatant& c) { c.phantom = 1.0F; }, false},
        {"lime", [](Combatant& c) { c.lime = 1.0F; }, false},
        {"protection against weapons", [](Combatant& c) { c.protect_weapons = 1.0F; }, false},
        {"protection against magic", [](Combatant& c) { c.protect_magic = 1.0F; }, false},
        {"phantom's span", [](Combatant& c) { c.phantom_span = TickSpan{0, 10}; }, false},
        {"lime's span", [](Combatant& c) { c.lime_span = TickSpan{0, 10}; }, false},
        {"weapons' span", [](Combatant& c) { c.weapon_span = TickSpan{0, 10}; }, false},
        {"magic's span", [](Combatant& c) { c.magic_span = TickSpan{0, 10}; }, false},
        {"stone", [](Combatant& c) { c.stone_len = 10; }, false},
        {"nothing", [](Combatant&) {}, true, false},
        {"nothing", [](Combatant&) {}, false, false},
        {"effects spent below zero",
         [](Combatant& c) {
             // A spent effect may be non-zero: -1.0F must count as no spell, just as -0.0F does,
             // so the walk cannot merely test for non-zero.
             c.phantom = -1.0F;
             c.protect_magic = -0.0F;
         },
         true, false},
        {"effects spent below zero",
         [](Combatant& c) {
             c.lime = -1.0F;
             c.protect_weapons = -0.0F;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.ship ? " on a ship" : " on a building"));
        OrderWorld world;
        world.ship(ObjectId{1}, 4);
        world.building(ObjectId{2}, 55);
        Combatant& part = *world.get(ObjectId{c.ship ? 1U : 2U}).combat;
        c.lay(part);
        // Copies taken before the step, since part refers to the live object and changes with it.
        // The second copy proves that a spell on one object leaves the other alone.
        const Combatant laid = part;
        const Combatant other = *world.get(ObjectId{c.ship ? 2U : 1U}).combat;
        world.scene.tick.ticks = 100;
        SpriteTables sprites;
        step_stone_charms_and_spells(world.scene, world.data, sprites);
        EXPECT_EQ(*world.get(ObjectId{c.ship ? 1U : 2U}).combat != laid, c.stepped);
        EXPECT_EQ(*world.get(ObjectId{c.ship ? 2U : 1U}).combat, other);
    }
}

TEST(ShipFires, EverySecondTickAndGoneWithTheShip) {
    OrderWorld world;
    Scene& scene = world.scene;
    world.ship(ObjectId{1}, 4);
    // Ship 9 does not exist, so its fire has to go, while the fire of ship 1 stays in front and
    // can be read as fires[0].
    scene.combat.fires = {ShipFire{ObjectId{1}, 0, 0, 100}, ShipFire{ObjectId{9}, 0, 0, 100}};
    std::vector<std::uint64_t> frames;
    SpriteTables sprites;
    for (std::uint32_t t = 101; t <= 106; ++t) {
        scene.tick.ticks = t;
        step_stone_charms_and_spells(scene, world.data, sprites);
        frames.push_back(scene.combat.fires[0].frame);
    }
    // With 100 as the starting tick, the frame moves on at ticks 102, 104 and 106 and holds on the
    // odd ones.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 1, 2, 2, 3}));
    ASSERT_EQ(scene.combat.fires.size(), 1U);
    EXPECT_EQ(scene.combat.fires[0].ship, ObjectId{1U});
}

TEST(CastleStep, DamageFramesAndTheFiringRound) {
    OrderWorld world;
    Scene& scene = world.scene;
    Object& castle = world.building(ObjectId{5}, 66, std::nullopt, {4, 4});
    castle.frames.resize(8);
    world.building(ObjectId{6}, 67, std::nullopt, {9, 9}, false);
    scene.tick.ticks = 1000;
    step_castle_records(scene, world.data, world.images);
    // The castle without a combat part has a record but is never stepped.
    ASSERT_EQ(scene.combat.castles.size(), 2U);
    // A copy, kept to prove later that the steps left this record unchanged; c is a reference
    // instead and follows its record through the steps.
    Castle quiet = scene.combat.castles.at(ObjectId{6});
    Castle& c = scene.combat.castles.at(ObjectId{5});
    EXPECT_EQ(c.level, 3U);
    EXPECT_TRUE(c.stepped);
    EXPECT_EQ(c.frame, 1);
    // Half the hull: the damage picture changes and the frames start over.
    world.get(ObjectId{5}).combat->hull = 50.0F;
    scene.tick.ticks = 1001;
    step_castle_records(scene, world.data, world.images);
    EXPECT_EQ(c.level, 2U);
    EXPECT_EQ(c.frame, 2);
    EXPECT_EQ(c.last, 1001U);
    // Due: it starts firing; the firing frames run out with no enemy near,
    // and the next shot is drawn again.
    c.next = 1001;
    scene.tick.ticks = 1002;
    step_castle_records(scene, world.data, world.images);
    EXPECT_EQ(c.state, CastleState::Casting);
    std::uint32_t t = 1002;
    // The limit at tick 1300 stops the loop if casting does not end; the check of the state after
    // it then fails instead of the test hanging.
    while (c.state == CastleState::Casting && t < 1300) {
        ++t;
        scene.tick.ticks = t;
        step_castle_records(scene, world.data, world.images);
    }
    EXPECT_EQ(c.state, CastleState::Waiting);
    EXPECT_EQ(c.frame, 0);
    // The wait until the next shot is drawn anew, from 1000 to 1250 ticks after the cast ended at
    // t.
    EXPECT_GE(c.next, t + 1000);
    EXPECT_LE(c.next, t + 1250);
    EXPECT_EQ(scene.combat.castles.at(ObjectId{6}), quiet);
    // The attacker is forgotten 3000 ticks after the hurt.
    c.attacker = ObjectId{9};
    // The limit counts from attacked, so 2999 ticks later is the last moment at which the attacker
    // is still known.
    c.attacked = t;
    scene.tick.ticks = t + 2999;
    step_castle_records(scene, world.data, world.images);
    EXPECT_EQ(c.attacker, ObjectId{9U});
    scene.tick.ticks = t + 3000;
    step_castle_records(scene, world.data, world.images);
    EXPECT_EQ(c.attacker, no_object);
    // A castle whose object is gone loses its record.
    scene.objects.erase(scene.objects.begin() +
                        static_cast<std::ptrdiff_t>(*find_object(scene.objects, ObjectId{6})));
    // Erasing the object does not touch the castle records; the next step finds castle 6 without
    // an object and drops its entry.
    step_castle_records(scene, world.data, world.images);
    EXPECT_FALSE(scene.combat.castles.contains(ObjectId{6}));
}

} // namespace
} // namespace saltmarch
