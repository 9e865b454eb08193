#include "game/scene/rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace saltmarch {
namespace {

// A generator is seeded on purpose and read only through its draws: no
// number becomes one, and it becomes no number, without saying so.
static_assert(!std::is_convertible_v<std::uint32_t, RngState>);
static_assert(!std::is_convertible_v<RngState, std::uint32_t>);

TEST(Lcg, StepsAndDrawsOfTheKnownStates) {
    struct Row {
        std::string_view label;
        std::uint32_t start;
        std::uint32_t first_state;
        std::uint32_t first_draw;
        std::uint32_t second_state;
        std::uint32_t second_draw;
    };
    const Row rows[] = {
        {"from zero", 0, 12345, 0, 0xD3DC167E, 54236},
        {"from the scene's start", initial_scene_rng.value, 0x0B719151, 2929, 0x6F47BDB6, 28487},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        RngState state{row.start};
        EXPECT_EQ(draw(state), row.first_draw);
        EXPECT_EQ(state.value, row.first_state);
        EXPECT_EQ(draw(state), row.second_draw);
        EXPECT_EQ(state.value, row.second_state);
    }
}

TEST(Lcg, DrawDependsOnlyOnTheUpperHalf) {
    // b is chosen so that its step is one above the step of a: the
    // multiplier is odd, so it has an inverse modulo 2^32 (Newton's method).
    std::uint32_t inverse = lcg_multiplier;
    for (int i = 0; i < 5; ++i)
        inverse *= 2U - lcg_multiplier * inverse;
    std::uint32_t a = 0x00010000U;
    std::uint32_t b = a + inverse;
    ASSERT_EQ(lcg_step(b), lcg_step(a) + 1U);
    ASSERT_NE(lcg_step(a) & 0xFFFFU, 0xFFFFU);
    RngState from_a{a};
    RngState from_b{b};
    EXPECT_EQ(draw(from_a), draw(from_b));
}

TEST(Lcg, RangesAdvanceTheStateOnce) {
    RngState state{};
    EXPECT_EQ(draw_below(state, 1), 0U);
    EXPECT_EQ(state, RngState{12345U});
    state = RngState{};
    EXPECT_EQ(draw_below(state, 0), 0U) << "a zero range draws as one";
    EXPECT_EQ(state, RngState{12345U});
    state = RngState{12345};
    EXPECT_EQ(draw_below(state, 1000), 54236U % 1000);
    state = RngState{12345};
    EXPECT_EQ(draw_between(state, -10, 10), -10 + static_cast<std::int32_t>(54236 % 21));
    state = RngState{12345};
    EXPECT_EQ(draw_between(state, std::int32_t{-2147483647 - 1}, 2147483647),
              -2147483647 - 1 + 54236);
    state = RngState{12345};
    EXPECT_EQ(draw_between(state, 5, 5), 5);
}

TEST(Seeds, RndInitIsMadeOnceFromTwoSceneSteps) {
    RngState rng = initial_scene_rng;
    std::optional<std::uint32_t> rnd_init;
    EXPECT_EQ(ensure_rnd_init(rnd_init, rng), 0x0B716F47U);
    EXPECT_EQ(rng.value, 0x6F47BDB6U);
    EXPECT_EQ(ensure_rnd_init(rnd_init, rng), 0x0B716F47U);
    EXPECT_EQ(rng.value, 0x6F47BDB6U) << "a kept rnd_init draws nothing";
    EXPECT_EQ(object_seed(ObjectId{7}, rnd_init, rng).value, 0x0B716F47U * 7U);
}

TEST(Seeds, ShipGeneratorSeedsFromItsIdOnFirstDraw) {
    RngState rng = initial_scene_rng;
    std::optional<std::uint32_t> rnd_init;
    std::optional<RngState> lcg;
    // 0x0B716F47 × 7 = 0x501A0AF1, stepped once: 0xB1D246D6.
    EXPECT_EQ(ship_random(lcg, ObjectId{7}, rnd_init, rng), 0xB1D2U);
    EXPECT_EQ(lcg, RngState{0xB1D246D6U});
    EXPECT_EQ(rnd_init, 0x0B716F47U);
    // From then on the ship's own state is stepped, whatever its id.
    RngState expected{0xB1D246D6U};
    std::uint32_t value = draw(expected);
    EXPECT_EQ(ship_random(lcg, ObjectId{999}, rnd_init, rng), value);
    EXPECT_EQ(lcg, expected);
    EXPECT_EQ(rng.value, 0x6F47BDB6U);
}

} // namespace
} // namespace saltmarch
