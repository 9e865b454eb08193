// The arming and price of a new fort, and the bounds of a placing order.

#include "economy_world.hpp"
#include "game/scene/economy/placement.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

// Checks what arming and price a new fort is offered, with arms in stock used before others are
// bought, and which placing orders fit the map. The scenes differ in buildings, research and
// stock, so refusals can be set against a full offer.
TEST(Placement, FortArmingTakesStockAndPricesTheRest) {
    Scene scene = test::settlement_with({55, 56});
    scene.sides.research_levels[test::greek].weapons = 1;
    scene.economy.garrisons[ObjectId{1}] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    scene.economy.stock_conditions[ObjectId{1}][4] = {80};
    auto offer = fort_arming(scene, true, ObjectId{1}, 52);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->offer.arming.items, (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_EQ(offer->offer.arming.conditions, (std::vector<std::uint8_t>{80, 100, 100}));
    // Item 4 comes from the garrison at its worn condition of 80 and adds nothing to the price; 5
    // and 6 come new at 100 and add 50 + 70 to the 600.
    EXPECT_EQ(offer->offer.amber, 600U + 50U + 70U);
    EXPECT_EQ(offer->offer.fish, 0U);
    EXPECT_EQ(offer->offer.counts[4], 0U);

    // The spare gastraphetes cannot be had without the Workshop.
    Scene bare = test::settlement_with({});
    EXPECT_FALSE(fort_arming(bare, true, ObjectId{1}, 52));
    // Only the flag differs from the call that succeeded, so stock and research alone do not
    // suffice.
    EXPECT_FALSE(fort_arming(scene, false, ObjectId{1}, 52));
    // Without default arming the price is the building's alone.
    bare.sides.default_arming = false;
    auto plain = fort_arming(bare, false, ObjectId{1}, 53);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->offer.amber, 1000U);
    EXPECT_TRUE(plain->offer.arming.items.empty());

    auto [items, conditions] = split_arming_pairs({{4, 80}, {6, 100}});
    EXPECT_EQ(items, (std::vector<std::uint8_t>{4, 6}));
    EXPECT_EQ(conditions, (std::vector<std::uint8_t>{80, 100}));
}

TEST(Placement, OrdersFromOutsideKeepTheMapAndTheFacings) {
    Scene scene = test::economy_scene(10, 8);
    struct Case {
        std::uint32_t type;
        std::int64_t x, y;
        std::optional<std::uint32_t> facing;
        bool ok;
    };
    // On this 10 by 8 map, type 51 spans two cells each way: x = 8 ends at the edge, x = 9
    // overruns. Facings run from 0 to 7, or may be absent.
    const Case cases[] = {
        {55, 9, 7, 6, true},
        {55, 10, 7, 6, false},
        {55, -1, 0, std::nullopt, false},
        {51, 8, 6, std::nullopt, true},
        {51, 9, 6, std::nullopt, false},
        {50, 8, 7, 0, false},
        {57, 0, 0, 7, true},
        {57, 0, 0, 8, false},
        {57, 0, 0, 0xFFFFFFFFU, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement_in_bounds(scene, c.type, c.x, c.y, c.facing), c.ok)
            << c.type << " " << c.x << "," << c.y;
}

} // namespace
} // namespace saltmarch
