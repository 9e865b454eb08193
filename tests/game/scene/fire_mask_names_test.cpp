// The fire masks' names, against the table of names, and their loading from
// the objects archive of a synthetic world.

#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/fire_mask_names.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

TEST(FireMaskNames, FollowTheTableOfNames) {
    EXPECT_EQ(castle_fire_mask_name(66, 2), "CSTLSEAMSK_12");
    EXPECT_EQ(castle_fire_mask_name(67, 3), "CSTLWARMSK_13");
    EXPECT_EQ(lair_fire_mask_name(70, 1), "CLPFMSK_411");
    EXPECT_EQ(lair_fire_mask_name(71, 2), "MNTFMSK_412");
    EXPECT_EQ(lair_fire_mask_name(72, 3), "AMZFMSK_413");
    struct Row {
        std::uint32_t type, word2, word10, stage;
        std::optional<std::string> name;
    };
    const Row rows[] = {
        {50, 1, 0, 1, "TMSK_15011"},   {51, 2, 4, 3, "TMSK_25113"},
        {57, 1, 3, 2, "PTMSK_157132"}, {58, 3, 0, 1, "DKMSK_358101"},
        {59, 1, 7, 3, "DKMSK_159173"}, {64, 4, 2, 2, "BARBMSK_464122"},
        {52, 1, 9, 1, "FORTSMSK_111"}, {53, 2, 0, 3, "FORTMSK_213"},
        {63, 4, 0, 2, "BARBSMSK_412"}, {65, 4, 0, 1, "BARBBMSK_411"},
        {60, 1, 0, 2, "SLMSK_112"},    {49, 1, 0, 1, std::nullopt},
        {66, 1, 0, 1, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(building_fire_mask_name(r.type, r.word2, r.word10, r.stage), r.name)
            << "type " << r.type;
}

// The synthetic world's objects archive holds one fire mask: the scene's
// table holds it with its size and bits; every other answers none, so
// nothing catches fire there.
TEST(FireMasks, LoadByNameAndAMissingOneIsNone) {
    test::SyntheticGame game;
    SpriteTables sprites;
    const auto table = load_tick_animations(game.data, sprites);
    const LoadedAnimations& loaded = *table;
    const std::optional<MaskImage> mask = castle_fire_mask(loaded, 66, 2);
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->width, 4U);
    EXPECT_EQ(mask->height, 2U);
    EXPECT_EQ(mask->bits, (std::vector<std::uint8_t>{0x90, 0x60}));
    EXPECT_FALSE(castle_fire_mask(loaded, 66, 1).has_value());
    EXPECT_FALSE(castle_fire_mask(loaded, 67, 2).has_value());
    EXPECT_FALSE(lair_fire_mask(loaded, 70, 2).has_value());
    EXPECT_FALSE(building_fire_mask(loaded, 50, 1, 0, 3).has_value());
    EXPECT_FALSE(building_fire_mask(loaded, 49, 1, 0, 3).has_value());
}

} // namespace
} // namespace saltmarch
