/*
 * Checks the arithmetic that spreads kill points over units and the figures of a ram, with no
 * scene behind it. Units are condition bytes from 0 to 100 in lists by kind, and a call works on
 * the half-open range of lists it is given. The generator is passed in and compared afterwards, so
 * the number of draws is tested along with the wear. The ram checks compare fixed vectors exactly,
 * which makes a change of rounding or wrapping fail.
 */
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/rng.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace saltmarch {
namespace {

constexpr std::uint32_t seed = 0xC0FFEE11U;

// Gives the state the generator must hold after n draws, one lcg_step for each. Comparing with it
// catches a draw added or dropped even where the conditions come out the same.
std::uint32_t steps(std::uint32_t state, int n) {
    for (int i = 0; i < n; ++i)
        state = lcg_step(state);
    return state;
}

// A full unit of list 0 weighs 2860, so at condition 50 it has 1430 points. Taking 1000 leaves
// 430, and 430 × 100 / 2860 is 15 in whole numbers.
TEST(SpreadBlow, ABlowWithinTheFirstUnitWearsOnlyIt) {
    ConditionLists lists{};
    lists[0] = {50};
    RngState rng{seed};
    EXPECT_FALSE(spread_blow(lists, 0, 3, 1000, false, rng));
    EXPECT_EQ(lists[0][0], 15);
    EXPECT_EQ(rng.value, steps(seed, 2));
}

struct SoleUnitCase {
    std::uint32_t points;
    bool non_lethal;
    std::uint8_t condition;
    bool destroyed;
};

// A full unit of list 3 weighs 5450. A blow of 5449 leaves 1 point, and 1 × 100 / 5450 is 0, so
// the unit counts as destroyed and the non-lethal rule writes 10 instead. The two draws are spent
// in all four cases, even when the unit is left alone.
TEST(SpreadBlow, ASoleUnit) {
    const SoleUnitCase cases[] = {
        {5451, false, 100, false}, // more than it weighs: left as it was
        {5450, false, 0, true},    // exactly its weight
        {5450, true, 10, false},   // the same on a boat
        {5449, true, 10, false},
    };
    for (const SoleUnitCase& c : cases) {
        SCOPED_TRACE(c.points);
        ConditionLists lists{};
        lists[3] = {100};
        RngState rng{seed};
        EXPECT_EQ(spread_blow(lists, 3, 9, c.points, c.non_lethal, rng), c.destroyed);
        EXPECT_EQ(lists[3][0], c.condition);
        EXPECT_EQ(rng.value, steps(seed, 2));
    }
}

// Which of the two units is reached last depends on the draws, so the test runs over many seeds
// and asks only that one is destroyed and the other untouched.
TEST(SpreadBlow, AnOverwhelmingBlowSparesTheLastUnitItReaches) {
    for (std::uint32_t s = 1; s < 40; ++s) {
        ConditionLists lists{};
        lists[3] = {100};
        lists[4] = {100};
        RngState rng{s * 7919U};
        EXPECT_TRUE(spread_blow(lists, 3, 9, 20000, false, rng));
        EXPECT_EQ((lists[3][0] == 0) + (lists[4][0] == 0), 1);
        EXPECT_EQ((lists[3][0] == 100) + (lists[4][0] == 100), 1);
    }
}

// A unit the blow would destroy is written as 10; a unit merely worn keeps
// its worn condition, however low.
TEST(SpreadBlow, NonLethalNeverDestroys) {
    for (std::uint32_t s = 1; s < 40; ++s) {
        ConditionLists lists{};
        lists[3] = {100, 40};
        lists[6] = {20};
        lists[8] = {100};
        RngState rng{s * 104729U};
        // The points run from 12300 to 23700, so the blow grows along with the change of seed.
        EXPECT_FALSE(spread_blow(lists, 3, 9, 12000 + s * 300, true, rng));
        for (std::size_t k = 3; k < 9; ++k)
            for (std::uint8_t c : lists[k])
                EXPECT_GT(c, 0);
    }
}

// A range without units returns before drawing and leaves the generator as it was. Units of
// condition 0 are still units: the three of them cost three draws although nothing can be
// destroyed.
TEST(SpreadBlow, EmptyRangesAndWeightlessUnits) {
    ConditionLists lists{};
    lists[0] = {100};
    RngState rng{seed};
    EXPECT_FALSE(spread_blow(lists, 3, 9, 100, false, rng));
    EXPECT_FALSE(spread_blow(lists, 4, 4, 100, false, rng));
    EXPECT_EQ(rng.value, seed);
    lists[5] = {0, 0, 0};
    EXPECT_FALSE(spread_blow(lists, 3, 9, 100, false, rng));
    EXPECT_EQ(rng.value, steps(seed, 3));
}

// The unit keeps 2860 - 1000 = 1860 points, which gives condition 65. Unlike spread_blow, which
// spends two draws on a sole unit, kill_units spends one here.
TEST(KillUnits, APartialHitWearsOneUnit) {
    ConditionLists lists{};
    lists[0] = {100};
    RngState rng{seed};
    EXPECT_FALSE(kill_units(lists, 0, 3, 1000, rng));
    ASSERT_EQ(lists[0].size(), 1U);
    EXPECT_EQ(lists[0][0], 1860 * 100 / 2860);
    EXPECT_EQ(rng.value, steps(seed, 1));
}

TEST(KillUnits, EnoughPointsForAllStartAtTheFirstUnitWithoutADraw) {
    ConditionLists lists{};
    lists[3] = {100};
    lists[4] = {100};
    RngState rng{seed};
    EXPECT_TRUE(kill_units(lists, 3, 9, 0xFFFFFFFFU, rng));
    EXPECT_TRUE(lists[3].empty());
    EXPECT_TRUE(lists[4].empty());
    EXPECT_EQ(rng.value, seed);
}

TEST(KillUnits, UnitsMovingIntoARemovedPlaceWaitForTheNextPass) {
    ConditionLists lists{};
    lists[3] = {100, 100};
    lists[4] = {100};
    RngState rng{seed};
    EXPECT_TRUE(kill_units(lists, 3, 9, 0xFFFFFFFFU, rng));
    EXPECT_TRUE(lists[3].empty());
    EXPECT_TRUE(lists[4].empty());
    // The first pass takes both first units and skips the TRANS that moved
    // down; later passes, each drawing, take it.
    EXPECT_NE(rng.value, seed);
}

// Here weightless units cost no draw, in contrast to spread_blow, and a range whose end lies
// before its start counts as empty.
TEST(KillUnits, EmptyOrWeightlessDoNothing) {
    ConditionLists lists{};
    RngState rng{seed};
    EXPECT_FALSE(kill_units(lists, 0, 9, 500, rng));
    lists[1] = {0};
    EXPECT_FALSE(kill_units(lists, 0, 9, 500, rng));
    EXPECT_FALSE(kill_units(lists, 5, 2, 500, rng));
    EXPECT_EQ(rng.value, seed);
}

struct ImpactCase {
    RamRecord rammer;
    RamRecord target;
    std::uint32_t angle;
    float damage;
    float recoil;
};

// Expected figures from a float32 reference in numpy.
TEST(RamImpact, Vectors) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ImpactCase cases[] = {
        {{2, 35.5F, 5, 1, 1, 0},
         {6, 12.25F, 3, 0, 0, 0},
         2,
         458.6000061035156F,
         104.80000305175781F},
        {{0, 50.0F, 2, 0, 0, 1},
         {2, 20.5F, 4, 2, 2, 0},
         0,
         3636.333251953125F,
         18.866666793823242F},
        {{1, 77.75F, 10, 2, 2, 2}, {1, 0.0F, 0, 0, 0, 0}, 1, 47819.19921875F, 3.4666666984558105F},
        // Same heading, same speed: nothing.
        {{0, 30.0F, 3, 0, 0, 0}, {8, 30.0F, 3, 0, 0, 0}, 1, 0.0F, 0.0F},
        // A speed beyond the range saturates, NaN counts 0; both capped.
        {{3, 1e30F, 2, 0, 0, 0}, {7, nan, 2, 0, 0, 0}, 2, 1333.3333740234375F, 1333.3333740234375F},
    };
    for (const ImpactCase& c : cases) {
        auto [damage, recoil] = ram_impact(c.rammer, c.target, c.angle);
        EXPECT_EQ(damage, c.damage);
        EXPECT_EQ(recoil, c.recoil);
    }
}

struct AdvantageCase {
    RamRecord chooser;
    RamRecord candidate;
    std::int32_t way;
    std::int32_t value;
};

TEST(RamAdvantage, Vectors) {
    const AdvantageCase cases[] = {
        {{0, 0, 5}, {4, 0, 2}, 3000, 200},
        // A Rammer facing a Fire Rammer, whatever the figures.
        {{3, 0, 5}, {3, 0, 10}, 1, 200},
        {{0, 0, 0}, {0, 0, 11}, 100, 106},
        // Ways that overflow 32 bits wrap as the figures always did.
        {{0, 0, 2}, {1, 0, 3}, 5000000, -57264},
        {{2, 0, 3, 1, 0}, {5, 0, 4, 0, 1}, 12000, -489},
        // Too little comes back to count.
        {{0, 0, 2}, {1, 0, 3}, -4000, 200},
    };
    for (const AdvantageCase& c : cases) {
        EXPECT_EQ(ram_advantage(c.chooser, c.candidate, c.way), c.value) << c.way;
    }
}

// 11 and 3 share their low three bits and so count as the same heading, class 1. Headings 1 and 5
// differ by 4 and give class 2, while 1 and 2 give class 0.
TEST(RamAngleClass, HeadingsByTheirLowBits) {
    EXPECT_EQ(ram_angle_class(3, 3), 1U);
    EXPECT_EQ(ram_angle_class(11, 3), 1U);
    EXPECT_EQ(ram_angle_class(1, 5), 2U);
    EXPECT_EQ(ram_angle_class(1, 2), 0U);
}

} // namespace
} // namespace saltmarch
