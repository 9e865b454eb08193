/*
 * Tests the orders a player gives in battle: attacking, switching a ship's or a fort's behaviour,
 * and repairing a fort. Each test builds its own AttackWorld, adjusts it, and calls the order
 * function directly on the scene. The returned Refusal is std::nullopt when the order was accepted
 * and otherwise holds the text of the refusal. The tests then read the state the order left in the
 * ship, the fort or the scene.
 */
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using test::text;

// 1 our armed ship, 2 our unarmed ship, 3 a rival ship, 4 our fort with a
// ballista at (5, 5), 5 our settlement, 6 a rival fort 5 cells east of ours.
struct AttackWorld : OrderWorld {
    AttackWorld() {
        ship(ObjectId{1}, 3).combat->weapons = {5};
        ship(ObjectId{2}, 3);
        ship(ObjectId{3}, 3, rival, 640.0F, 320.0F);
        building(ObjectId{4}, 52, human, {5, 5}).combat->weapons = {6};
        building(ObjectId{5}, 50, human, {20, 20});
        // From cell 5 to cell 10 is 5 cells, just inside the ballista's reach of 5 and a half, so
        // our fort can attack it without any set-up.
        building(ObjectId{6}, 52, rival, {10, 5});
    }
};

TEST(OrderAttack, Refusals) {
    struct Row {
        const char* label;
        ObjectId attacker;
        ObjectId target;
        // Left empty for rows that need no change. Calling an empty std::function throws, so the
        // loop tests it first.
        std::function<void(AttackWorld&)> set_up;
        Refusal result;
    };
    const Row rows[] = {
        {"no attacker", ObjectId{99}, ObjectId{3}, nullptr, text(texts::no_such_ship)},
        {"no target", ObjectId{1}, ObjectId{99}, nullptr, text(texts::no_such_target)},
        {"a settlement has no weapons", ObjectId{5}, ObjectId{3}, nullptr, text(texts::no_weapons)},
        {"an unarmed ship", ObjectId{2}, ObjectId{3}, nullptr, text(texts::no_weapons)},
        {"an own ship", ObjectId{1}, ObjectId{2}, nullptr, text(texts::choose_enemy)},
        {"an immune enemy", ObjectId{1}, ObjectId{3},
         [](AttackWorld& w) { w.get(ObjectId{3}).asleep = 0.0F; }, text(texts::choose_enemy)},
        {"a limed ship drops the order", ObjectId{1}, ObjectId{3},
         [](AttackWorld& w) { w.get(ObjectId{1}).combat->lime = 1.0F; }, text("")},
        {"a limed fort drops the order", ObjectId{4}, ObjectId{6},
         [](AttackWorld& w) { w.get(ObjectId{4}).combat->lime = 1.0F; }, text("")},
        {"a fort at work drops the order", ObjectId{4}, ObjectId{6},
         [](AttackWorld& w) {
             // A construction whose site is the fort is enough to mark it as at work; the fort
             // object itself stays as it was.
             Construction c{};
             c.site = ObjectId{4};
             w.scene.economy.constructions.push_back(c);
         },
         text("")},
        // The ballista reaches 5 cells and a half: one more is out.
        {"one cell beyond the fort's reach", ObjectId{4}, ObjectId{6},
         [](AttackWorld& w) {
             // Position and cell are moved together, 64 units to one cell, so they stay in
             // agreement. The distance grows from 5 cells to 6, past the reach of 5.5.
             w.get(ObjectId{6}).x += 64.0F;
             w.get(ObjectId{6}).cell.x += 1;
         },
         text(texts::out_of_fort_reach)},
        {"a ship is never refused for reach", ObjectId{1}, ObjectId{6}, nullptr, std::nullopt},
        {"a fort in reach", ObjectId{4}, ObjectId{6}, nullptr, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new world for each row, because a set-up or an accepted order changes the scene and
        // would leak into the rows after it.
        AttackWorld world;
        if (row.set_up) row.set_up(world);
        EXPECT_EQ(order_attack(world.scene, row.attacker, row.target), row.result);
    }
}

TEST(OrderAttack, AShipStopsAndAimsAtItsTarget) {
    AttackWorld world;
    // Gives the ship a way to sail, so that the empty path below proves the order stopped it.
    world.get(ObjectId{1}).ship->path = {{400.0F, 400.0F}};
    EXPECT_EQ(order_attack(world.scene, ObjectId{1}, ObjectId{3}), std::nullopt);
    const Ship& ship = *world.get(ObjectId{1}).ship;
    EXPECT_EQ(ship.task, (Task{Task::Attack{ObjectId{3}, std::nullopt}}));
    EXPECT_TRUE(ship.path.empty());
    // Arms group 1 (the catapult) aims with the rival's player index 13.
    EXPECT_EQ(ship.behaviour.aims[1], (Aim{ObjectId{3}, AimState::Committed, 13}));
}

TEST(OrderAttack, ABuildingSiteOfAnotherSideCarriesItsBuildersIndex) {
    AttackWorld world;
    // The building has no owner of its own, so index 13 can only come from the owner in its
    // construction record.
    world.building(ObjectId{7}, 56, std::nullopt, {3, 3});
    Construction site{};
    site.site = ObjectId{7};
    site.owner = rival;
    world.scene.economy.constructions.push_back(site);
    EXPECT_EQ(order_attack(world.scene, ObjectId{1}, ObjectId{7}), std::nullopt);
    EXPECT_EQ(world.get(ObjectId{1}).ship->behaviour.aims[1].player, 13);
}

TEST(OrderAttack, JamsOfWalkers) {
    AttackWorld world;
    world.building(ObjectId{8}, 500, std::nullopt, {6, 7});
    // A jam has its own id and lists member objects. Naming jam 40 as the target resolves to its
    // member, walker 8; jam 41 has no members, so it counts as no target.
    world.scene.combat.jams.push_back(Jam{ObjectId{40}, {6, 7}, {ObjectId{8}}});
    world.scene.combat.jams.push_back(Jam{ObjectId{41}, {6, 7}, {}});
    EXPECT_EQ(order_attack(world.scene, ObjectId{1}, ObjectId{41}), text(texts::no_such_target));
    EXPECT_EQ(order_attack(world.scene, ObjectId{4}, ObjectId{41}), text(texts::no_such_target));
    EXPECT_EQ(order_attack(world.scene, ObjectId{1}, ObjectId{40}), std::nullopt);
    // The ship keeps both ids: the member it attacks and the jam it was picked through. The walker
    // has no owner, hence the player index -1 in the aim.
    EXPECT_EQ(world.get(ObjectId{1}).ship->task, (Task{Task::Attack{ObjectId{8}, ObjectId{40}}}));
    EXPECT_EQ(world.get(ObjectId{1}).ship->behaviour.aims[1].player, -1);
    // A fort attacks the jam's member; an ownerless walker is no enemy.
    EXPECT_EQ(order_attack(world.scene, ObjectId{4}, ObjectId{40}), text(texts::choose_enemy));
    // Two jams that name each other do not loop.
    world.scene.combat.jams.push_back(Jam{ObjectId{42}, {6, 7}, {ObjectId{43}}});
    world.scene.combat.jams.push_back(Jam{ObjectId{43}, {6, 7}, {ObjectId{42}}});
    // Neither 42 nor 43 is an object in the scene, so following the members yields no target and
    // the order must come back with a refusal.
    EXPECT_EQ(order_attack(world.scene, ObjectId{4}, ObjectId{42}), text(texts::no_such_target));
}

TEST(OrderAttack, AFortOpensItsMasksAndTakesTheTarget) {
    AttackWorld world;
    world.get(ObjectId{4}).combat->fire.masks = FortMasks{0, 0, 0};
    EXPECT_EQ(order_attack(world.scene, ObjectId{4}, ObjectId{6}), std::nullopt);
    const FortFire& fire = world.get(ObjectId{4}).combat->fire;
    // The fort's own side has player index 4, so bit 4 stays clear: ~(1U << 4) is 0xFFFFFFEF.
    EXPECT_EQ(fire.masks, (FortMasks{~(1U << 4), 0xFFFFFFFFU, 0xFF}));
    std::array<ObjectId, weapon_kind_count> all_six{};
    all_six.fill(ObjectId{6});
    EXPECT_EQ(fire.targets, all_six);
}

TEST(OrderBehaviour, TogglesAndRefusals) {
    AttackWorld world;
    Behaviour& b = world.get(ObjectId{1}).ship->behaviour;
    // Code 114 switches aggressor, which needs guard to be on first; at this point it is still
    // off.
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 114), text(texts::must_be_on_guard));
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 111), std::nullopt);
    EXPECT_TRUE(b.guard);
    // Turning guard on also sets how the ship fires and fills positions, so 111 does more than
    // flip one flag.
    EXPECT_EQ(b.fire_state, FireState::AimedOnSwitch);
    EXPECT_EQ(b.positions, 0xFF);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 114), std::nullopt);
    EXPECT_TRUE(b.aggressor);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 114), std::nullopt);
    EXPECT_FALSE(b.aggressor);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 111), std::nullopt);
    EXPECT_FALSE(b.guard);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 120), std::nullopt);
    EXPECT_TRUE(b.board);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 121), std::nullopt);
    EXPECT_TRUE(b.ram);
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, 121), std::nullopt);
    EXPECT_FALSE(b.ram);
    // 110 and 122 lie next to the accepted codes 111 and 121, the rest in the gaps between
    // accepted codes. The unary plus in the message prints the code as a number instead of a
    // character.
    for (std::uint8_t code : std::vector<std::uint8_t>{112, 113, 115, 119, 110, 122})
        EXPECT_EQ(order_behaviour(world.scene, ObjectId{1}, code), text(texts::not_a_behaviour))
            << +code;
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{3}, 111), text(texts::not_your_ship));
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{5}, 111), text(texts::not_a_ship));
    EXPECT_EQ(order_behaviour(world.scene, ObjectId{99}, 111), text(texts::no_such_ship));
}

