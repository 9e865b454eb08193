// The ambient phases: gulls, wake marks, amber glints and the purse counters,
// each with the ambient generator's state checked after the step.

#include "game/scene/ambient/ambient_steps.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/small_scene.hpp"
#include "tests/support/lcg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace saltmarch {
namespace {

// Only the number of frames matters to the tests, since it sets how long an animation runs; the
// frames themselves stay blank.
SharedAnimation frames(std::size_t n) {
    return std::make_shared<const Animation>(Animation(n, Frame{}));
}

// A cell is 64 pixels, so sea(10, 8) gives the 640 by 512 pixel map whose edges the gull tests
// use. The mask needs one entry for each cell, all set to 1 here.
Small sea(std::uint32_t w, std::uint32_t h) {
    Small s;
    s.scene.map.masks.width = w;
    s.scene.map.masks.height = h;
    s.scene.map.masks.sea.assign(std::size_t{w} * h, 1);
    return s;
}

TEST(Gulls, AnIdleGullStartsFromTheEdgeItsDrawsName) {
    Small s = sea(10, 8);
    s.scene.tick.gulls = {Gull{.wait = 0.5F}, Gull{.wait = 0.0F}};
    const std::uint32_t s0 = 77;
    s.scene.tick.gull_rng = RngState{s0};
    fly_gulls(s.scene, 0.0F);
    // With dt 0 only the gull already due starts: two draws.
    EXPECT_FALSE(s.scene.tick.gulls[0].flying);
    const Gull& g = s.scene.tick.gulls[1];
    ASSERT_TRUE(g.flying);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 2));
    // The first draw picks the edge, the second the place along it. Edges 0 and 2 are left and
    // right, so r runs along the height of 512; 1 and 3 are bottom and top, with r along the width
    // of 640. With k = 2 the gull starts at (640, r) with heading 5.
    const std::uint32_t k = test::lcg_value(s0, 1) % 4;
    const std::uint32_t across = (k == 0 || k == 2) ? 512 : 640;
    const float r = static_cast<float>(test::lcg_value(s0, 2) % across);
    const float starts[4][2] = {{0.0F, r}, {r, 512.0F}, {640.0F, r}, {r, 0.0F}};
    const std::uint32_t headings[4] = {1, 3, 5, 7};
    EXPECT_EQ(g.x, starts[k][0]);
    EXPECT_EQ(g.y, starts[k][1]);
    EXPECT_EQ(g.heading, headings[k]);
}

TEST(Gulls, FlyTwoPixelsEvery80MsAndLeaveWithTheirShadow) {
    Small s = sea(10, 8);
    s.scene.tick.gulls = {Gull{.flying = true, .heading = 2, .x = 100.0F, .y = 100.0F}};
    // 0.2 s holds two whole steps of 0.08 s, so y goes from 100 to 96; the 0.04 s left over moves
    // nothing.
    fly_gulls(s.scene, 0.2F);
    Gull& g = s.scene.tick.gulls[0];
    EXPECT_EQ(g.y, 96.0F);
    EXPECT_EQ(g.steps, 2U);
    // Upwards, the shadow 120 pixels below keeps it on the map down to -152.
    g.y = -150.0F;
    // From zero, each 0.08 s call below is one step: the first reaches -152, the last y kept, and
    // the second passes it.
    g.flight_time = 0.0F;
    const std::uint32_t s0 = s.scene.tick.gull_rng.value;
    fly_gulls(s.scene, 0.08F);
    EXPECT_TRUE(g.flying);
    EXPECT_EQ(g.y, -152.0F);
    fly_gulls(s.scene, 0.08F);
    EXPECT_FALSE(g.flying);
    // One draw over both calls: flying on takes none, and leaving takes one for the new wait.
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 1));
    // The integer division truncates before the scaling to seconds. A remainder of 0 gives 375, or
    // 15 s; 1 gives 38250 / 100 = 382, or 15.28 s; 50 gives 750, or 30 s.
    EXPECT_EQ(g.wait,
              static_cast<float>((750 * (test::lcg_value(s0, 1) % 51) + 37500) / 100) * 0.04F);
    // Downwards it leaves past the bottom edge and 32 pixels.
    s.scene.tick.gulls = {Gull{.flying = true, .heading = 6, .x = 100.0F, .y = 542.0F}};
    // The list was just replaced, so g must not be used from here on.
    fly_gulls(s.scene, 0.08F);
    EXPECT_TRUE(s.scene.tick.gulls[0].flying); // y 544 = H + 32
    fly_gulls(s.scene, 0.08F);
    EXPECT_FALSE(s.scene.tick.gulls[0].flying);
}

