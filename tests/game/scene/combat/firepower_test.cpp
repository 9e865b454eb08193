/*
 * Checks how arms turn into fighting strength: the strength table, the unit counts of an object,
 * the level its side has reached, and the firepower that combines them with condition or hull. It
 * also checks when weapons are ready to fire and which repairs outlive the units they were meant
 * for. The tests build a Small scene, set fields on its objects directly and pass the functions an
 * object's index or id. Time matters only for readiness, where the tests set the scene's tick
 * themselves.
 */
#include "game/scene/arms.hpp"
#include "game/scene/combat/firepower.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

TEST(ArmsStrength, RowsOfTheTable) {
    // Main strengths, and the second triplet where the first is 0.
    EXPECT_EQ(arms_strength_of(0, 0), 5U);
    // The arguments are the category and the level, and levels count from 0, so 2 is the last of a
    // triplet.
    EXPECT_EQ(arms_strength_of(8, 2), 330U);
    EXPECT_EQ(arms_strength_of(9, 1), 0U);
    EXPECT_EQ(arms_strength_of(12, 1), 720U);
    EXPECT_EQ(arms_strength_of(13, 0), 200U);
    // Level 7 lies past the end of a triplet and must still give a strength from the row, not read
    // beyond it.
    EXPECT_EQ(arms_strength_of(13, 7), 280U);
    EXPECT_EQ(arms_strength_of(19, 0), 0U);
}

// The first three counts come from the squads alone: the weapon 2 in the list leaves c[2] at 0.
// Counts are bytes, so 300 squads are capped at 255 where plain narrowing would give 44.
TEST(UnitCounts, SquadsAndWeaponsSaturate) {
    Small s;
    Object& o = s.ship(greek, {1, 1}, 3);
    o.ship->crew.squads = {300, 2, 0};
    o.combat->weapons = {3, 3, 9, 2, 12, 11};
    UnitCounts c = unit_counts(o);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[3], 2);
    EXPECT_EQ(c[9], 1);
    EXPECT_EQ(c[11], 1);
    o.combat->weapons.assign(300, 6);
    EXPECT_EQ(unit_counts(o)[6], 255);
}

// The groups field is the expected mask: 0x30 is set in each row, and bit 0 is added exactly when
// ready0 is true.
struct ReadyCase {
    const char* name;
    FireState fire_state;
    bool guard;
    std::uint32_t aim_target; // of group 0
    std::uint32_t fire_time;  // of category 0
    std::uint8_t groups;
    bool ready0;
};

TEST(RefreshReadyWeapons, ByFireState) {
    const ReadyCase cases[] = {
        {"none", FireState::None, true, 5, 0, 0x30, false},
        {"past the modes", FireState{5}, true, 5, 0, 0x30, false},
        {"free fire loaded", FireState::Free, false, 0, 0, 0x31, true},
        {"free fire loading", FireState::Free, false, 0, 1001, 0x30, false},
        {"aimed with a target", FireState::Aimed, false, 5, 0, 0x31, true},
        {"aimed on guard", FireState::Aimed, true, 0, 0, 0x31, true},
        {"aimed without either", FireState::Aimed, false, 0, 0, 0x30, false},
        {"aimed loading", FireState::AimedOnSwitch, true, 5, 1001, 0x30, false},
        // Ticks compare on their signed difference across the wrap.
        {"loaded across the wrap", FireState::Pursuit, true, 5, 0xFFFFFF00U, 0x31, true},
    };
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Small s;
        s.scene.tick.ticks = 1000;
        Object& o = s.ship(greek, {1, 1}, 3);
        o.ship->crew.squads = {1, 0, 0};
        o.ship->behaviour.fire_state = c.fire_state;
        o.ship->behaviour.guard = c.guard;
        o.ship->behaviour.ram = true;
        o.ship->behaviour.board = true;
        o.ship->behaviour.aims[0].target = ObjectId{c.aim_target};
        // With the clock at 1000, a time of 1001 is one tick ahead and still loading, while
        // 0xFFFFFF00 counts as 1256 ticks ago and so as loaded.
        o.ship->fire_times[0] = c.fire_time;
        // Starts as the opposite of the expected value, so a flag that is never written fails the
        // check.
        o.ship->items_ready[0] = !c.ready0;
        o.ship->items_ready[4] = true; // no units: kept
        o.ship->positions_ready = {true, true, true, true};
        ReadyBits bits = refresh_ready_weapons(s.scene, 0);
        EXPECT_EQ(bits.groups, c.groups);
        EXPECT_TRUE(bits.ram_due);
        EXPECT_TRUE(bits.board_due);
        const Ship& ship = *s.scene.objects[0].ship;
        // The flag of the single category is checked only in the aimed states. The range test
        // relies on their enumerators being consecutive.
        if (c.fire_state >= FireState::Aimed && c.fire_state <= FireState::AimedOnSwitch) {
            EXPECT_EQ(ship.items_ready[0], c.ready0);
        }
        EXPECT_TRUE(ship.items_ready[4]);
        EXPECT_EQ(ship.positions_ready[0], c.ready0);
        EXPECT_FALSE(ship.positions_ready[1]);
        EXPECT_EQ(ship.ram_wait, 1100U);
    }
}

