/*
 * Checks how damage travels through a scene, from a shot, a blow or a plain hit down to hulls,
 * arms, crews and monsters. Each test builds a small world, makes one or more calls and looks its
 * objects up again by id. Hull damage is turned into kill points at 15 to the hull point, which is
 * where the expected fractions come from. Where units are worn by chance, the test copies the
 * scene's generator first, repeats the expected kill_units or spread_blow calls on its own lists,
 * and compares lists and generator. Such a repeat must keep the order of the calls, as they share
 * one run of draws.
 */
#include "game/scene/arms.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;
using Calls = std::vector<std::string>;

// Places a fort of class 52 and replaces its weapons with the given list. An empty list gives a
// fort whose hull takes the whole blow, which the shot tests use to read protections straight from
// the hull.
Object& armed_fort(OrderWorld& world, ObjectId id, std::vector<std::uint8_t> weapons,
                   std::optional<Side> owner = rival) {
    Object& f = world.building(id, 52, owner, {10, 10});
    f.combat->weapons = std::move(weapons);
    return f;
}

// Each row holds two separate runs of three levels, columns 0 to 2 and 3 to 5. Within a run a
// value may equal the one before it but not fall below it, and nothing is checked between the two
// runs.
TEST(DamageTables, MarineFactorsAndWeights) {
    EXPECT_FLOAT_EQ(marine_factor(0), 9.0F);
    EXPECT_FLOAT_EQ(marine_factor(8), 80.0F / 220.0F);
    EXPECT_FLOAT_EQ(marine_factor(9), 6.0F / 13.0F);
    for (std::uint32_t kind : {10U, 13U, 19U, 254U, 255U})
        EXPECT_FLOAT_EQ(marine_factor(kind), 1.0F) << kind;
    // Every row of the damage table deals more at a higher level.
    for (const auto& row : weapon_damage) {
        EXPECT_LE(row[0], row[1]);
        EXPECT_LE(row[1], row[2]);
        EXPECT_LE(row[3], row[4]);
        EXPECT_LE(row[4], row[5]);
    }
    EXPECT_EQ(weapon_damage[8][2], 330U);
    EXPECT_EQ(weapon_damage[17][3], 1120U);
}

// A town that survives a hit takes the frames of its new damage stage from
// the scene's table, hit after hit and back again, as they are made anew.
TEST(DamageObject, ATownThatSurvivesAHitShowsTheFramesOfItsStage) {
    const test::SyntheticGame game(test::MissionText{
        .map = std::vector<std::string>(10, std::string(10, '~')),
        .things = {},
        .sides = {test::human_side({1, 0}, 100, 10)},
    });
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, game.mission);
    ASSERT_NE(scene.sprites.loaded, nullptr);
    // The same table without the frames it keeps: they are made anew.
    LoadedAnimations unkept = *scene.sprites.loaded;
    ASSERT_FALSE(unkept.building_frames.empty());
    unkept.building_frames.clear();
    Object town;
    town.id = ObjectId{900};
    town.kind = ObjectKind{ObjectKind::Building{50}};
    town.kind.class_id = 50;
    town.record = {.fields = std::vector<std::uint32_t>(12, 0), .id = 900, .class_id = 50};
    town.record.fields[2] = 1;
    town.cell = {5, 5};
    town.x = 352.0F;
    town.y = 352.0F;
    town.owner = Side{1, 0};
    town.combat = Combatant{.hull = 100.0F, .max_hull = 100.0F};
    scene.objects.push_back(std::move(town));
    // Stages 3, 2, 1, and 3 again once mended.
    for (const float hull : {100.0F, 60.0F, 30.0F, 100.0F}) {
        SCOPED_TRACE(hull);
        // The town is looked up afresh in each round, before and after the hit, so no pointer is
        // held across a call that may change the scene.
        Object& town_now = *object_by_id(scene.objects, ObjectId{900});
        town_now.combat->hull = hull;
        // This copy is needed for a stage whose sprite yields no frames: the town must then keep
        // what it showed before, and must not be left with nothing to draw.
        const std::vector<Frame> before = town_now.frames;
        hit_object(scene, ObjectId{900}, 5.0F, rival, false, game.data, sprites);
        const Object& hit = *object_by_id(scene.objects, ObjectId{900});
        ASSERT_EQ(hit.combat->hull, hull - 5.0F);
        // The stage is taken from the hull after the hit, so the frames expected are those for
        // hulls of 95, 55, 25 and 95.
        auto made = load_frames(unkept, *building_sprite(50, 1, 0, 1, damage_stage(*hit.combat)));
        ASSERT_TRUE(made);
        EXPECT_EQ(hit.frames, made->empty() ? before : *made);
        EXPECT_FALSE(hit.frames.empty());
    }
}

