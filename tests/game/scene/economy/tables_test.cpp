// The economy tables against the rows kept in data/economy_tables.tsv, the
// research prices and times, and the purse's credits and debits.

#include "economy_world.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/ship_class.hpp"
#include "tests/support/text.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Turns a comma-separated cell into its values: "3,4" gives {3, 4}. A lone "-" marks an empty list
// and has to be caught before the split, because std::stoul throws on text without digits.
std::vector<std::uint32_t> numbers(const std::string& text) {
    std::vector<std::uint32_t> out;
    if (text == "-") return out;
    for (const auto& n : test::split(text, ','))
        out.push_back(static_cast<std::uint32_t>(std::stoul(n)));
    return out;
}

// Widens bytes to the element type that numbers() returns, so a list from the tables and a list
// from the file can be compared as vectors.
std::vector<std::uint32_t> widen(std::span<const std::uint8_t> items) {
    return {items.begin(), items.end()};
}

// Collects the rows whose first cell is the table's name, in file order. The name stays in cell 0,
// so callers read their data from r[1] on. A file that cannot be opened gives no rows and no
// error, which the row counts asserted in the tests turn into a failure.
std::vector<std::vector<std::string>> rows_of(const std::string& table) {
    std::ifstream in(std::string(SALTMARCH_SOURCE_DIR) +
                     "/tests/game/scene/economy/data/economy_tables.tsv");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        auto cells = test::split(line, '\t');
        if (!cells.empty() && cells[0] == table) rows.push_back(cells);
    }
    return rows;
}

TEST(EconomyTables, ShipClassesMatchTheKeptRows) {
    auto rows = rows_of("ship");
    ASSERT_EQ(rows.size(), ship_classes.size());
    for (const auto& r : rows) {
        // Column 1 is the class number and picks the entry in both tables, whatever the row's
        // position in the file; at() throws if the number has no entry.
        const ShipClassRow& c = ship_classes.at(std::stoul(r[1]));
        const ShipClassFacts& facts = ship_class_table.at(std::stoul(r[1]));
        SCOPED_TRACE(r[2]);
        EXPECT_EQ(facts.name, r[2]);
        EXPECT_EQ(facts.amber, std::stoul(r[3]));
        // The table holds fish in hundreds and the file the full amount: fish of 3 matches a kept
        // 300.
        EXPECT_EQ(facts.fish * 100, std::stoul(r[4]));
        // The needs are rebuilt as a bit mask, so "Town,Smithy" gives need_town | need_smithy in
        // either order. A word outside the three sets no bit.
        unsigned needs = 0;
        for (const auto& n : test::split(r[5], ','))
            if (n == "Town")
                needs |= need_town;
            else if (n == "Workshop")
                needs |= need_workshop;
            else if (n == "Smithy")
                needs |= need_smithy;
        EXPECT_EQ(unsigned{c.needs}, needs);
        EXPECT_EQ(widen(c.required), numbers(r[6]));
        EXPECT_EQ(widen(c.alternatives), numbers(r[7]));
        EXPECT_EQ(facts.arms_places, std::stoul(r[8]));
        EXPECT_EQ(std::vector<std::uint32_t>(c.armour.begin(), c.armour.end()), numbers(r[9]));
        EXPECT_EQ(std::vector<std::uint32_t>(c.ram.begin(), c.ram.end()), numbers(r[10]));
    }
}

TEST(EconomyTables, BuildingsItemsFittingsAndFortsMatchTheKeptRows) {
    auto buildings = rows_of("building");
    ASSERT_EQ(buildings.size(), 13U);
    for (const auto& r : buildings) {
        std::uint32_t type = static_cast<std::uint32_t>(std::stoul(r[1]));
        // Types count from 50, so type 50 is name 0 and type 62 is name 12. A type below 50 would
        // wrap to a huge index, on which at() throws.
        EXPECT_EQ(building_names.at(type - 50), r[2]);
        EXPECT_EQ(building_price(type), std::stoul(r[3]));
    }
    // 49 and 63 lie just outside the 13 types from 50 to 62; the lookup must answer 0 for them.
    EXPECT_EQ(building_price(49), 0U);
    EXPECT_EQ(building_price(63), 0U);

    auto items = rows_of("item");
    ASSERT_EQ(items.size(), stock_item_count);
    for (const auto& r : items) {
        std::uint32_t item = static_cast<std::uint32_t>(std::stoul(r[1]));
        EXPECT_EQ(ITEM_NAMES.at(item), r[2]);
        EXPECT_EQ(item_amber(item), std::stoul(r[3]));
        EXPECT_EQ(item_fish(item), std::stoul(r[4]));
    }

    for (const auto& r : rows_of("fitting")) {
        // Picks one of two price functions to call; a row not marked "armour" is checked against
        // the ram prices. Level 0 has no column and must cost nothing.
        auto price = r[1] == "armour" ? armour_fitting_price : ram_fitting_price;
        EXPECT_EQ(price(1), std::stoul(r[2]));
        EXPECT_EQ(price(2), std::stoul(r[3]));
        EXPECT_EQ(price(0), 0U);
    }

    auto forts = rows_of("fort");
    ASSERT_EQ(forts.size(), 3U);
    for (const auto& r : forts) {
        FortLists lists = fort_lists(static_cast<std::uint32_t>(std::stoul(r[1])));
        EXPECT_EQ(widen(lists.wanted), numbers(r[2]));
        EXPECT_EQ(widen(lists.spare), numbers(r[3]));
    }
}

