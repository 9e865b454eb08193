// Sleepers waking when their own side comes near.

#include "game/scene/rng.hpp"
#include "game/scene/tick/sleepers.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

Object& sleeping(Small& s, std::uint32_t type, Side owner, Cell cell, float asleep = 0.0F) {
    Object& o = s.building(type, owner, cell);
    o.asleep = asleep;
    o.record.fields.assign(8, 7);
    return o;
}

TEST(Sleepers, OnlyTheirOwnSideWakesThemAndTheWakeSpreadsToNeighbours) {
    Small s;
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 16;
    sleeping(s, 50, persian, {4, 4});   // 2 × 2: cells 4-5
    sleeping(s, 55, persian, {6, 5});   // touches the settlement's ring
    sleeping(s, 55, persian, {7, 5});   // touches the one before
    sleeping(s, 55, persian, {11, 11}); // far away
    s.ship(greek, {3, 3});              // another side: no waker
    step_sleepers(s.scene, 0.04F);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(s.scene.objects[i].asleep) << i;
    // Every sleeper looked around and waits 15 ticks for the next look.
    EXPECT_EQ(*s.scene.objects[0].asleep, -0.04F + 15.0F * 0.04F);
    EXPECT_EQ(s.scene.combat.building_lcgs.size(), 4U);

    s.ship(persian, {6, 6});
    for (auto i : {0, 1, 2, 3})
        s.scene.objects[static_cast<std::size_t>(i)].asleep = 0.0F;
    step_sleepers(s.scene, 0.0F);
    EXPECT_FALSE(s.scene.objects[0].asleep);
    EXPECT_FALSE(s.scene.objects[1].asleep);
    EXPECT_FALSE(s.scene.objects[2].asleep);
    EXPECT_TRUE(s.scene.objects[3].asleep);
    EXPECT_EQ(s.scene.objects[0].word(4), 0U);
    EXPECT_FALSE(s.scene.tick.woken); // not the human side
}

// A sleeper's first look-around time is drawn from its own generator, which
// is seeded from the scene's per-object base (two steps of `rng`): here 0 s
// for the first sleeper and 0.56 s for the second, then every 0.6 s.
TEST(Sleepers, LookAroundEveryFifteenTicksAndTheThirdMissionsBonusOnce) {
    Small s;
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 16;
    s.scene.mission.mission = "miss003";
    s.scene.script.brain = Brain{};
    s.scene.script.brain->fleets.resize(10);
    for (Fleet& fleet : s.scene.script.brain->fleets)
        fleet.state = 7;
    sleeping(s, 55, greek, {4, 4}, 0.3F);
    sleeping(s, 55, greek, {10, 10}, 0.3F);
    s.ship(greek, {5, 5});
    s.ship(greek, {11, 11});

    const std::uint32_t base = test::lcg_seed_base(initial_scene_rng.value);
    const auto drawn_wait = [&](ObjectId id) {
        return static_cast<float>((test::lcg_after(id_seed(id, base), 1) >> 16) % 15) * 0.04F;
    };
    ASSERT_EQ(drawn_wait(ObjectId{1}), 0.0F);
    ASSERT_EQ(drawn_wait(ObjectId{2}), 0.56F);

    step_sleepers(s.scene, 0.2F);
    EXPECT_EQ(s.scene.tick.rnd_init, base);
    EXPECT_EQ(s.scene.tick.rng.value, test::lcg_after(initial_scene_rng.value, 2));
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{1}).value, test::lcg_after(base, 1));
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{2}).value, test::lcg_after(2 * base, 1));
    // The first looked at once and its ship woke it; the second waits on.
    EXPECT_FALSE(s.scene.objects[0].asleep);
    ASSERT_TRUE(s.scene.objects[1].asleep);
    EXPECT_EQ(*s.scene.objects[1].asleep, drawn_wait(ObjectId{2}) - 0.2F);
    EXPECT_TRUE(s.scene.tick.woken);
    EXPECT_EQ(s.scene.sides.amber, 2000U);
    EXPECT_EQ(s.scene.sides.fish, 500U);
    EXPECT_EQ(s.scene.sides.stats.amber_earned, 2000U);
    EXPECT_EQ(s.scene.script.brain->fleets[2].state, 0U);
    EXPECT_EQ(s.scene.script.brain->fleets[9].state, 0U);
    EXPECT_EQ(s.scene.script.brain->fleets[3].state, 7U);

    s.scene.script.brain->fleets[2].state = 7;
    step_sleepers(s.scene, 0.2F);
    EXPECT_TRUE(s.scene.objects[1].asleep); // 0.16 s left
    step_sleepers(s.scene, 0.2F);
    EXPECT_FALSE(s.scene.objects[1].asleep);
    // The bonus came with the first wake-up only; no draw was added.
    EXPECT_EQ(s.scene.sides.amber, 2000U);
    EXPECT_EQ(s.scene.sides.fish, 500U);
    EXPECT_EQ(s.scene.sides.stats.amber_earned, 2000U);
    EXPECT_EQ(s.scene.script.brain->fleets[2].state, 7U);
    EXPECT_EQ(s.scene.combat.building_lcgs.at(ObjectId{2}).value, test::lcg_after(2 * base, 1));
}

// A list where a walk found no sleeper is passed over until it holds other
// objects: a sleeper that joins later, or comes with another list put in
// place, is seeded and counted down at the next step as a walk would.
TEST(Sleepers, ASleeperJoiningAListWithoutSleepersIsCountedDown) {
    Small s;
    s.scene.map.masks.width = 16;
    s.scene.map.masks.height = 16;
    s.building(55, persian, {4, 4});
    s.ship(persian, {9, 9});
    step_sleepers(s.scene, 0.04F);
    step_sleepers(s.scene, 0.04F);
    EXPECT_TRUE(s.scene.combat.building_lcgs.empty());
    // A step of the scene against the same step with nothing kept.
    const auto step_as_walked = [](Scene& scene, ObjectId sleeper) {
        Scene walked = scene;
        walked.memos.sleepless.reset();
        step_sleepers(walked, 0.1F);
        step_sleepers(scene, 0.1F);
        const Object* o = object_by_id(scene.objects, sleeper);
        ASSERT_TRUE(o != nullptr && o->asleep);
        EXPECT_EQ(*o->asleep, *object_by_id(walked.objects, sleeper)->asleep);
        EXPECT_NE(*o->asleep, 0.3F);
        EXPECT_EQ(scene.combat.building_lcgs, walked.combat.building_lcgs);
        EXPECT_TRUE(scene.combat.building_lcgs.contains(sleeper));
    };

    const ObjectId late = sleeping(s, 55, persian, {12, 12}, 0.3F).id;
    step_as_walked(s.scene, late);

    // Another list of as many objects put in place, as a loaded game puts
    // its own.
    s.scene.objects.erase(s.scene.objects.begin() +
                          static_cast<std::ptrdiff_t>(*find_object(s.scene.objects, late)));
    s.scene.combat.building_lcgs.clear();
    step_sleepers(s.scene, 0.1F);
    Small other;
    other.building(55, persian, {4, 4});
    const ObjectId loaded = sleeping(other, 55, persian, {12, 12}, 0.3F).id;
    ASSERT_EQ(other.scene.objects.size(), s.scene.objects.size());
    s.scene.objects = other.scene.objects;
    step_as_walked(s.scene, loaded);
}

} // namespace
} // namespace saltmarch