TEST(TrackMarks, LiveAsManyStepsAsTheirAnimationHasFrames) {
    std::vector<TrackMark> marks = {
        {.age = 0.04F, .keyed = true, .key = 3}, // 2 frames: goes at 0.08
        {.keyed = true, .key = 9},               // no such key
        {.small = 1},                            // 8 frames
        {.age = 0.12F, .small = 0},              // 4 frames: goes at 0.16
        {.age = 0.08F, .small = 0},
    };
    // The map holds frame counts by key. The last pair serves marks without a key, its first
    // number for small 1 and its second for small 0. Age grows before it is compared with frames *
    // 0.04 s, so 0.12 + 0.04 reaches the limit of four frames and goes, while 0.08 + 0.04 stays.
    age_track_marks(marks, 0.04F, {{3, 2}}, {8, 4});
    ASSERT_EQ(marks.size(), 2U);
    EXPECT_EQ(marks[0].small, 1);
    EXPECT_EQ(marks[1].age, 0.12F);
    // With dt 0 a mark of an empty animation goes at once.
    std::vector<TrackMark> empty = {{.small = 1}};
    // Zero frames make a life of 0 s, which age 0 already reaches, so equality has to count as
    // over.
    age_track_marks(empty, 0.0F, {}, {0, 4});
    EXPECT_TRUE(empty.empty());
}

TEST(TrackMarks, AFastShipLeavesTwoMarksOncePerCall) {
    Small s = sea(10, 10);
    s.scene.tick.wake_switch = true;
    Object& fast = s.ship(greek, {4, 4}, 2);
    // All three ships get a path, so only way and rotation tell them apart. way must exceed 20000,
    // and a rotation of 3 rules out even 30000.
    fast.ship->path = {{300.0F, 300.0F}};
    fast.ship->way = 20001;
    fast.ship->heading = 2;
    // Each ship is filled in before the next is added, so no reference is used after the object
    // list may have grown.
    Object& at_threshold = s.ship(greek, {6, 6}, 2);
    at_threshold.ship->path = {{300.0F, 300.0F}};
    at_threshold.ship->way = 20000;
    Object& turning = s.ship(greek, {7, 7}, 2);
    turning.ship->path = {{300.0F, 300.0F}};
    turning.ship->way = 30000;
    turning.ship->rotation = 3;
    const std::uint32_t s0 = 5;
    s.scene.tick.gull_rng = RngState{s0};
    step_track_marks(s.scene, 0.2F);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 1));
    // 0.2 s would hold five steps of 0.04 s, but a call takes off only one, however long dt is.
    EXPECT_NEAR(s.scene.tick.wake_accumulator, 0.16F, 1e-6F);
    ASSERT_EQ(s.scene.tick.track_marks.size(), 2U);
    // Heading north: the side is east; class 2 is 80 pixels, spread 11, stern (40, 73).
    const std::int32_t spread = static_cast<std::int32_t>(test::lcg_value(s0, 1) % 4) + 11 - 2 + 1;
    // The cell's centre is 4 * 64 + 32 = 288; less half the picture and plus the stern, the origin
    // is (288, 321). spread is 10 to 13, so the right mark lies at x 298 to 301 and the left at
    // 275 to 278.
    const float ox = 4 * 64 + 32 - 40.0F + 40.0F;
    const float oy = 4 * 64 + 32 - 40.0F + 73.0F;
    const TrackMark& right = s.scene.tick.track_marks[0];
    const TrackMark& left = s.scene.tick.track_marks[1];
    EXPECT_EQ(right.x, ox + static_cast<float>(spread));
    EXPECT_EQ(left.x, ox - static_cast<float>(spread));
    EXPECT_EQ(right.y, oy);
    // q1 = 5, q2 = 2, q3 = 2; halved toward zero before the f32 part.
    EXPECT_EQ(right.motion,
              (std::array<float, 4>{2.0F / 10.0F, -1.0F / 10.0F, 2.0F / 20.0F, 0.0F}));
    // The left mark mirrors the right: the first and third parts change sign, the second does not.
    EXPECT_EQ(left.motion,
              (std::array<float, 4>{-2.0F / 10.0F, -1.0F / 10.0F, -2.0F / 20.0F, 0.0F}));
    EXPECT_EQ(right.small, 0);
    // With the switch off the accumulator grows and nothing is drawn.
    s.scene.tick.wake_switch = false;
    step_track_marks(s.scene, 0.04F);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 1));
    EXPECT_NEAR(s.scene.tick.wake_accumulator, 0.2F, 1e-6F);
}