TEST(EconomyTables, UpgradePricesTimesAndNamesMatchTheKeptRows) {
    for (const char* table : {"price", "ticks"}) {
        auto rows = rows_of(table);
        ASSERT_EQ(rows.size(), 10U) << table;
        for (const auto& r : rows) {
            std::uint32_t kind = static_cast<std::uint32_t>(std::stoul(r[1]));
            for (std::uint32_t index = 0; index < 3; ++index) {
                // Columns 2 to 4 hold one pair per index, so index 1 is read from r[3].
                auto pair = numbers(r[2 + index]);
                const auto& entry =
                    (std::string(table) == "price" ? upgrade_prices : upgrade_ticks)[kind][index];
                EXPECT_EQ(entry[0], pair[0]) << table << " " << kind << " " << index;
                EXPECT_EQ(entry[1], pair[1]) << table << " " << kind << " " << index;
            }
        }
    }
    // The names are strung together row after row, so the order of the rows in the file is part of
    // what is compared.
    std::vector<std::string> names;
    for (const auto& r : rows_of("name"))
        for (const auto& n : test::split(r[2], ','))
            names.push_back(n);
    EXPECT_EQ(std::vector<std::string>(upgrade_names.begin(), upgrade_names.end()), names);
}

struct UpgradeCase {
    std::uint32_t kind;
    std::uint32_t index;
    std::uint32_t level;
    std::uint32_t price;
    float seconds;
};

// Index 7 and level 2 lie beyond the three indexes and two levels compared with the file above, so
// the lookups must clamp them. Times are ticks of 0.04 s: the 28 s of Speed are 700 ticks.
TEST(EconomyTables, UpgradeRowsCapTheIndexAndTheLevel) {
    const UpgradeCase cases[] = {
        {4, 7, 1, 2600, 6.0F},  // Arms, index counts as 2
        {3, 0, 2, 3000, 28.0F}, // Speed at level 2
        {0, 0, 0, 1300, 18.0F}, // Weapons at level 0: 450 ticks
        {6, 2, 1, 2800, 16.8F}, // Reach 2 at level 1: 420 ticks
        {5, 0, 0, 0, 0.0F},     // Rate of marines: nothing to study
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upgrade_price(c.kind, c.index, c.level), c.price) << c.kind;
        EXPECT_FLOAT_EQ(upgrade_seconds(c.kind, c.index, c.level), c.seconds) << c.kind;
    }
    // Compared exactly, unlike in the loop: the result must be the very float this product gives.
    EXPECT_EQ(upgrade_seconds(0, 0, 0), 450.0F * 0.04F);
    EXPECT_EQ(upgrade_price(UpgradeKind{UpgradeKind::Arms{7}}, 1), 2600U);
    EXPECT_EQ(upgrade_name(UpgradeKind{UpgradeKind::Special{9}}), "ships of the dead");
    EXPECT_EQ(upgrade_name(UpgradeKind{UpgradeKind::Speed{}}), "rigging");
}

// While Greek is the acting side its money sits in scene.sides itself, which is why the purse map
// must still be empty at the end. The debit of 500 takes amber from 600 back to 100 but leaves
// amber_earned at 500.
TEST(Purse, CreditsOfTheActingSideCountOnlyGains) {
    Scene scene = test::economy_scene();
    scene.sides.amber = 100;
    scene.sides.fish = 300;
    credit_purse(scene, test::greek, 500, 0);
    EXPECT_EQ(scene.sides.amber, 600U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 500U);
    EXPECT_EQ(scene.sides.stats.fish_caught, 0U);
    credit_purse(scene, test::greek, -500, -200);
    EXPECT_EQ(scene.sides.amber, 100U);
    EXPECT_EQ(scene.sides.fish, 100U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 500U);
    // A debit beyond the purse floors each amount by itself.
    credit_purse(scene, test::greek, -1000, 5);
    EXPECT_EQ(scene.sides.amber, 0U);
    EXPECT_EQ(scene.sides.fish, 105U);
    EXPECT_TRUE(scene.sides.purses.empty());
}

TEST(Purse, OtherSidesUseThePurseMapAndNeverWrap) {
    Scene scene = test::economy_scene();
    credit_purse(scene, test::persian, -10, -10);
    // Has to come before the lookup with [], which would itself create a missing entry.
    ASSERT_TRUE(scene.sides.purses.contains(test::persian));
    EXPECT_EQ(scene.sides.purses[test::persian], (Purse{0, 0}));
    // Two credits of 4,000,000,000 make 8,000,000,000, beyond the 4,294,967,295 a purse amount can
    // hold, so the amount must stay at that limit. The fish reach it with the first credit, and
    // one more must not wrap them to 0.
    credit_purse(scene, test::persian, 4'000'000'000LL, std::numeric_limits<std::int64_t>::max());
    credit_purse(scene, test::persian, 4'000'000'000LL, 1);
    EXPECT_EQ(scene.sides.purses[test::persian], (Purse{0xFFFFFFFFU, 0xFFFFFFFFU}));
    // The lowest 64-bit value has no positive counterpart, so a debit worked out by negating it
    // would overflow.
    credit_purse(scene, test::persian, std::numeric_limits<std::int64_t>::min(), 0);
    EXPECT_EQ(scene.sides.purses[test::persian].amber, 0U);
    EXPECT_EQ(scene.sides.stats.amber_earned, 0U);

    // Without an acting side the first seat's side is a map entry too.
    scene.sides.human.state = 2;
    credit_purse(scene, test::greek, 70, 0);
    EXPECT_EQ(scene.sides.amber, 0U);
    EXPECT_EQ(scene.sides.purses[test::greek], (Purse{70, 0}));
    EXPECT_EQ(purse_of(scene, test::greek), (Purse{70, 0}));
    // A side without an entry reads as an empty purse.
    EXPECT_EQ(purse_of(scene, Side{2, 2}), (Purse{0, 0}));
}

} // namespace
} // namespace saltmarch