// A sleep time of 0 is enough to keep the ship from harm, because being set is what counts and not
// the length. The town is protected by a construction that names it as its site, with no mark on
// the town itself.
TEST(DamageObject, BusyObjectsAndTownsGoingUpAreLeftAlone) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3).asleep = 0.0F;
    world.building(ObjectId{2}, 51, human, {4, 4});
    Construction going_up{};
    going_up.site = ObjectId{2};
    world.scene.economy.constructions.push_back(going_up);
    damage_object(world.scene, ObjectId{1}, 10.0F, rival, world.data, world.images);
    damage_object(world.scene, ObjectId{2}, 10.0F, rival, world.data, world.images);
    EXPECT_EQ(world.get(ObjectId{1}).combat->hull, 100.0F);
    EXPECT_EQ(world.get(ObjectId{2}).combat->hull, 100.0F);
}

// A fortress takes a hit through the shot path: its arms share the kill
// points by A / (A + D) and lose units, weapons first, then its marines; the
// hull takes the rest.
TEST(DamageObject, FortsShareTheBlowWithTheirArms) {
    // The points are the share m that falls on the arms. The same m goes once to the weapons and
    // once to the marines, and is not divided between them.
    struct Row {
        const char* label;
        std::vector<std::uint8_t> weapons;
        float hull;
        std::uint32_t points;
        // The conditions after, smallest first.
        std::vector<std::uint8_t> conditions;
    };
    // A hull damage of 10 makes K = 150 points, and the hull loses h / 15. With 11 points taken
    // from one weapon, 5439 × 100 / 5450 gives condition 99. With 16 points, a bowman keeps 2844
    // of 2860, also 99.
    const Row rows[] = {
        {"no arms: all of it on the hull", {}, 90.0F, 0, {}},
        // A = 2, K = 150, m = 2 × 150 / 27 = 11, h = 139: one weapon loses
        // 11 of its 5450.
        {"two medium weapons", {3, 3}, 100.0F - 10.0F * 139.0F / 150.0F, 11, {99, 100}},
        // A = 1 + 2, m = 3 × 150 / 28 = 16: the ballista, then the bowmen.
        {"a bowman and a ballista", {0, 6}, 100.0F - 10.0F * 134.0F / 150.0F, 16, {99, 99}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        Object& f = armed_fort(world, ObjectId{2}, row.weapons);
        ArmsConditions lists = fort_arms_conditions(f);
        // The repeat works on a copy of the generator, taken before damage_object draws from the
        // scene's own. It runs lists 3 to 8, the weapons, before lists 0 to 2, the marines; the
        // other order would hand the draws to different units.
        RngState rng = world.scene.tick.rng;
        kill_units(lists, 3, 9, row.points, rng);
        kill_units(lists, 0, 3, row.points, rng);
        damage_object(world.scene, ObjectId{2}, 10.0F, human, world.data, world.images);
        const Combatant& combat = *world.get(ObjectId{2}).combat;
        EXPECT_FLOAT_EQ(combat.hull, row.hull);
        EXPECT_EQ(combat.weapons, row.weapons);
        // The draw decides which of two equal weapons is worn, so the conditions are sorted in a
        // copy before they are compared with the row.
        std::vector<std::uint8_t> conditions = combat.conditions;
        std::sort(conditions.begin(), conditions.end());
        EXPECT_EQ(conditions, row.conditions);
        EXPECT_EQ(fort_arms_conditions(world.get(ObjectId{2})), lists);
        EXPECT_EQ(world.scene.tick.rng, rng);
    }
    // A blow past everything the arms hold takes them all, and the mend of
    // the lost pieces goes with them.
    OrderWorld world;
    // The hull is raised so that the fort outlives the blow. 10000 makes 150000 points, and with A
    // = 3 the arms take 3 × 150000 / 28 = 16071, more than the 10900 of both weapons or the 2860
    // of the bowman. The hull loses about 8929.
    armed_fort(world, ObjectId{2}, {3, 3, 0}).combat->hull = 20000.0F;
    UnitMend mend{};
    mend.site = ObjectId{2};
    mend.units = {MendingUnit{.item = 3, .index = 1}, MendingUnit{.item = 0, .index = 0}};
    world.scene.orders.unit_mends.push_back(mend);
    damage_object(world.scene, ObjectId{2}, 10000.0F, human, world.data, world.images);
    ASSERT_TRUE(find_object(world.scene.objects, ObjectId{2}));
    EXPECT_TRUE(world.get(ObjectId{2}).combat->weapons.empty());
    // The mend order itself stays in the list with no units left in it; only its entries for the
    // lost pieces are removed.
    ASSERT_EQ(world.scene.orders.unit_mends.size(), 1U);
    EXPECT_TRUE(world.scene.orders.unit_mends[0].units.empty());
}

// The fort has no arms, so the hull shows just what the treasures and protections let through. A
// hit of 10 is 150 points: a ward of 100 stops it and a ward of 50 does not, so a ward's amount is
// not compared with the points one to one. A held treasure belongs to the fort through the id 2
// stored beside it.
TEST(HitByShot, HeldTreasuresOfAFort) {
    struct Row {
        const char* label;
        std::vector<Treasure> held;
        float hull_damage;
        bool fiery;
        bool protect_magic;
        float hull;
    };
    const Row rows[] = {
        {"a ward of 100 absorbs a whole shot", {{11, 0, 100}}, 10.0F, false, false, 100.0F},
        {"a ward of 50 lets a shot through", {{11, 0, 50}}, 10.0F, false, false, 90.0F},
        {"only the first ward counts", {{11, 0, 50}, {11, 0, 100}}, 10.0F, false, false, 90.0F},
        // 150 kill points become 100; the hit is no longer fiery, so the
        // magic protection leaves it alone.
        {"fire protection takes a third of a fiery hit",
         {{10, 0, 0}},
         10.0F,
         true,
         true,
         100.0F - 10.0F * 100.0F / 150.0F},
        {"magic protection alone takes a third of a fiery hit",
         {},
         10.0F,
         true,
         true,
         100.0F - 10.0F * 100.0F / 150.0F},
        {"fire protection does nothing for a plain hit", {{10, 0, 0}}, 10.0F, false, false, 90.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        armed_fort(world, ObjectId{2}, {});
        // Only the rows that ask for it get magic protection. In the fire protection row both are
        // present, and a hull loss of 100 / 15 shows that just one third was taken off.
        if (row.protect_magic) world.get(ObjectId{2}).combat->protect_magic = 5.0F;
        for (const Treasure& t : row.held)
            world.scene.script.held.emplace_back(2, t);
        hit_by_shot(world.scene, ObjectId{2}, row.hull_damage, 0.0F, 3, row.fiery, human,
                    std::nullopt, world.data, world.images);
        EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, row.hull);
    }
}

// The kind of the shot decides which target slots take the shooter's id. The fort has no weapons,
// so the memory does not depend on there being one to use it. The aggressor flag is set by hand
// before the shot.
TEST(HitByShot, AnAggressorFortRemembersItsShooterBySlots) {
    struct Row {
        std::uint8_t kind;
        std::vector<std::size_t> slots;
    };
    const Row rows[] = {
        {8, {0, 1}},
        {4, {1}},
        {1, {}},
        {6, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {128, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(unsigned{row.kind});
        OrderWorld world;
        armed_fort(world, ObjectId{2}, {}).combat->fire.aggressor = true;
        world.ship(ObjectId{7}, 3, human);
        hit_by_shot(world.scene, ObjectId{2}, 1.0F, 0.0F, row.kind, false, human, ObjectId{7},
                    world.data, world.images);
        // Slots outside the row keep the default id, and the whole array is compared, so a slot
        // filled by mistake fails as surely as one left out.
        std::array<ObjectId, weapon_kind_count> expected{};
        for (std::size_t slot : row.slots)
            expected[slot] = ObjectId{7};
        EXPECT_EQ(world.get(ObjectId{2}).combat->fire.targets, expected);
    }
    // A shot absorbed whole leaves no memory; one of no points is absorbed
    // by a ward of any amount.
    OrderWorld world;
    armed_fort(world, ObjectId{2}, {}).combat->fire.aggressor = true;
    world.ship(ObjectId{7}, 3, human);
    world.scene.script.held.emplace_back(2, Treasure{11, 0, 50});
    // With a hull damage of 0 the shot has no points, so even the ward of 50, which let 150 points
    // through above, absorbs it and the targets stay at their default.
    hit_by_shot(world.scene, ObjectId{2}, 0.0F, 0.0F, 3, false, human, ObjectId{7}, world.data,
                world.images);
    EXPECT_EQ(world.get(ObjectId{2}).combat->fire.targets,
              (std::array<ObjectId, weapon_kind_count>{}));
}

// The hit of 10 starts as 150 points. One protection that applies leaves a fifth, 30 points or 2
// of hull. Two in a row leave 6 points, or 0.4 of hull. Magic protection applies to kind 255 and
// not to kind 3.
TEST(HitByShot, ProtectionsOfAShipLowerOnlyItsHull) {
    struct Row {
        const char* label;
        float protect_weapons;
        float protect_magic;
        std::uint8_t kind;
        float hull;
    };
    const Row rows[] = {
        {"unprotected", 0.0F, 0.0F, 3, 90.0F},
        {"weapons protection: a fifth", 1.0F, 0.0F, 3, 98.0F},
        {"magic protection: a fifth of a magic hit", 0.0F, 1.0F, 255, 98.0F},
        {"magic protection leaves a plain shot", 0.0F, 1.0F, 3, 90.0F},
        {"both on a magic hit", 1.0F, 1.0F, 255, 100.0F - 10.0F * 6.0F / 150.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        OrderWorld world;
        Object& ship = world.ship(ObjectId{1}, 3, rival);
        ship.combat->protect_weapons = row.protect_weapons;
        ship.combat->protect_magic = row.protect_magic;
        hit_by_shot(world.scene, ObjectId{1}, 10.0F, 0.0F, row.kind, false, human, std::nullopt,
                    world.data, world.images);
        EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->hull, row.hull);
    }
}

TEST(StrikeObject, TheLoadSpreadsTheBlow) {
    OrderWorld world;
    // A Boat: weight 7 and two squads make a load of 9; no marines die.
    Object& boat = world.ship(ObjectId{1}, 0, rival);
    // The hull takes its part by weight: 9 × 7 / 9 = 7, which leaves 93.
    boat.ship->crew.squads = {2, 0, 0};
    // This copy serves both ships. The boat's strike must not draw, so the copy is still level
    // with the scene when the second ship is struck.
    RngState rng = world.scene.tick.rng;
    strike_object(world.scene, ObjectId{1}, 9.0F, human, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->hull, 93.0F);
    EXPECT_EQ(world.get(ObjectId{1}).ship->crew.squads, (std::array<std::uint32_t, 3>{2, 0, 0}));
    EXPECT_EQ(world.scene.tick.rng, rng);
    // At 93 % of its class's hull: 1200 - 1200 × 7 / 200.
    EXPECT_EQ(world.get(ObjectId{1}).ship->accel, 1158);

    // A Royal Ship (weight 21) with two squads and a catapult: load 21 + 1.
    // Its marines share 30 points, its catapult takes 15.
    Object& royal = world.ship(ObjectId{2}, 2, rival);
    royal.ship->crew.squads = {1, 0, 1};
    royal.combat->weapons = {5};
    // The lists mirror the ship: one squad in each of lists 0 and 2, and the catapult of kind 5 in
    // list 5, all at full condition.
    ArmsConditions lists{};
    lists[0] = {100};
    lists[2] = {100};
    lists[5] = {100};
    // A ship's marines are worn before its weapons, the reverse of a fort, and by spread_blow
    // where a fort uses kill_units. Both calls draw from the same generator, so swapping them
    // would change the result.
    spread_blow(lists, 0, 3, 30, false, rng);
    spread_blow(lists, 3, 9, 15, false, rng);
    strike_object(world.scene, ObjectId{2}, 22.0F, human, world.data, world.images);
    // Of the strength of 22 the hull takes 22 × 21 / 22 = 21. The 1 that is left makes the 15
    // points for the catapult.
    EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, 79.0F);
    EXPECT_EQ(world.get(ObjectId{2}).ship->conditions, lists);
    EXPECT_EQ(lists[5], (std::vector<std::uint8_t>{99}));
    EXPECT_EQ(world.scene.tick.rng, rng);
    // 51350 of 65000: 79 %, 640 - 640 × 21 / 200.
    EXPECT_EQ(world.get(ObjectId{2}).ship->accel, 573);

    // A missing ship: the strength is passed on as plain damage, and so on
    // to nothing.
    strike_object(world.scene, ObjectId{99}, 5.0F, human, world.data, world.images);
}

TEST(StrikeObject, AShipOnTheSlipLosesHullInFifteenthsAndDiesAtZero) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, rival).combat->hull = 10.0F;
    // Giving the ship a Build puts it on the slip. The whole strength then falls on the hull, 10 -
    // 4 = 6, and the next 6 bring it to exactly 0, which removes the ship from the scene.
    world.get(ObjectId{1}).ship->build = Build{};
    strike_object(world.scene, ObjectId{1}, 4.0F, human, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->hull, 6.0F);
    EXPECT_TRUE(find_object(world.scene.objects, ObjectId{1}));
    strike_object(world.scene, ObjectId{1}, 6.0F, human, world.data, world.images);
    EXPECT_FALSE(find_object(world.scene.objects, ObjectId{1}));
}

