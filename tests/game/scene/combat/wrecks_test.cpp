// A wreck's size and the treasures that drift from it follow the ship-class
// table that replaced their own rows.

#include "game/scene/combat/wrecks.hpp"
#include "game/scene/ship_class.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace saltmarch {
namespace {

TEST(Wrecks, SizesAndDriftingTreasuresFollowTheShipClassTable) {
    const std::array<std::uint32_t, ship_class_count> wreck_sizes{0, 0, 2, 2, 1, 1,
                                                                  1, 1, 0, 1, 1, 1};
    for (std::uint8_t c = 0; c < ship_class_count; ++c) {
        SCOPED_TRACE(int{c});
        EXPECT_EQ(wreck_size(c), wreck_sizes[c]);
        EXPECT_EQ(drifting_treasures(c), ship_class_table[c].treasure_rooms);
    }
    EXPECT_EQ(wreck_size(12), 0U);
    EXPECT_EQ(drifting_treasures(12), 0U);
}

} // namespace
} // namespace saltmarch
