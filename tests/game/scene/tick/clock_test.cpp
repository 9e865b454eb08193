#include "game/assets/game_data.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/view_events.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace saltmarch {
namespace {

struct Tick {
    GameData data{};
    SpriteTables sprites{};
    Scene scene = test::hand_built_scene(8, 8, 4);

    void run(float dt) { scene_tick(scene, dt, data, sprites); }
};

// The remainders are the f32 bit patterns of the subtractions as Python
// computes them (each operation rounded to single precision), so a loop that
// computed in double or reset the accumulator would miss them. 0x3d23d6da
// prints as 0.0399998.
TEST(SceneTick, FixedStepsOfOneCall) {
    struct Row {
        float dt;
        std::uint32_t ticks;
        std::uint32_t left;
    };
    const Row rows[] = {
        {0.1F, 2, 0x3ca3d70c},
        {1.0F, 24, 0x3d23d6da},
        {0.0F, 0, 0},
        {0.04F, 1, 0},
        {0.039F, 0, std::bit_cast<std::uint32_t>(0.039F)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dt);
        Tick tick;
        tick.run(row.dt);
        EXPECT_EQ(tick.scene.tick.ticks, row.ticks);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(tick.scene.tick.step_accumulator), row.left);
        EXPECT_LT(tick.scene.tick.step_accumulator, tick_seconds);
        EXPECT_EQ(tick.scene.tick.clock, row.dt);
    }
}

TEST(SceneTick, RemainderCarriesIntoTheNextCall) {
    Tick tick;
    tick.run(0.1F);
    EXPECT_NEAR(tick.scene.tick.step_accumulator, 0.02F, 1e-6F);
    tick.run(0.02F);
    EXPECT_EQ(tick.scene.tick.ticks, 3U);

    Tick second;
    second.run(1.0F);
    EXPECT_EQ(second.scene.tick.ticks, 24U);
    EXPECT_NEAR(second.scene.tick.step_accumulator, 0.0399998F, 1e-7F);
    // The 25th step needs only the smallest push.
    second.run(0.000001F);
    EXPECT_EQ(second.scene.tick.ticks, 25U);
}

TEST(SceneTick, TurnsOfFiveSmallCallsAlternateTwoAndThreeSteps) {
    Tick tick;
    std::vector<std::uint32_t> steps;
    float clock = 0.0F;
    for (int turn = 0; turn < 8; ++turn) {
        std::uint32_t before = tick.scene.tick.ticks;
        for (int call = 0; call < 5; ++call) {
            tick.run(0.02F);
            clock += 0.02F;
        }
        steps.push_back(tick.scene.tick.ticks - before);
    }
    EXPECT_EQ(steps, (std::vector<std::uint32_t>{2, 3, 2, 3, 2, 3, 2, 3}));
    EXPECT_EQ(tick.scene.tick.clock, clock);
}

TEST(SceneTick, ZeroStepMovesNothingButAnOverdueSight) {
    Tick tick;
    // A fresh scene refreshes sight at once, even with dt 0.
    tick.run(0.0F);
    EXPECT_EQ(tick.scene.tick.sight_timer, sight_period);
    EXPECT_EQ(tick.scene.tick.ticks, 0U);
    tick.run(0.0F);
    EXPECT_EQ(tick.scene.tick.sight_timer, sight_period);
    EXPECT_EQ(tick.scene.tick.clock, 0.0F);

    // A full step already in the accumulator runs with dt 0.
    tick.scene.tick.step_accumulator = 0.04F;
    tick.run(0.0F);
    EXPECT_EQ(tick.scene.tick.ticks, 1U);
}

TEST(SceneTick, SightTimerIsSetNotToppedUpAfterAnOvershoot) {
    Tick tick;
    tick.run(0.6F);
    EXPECT_EQ(tick.scene.tick.sight_timer, sight_period);
    tick.run(0.6F);
    EXPECT_EQ(tick.scene.tick.sight_timer, sight_period);
    tick.run(0.1F);
    EXPECT_EQ(tick.scene.tick.sight_timer, sight_period - 0.1F);
}

TEST(SceneTick, SightRefreshMarksWhatTheHumanShipsSee) {
    Tick tick;
    tick.run(0.0F);
    const auto& sight = tick.scene.map.sight;
    EXPECT_NE(std::count(sight.begin(), sight.end(), std::uint8_t{2}), 0);
}

TEST(SceneTick, ClosingPhasesRunOncePerCall) {
    // The outcome countdown counts down by the call's dt, not per step.
    Tick tick;
    tick.run(0.0F);
    EXPECT_EQ(tick.scene.tick.ai_timer, 10.0F);
    tick.run(1.0F);
    EXPECT_EQ(tick.scene.tick.ai_timer, 9.0F);
    tick.run(0.02F);
    EXPECT_EQ(tick.scene.tick.ai_timer, 9.0F - 0.02F);
}

// A scene that nobody draws must not keep every event it ever made.
TEST(SceneTick, ViewEventsStayBoundedWithoutAView) {
    Tick tick;
    auto& events = tick.scene.tick.view_events;
    const DugCell early{.layer = 0, .x = 3, .y = 1, .tile = 7, .set = 1};
    const DugCell late{.layer = 0, .x = 3, .y = 1, .tile = 9, .set = 2};
    const DugCell other{.layer = 0, .x = 1, .y = 2, .tile = 4, .set = 1};
    events.push_back({ViewEvent::CellsChanged{{early, other}}});
    while (events.size() < view_event_limit) {
        if (events.size() % 2 == 0) {
            events.push_back({ViewEvent::ScreenShake{}});
        } else {
            events.push_back({ViewEvent::FireStarted{ObjectId{5}}});
        }
    }
    // At the limit nothing is touched: a view that follows every frame sees
    // every event.
    const std::vector<ViewEvent> at_limit = events;
    tick.run(0.0F);
    EXPECT_EQ(events, at_limit);

    events.push_back({ViewEvent::CellsChanged{{late}}});
    tick.run(0.04F);
    // Only the changed cells are left, each once with its last tiles, row by
    // row.
    EXPECT_EQ(events, (std::vector<ViewEvent>{{ViewEvent::CellsChanged{{late, other}}}}));
}

TEST(SceneTick, ViewEventBoundWithoutChangedCellsLeavesNothing) {
    std::vector<ViewEvent> events(view_event_limit + 1, ViewEvent{ViewEvent::ScreenShake{}});
    bound_view_events(events);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace saltmarch