// Classes 0, 1 and 11 must keep all three squads and leave the generator untouched, so the check
// on them comes before any draw. The other two classes must match a spread_blow over lists 0 to 2.
TEST(KillMarines, OnlyWarshipsLoseMarines) {
    for (std::uint8_t cls : std::vector<std::uint8_t>{0, 1, 11, 2, 7}) {
        SCOPED_TRACE(unsigned{cls});
        OrderWorld world;
        world.ship(ObjectId{1}, cls, rival).ship->crew.squads = {1, 1, 1};
        const bool warship = cls != 0 && cls != 1 && cls != 11;
        RngState rng = world.scene.tick.rng;
        ArmsConditions lists{};
        for (std::size_t k = 0; k < 3; ++k)
            lists[k] = {100};
        if (warship) spread_blow(lists, 0, 3, 10000, false, rng);
        // More than the three squads weigh: two die, the last one reached
        // is left as it was.
        kill_marines(world.scene, ObjectId{1}, 10000.7F);
        const auto& squads = world.get(ObjectId{1}).ship->crew.squads;
        EXPECT_EQ(squads[0] + squads[1] + squads[2], warship ? 1U : 3U);
        EXPECT_EQ(world.scene.tick.rng, rng);
        if (warship) {
            // spread_blow leaves destroyed units in their lists as 0, while the squads count
            // survivors only, so the zeros go before the sizes are compared.
            std::erase_if(lists[0], [](std::uint8_t c) { return c == 0; });
            std::erase_if(lists[1], [](std::uint8_t c) { return c == 0; });
            std::erase_if(lists[2], [](std::uint8_t c) { return c == 0; });
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(squads[k], lists[k].size()) << k;
        }
    }
}

