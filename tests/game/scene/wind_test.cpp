// The wind's changes: forced phases, the count toward the next change, and
// the squall and drift draws of its own generator.

#include "game/scene/rng.hpp"
#include "game/scene/wind.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace saltmarch {
namespace {

// A generator state whose next four steps give (s >> 16) mod 100, mod 5 and
// mod 8 as asked: found by walking the generator from 1.
std::uint32_t state_for(bool squall, std::uint32_t third, std::uint32_t fourth) {
    // The search has no bound: without a squall, third and fourth must be below 5 or it never
    // returns. With a squall both are ignored.
    for (std::uint32_t seed = 1;; ++seed) {
        // The first step is left unconstrained because it sets the length of the period, not the
        // kind of change.
        const std::uint32_t s1 = lcg_step(seed);
        const std::uint32_t s2 = lcg_step(s1);
        const std::uint32_t s3 = lcg_step(s2);
        const std::uint32_t s4 = lcg_step(s3);
        if (((s2 >> 16) % 100 < 5) != squall) continue;
        if (!squall && (s3 >> 16) % 5 != third) continue;
        if (!squall && (s4 >> 16) % 5 != fourth) continue;
        return seed;
    }
}

Wind due(std::uint32_t strength, std::uint32_t direction, std::uint32_t rng) {
    // One step of 0.04 adds 1 to elapsed, so 99.5 becomes 100.5 and passes the period: the
    // returned wind changes at its next step. It blows at 1 and 1 now, so a change to other values
    // shows.
    return Wind{.strength = 1,
                .direction = 1,
                .next_strength = strength,
                .next_direction = direction,
                .elapsed = 99.5F,
                .period = 100.0F,
                .rng = RngState{rng},
                .forced = std::nullopt};
}

TEST(Wind, ForcedPhaseRunsOut) {
    Wind wind = due(4, 4, 7);
    wind.strength = 7;
    // The spell has 0.03 left, less than the step of 0.04, so it ends here. Its own 3 and 2 become
    // the wind, not the planned 4 and 4, and neither the count nor the generator moves.
    wind.forced = WindSpell{0.03F, 3U, 2U};
    wind_step(wind, 0.04F);
    EXPECT_EQ(wind.forced, std::nullopt);
    EXPECT_EQ(wind.strength, 3U);
    EXPECT_EQ(wind.direction, 2U);
    EXPECT_EQ(wind.elapsed, 99.5F);
    EXPECT_EQ(wind.rng.value, 7U);

    Wind longer = due(4, 4, 7);
    longer.forced = WindSpell{0.05F, 3U, 2U};
    wind_step(longer, 0.04F);
    ASSERT_TRUE(longer.forced.has_value());
    EXPECT_FLOAT_EQ(longer.forced->left, 0.01F);
    EXPECT_EQ(longer.elapsed, 99.5F);
}

TEST(Wind, DriftTable) {
    struct Row {
        std::uint32_t strength;
        std::array<std::uint32_t, 5> next;
    };
    // The draw k moves the strength by k - 2: from 5, draw 0 gives 3 and draw 4 gives 7. A result
    // of 1, below 0 or above 10 becomes 0, as 10 with draw 3 does. From 0, draw 0 stays at 0 and
    // the others give k + 1.
    const Row rows[] = {{0, {0, 2, 3, 4, 5}},
                        {1, {0, 0, 0, 2, 3}},
                        {2, {0, 0, 2, 3, 4}},
                        {10, {8, 9, 10, 0, 0}},
                        {5, {3, 4, 5, 6, 7}}};
    for (const Row& r : rows) {
        for (std::uint32_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(::testing::Message() << r.strength << " draw " << k);
            const std::uint32_t seed = state_for(false, k, k);
            Wind wind = due(r.strength, 0, seed);
            wind_step(wind, 0.04F);
            // The planned wind comes into force first; the draws of this step fill only the plan
            // for the change after it.
            EXPECT_EQ(wind.strength, r.strength);
            EXPECT_EQ(wind.direction, 0U);
            EXPECT_EQ(wind.next_strength, r.next[k]);
            // Direction 0 drifts to 6, 7, 0, 1 or 2.
            EXPECT_EQ(wind.next_direction, (6 + k) % 8);
            EXPECT_EQ(wind.elapsed, 0.0F);
            // A change takes exactly four draws, in the order period, squall, strength, direction;
            // a different count or order would shift later winds.
            std::uint32_t s = seed;
            for (int i = 0; i < 4; ++i)
                s = lcg_step(s);
            EXPECT_EQ(wind.rng.value, s);
            EXPECT_EQ(wind.period, static_cast<float>((lcg_step(seed) >> 16) % 10000 + 1500));
        }
    }
}

TEST(Wind, SquallDrawsAFreshWind) {
    const std::uint32_t seed = state_for(true, 0, 0);
    Wind wind = due(6, 3, seed);
    wind_step(wind, 0.04F);
    const std::uint32_t s3 = lcg_step(lcg_step(lcg_step(seed)));
    // A squall ignores the old strength of 6 and takes any from 0 to 10.
    EXPECT_EQ(wind.next_strength, (s3 >> 16) % 11);
    EXPECT_EQ(wind.next_direction, (lcg_step(s3) >> 16) % 8);
}

TEST(Wind, CountsTicksAndLosesTheSurplus) {
    Wind wind = due(4, 4, 7);
    wind.elapsed = 50.0F;
    wind_step(wind, 0.04F);
    EXPECT_FLOAT_EQ(wind.elapsed, 51.0F);
    EXPECT_EQ(wind.rng.value, 7U);
    // A step of 4.0 counts as 100, taking 51 to 151. The 51 beyond the period is dropped, not
    // carried over.
    wind_step(wind, 4.0F);
    EXPECT_EQ(wind.elapsed, 0.0F);
    EXPECT_EQ(wind.strength, 4U);
}

} // namespace
} // namespace saltmarch
