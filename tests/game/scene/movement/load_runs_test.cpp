// Loading runs stage by stage: the pull, the furl, the links and the hooks.

#include "game/scene/movement/load_runs.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::mid;

std::vector<std::string> sea(std::size_t w, std::size_t h) {
    return std::vector<std::string>(h, std::string(w, '~'));
}

// The ship is objects[0] and the building it loads at is objects[1], one cell away along x, with
// the run and the ship's task naming the same target id. Contact is already Taken, so a test sets
// just the stage and fields it needs before stepping.
struct HookedShip {
    Scene scene = test::text_scene(sea(16, 14));
    std::size_t ship = 0;

    explicit HookedShip(std::uint32_t target_type = 53) {
        ship = test::add_ship_at(scene, ObjectId{1}, 1, {4, 4});
        test::place(scene, ObjectId{2}, target_type,
                    ObjectKind{ObjectKind::Building{target_type}, target_type}, mid(5), mid(4));
        scene.objects[1].owner = Side{1, 0};
        LoadRun run{};
        run.target = ObjectId{2};
        run.building = true;
        run.contact = HookFlight::Taken;
        scene.objects[ship].ship->load_run = run;
        scene.objects[ship].ship->task = Task{Task::LoadAt{ObjectId{2}}};
    }
    // Both accessors dereference without a check, so run() may be called only while the ship still
    // has a load_run; tests that end a run look at s().load_run instead.
    Ship& s() { return *scene.objects[ship].ship; }
    LoadRun& run() { return *s().load_run; }
    void step() { step_load_runs(scene, test::no_data(), test::no_images()); }
};

// The 30 pixels are covered by the fifteenth step, 2 a step on average, yet the stage changes one
// step later: reaching the point and acting on the arrival are separate steps.
TEST(LoadRuns, PullArrivesAtTheSixteenthStepOfThirtyPixels) {
    HookedShip r;
    r.run().stage = LoadRunStage::Pull;
    r.run().from = {r.scene.objects[0].x, r.scene.objects[0].y};
    r.run().at = {r.run().from.x + 30.0F, r.run().from.y};
    r.run().face = 0;
    for (int k = 1; k <= 15; ++k)
        r.step();
    EXPECT_EQ(r.scene.objects[0].x, r.run().at.x);
    EXPECT_EQ(r.run().stage, LoadRunStage::Pull);
    r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::Furl);
    EXPECT_EQ(r.run().ticks, 0U);
}

TEST(LoadRuns, FurlRaisesEveryFifthStepAndLowersThePlank) {
    HookedShip r;
    r.run().stage = LoadRunStage::Furl;
    std::vector<std::int32_t> sails;
    for (int k = 1; k <= 20; ++k) {
        r.step();
        // The entry at index k - 1 is the sail after step k, so sails[4] is step 5 and sails[14]
        // is step 15. The twentieth step leaves the stage and is not recorded, hence 19 entries.
        if (r.run().stage == LoadRunStage::Furl) sails.push_back(r.run().sail);
    }
    EXPECT_EQ(sails.size(), 19U);
    EXPECT_EQ(sails[3], 0);
    EXPECT_EQ(sails[4], 1);
    EXPECT_EQ(sails[14], 3);
    EXPECT_EQ(r.run().stage, LoadRunStage::Plank);
    EXPECT_EQ(r.run().sail, 3);
    EXPECT_EQ(r.s().furl, 3.5F);
    // 18 plank frames without a bridge picture, then linked to the fort.
    for (int k = 1; k <= 18; ++k)
        r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::Linked);
    ASSERT_EQ(r.scene.orders.loads.size(), 1U);
    EXPECT_EQ(r.scene.orders.loads[0], (LoadLink{ObjectId{1}, ObjectId{2}}));
    // A computer ship does not stay linked.
    r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::PlankUp);
    EXPECT_TRUE(r.scene.orders.loads.empty());
}

TEST(LoadRuns, PlayersStayLinkedUntilReleased) {
    HookedShip r;
    r.scene.sides.human.state = 0;
    r.scene.sides.human.nation = 1;
    r.run().stage = LoadRunStage::Linked;
    r.step();
    r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::Linked);
    r.run().released = true;
    r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::PlankUp);
}

TEST(LoadRuns, ReleasedOnItsHomeEndsWhenTheSailIsSet) {
    HookedShip r;
    r.run().stage = LoadRunStage::PlankUp;
    r.run().plank = 0;
    r.run().sail = 3;
    // Home is where the ship already lies, so Back has no distance to cover and the steps go to
    // the sail: 3 becomes 1, and the step after that ends the run, clearing the task and hook_busy
    // with it.
    r.run().home = {r.scene.objects[0].x, r.scene.objects[0].y};
    r.step();
    EXPECT_EQ(r.run().stage, LoadRunStage::Back);
    EXPECT_EQ(r.run().count, 0U);
    EXPECT_EQ(r.run().plank, -1);
    r.step();
    EXPECT_EQ(r.run().sail, 1);
    r.step();
    EXPECT_FALSE(r.s().load_run);
    EXPECT_FALSE(r.s().task);
    EXPECT_FALSE(r.s().hook_busy);
}

TEST(LoadRuns, HookRunsDropAndFree) {
    // The task gone while the hook flies: dropped, nothing else.
    {
        HookedShip r;
        r.run().contact = HookFlight::Flying;
        r.s().task.reset();
        r.step();
        EXPECT_FALSE(r.s().load_run);
    }
    // A fortress two cells away: the hook is freed, the run ends after.
    {
        HookedShip r;
        r.scene.objects[1].x = mid(6);
        r.scene.objects[1].cell = {6, 4};
        // The pair is building first, ship second: the berth of object 2 is held by object 1.
        // Freeing the hook must take this entry out, or the berth would stay held after the run
        // has ended.
        r.scene.economy.occupants = {{ObjectId{2}, ObjectId{1}}};
        r.step();
        ASSERT_TRUE(r.s().load_run);
        EXPECT_EQ(r.run().contact, HookFlight::Free);
        EXPECT_TRUE(r.run().released);
        EXPECT_TRUE(r.scene.economy.occupants.empty());
        r.step();
        EXPECT_FALSE(r.s().load_run);
    }
    // A fortress next to it moors once its berth is this ship's.
    {
        HookedShip r;
        // The path is there so that mooring can be seen to clear it. The first step finds no
        // occupant entry and waits in Hook; the second finds this ship's and moves to Pull, with a
        // mooring point 10 pixels from the cell's centre towards the fortress.
        r.s().path = {{1.0F, 2.0F}};
        r.step();
        EXPECT_EQ(r.run().stage, LoadRunStage::Hook);
        r.scene.economy.occupants = {{ObjectId{2}, ObjectId{1}}};
        r.step();
        EXPECT_EQ(r.run().stage, LoadRunStage::Pull);
        EXPECT_EQ(r.run().at, (Point{mid(4) + 10.0F, mid(4)}));
        EXPECT_EQ(r.run().face, 6);
        EXPECT_TRUE(r.s().path.empty());
        EXPECT_TRUE(r.s().hook_busy);
    }
}

} // namespace
} // namespace saltmarch
