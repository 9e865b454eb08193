// The land creatures' animation loops and frame pauses.

#include "game/scene/creatures/walker_anim.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace saltmarch {
namespace {

TEST(WalkerLoops, TurnsRunTheShortWayAndWalksSkipTheirStart) {
    struct Row {
        std::uint32_t type;
        WalkerState state;
        std::uint8_t heading, turn_to;
        std::uint64_t step;
        std::int32_t count, first, end;
    };
    const Row rows[] = {
        // From east to south-east the cyclops runs backward from the last frame.
        {500, WalkerState::Turning, 0, 7, 0, 96, 95, 84},
        {500, WalkerState::Turning, 2, 3, 0, 96, 24, 36},
        // To east it ends on the last frame.
        {502, WalkerState::Turning, 7, 0, 0, 72, 63, 71},
        {502, WalkerState::Turning, 2, 0, 0, 72, 18, 0},
        {500, WalkerState::Walking, 0, 0, 0, 55, 0, 38},
        {500, WalkerState::Walking, 0, 0, 2, 55, 22, 54},
        {501, WalkerState::Walking, 0, 0, 1, 40, 0, 40},
        {501, WalkerState::Walking, 0, 0, 5, 40, 20, 40},
        {502, WalkerState::Walking, 0, 0, 3, 30, 19, 30},
        {500, WalkerState::Idle, 3, 0, 0, 12, 0, 12},
    };
    for (const Row& r : rows)
        EXPECT_EQ(walker_loop(r.type, r.state, r.heading, r.turn_to, r.step, r.count),
                  (std::pair{r.first, r.end}))
            << r.type << " state " << int{walker_state_number(r.state)};
}

TEST(WalkerLoops, FrameDelaysByState) {
    const std::uint32_t delays[] = {1, 25, 1, 1, 1, 2, 2, 2};
    // A state past Turning, as a saved game may hold, waits as Turning does.
    for (std::uint8_t s = 0; s < 8; ++s)
        EXPECT_EQ(walker_frame_delay(WalkerState{s}), delays[s]);
}

} // namespace
} // namespace saltmarch
