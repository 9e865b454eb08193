// The tick's own phases that load pictures or make objects, on scenes of the
// synthetic world: ruins and fading houses, and the standing loops.

#include "game/scene/queries.hpp"
#include "game/scene/tick/phases.hpp"
#include "tests/game/scene/world_phases.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

using test::WorldPhases;

// With three frames the ruin is finished at step 50, counted from 0, which is also the step that
// brings up its last picture. step_ruins lists it in scene.tick.finished but leaves the object
// standing, so remove_finished_ruins has to follow to take away the object and its record.
TEST_F(WorldPhases, ARuinOfThreeFramesShowsEachForTwentyFiveStepsAndGoes) {
    building(ObjectId{500}, 55, {5, 5});
    scene.economy.ruins[ObjectId{500}] = Construction{.site = ObjectId{500}, .frames = 3};
    scene.economy.ruins[ObjectId{501}] =
        Construction{.site = ObjectId{501}, .frames = 0}; // no object: stays
    std::vector<std::pair<int, float>> shown;
    for (int t = 0; t <= 50; ++t) {
        step_ruins(scene, data(), sprites);
        const Object* ruin = object_by_id(scene.objects, ObjectId{500});
        ASSERT_NE(ruin, nullptr);
        if (shown.empty() || shown.back().second != *ruin->fixed_frame)
            shown.push_back({t, *ruin->fixed_frame});
        if (t < 50) {
            EXPECT_TRUE(scene.tick.finished.empty()) << t;
        }
    }
    // The fixed frame is a fraction in the middle of the picture's share: picture 1 of 3 gives 1.5
    // / 3 = 0.5.
    EXPECT_EQ(shown, (std::vector<std::pair<int, float>>{
                         {0, 0.5F / 3.0F}, {25, 1.5F / 3.0F}, {50, 2.5F / 3.0F}}));
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{500}}));
    remove_finished_ruins(scene, data(), sprites);
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{500}), nullptr);
    EXPECT_FALSE(scene.economy.ruins.contains(ObjectId{500}));
    // Ruin 501 has no object and was not listed as finished, so its record outlives the clean-up.
    EXPECT_TRUE(scene.economy.ruins.contains(ObjectId{501}));
    EXPECT_TRUE(scene.tick.finished.empty());

    // No frames count as one: finished at the first step.
    building(ObjectId{502}, 55, {6, 6});
    // Ruin 501 also had 0 frames; this one differs by having an object, and that is enough for it
    // to finish.
    scene.economy.ruins[ObjectId{502}] = Construction{.site = ObjectId{502}, .frames = 0};
    step_ruins(scene, data(), sprites);
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{502}}));
}

TEST_F(WorldPhases, AHouseFadeOfKindFourRunsOnAsFiveAndTwoWithTheirPictures) {
    Object& house = building(ObjectId{600}, 73, {4, 4});
    house.kind.value = ObjectKind::HeroHouse{};
    house.record.fields[22] = 12; // beyond the last hero: hero 8's pictures
    // HeroGone with a single frame is over within the first step. The loop below reads the state
    // after stepping, so that phase does not appear among the kinds.
    scene.script.house_fades[ObjectId{600}] = HouseFade{.state = HousePhase::HeroGone, .frames = 1};
    scene.script.house_fades[ObjectId{601}] =
        HouseFade{.state = HousePhase{0}, .frames = 1}; // its house is gone
    std::vector<HousePhase> kinds;
    std::vector<std::size_t> pictures;
    // The cap of 2000 steps makes a fade that never finishes fail the checks below instead of
    // hanging the test.
    for (int t = 0; t < 2000 && scene.tick.finished.empty(); ++t) {
        step_house_fades(scene, data(), sprites);
        const HouseFade& fade = scene.script.house_fades[ObjectId{600}];
        // Phase and picture count are taken after the same step, so the pictures must be swapped
        // together with the phase.
        if (kinds.empty() || kinds.back() != fade.state) {
            kinds.push_back(fade.state);
            pictures.push_back(object_by_id(scene.objects, ObjectId{600})->frames.size());
        }
    }
    EXPECT_FALSE(scene.script.house_fades.contains(ObjectId{601}));
    EXPECT_EQ(kinds, (std::vector<HousePhase>{HousePhase::Emptying, HousePhase::Empty}));
    // "HHOUSE8SPR_053" has three frames, "HHOUSE8SPR_023" two.
    EXPECT_EQ(pictures, (std::vector<std::size_t>{3, 2}));
    EXPECT_EQ(scene.tick.finished, (std::vector<ObjectId>{ObjectId{600}}));
    // Finished house fades are cleared by the same call as ruins, since both are listed in
    // scene.tick.finished.
    remove_finished_ruins(scene, data(), sprites);
    EXPECT_FALSE(scene.script.house_fades.contains(ObjectId{600}));
    EXPECT_EQ(object_by_id(scene.objects, ObjectId{600}), nullptr);
}

TEST_F(WorldPhases, StandingLoopsOfOwnedSettlementsAndYards) {
    Object& town = building(ObjectId{700}, 50, {3, 3});
    // The reference is used before the next building() call adds to scene.objects, which can move
    // the objects.
    town.frames.assign(5, Frame{});
    building(ObjectId{701}, 58, {6, 3}).frames.assign(80, Frame{});
    building(ObjectId{702}, 58, {6, 6}); // no frames: stays at 0
    Object& bare = building(ObjectId{703}, 50, {1, 6});
    bare.owner.reset();
    building(ObjectId{704}, 58, {8, 8}).frames.assign(5, Frame{});
    // A site still under construction gets no standing loop, even with frames loaded.
    scene.economy.constructions.push_back(Construction{.site = ObjectId{704}});
    // The unowned settlement's record must be kept as it is, while the record of 999, which has no
    // object, must be dropped.
    scene.economy.standing_frames[ObjectId{703}] = Construction{.frame = 2, .frames = 9};
    scene.economy.standing_frames[ObjectId{999}] = Construction{.frame = 1};

    step_standing_animations(scene, data(), sprites);
    auto& table = scene.economy.standing_frames;
    EXPECT_EQ(table[ObjectId{700}].frame, 1U); // the first visit moves it at once
    EXPECT_EQ(table[ObjectId{702}].frame, 0U);
    EXPECT_FALSE(table.contains(ObjectId{999}));
    EXPECT_FALSE(table.contains(ObjectId{704}));
    std::vector<int> changes;
    // The settlement moves on once in 15 steps, so 31 steps cover two changes. The yard moves at
    // each step: it stood at 1 after the first call, hence (1 + t) % 80.
    for (int t = 1; t <= 31; ++t) {
        const std::uint32_t before = table[ObjectId{700}].frame;
        step_standing_animations(scene, data(), sprites);
        if (table[ObjectId{700}].frame != before) changes.push_back(t);
        EXPECT_EQ(table[ObjectId{701}].frame, static_cast<std::uint32_t>((1 + t) % 80));
    }
    EXPECT_EQ(changes, (std::vector<int>{15, 30}));
    EXPECT_EQ(table[ObjectId{703}], (Construction{.frame = 2, .frames = 9})); // unowned: unchanged
}

} // namespace
} // namespace saltmarch
