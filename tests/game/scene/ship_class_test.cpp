// The ship-class table walked whole: every row in range, the names unique and
// in the order of the enumeration, and each column equal to the row the
// rules quote for it.

#include "game/scene/movement/hero_house.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/ship_class.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string_view>

namespace saltmarch {
namespace {

using Column = std::array<std::uint32_t, ship_class_count>;

// Field is a pointer to a member of ShipClassFacts, so one function can pull any numeric column
// out of the table, in class order, for comparison as a whole.
template <typename Field>
Column column(Field field) {
    Column out{};
    for (std::size_t c = 0; c < ship_class_count; ++c)
        out[c] = ship_class_table[c].*field;
    return out;
}

TEST(ShipClassTable, EveryRowIsInRangeAndNamedOnce) {
    std::set<std::string_view> names;
    for (std::size_t c = 0; c < ship_class_count; ++c) {
        const ShipClassFacts& row = ship_class_table[c];
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.name.empty());
        // insert reports false for a name already in the set, which is how a duplicate is caught.
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_GE(row.hull, 1U);
        // With this cap the product checked at the end of the loop is at most 200 * 650 * 15 =
        // 1,950,000, far below 2^31.
        EXPECT_LE(row.hull, 200U);
        EXPECT_GE(row.speed, 1U);
        EXPECT_LE(row.speed, 200U);
        EXPECT_GE(row.accel, 1U);
        // Bounded by the row's own speed instead of a constant: the Royal Ship has 80 against 100,
        // and the Boat reaches the limit with 150 for both.
        EXPECT_LE(row.accel, row.speed);
        EXPECT_LE(row.marines, 10U);
        EXPECT_LE(row.arms_places, 7U);
        EXPECT_LE(row.treasure_rooms, 2U);
        // The Royal Ship sits at the limit with 2 of each; the Merchant has a treasure room and no
        // hero room.
        EXPECT_LE(row.hero_rooms, row.treasure_rooms);
        EXPECT_GE(row.strike_weight, 1U);
        EXPECT_LE(row.strike_weight, 21U);
        EXPECT_GE(row.evasion, 5U);
        EXPECT_LE(row.evasion, 25U);
        EXPECT_TRUE(row.size == 56 || row.size == 64 || row.size == 72 || row.size == 80);
        EXPECT_GE(row.amber, 200U);
        EXPECT_LE(row.amber, 1300U);
        // Counted in hundreds, so 10 stands for 1000 fish.
        EXPECT_LE(row.fish, 10U);
        // Equality is common, but the Fire Ship is worth 600 at a price of 700.
        EXPECT_LE(row.worth, row.amber);
        // Stored in 650ths, the full hull in fifteenths stays well inside
        // 32 bits.
        EXPECT_LT(std::uint64_t{row.hull} * 650 * 15, std::uint64_t{1} << 31);
    }
    EXPECT_EQ(class_facts(static_cast<std::uint64_t>(ShipClass::Boat)).name, "Boat");
    EXPECT_EQ(class_facts(static_cast<std::uint64_t>(ShipClass::RoyalShip)).name, "Royal Ship");
    EXPECT_EQ(class_facts(static_cast<std::uint64_t>(ShipClass::QuickLimeShip)).name,
              "Quick Lime Ship");
    EXPECT_EQ(class_facts(static_cast<std::uint64_t>(ShipClass::ShipOfTheDead)).name,
              "Ship of the Dead");
    // Ties the end of the enumeration to the table's length: a class appended to only one of them
    // fails here.
    EXPECT_EQ(static_cast<std::size_t>(ShipClass::ShipOfTheDead) + 1, ship_class_count);
    // A class byte past the table wraps as the readers of `kind` take it.
    EXPECT_EQ(&class_facts(12), &ship_class_table[0]);
    // 23 - 12 = 11, the last row. Comparing addresses shows that the reader returns the table's
    // own row and not a copy.
    EXPECT_EQ(&class_facts(23), &ship_class_table[11]);
}

// The quoted numbers are a second, independent record of the table, so a deliberate change to a
// ship's figures has to be made in both places.
TEST(ShipClassTable, ColumnsAreTheQuotedRows) {
    struct Row {
        std::string_view label;
        Column actual;
        Column quoted;
    };
    // Each list holds twelve numbers in the order of the enumeration, so the sixth hull, 70,
    // belongs to the Rammer. A list that is too short still compiles, because std::array fills the
    // rest with zeros, and a zero at the end could then match by accident.
    const Row rows[] = {
        {"hull",
         column(&ShipClassFacts::hull),
         {28, 90, 100, 120, 65, 70, 36, 36, 65, 75, 110, 120}},
        {"speed",
         column(&ShipClassFacts::speed),
         {150, 140, 100, 60, 90, 150, 120, 130, 90, 100, 120, 100}},
        {"accel",
         column(&ShipClassFacts::accel),
         {150, 140, 80, 40, 90, 120, 120, 130, 90, 100, 120, 100}},
        {"marines", column(&ShipClassFacts::marines), {4, 10, 5, 7, 4, 3, 2, 2, 0, 1, 0, 3}},
        {"arms places", column(&ShipClassFacts::arms_places), {0, 0, 5, 7, 4, 3, 2, 2, 0, 1, 1, 3}},
        {"treasure rooms",
         column(&ShipClassFacts::treasure_rooms),
         {1, 1, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"hero rooms", column(&ShipClassFacts::hero_rooms), {0, 0, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"strike weight",
         column(&ShipClassFacts::strike_weight),
         {7, 10, 21, 18, 10, 12, 6, 6, 3, 4, 2, 4}},
        {"evasion",
         column(&ShipClassFacts::evasion),
         {5, 8, 20, 25, 15, 15, 10, 10, 10, 15, 10, 15}},
        {"size", column(&ShipClassFacts::size), {56, 64, 80, 80, 72, 72, 72, 72, 64, 72, 72, 72}},
        {"amber",
         column(&ShipClassFacts::amber),
         {200, 400, 1100, 1300, 900, 800, 700, 600, 700, 900, 700, 990}},
        {"fish in hundreds", column(&ShipClassFacts::fish), {0, 2, 4, 4, 2, 3, 2, 2, 2, 2, 2, 10}},
        {"worth",
         column(&ShipClassFacts::worth),
         {200, 400, 1100, 1300, 900, 800, 700, 600, 600, 900, 600, 900}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.actual, row.quoted);
    }
    // The position in this list is the class number, so two swapped rows fail here even though
    // each name is still unique.
    const std::array<std::string_view, ship_class_count> names{
        "Boat",      "Merchant",        "Royal Ship",  "Bomber",
        "Boarder",   "Rammer",          "Ship Killer", "Men Killer",
        "Fire Ship", "Quick Lime Ship", "Fire Rammer", "Ship of the Dead"};
    for (std::size_t c = 0; c < ship_class_count; ++c)
        EXPECT_EQ(ship_class_table[c].name, names[c]);
}

// The readers that took the table's place answer as the rows they replaced.
TEST(ShipClassTable, ReadersFollowTheTable) {
    for (std::uint8_t c = 0; c < ship_class_count; ++c) {
        // Widened to int because an eight-bit value would be printed as a character in the trace.
        SCOPED_TRACE(int{c});
        EXPECT_EQ(hero_capacity(c), ship_class_table[c].hero_rooms);
        EXPECT_EQ(ship_size(c), static_cast<std::int32_t>(ship_class_table[c].size));
        // ship_size wraps past the end like class_facts: class 12 has the size of class 0, 56.
        EXPECT_EQ(ship_size(c + 12U), ship_size(c));
    }
    // The first class past the table holds no heroes, the same answer as class 0, whose hero_rooms
    // is 0.
    EXPECT_EQ(hero_capacity(12), 0);
}

} // namespace
} // namespace saltmarch