// The cell is also stored in the last two record fields. Callers take the id from the returned
// reference at once, so adding more banks cannot leave them with a stale one.
Object& amber_bank(Small& s, float remaining, Cell cell = {2, 3}) {
    Object& o = s.add(ObjectKind{ObjectKind::Amber{}}, 400, std::nullopt, cell, false);
    o.deposit = Deposit{.resource = Resource::Amber, .remaining = remaining};
    o.frames = {Frame{}};
    o.record.fields = {
        400, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y)};
    return o;
}

TEST(Glints, ANewGlintWaitsLongerOnAPoorerBank) {
    struct Row {
        float remaining;
        std::int32_t lo, hi;
    };
    // lo and hi count units of 0.04 s and are both included, hence the + 1 in width. A bank at 355
    // waits 0.4 to 2.4 s, one at 710 only 0.04 to 0.4 s. The step runs with dt 0, so the whole
    // wait is still there to compare.
    const Row rows[] = {{355.0F, 10, 60}, {360.0F, 5, 30}, {709.0F, 5, 30}, {710.0F, 1, 10}};
    for (const Row& row : rows) {
        Small s;
        const ObjectId id = amber_bank(s, row.remaining).id;
        const std::uint32_t s0 = 1234;
        s.scene.tick.gull_rng = RngState{s0};
        step_glints(s.scene, 0.0F);
        const std::uint32_t width = static_cast<std::uint32_t>(row.hi - row.lo + 1);
        EXPECT_EQ(
            s.scene.tick.glints[id].wait,
            static_cast<float>(row.lo + static_cast<std::int32_t>(test::lcg_value(s0, 1) % width)) *
                0.04F)
            << row.remaining;
        EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 1));
    }
}

// Banks listed out of id order (the list is kept by y) and in it, one
// without a glint yet, and the glints of gone banks and of an object that is
// no bank, with ids below, between and above theirs: exactly those go, and
// each bank steps its own glint, once.
TEST(Glints, OnlyTheGlintsOfGoneBanksGo) {
    for (const bool reversed : {true, false}) {
        SCOPED_TRACE(reversed ? "out of id order" : "in id order");
        Small s;
        std::vector<ObjectId> banks;
        std::vector<ObjectId> gone{no_object, ObjectId{50}, ObjectId{99}};
        for (std::int32_t k = 0; k < 6; ++k) {
            banks.push_back(amber_bank(s, 900.0F, {k, 5 - k}).id);
            if (k == 2) gone.push_back(s.ship(greek, {9, 9}).id);
        }
        if (reversed) std::ranges::reverse(s.scene.objects);
        const ObjectId removed = banks[3];
        const ObjectId fresh = banks[1];
        // Only the object is erased. Its glint is still set by the loop below, so the step itself
        // has to find that the bank is gone.
        s.scene.objects.erase(std::ranges::find(s.scene.objects, removed, &Object::id));
        for (ObjectId id : banks)
            if (id != fresh) s.scene.tick.glints[id] = Glint{.wait = 5.0F};
        for (ObjectId id : gone)
            s.scene.tick.glints[id] = Glint{};
        step_glints(s.scene, 0.02F);
        for (ObjectId id : banks) {
            ASSERT_EQ(s.scene.tick.glints.contains(id), id != removed) << id.value;
            if (id == removed) continue;
            // A bank stepped twice would show 4.96 and one passed over 5.0, so the exact 4.98
            // proves a single step. The fresh bank has 900 left and draws at least 0.04 s, more
            // than dt, so its wait is above zero.
            const float wait = s.scene.tick.glints.at(id).wait;
            if (id == fresh)
                EXPECT_GT(wait, 0.0F);
            else
                EXPECT_EQ(wait, 5.0F - 0.02F) << id.value;
        }
        for (ObjectId id : gone)
            EXPECT_FALSE(s.scene.tick.glints.contains(id)) << id.value;
    }
}