TEST(OrderFortBehaviour, SubCommands) {
    AttackWorld world;
    world.building(ObjectId{9}, 63, std::nullopt, {15, 15});
    FortFire& fire = world.get(ObjectId{4}).combat->fire;
    fire.targets.fill(ObjectId{3});
    fire.picks.fill(ObjectId{3});
    EXPECT_EQ(order_fort_behaviour(world.scene, ObjectId{4}, 1, 0xFFFFFFFFU, 7, 9), std::nullopt);
    // Never at its own side (player index 4), even with every bit given.
    EXPECT_EQ(fire.masks, (FortMasks{~(1U << 4), 7, 9}));
    EXPECT_TRUE(fire.at_will);
    EXPECT_EQ(fire.targets, (std::array<ObjectId, weapon_kind_count>{}));
    EXPECT_EQ(fire.picks, (std::array<ObjectId, weapon_kind_count>{}));
    // 0x30 has bits 4 and 5 set; the fort's own bit 4 is removed, which leaves 0x20. Sub-command 3
    // also turns aggressor on and ends fire at will.
    EXPECT_EQ(order_fort_behaviour(world.scene, ObjectId{4}, 3, 0x30U, 1, 2), std::nullopt);
    EXPECT_EQ(fire.masks, (FortMasks{0x20U, 1, 2}));
    EXPECT_TRUE(fire.aggressor);
    EXPECT_FALSE(fire.at_will);
    EXPECT_EQ(order_fort_behaviour(world.scene, ObjectId{4}, 2, 0, 0, 0), std::nullopt);
    EXPECT_FALSE(fire.aggressor);
    // A stronghold knows only fire at will.
    FortFire& camp = world.get(ObjectId{9}).combat->fire;
    // Set by hand, because sub-command 4 is accepted for a stronghold but must leave this flag
    // alone.
    camp.aggressor = true;
    EXPECT_EQ(order_fort_behaviour(world.scene, ObjectId{9}, 4, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(camp.aggressor);
    EXPECT_EQ(order_fort_behaviour(world.scene, ObjectId{5}, 1, 0, 0, 0), text(texts::not_a_fort));
}

TEST(OrderFortRepair, OnceOnTheListThenOnlyTheAcknowledgement) {
    AttackWorld world;
    world.get(ObjectId{4}).combat->hull = 40.0F;
    EXPECT_EQ(order_fort_repair(world.scene, ObjectId{4}), std::nullopt);
    EXPECT_EQ(world.scene.orders.mending, std::vector<ObjectId>{ObjectId{4}});
    ASSERT_EQ(world.scene.orders.unit_mends.size(), 1U);
    // The mend remembers the hull at the time of the order, here 40.0F as the whole number 40.
    EXPECT_EQ(world.scene.orders.unit_mends[0].start, 40U);
    std::size_t sounds = world.scene.tick.sound_events.size();
    EXPECT_EQ(sounds, 1U);
    // A repeated order is still accepted and adds a second sound event, but the fort must not be
    // listed in mending twice.
    EXPECT_EQ(order_fort_repair(world.scene, ObjectId{4}), std::nullopt);
    EXPECT_EQ(world.scene.orders.mending, std::vector<ObjectId>{ObjectId{4}});
    EXPECT_EQ(world.scene.tick.sound_events.size(), 2U);
    EXPECT_EQ(order_fort_repair(world.scene, ObjectId{5}), text(texts::not_a_fort));
    EXPECT_EQ(order_fort_repair(world.scene, ObjectId{99}), text(texts::no_such_building));
}

} // namespace
} // namespace saltmarch
