#include "game/scene/combat/battle_pieces.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(ClassSpeed, HullAndArmourSlowAShip) {
    struct Row {
        std::uint32_t ship_class;
        std::int32_t hull;
        std::uint8_t armour;
        std::int32_t speed;
    };
    const Row rows[] = {
        // A Royal Ship at half its full hull with golden armour: 640 less
        // 160, × 65 / 100.
        {2, 32500, 2, 312},
        {2, 65000, 0, 640},
        {2, 65000, 1, 544},
        // Class 14 reads class 2.
        {14, 65000, 0, 640},
        // A wreck at no hull keeps half its speed; the truncation goes
        // toward zero.
        {0, 0, 0, 600},
        {3, 0, 0, 160},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ship_class);
        EXPECT_EQ(class_speed(row.ship_class, row.hull, row.armour), row.speed);
    }
}

} // namespace
} // namespace saltmarch
