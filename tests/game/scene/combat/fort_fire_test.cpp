/*
 * Pins the starting state of a FortFire and the result of renewing its draws. Renewal works in
 * place from the stored seed: it fills twelve draws and leaves the advanced seed behind, so the
 * same seed repeats the same draws.
 */
#include "game/scene/combat/fort_fire.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace saltmarch {
namespace {

TEST(FortFire, DefaultIsFreeFireAtEverything) {
    FortFire fire;
    EXPECT_TRUE(fire.at_will);
    EXPECT_FALSE(fire.aggressor);
    EXPECT_EQ(fire.masks, (FortMasks{all_bits, all_bits, all_bits}));
    EXPECT_EQ(fire.seed.value, 0U);
}

TEST(FortFire, RenewedDrawsTakeEveryThirdStep) {
    struct Row {
        std::string_view label;
        std::uint32_t seed;
        WeaponKindU32 draws;
        std::uint32_t seed_after;
    };
    const Row rows[] = {
        {"from 0: the first draw is 0xA704",
         0,
         {42756, 49695, 44890, 27052, 21087, 59001, 53264, 23471, 47364, 38429, 1350, 18234},
         1194991756U},
        {"from 1",
         1,
         {10113, 38395, 48980, 12767, 32225, 53951, 59734, 10311, 17031, 58504, 61162, 51835},
         3397090333U},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FortFire fire;
        fire.seed = RngState{row.seed};
        fire.picks[3] = ObjectId{77};
        renew_fire_draws(fire);
        EXPECT_EQ(fire.draws, row.draws);
        // The end seed is compared as well, because extra steps taken after the last draw would
        // show only here.
        EXPECT_EQ(fire.seed.value, row.seed_after);
        EXPECT_EQ(fire.picks[3], ObjectId{77U}) << "only the draws and the seed change";
    }
}

} // namespace
} // namespace saltmarch