// One entry point serves ships, monsters and walkers, and the state kept for the id decides how
// the damage is booked. Ships change their hull directly, the gorgon and the siren count hit
// points of their own, and a walker only receives a message.
TEST(HitObject, RoutesByWhatTheObjectIs) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3, human);
    // Healing does not mark the attack.
    hit_object(world.scene, ObjectId{1}, -5.0F, rival, true, world.data, world.images);
    EXPECT_FLOAT_EQ(world.get(ObjectId{1}).combat->hull, 105.0F);
    EXPECT_FALSE(world.scene.computer.last_attack);
    hit_object(world.scene, ObjectId{1}, 5.0F, rival, true, world.data, world.images);
    EXPECT_EQ(world.scene.computer.last_attack, (Point{320.0F, 320.0F}));

    world.building(ObjectId{2}, 506, std::nullopt, {3, 3});
    Gorgon& gorgon = world.scene.combat.gorgons[ObjectId{2}];
    gorgon.state = GorgonState::Rising;
    gorgon.hp = 1500;
    world.building(ObjectId{3}, 509, std::nullopt, {4, 4});
    Siren siren{};
    siren.state = SirenState::Singing;
    siren.hp = 150;
    world.scene.combat.sirens[ObjectId{3}] = siren;
    // The gorgon loses 2 × 15 = 30 of its 1500 hit points, and 1470 / 15 gives the hull of 98. The
    // siren loses 3 × 15 = 45 of its 150.
    hit_object(world.scene, ObjectId{2}, 2.0F, human, true, world.data, world.images);
    hit_object(world.scene, ObjectId{3}, 3.0F, human, true, world.data, world.images);
    // The gorgon counts its hit points in fifteenths and shows them as hull.
    EXPECT_EQ(world.scene.combat.gorgons.at(ObjectId{2}).hp, 1470);
    EXPECT_FLOAT_EQ(world.get(ObjectId{2}).combat->hull, 98.0F);
    EXPECT_EQ(world.scene.combat.sirens.at(ObjectId{3}).hp, 105);

    world.building(ObjectId{4}, 500, std::nullopt, {5, 5}, false);
    Walker walker{};
    walker.id = ObjectId{4};
    world.scene.combat.walkers.push_back(walker);
    // The walker is not hurt during the call; the blow waits in its queue together with the side
    // that struck. 2.5 × 15 = 37.5 is rounded to 38.
    hit_object(world.scene, ObjectId{4}, 2.5F, human, true, world.data, world.images);
    ASSERT_EQ(world.scene.combat.walkers[0].queue.size(), 1U);
    EXPECT_EQ(world.scene.combat.walkers[0].queue[0], (Struck{Struck::Blow{38, human}}));
}

// The hull stops at 0 although the damage is far greater, and the monster's state stays in place
// beside the object. The kill is counted at once, while the monster is still in the scene.
TEST(HitObject, ASeaMonsterAtZeroStaysToDieByItself) {
    OrderWorld world;
    world.building(ObjectId{5}, 507, std::nullopt, {6, 6});
    world.scene.combat.sea_monster_states[ObjectId{5}] = SeaMonster{};
    hit_object(world.scene, ObjectId{5}, 500.0F, human, true, world.data, world.images);
    ASSERT_TRUE(find_object(world.scene.objects, ObjectId{5}));
    EXPECT_EQ(world.get(ObjectId{5}).combat->hull, 0.0F);
    EXPECT_TRUE(world.scene.combat.sea_monster_states.contains(ObjectId{5}));
    EXPECT_EQ(world.scene.sides.stats.monsters_killed[7], 1U);
}

} // namespace
} // namespace saltmarch