// A due check sets ram_wait to 100 ticks ahead, and the next is due once more than 50 ticks have
// passed beyond that: 0 gives 51, then 151 gives 202, then 302 gives 353.
TEST(RefreshReadyWeapons, RamChecksComeAtMostEvery151Ticks) {
    Small s;
    Object& o = s.ship(greek, {1, 1}, 5);
    o.ship->behaviour.ram = true;
    std::vector<std::uint32_t> due;
    for (std::uint32_t t = 0; t < 400; ++t) {
        s.scene.tick.ticks = t;
        if (refresh_ready_weapons(s.scene, 0).ram_due) due.push_back(t);
    }
    EXPECT_EQ(due, (std::vector<std::uint32_t>{51, 202, 353}));
}

TEST(WeaponLevel, HeroOneAndTheSpecialGroup) {
    Small s;
    s.scene.sides.research_levels[greek].reach = {1, 0, 2};
    Object& o = s.ship(greek, {1, 1}, 3);
    EXPECT_EQ(weapon_level(s.scene, 0, 0), 1U);
    EXPECT_EQ(weapon_level(s.scene, 0, 1), 0U);
    // Group 3 takes the last entry of reach, not one of its own.
    EXPECT_EQ(weapon_level(s.scene, 0, 3), 2U);
    o.ship->heroes = {4, 1};
    // Hero 1 aboard lifts group 1 from level 0 to 2, whatever the side has researched.
    EXPECT_EQ(weapon_level(s.scene, 0, 1), 2U);
    s.ship(std::nullopt, {2, 2}, 3);
    // A ship without an owner has no research to look up and gets level 0.
    EXPECT_EQ(weapon_level(s.scene, 1, 0), 0U);
}

TEST(CategoryFirepower, UnitsAndHulls) {
    Small s;
    Object& o = s.ship(greek, {1, 1}, 3);
    o.combat->weapons = {3, 3};
    sync_arms_conditions(o);
    // Two units at 100 and 50 average 75 percent, so a strength of 40 gives 40 * 15 * 2 * 75 / 100
    // = 900.
    o.ship->conditions[3] = {100, 50};
    EXPECT_EQ(category_firepower(s.scene, 0, 3), 900U);
    EXPECT_EQ(category_firepower(s.scene, 0, 4), 0U);
    s.scene.sides.research_levels[greek].arms = {0, 2, 0};
    EXPECT_EQ(category_firepower(s.scene, 0, 3), 56U * 15U * 2U * 75U / 100U);

    Object& lime = s.ship(greek, {2, 2}, 9);
    // This is a hull of 3250. Firepower follows the hull in proportion, so half of it gives half
    // the firepower, and a negative hull must give 0 instead of a huge unsigned number.
    lime.combat->hull = 75.0F * 650.0F / 15.0F;
    EXPECT_EQ(category_firepower(s.scene, 1, 10), 3000U);
    s.scene.objects[1].combat->hull /= 2.0F;
    EXPECT_EQ(category_firepower(s.scene, 1, 10), 1500U);
    s.scene.objects[1].combat->hull = -5.0F;
    EXPECT_EQ(category_firepower(s.scene, 1, 10), 0U);
    // Fire belongs to Fire Ships alone.
    EXPECT_EQ(category_firepower(s.scene, 1, 9), 0U);
    EXPECT_EQ(category_firepower(s.scene, 1, 11), 0U);
}

// A unit is named by its item and its place among units of that item. With weapons {3, 3, 6}, item
// 3 has places 0 and 1, so place 2 goes, while item 6 at place 0 stays.
TEST(PruneUnitMends, KeepsOnlyUnitsStillThere) {
    Small s;
    Object& fort = s.building(52, greek, {3, 3});
    fort.combat->weapons = {3, 3, 6};
    fort.combat->conditions = {100, 100, 100};
    s.scene.orders.unit_mends.push_back(
        {.site = ObjectId{99}, .start = 0, .units = {{.item = 3, .index = 5}}});
    s.scene.orders.unit_mends.push_back({.site = fort.id,
                                         .start = 0,
                                         .units = {{.item = 3, .index = 1},
                                                   {.item = 3, .index = 2},
                                                   {.item = 6, .index = 0},
                                                   {.item = 9, .index = 0},
                                                   {.item = 0, .index = 0}}});
    prune_unit_mends(s.scene, fort.id);
    const auto& units = s.scene.orders.unit_mends[1].units;
    ASSERT_EQ(units.size(), 2U);
    EXPECT_EQ(units[0].index, 1);
    EXPECT_EQ(units[1].item, 6);
    // The entry for site 99 is left alone, because only the given site is pruned.
    EXPECT_EQ(s.scene.orders.unit_mends[0].units.size(), 1U);
}

} // namespace
} // namespace saltmarch
