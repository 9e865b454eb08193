#include "game/scene/combat/calm.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

namespace saltmarch {
namespace {

TEST(CalmWind, KeepsTheWindOfTheFirstCalm) {
    Wind wind{};
    wind.strength = 5;
    wind.direction = 3;
    wind.period = 100.0F;
    calm_wind(wind);
    EXPECT_EQ(wind.strength, 0U);
    EXPECT_EQ(wind.direction, no_wind_direction);
    ASSERT_TRUE(wind.forced);
    EXPECT_FLOAT_EQ(wind.forced->left, 100.0F * 0.04F);
    EXPECT_EQ(wind.forced->strength, 5U);
    EXPECT_EQ(wind.forced->direction, 3U);
    wind.period = 250.0F;
    calm_wind(wind);
    EXPECT_FLOAT_EQ(wind.forced->left, 250.0F * 0.04F - 100.0F * 0.04F);
    EXPECT_EQ(wind.forced->strength, 5U);
    EXPECT_EQ(wind.forced->direction, 3U);
    // The wind spell holds it at strength 7 the same way.
    force_wind(wind, 7, 6);
    EXPECT_EQ(wind.strength, 7U);
    EXPECT_EQ(wind.forced->strength, 5U);
}

TEST(LerpStep, BetweenTwoPoints) {
    struct Row {
        std::int32_t now, from, to, start, end, result;
    };
    const Row rows[] = {
        {10, 10, 20, 64, 128, 64},
        {20, 10, 20, 64, 128, 128},
        {15, 10, 20, 64, 128, 96},
        {15, 10, 20, 128, 64, 96},
        {3, 0, 7, 0, -10, -4},
        // The product wraps as 32 bits: 65536 × 65536 is 0.
        {65536, 0, 1, 0, 65536, 0},
        // Equal times have no answer; the start is given rather than a
        // division by zero.
        {5, 5, 5, 9, 20, 9},
    };
    for (const Row& r : rows)
        EXPECT_EQ(lerp_step(r.now, r.from, r.to, r.start, r.end), r.result) << r.now;
}

} // namespace
} // namespace saltmarch
