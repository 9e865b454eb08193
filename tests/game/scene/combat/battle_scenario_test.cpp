// Fights on the synthetic world: orders through the order entry, volleys as
// the firing pass hands them over, and the tick between them.

#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

test::MissionText two_ships() {
    return {
        .map = {"~~~~~~~~", "~G~~P~~~", "~~~~~~~~", "~~~~~~~~"},
        .things = {{'G', test::ship(3, {1, 0})}, {'P', test::ship(2, {3, 0})}},
        .sides = {test::human_side({1, 0}), test::computer_side({3, 0})},
    };
}

// Every shot in the air lands at once, as if its flight took no time.
void land_shots(Scene& scene, const GameData& data, SpriteTables& sprites) {
    std::vector<Shot> shots = std::move(scene.combat.shots);
    scene.combat.shots.clear();
    for (const Shot& shot : shots)
        if (shot.strikes)
            hit_by_shot(scene, shot.target, shot.damage, shot.wounds, shot.letter, shot.flaming,
                        shot.by, shot.shooter, data, sprites);
}

struct Fight {
    RngState rng{};
    std::uint32_t ticks = 0;
    std::vector<SinkDrop> drops;
    std::vector<Sinking> sinkings;
    bool sunk = false;
};

Fight fight(const test::SyntheticGame& game) {
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    Object* greek = object_by_id(scene.objects, ObjectId{1});
    EXPECT_NE(greek, nullptr);
    greek->combat->weapons = {5, 5};
    // The order entry holds orders back before the second tick.
    scene_tick(scene, 0.08F, game.data, sprites);
    EXPECT_EQ(apply_order(scene, {Order::Attack{ObjectId{1}, ObjectId{2}}}, game.data, sprites),
              std::nullopt);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{1})->ship->task,
              (Task{Task::Attack{ObjectId{2}, std::nullopt}}));
    Fight out;
    for (int round = 0; round < 400 && object_by_id(scene.objects, ObjectId{2}) != nullptr;
         ++round) {
        Strike volley{};
        volley.kinds = {5, 5};
        volley.owner = Side{1, 0};
        volley.target = ObjectId{2};
        volley.attacker = ObjectId{1};
        engage_target(scene, volley, game.data, sprites);
        land_shots(scene, game.data, sprites);
        scene_tick(scene, 0.04F, game.data, sprites);
    }
    out.sunk = object_by_id(scene.objects, ObjectId{2}) == nullptr;
    out.rng = scene.tick.rng;
    out.ticks = scene.tick.ticks;
    out.drops = scene.combat.sink_drops;
    out.sinkings = scene.combat.sinkings;
    return out;
}

TEST(BattleScenario, TwoShipsFightUntilOneSinksAndLeavesAChest) {
    test::SyntheticGame game(two_ships());
    Fight first = fight(game);
    ASSERT_TRUE(first.sunk);
    ASSERT_EQ(first.sinkings.size(), 1U);
    EXPECT_EQ(first.sinkings[0].id, ObjectId{2U});
    EXPECT_EQ(first.sinkings[0].cell, (Cell{4, 1}));
    // The sinking animation has four frames: the chest comes up at 12 - 6.
    ASSERT_EQ(first.drops.size(), 1U);
    EXPECT_EQ(first.drops[0].cell, (Cell{4, 1}));
    EXPECT_EQ(first.drops[0].hull, 2U);
    EXPECT_EQ(first.drops[0].at + 6, first.sinkings[0].until);
    // Every shot drew: the same fight again ends the same.
    Fight second = fight(game);
    EXPECT_EQ(second.rng, first.rng);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.drops, first.drops);
}

TEST(FireScenario, GreekFireBurnsAndFlamesDrawTheSecondGenerator) {
    test::SyntheticGame game(two_ships());
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    std::size_t ship = *find_object(scene.objects, ObjectId{2});
    RngState gulls = scene.tick.gull_rng;
    // A plain hit neither burns nor draws.
    ignite_object(scene, ship, 5, false, 0.0F);
    EXPECT_TRUE(scene.combat.fires.empty());
    EXPECT_EQ(scene.tick.gull_rng, gulls);
    // Greek fire starts the largest fire half-way through its six frames.
    ignite_object(scene, ship, greek_fire_kind, false, 0.0F);
    ASSERT_EQ(scene.combat.fires.size(), 1U);
    EXPECT_EQ(scene.combat.fires[0].size, 2U);
    EXPECT_EQ(scene.combat.fires[0].frame, 3U);
    EXPECT_EQ(scene.tick.sound_events.back().name, "firee1");
    scene.combat.fires[0].frame = 5;
    ignite_object(scene, ship, greek_fire_kind, false, 0.0F);
    EXPECT_EQ(scene.combat.fires[0].frame, 5U);
    EXPECT_EQ(scene.tick.gull_rng, gulls);
    // A flaming hit on the other, undamaged ship with a bonus of 2700 always
    // burns: a size-0 fire, one draw.
    std::size_t other = *find_object(scene.objects, ObjectId{1});
    ignite_object(scene, other, 5, true, 2700.0F);
    draw(gulls);
    EXPECT_EQ(scene.tick.gull_rng, gulls);
    ASSERT_EQ(scene.combat.fires.size(), 2U);
    EXPECT_EQ(scene.combat.fires[1].size, 0U);
    EXPECT_EQ(scene.combat.fires[1].frame, 0U);
    // A fire-protection treasure keeps a ship from burning, silently.
    scene.combat.fires.clear();
    scene.objects[other].ship->treasures.push_back(Treasure{10, 0, 0});
    std::size_t sounds = scene.tick.sound_events.size();
    ignite_object(scene, other, greek_fire_kind, true, 2700.0F);
    EXPECT_TRUE(scene.combat.fires.empty());
    EXPECT_EQ(scene.tick.sound_events.size(), sounds);
    EXPECT_EQ(fire_anchor(3, 9), (Point{38.0F, 35.0F}));
    EXPECT_EQ(fire_anchor(40, 7), (Point{42.0F, 39.0F}));
}

} // namespace
} // namespace saltmarch