TEST(Glints, AGlintStartsWithFourDrawsAndStopsAfterItsFrames) {
    Small s;
    s.scene.sprites.stars = frames(8);
    const ObjectId id = amber_bank(s, 900.0F).id;
    s.scene.tick.glints[id] = Glint{.wait = 0.01F};
    s.scene.tick.glints[ObjectId{99}] = Glint{}; // its bank is gone
    const std::uint32_t s0 = 4321;
    s.scene.tick.gull_rng = RngState{s0};
    step_glints(s.scene, 0.02F);
    EXPECT_FALSE(s.scene.tick.glints.contains(ObjectId{99}));
    const Glint& g = s.scene.tick.glints[id];
    ASSERT_TRUE(g.active);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s0, 4));
    // Off the map's grid the cell is of class 0.
    const bool second = (test::lcg_after(s0, 1) >> 16) & 1U;
    const std::int32_t x0 = second ? 14 : 37;
    const std::int32_t y0 = second ? 41 : 28;
    const std::uint32_t w = second ? 23 : 26;
    const std::uint32_t h = second ? 22 : 30;
    EXPECT_EQ(g.frame_time, static_cast<float>(test::lcg_value(s0, 2) % 4 + 1) * 0.04F);
    EXPECT_EQ(g.x, static_cast<float>(2 * 64 + x0 +
                                      static_cast<std::int32_t>(test::lcg_value(s0, 3) % w)));
    EXPECT_EQ(g.y, static_cast<float>(3 * 64 + y0 +
                                      static_cast<std::int32_t>(test::lcg_value(s0, 4) % h)));

    s.scene.tick.glints[id] = Glint{.active = true, .elapsed = 0.2F, .frame_time = 0.04F};
    step_glints(s.scene, 0.04F);
    EXPECT_TRUE(s.scene.tick.glints[id].active); // frame 6 of 8
    s.scene.tick.glints[id].elapsed = 0.30F;
    const std::uint32_t s1 = s.scene.tick.gull_rng.value;
    // 0.30 + 0.04 = 0.34 s is past the 8 * 0.04 = 0.32 s of the animation, so the glint stops and
    // takes one draw.
    step_glints(s.scene, 0.04F);
    EXPECT_FALSE(s.scene.tick.glints[id].active);
    EXPECT_EQ(s.scene.tick.gull_rng.value, test::lcg_after(s1, 1));
}

TEST(Glints, PlacementClassByTerrainKind) {
    // Runs of kinds that share a class are tested at both ends, such as 7 and 10 for class 2, so a
    // limit moved by one shows up.
    const std::pair<std::uint32_t, std::uint32_t> rows[] = {
        {0, 0},  {5, 0},  {6, 1},  {7, 2},  {10, 2}, {11, 3}, {12, 4},  {15, 4}, {16, 5},
        {17, 6}, {20, 6}, {21, 7}, {22, 0}, {29, 0}, {30, 8}, {41, 19}, {42, 0}, {255, 0}};
    for (auto [kind, t] : rows)
        EXPECT_EQ(glint_class(kind), t) << kind;
}

TEST(PurseCounters, ClimbToTheirTargetInTwentyEightSteps) {
    Small s;
    s.scene.sides.amber = 1000;
    std::vector<std::uint32_t> shown;
    // The step shrinks with the distance left: nine steps of 100 reach 900, nine of 10 reach 990
    // and ten of 1 reach 1000, 28 in all. The two extra calls show that the counter rests there.
    for (int i = 0; i < 30; ++i) {
        count_purses(s.scene, 0.04F);
        shown.push_back(s.scene.tick.shown_amber);
    }
    EXPECT_EQ(shown[0], 100U);
    EXPECT_EQ(shown[8], 900U);
    EXPECT_EQ(shown[9], 910U);
    EXPECT_EQ(shown[17], 990U);
    EXPECT_EQ(shown[18], 991U);
    EXPECT_EQ(shown[26], 999U);
    EXPECT_EQ(shown[27], 1000U);
    EXPECT_EQ(shown[29], 1000U);
    // A drop of 5 fish shows in five steps of one; dt 0 moves nothing.
    s.scene.tick.shown_fish = 5;
    count_purses(s.scene, 0.0F);
    EXPECT_EQ(s.scene.tick.shown_fish, 5U);
    count_purses(s.scene, 0.1F); // two steps, 0.02 s left
    EXPECT_EQ(s.scene.tick.shown_fish, 3U);
    EXPECT_NEAR(s.scene.tick.counter_accumulator, 0.02F, 1e-6F);
    // The step depends on the distance in either direction: none at the target, 1 at a distance of
    // 10, and no more than 100 even across the whole 32-bit range.
    EXPECT_EQ(counter_step(0, 0), 0U);
    EXPECT_EQ(counter_step(0, 10), 1U);
    EXPECT_EQ(counter_step(111, 0), 100U);
    EXPECT_EQ(counter_step(0, 4294967295U), 100U);
}

} // namespace
} // namespace saltmarch
