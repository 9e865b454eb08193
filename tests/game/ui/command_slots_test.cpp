// The command panel's slots, page by page, on scenes of missions drawn for
// each test.

#include "game/scene/economy/placement.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/queries.hpp"
#include "game/ui/building_slots.hpp"
#include "game/ui/command_slots.hpp"
#include "tests/support/mission_world.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace saltmarch {
namespace {

// Tests further down reach the Greek research levels with a literal Side{1, 0}, so these numbers
// and those literals have to change together.
constexpr test::Owner greek{1, 0};
constexpr test::Owner persian{3, 0};
constexpr test::Owner other_owner{2, 0};

// One slot as a short text: "-" when empty, else the id, "x" when disabled,
// "~" in progress, "$amber/fish" with a price, "#count", "m" marked, "c" cancel.
std::string slot_text(const CommandSlot& slot) {
    // Returns before reading the other fields, so an id or price left in an empty slot goes unseen
    // by these tests.
    if (slot.state == SlotState::Empty) return "-";
    std::string text = std::to_string(slot.id);
    if (!slot.enabled) text += "x";
    if (slot.state == SlotState::InProgress) text += "~";
    // Either amount brings in both halves, so 200 amber and no fish reads "$200/0", while a free
    // command has no "$" at all.
    if (slot.amber != 0 || slot.fish != 0) text += fmt::format("${}/{}", slot.amber, slot.fish);
    if (slot.count != 0) text += fmt::format("#{}", slot.count);
    if (slot.mark != 0) text += "m";
    if (slot.cancel) text += "c";
    return text;
}

// The texts keep the order of the slots, and a Row is compared whole, so a button in the wrong
// place fails just as a wrong button does.
std::vector<std::string> slot_text(const CommandSlots& slots) {
    std::vector<std::string> texts;
    for (const CommandSlot& slot : slots)
        texts.push_back(slot_text(slot));
    return texts;
}

using Row = std::vector<std::string>;

// Twelve entries, one for each slot of a page. Rows written out below need the same length to
// compare equal.
const Row empty_row(12, "-");

// The purse belongs to the human side and starts at zero, so a test that expects affordable
// buttons has to pass amber and fish. The other owner is entered as a computer side whether or not
// the map holds anything of its own.
test::MissionText sea(std::vector<std::string> rows, std::map<char, test::Thing> things,
                      test::Owner human = greek, std::uint32_t amber = 0, std::uint32_t fish = 0) {
    return {.map = std::move(rows),
            .things = std::move(things),
            .sides = {test::human_side(human, amber, fish), test::computer_side(other_owner)}};
}

// Joins a mission world to the function under test: page() looks the object up again on each call,
// so changes a test makes to the scene between two calls show in the second row.
struct World : test::MissionWorld {
    using MissionWorld::MissionWorld;
    Row page(ObjectId id, std::uint8_t page) {
        return slot_text(command_slots(scene, get(id), page));
    }
};

// A settlement with one building of every kind around it, and sea below.
const std::vector<std::string> town_rows{
    "........", ".T.WMYP.", "........", "..ACEF..", "........", "~~~~~~~~", "~~~~~~~~",
};

// The letters match those in town_rows. The settlement's class is a parameter because classes 50
// and 51 show different pages, while the buildings around it stay the same.
std::map<char, test::Thing> town_things(test::Owner owner, std::uint32_t settlement = 50) {
    return {{'T', test::building(settlement, owner)}, {'W', test::building(55, owner)},
            {'M', test::building(56, owner)},         {'Y', test::building(58, owner)},
            {'P', test::building(57, owner)},         {'A', test::building(60, owner)},
            {'C', test::building(61, owner)},         {'E', test::building(62, owner)},
            {'F', test::building(52, owner)}};
}

// A test asks for buildings by class through id_of, which works because the town holds one of each
// class.
struct TownWorld : World {
    explicit TownWorld(std::uint32_t amber = 0, std::uint32_t fish = 0,
                       std::uint32_t settlement = 50, test::Owner owner = greek)
        : World(sea(town_rows, town_things(owner, settlement), owner, amber, fish)) {}
    // The constructor places either class 50 or class 51, so the second lookup is reached when the
    // first finds no_object.
    ObjectId settlement() const { return id_of(50) != no_object ? id_of(50) : id_of(51); }
};

// Two ways of not being the player's own: in the first world the objects belong to another side,
// in the second their owner is a computer side and no human side is given. Both must give twelve
// empty slots on each page.
TEST(CommandSlots, NothingForObjectsNotOwn) {
    World foreign(sea({"~~~~~~~~", "~S~~T.~~", "~~~~..~~"},
                      {{'S', test::ship(2, other_owner)}, {'T', test::building(51, other_owner)}}));
    World nobody({.map = {"~~~~~~~~", "~S~~T.~~", "~~~~..~~"},
                  .things = {{'S', test::ship(2, greek)}, {'T', test::building(51, greek)}},
                  .sides = {test::computer_side(greek)}});
    nobody.scene.sides.human.state = 2;
    for (World* w : {&foreign, &nobody}) {
        // Pages 0 to 7 go past 6, the highest page another test here expects to be filled, so an
        // unknown page number must come back empty too.
        for (const Object& o : w->scene.objects)
            for (std::uint8_t page = 0; page < 8; ++page)
                EXPECT_EQ(w->page(o.id, page), empty_row) << o.id << " " << int{page};
    }
}

// One row of the table below: a ship class, the capability bits to take away, the items aboard and
// the main page expected from them.
struct ShipCase {
    std::string label;
    std::uint32_t ship_class;
    // A mask of bits to remove, not the bits the ship has. Zero leaves all sixteen low bits set.
    std::uint32_t caps_cleared;
    std::vector<Treasure> treasures;
    Row page0;
};

// The cases change class, capabilities and cargo. Some lacks grey a button and others remove it:
// clearing 0x100 empties the merchant's slots 2 and 4 to 6, whereas 0x2400 greys the boat's ids 4,
// 1 and 11. The two wide masks tell bits apart, since 0xFFF includes 0x400 but not 0x2000 and
// leaves id 1 lit. For the royal ship, two different items fill slots 2 and 3, two equal ones fill
// slot 2 alone, and of three items the first alone is used.
TEST(CommandSlots, ShipMainPage) {
    const std::vector<ShipCase> cases = {
        {"boat", 0, 0, {}, {"4", "1", "11", "-", "14", "13", "15", "12", "5", "6x", "7", "8"}},
        {"merchant without gathering",
         1,
         0x100,
         {},
         {"4", "1", "-", "-", "-", "-", "-", "12", "5", "6x", "7", "8"}},
        {"boat with the head of gorgon",
         0,
         0,
         {{9, 13, 1}},
         {"4", "1", "11", "107", "14", "13", "15", "12", "5", "6x", "7", "8x"}},
        {"boat without stop or move",
         0,
         0x2400,
         {{6, 400, 1}},
         {"4x", "1x", "11x", "-", "14", "13", "15", "12", "5", "6x", "7", "8x"}},
        {"royal ship with two equal items",
         2,
         0,
         {{9, 1, 1}, {9, 1, 1}},
         {"4", "1", "98", "-", "3", "9", "10", "108", "5", "6x", "7", "8"}},
        {"royal ship with two items",
         2,
         0,
         {{9, 1, 1}, {17, 11, 1}},
         {"4", "1", "98", "104", "3", "9", "10", "108", "5", "6x", "7", "8"}},
        {"royal ship with wind and flame",
         2,
         0,
         {{9, 0, 1}, {9, 8, 1}},
         {"4", "1", "-", "-", "3", "9", "10", "108", "5", "6x", "7", "8"}},
        {"three items use only the first",
         2,
         0,
         {{9, 1, 1}, {9, 2, 1}, {9, 3, 1}},
         {"4", "1", "98", "-", "3", "9", "10", "108", "5", "6x", "7", "8"}},
        {"bomber without commands",
         3,
         0xFFF,
         {},
         {"4x", "1", "-", "-", "3x", "9x", "10x", "108x", "5x", "6x", "7x", "8"}},
        {"fire ship", 8, 0, {}, {"4", "1", "-", "-", "3", "-", "-", "108", "5", "6x", "7", "-"}},
        {"quick lime ship",
         9,
         0,
         {{9, 2, 1}},
         {"4", "1", "97", "-", "3", "9", "-", "108", "5", "6x", "7", "-"}},
        {"fire rammer",
         10,
         0,
         {{9, 2, 1}},
         {"4", "1", "-", "-", "-", "-", "10", "108", "-", "6x", "-", "-"}},
        {"ship of the dead",
         11,
         0,
         {},
         {"4", "1", "-", "-", "3", "9", "-", "108", "-", "6x", "-", "-"}},
    };
    for (const ShipCase& c : cases) {
        // A new world for each case, so no treasure or cleared bit carries over. The one ship on
        // the map gets id 1.
        World w(sea({"~~~~~", "~S~~~", "~~~~~"}, {{'S', test::ship(c.ship_class, greek)}}));
        Object& ship = w.get(ObjectId{1});
        // Sets the low sixteen bits first, so the row depends on the case's mask and not on what
        // the class starts with. The clearing must come after: with 0x2400 the low bits end as
        // 0xDBFF, and in the other order they would be back at 0xFFFF.
        ship.ship->caps |= 0xFFFFU;
        ship.ship->caps &= ~c.caps_cleared;
        ship.ship->treasures = c.treasures;
        EXPECT_EQ(w.page(ObjectId{1}, 0), c.page0) << c.label;
    }
}

// Covers the ship's pages past the main one. Ids follow the map from left to right, so 1, 2 and 3
// are the ships S, R and D, of classes 0, 10 and 11.
TEST(CommandSlots, ShipPagesAndTheirPrices) {
    World w(sea(
        {"~~~~~~~", "~S~R~D~", "~~~~~~~"},
        {{'S', test::ship(0, greek)}, {'R', test::ship(10, greek)}, {'D', test::ship(11, greek)}}));
    for (Object& o : w.scene.objects)
        o.ship->caps |= 0xFFFFU;
    // The flags differ from ship to ship so that each mark can be traced to one of them: board is
    // off here and on for the others, and guard is off for the third ship alone.
    w.get(ObjectId{1}).ship->behaviour = {
        .guard = true, .ram = true, .board = false, .aggressor = true};
    w.get(ObjectId{2}).ship->behaviour = {
        .guard = true, .ram = true, .board = true, .aggressor = true};
    w.get(ObjectId{3}).ship->behaviour = {
        .guard = false, .ram = true, .board = true, .aggressor = true};
    // Id 111 follows guard, 121 ram, 120 board and 114 aggressor. Board is off, so 120 is present
    // without its mark.
    EXPECT_EQ(w.page(ObjectId{1}, 4), (Row{"111m", "121m", "120", "-", "109", "114m", "118", "-",
                                           "110", "116", "117", "-"}));
    // A class can lack a button whatever its flags say: guard and board are set on this ship, yet
    // 111 and 120 are absent. Id 114 is greyed and loses its mark although aggressor is set.
    EXPECT_EQ(w.page(ObjectId{2}, 4),
              (Row{"-", "121m", "-", "-", "109", "114x", "118", "-", "110", "116", "117", "-"}));
    // Here 111 is present but unmarked, because guard is off, and it is 121 that is absent
    // although ram is set.
    EXPECT_EQ(w.page(ObjectId{3}, 4),
              (Row{"111", "-", "120m", "-", "109", "114x", "118", "-", "110", "116", "117", "-"}));
    EXPECT_EQ(w.page(ObjectId{1}, 5),
              (Row{"122", "123", "124", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // The purse is empty, as sea() was given no amounts, and the prices up to 1500 are still shown
    // on lit buttons.
    EXPECT_EQ(w.page(ObjectId{1}, 6), (Row{"22$400/0", "23$600/0", "24$1000/0", "25$1500/0", "-",
                                           "-", "-", "-", "-", "-", "-", "-"}));
    // The founding buttons do not look at the purse; without the Build bit they are greyed.
    w.get(ObjectId{1}).ship->caps &= ~0x101U;
    // The permits are wider than 64 bits, so the 1 is made a uint128 before the shift; an int
    // shifted by 73 would be undefined behaviour.
    w.scene.mission.permits &= ~(uint128{1} << 73);
    EXPECT_EQ(w.page(ObjectId{1}, 5),
              (Row{"122x", "123x", "124x", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // The cleared permit takes id 23 away and leaves its slot empty. Ids 24 and 25 keep their
    // places, unlike on the settlement's structures page, where the list closes up.
    EXPECT_EQ(w.page(ObjectId{1}, 6), (Row{"22x$400/0", "-", "24x$1000/0", "25x$1500/0", "-", "-",
                                           "-", "-", "-", "-", "-", "-"}));
    for (const std::uint8_t page : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}})
        EXPECT_EQ(w.page(ObjectId{1}, page), empty_row) << int{page};
}

// Starts from a rich town and applies one change at a time, so each row shows what that state
// alone does to the buttons.
TEST(CommandSlots, SettlementMainPage) {
    struct Case {
        std::string label;
        // Runs on the finished world just before the page is read, so it may alter the purse, the
        // hull, the orders or the permits.
        std::function<void(TownWorld&)> change;
        Row page0;
    };
    // The unchanged page with 5000 of each resource and a whole hull. Id 58 costs 500 here, and
    // the damaged cases add to that price.
    const Row full = {"16",  "5x", "17",        "-",         "58$500/0",  "18",
                      "128", "-",  "45$30/200", "46$30/200", "47$30/300", "-"};
    const std::vector<Case> cases = {
        {"rich", [](TownWorld&) {}, full},
        {"hull at 0 %",
         [](TownWorld& w) { w.get(w.settlement()).combat->hull = 0.0F; },
         {"16", "5x", "17", "-", "58$900/0", "18", "128", "-", "45$30/200", "46$30/200",
          "47$30/300", "-"}},
        {"hull at 99.9 %",
         [](TownWorld& w) {
             auto& combat = *w.get(w.settlement()).combat;
             // The damage price works in whole percents. A hull at 0 % adds 400 to the 500, which
             // is 4 for each percent missing, and 99.9 % counts as one percent missing: 500 + 4 =
             // 504.
             combat.hull = combat.max_hull * 0.999F;
         },
         {"16", "5x", "17", "-", "58$504/0", "18", "128", "-", "45$30/200", "46$30/200",
          "47$30/300", "-"}},
        {"two bowmen queued, purse empty",
         [](TownWorld& w) {
             // Emptied after the town is built, so the queue below stands while nothing new can be
             // paid for: ids 58, 18, 128, 46 and 47 turn grey.
             w.scene.sides.amber = 0;
             w.scene.sides.fish = 0;
             Training training;
             training.site = w.settlement();
             // Two entries of the same kind give one cell with the count 2. Being in progress, id
             // 45 stays lit even with an empty purse.
             training.queue = {0, 0};
             w.scene.economy.trainings.push_back(training);
         },
         {"16", "5x", "17", "-", "58x$500/0", "18x", "128x", "-", "45~$30/200#2", "46x$30/200",
          "47x$30/300", "-"}},
        {"a loading partner",
         [](TownWorld& w) { w.scene.orders.loads.push_back({w.id_of(52), w.settlement()}); },
         {"16", "5", "17", "-", "58$500/0", "18", "128", "-", "45$30/200", "46$30/200", "47$30/300",
          "-"}},
        {"mending itself",
         [](TownWorld& w) { w.scene.orders.mending.push_back(w.settlement()); },
         {"16", "5x", "17", "-", "58x$500/0", "18", "128", "-", "45$30/200", "46$30/200",
          "47$30/300", "-"}},
        {"without the selling permit",
         [](TownWorld& w) { w.scene.mission.permits &= ~(uint128{1} << 10); },
         {"16", "5x", "17", "-", "-", "-", "-", "-", "45$30/200", "46$30/200", "47$30/300", "-"}},
        {"quick lime",
         [](TownWorld& w) { w.get(w.settlement()).combat->lime = 3.0F; },
         {"16x", "5x", "17x", "-", "58x$500/0", "18x", "128x", "-", "45x$30/200", "46x$30/200",
          "47x$30/300", "-"}},
        {"being sold", [](TownWorld& w) { w.scene.economy.selling[w.settlement()] = 1; },
         empty_row},
        {"under construction",
         [](TownWorld& w) {
             // An entry in the constructions list is enough to empty this class 50 town's page. A
             // class 51 town shows its upgrade instead, as a later test checks.
             Construction going_up;
             going_up.site = w.settlement();
             w.scene.economy.constructions.push_back(going_up);
         },
         empty_row},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the changes are not undone.
        TownWorld w(5000, 5000);
        c.change(w);
        EXPECT_EQ(w.page(w.settlement(), 0), c.page0) << c.label;
    }
}

// Even with 5000 of each resource the training slots 8 to 10 are empty and id 58 is greyed,
// because the settlement stands alone.
TEST(CommandSlots, WithoutAWorkshopNothingIsTrained) {
    World w(sea({"....", ".T..", "....", "~~~~"}, {{'T', test::building(50, greek)}}, greek, 5000,
                5000));
    EXPECT_EQ(w.page(ObjectId{1}, 0),
              (Row{"16", "5x", "17", "-", "58x$500/0", "18", "128", "-", "-", "-", "-", "-"}));
}

// A class 51 settlement being built keeps one cell, id 58 in progress, where class 50 shows
// nothing.
TEST(CommandSlots, TownsUnderConstructionShowTheirUpgrade) {
    TownWorld town(5000, 5000, 51);
    Construction going_up;
    going_up.site = town.settlement();
    going_up.frame = 3;
    going_up.frames = 6;
    town.scene.economy.constructions.push_back(going_up);
    const CommandSlots slots = command_slots(town.scene, town.get(town.settlement()), 0);
    EXPECT_EQ(slot_text(slots),
              (Row{"-", "-", "-", "-", "58~", "-", "-", "-", "-", "-", "-", "-"}));
    // slot_text leaves the progress out, so it is checked by itself: frame 3 of 6 is 0.5.
    EXPECT_FLOAT_EQ(slots[4].progress, 0.5F);
    // With no frames the share must be 0 and not the result of dividing by zero. Note that
    // progress_share itself answers 1 for a zero whole.
    town.scene.economy.constructions.back().frames = 0;
    EXPECT_FLOAT_EQ(command_slots(town.scene, town.get(town.settlement()), 0)[4].progress, 0.0F);
}

// The page is a list that closes up: what a town may build follows without gaps, then padding,
// with the cancel button in the last slot. The expected row is put together step by step because
// its length depends on the town.
TEST(CommandSlots, StructuresPage) {
    // The Persian town can arm all three forts.
    for (const std::uint32_t type : {50u, 51u}) {
        TownWorld w(5000, 5000, type, type == 51 ? persian : greek);
        // A reference into the scene, so the levels set below count for the page read later in
        // this pass.
        Levels& levels = w.scene.sides.research_levels[w.scene.human_side()];
        levels.special = {1, 1, 1, 1};
        levels.armour = 2;
        levels.ram = 2;
        levels.weapons = 1;
        const ObjectId id = w.settlement();
        Row expected = {"26$200/0"};
        for (const std::uint32_t fort : {52u, 53u, 54u}) {
            // The price is asked of fort_arming and not written out, so this checks that the page
            // and that function agree.
            const auto arming = fort_arming(w.scene, true, id, fort);
            // The class 50 town has no cell for fort 54. The skip has to stand before the
            // assertion, which requires an arming for the others.
            if (fort == 54 && type == 50) continue;
            ASSERT_TRUE(arming) << fort;
            // A fort's button id is its class less 29: 52, 53 and 54 give 23, 24 and 25.
            expected.push_back(
                fmt::format("{}${}/{}", fort - 29, arming->offer.amber, arming->offer.fish));
        }
        for (const char* more :
             {"28$700/0", "27$400/0", "29$800/0", "30$900/0", "31$1000/0", "32$1000/0"})
            expected.push_back(more);
        // Fills up to slot 10, so that the cancel button lands in slot 11. The Greek list has nine
        // entries and gets two dashes, the Persian ten and gets one.
        while (expected.size() < 11)
            expected.push_back("-");
        expected.push_back("16c");
        EXPECT_EQ(w.page(id, 1), expected) << type;
        // The list does not look at the sale.
        w.scene.economy.selling[id] = 1;
        EXPECT_EQ(w.page(id, 1), expected) << type;
        // The same sale that leaves the structures page alone does empty the main page.
        EXPECT_EQ(w.page(id, 0), empty_row) << type;
    }
    // One amber short of the cheapest entry at 200, so the whole list is greyed. Prices stay
    // visible, and the entries that are missing leave no gap.
    TownWorld poor(199, 0);
    poor.scene.mission.permits &= ~(uint128{1} << 73) & ~(uint128{1} << 1) & ~(uint128{1} << 2);
    EXPECT_EQ(poor.page(poor.settlement(), 1),
              (Row{"26x$200/0", "27x$400/0", "29x$800/0", "30x$900/0", "31x$1000/0", "32x$1000/0",
                   "-", "-", "-", "-", "-", "16c"}));
}

// The bounds are exact: 400 amber and 100 fish light the whole page, and one fish fewer greys it
// except id 87. The other temple, class 62, has nothing on this page.
TEST(CommandSlots, WindPage) {
    const Row rich = {"91", "90", "89", "-", "92", "87", "88", "-", "93", "94", "95", "-"};
    const Row poor = {"91x", "90x", "89x", "-", "92x", "87", "88x", "-", "93x", "94x", "95x", "-"};
    TownWorld enough(400, 100);
    EXPECT_EQ(enough.page(enough.id_of(61), 2), rich);
    TownWorld short_of_fish(400, 99);
    EXPECT_EQ(short_of_fish.page(short_of_fish.id_of(61), 2), poor);
    EXPECT_EQ(enough.page(enough.id_of(62), 2), empty_row);
}

// A temple lists the spells it knows. If a further one can be learned, its cell comes first and
// the known ones move down by one.
TEST(CommandSlots, TemplePages) {
    TownWorld w(5000, 5000);
    const ObjectId sea_temple = w.id_of(61);
    const ObjectId war_temple = w.id_of(62);
    Magic& magic = w.scene.combat.magic;
    // The first number belongs to the class 61 temple, the second to class 62. Six known spells
    // fill six cells; three give 101, 102 and 103 behind the learning cell 84.
    magic.known = {6, 3};
    EXPECT_EQ(w.page(sea_temple, 0),
              (Row{"86$400/100", "85$250/0", "96$2000/500", "97$5000/1200", "98$5000/1200",
                   "99$4000/1500", "-", "-", "-", "-", "-", "-"}));
    magic.flame_brew = 5.0F;
    magic.learning[1] = 4.0F;
    // An empty purse greys the known spells, 103 too although it is brewing, but not the learning
    // cell, which is already under way.
    w.scene.sides.amber = 0;
    const CommandSlots war = command_slots(w.scene, w.get(war_temple), 0);
    EXPECT_EQ(slot_text(war), (Row{"84~$1000/0", "101x$1000/100", "102x$1000/100",
                                   "103x~$6000/1500", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // The values are picked to meet at one half: learning stands at 4 in slot 0, the brew at 5 in
    // slot 3.
    EXPECT_FLOAT_EQ(war[0].progress, 0.5F);
    EXPECT_FLOAT_EQ(war[3].progress, 0.5F);
    // The next spell's permit clear: the known spells alone, from slot 0.
    magic.known = {2, 3};
    w.scene.mission.permits &= ~(uint128{1} << 57);
    EXPECT_EQ(w.page(sea_temple, 0),
              (Row{"86x$400/100", "85x$250/0", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // A brew far past its full time must read 1, not 3 or more.
    magic.flame_brew = 30.0F;
    EXPECT_FLOAT_EQ(command_slots(w.scene, w.get(war_temple), 0)[3].progress, 1.0F);
}

// Follows one fort through damage, quick lime, mending and sleep. The changes add up, so the order
// of the blocks matters.
TEST(CommandSlots, FortPage) {
    TownWorld w(5000, 5000);
    const ObjectId fort = w.id_of(52);
    Combatant& combat = *w.get(fort).combat;
    combat.weapons = {3};
    // The two flags are set apart to tell their buttons from each other: id 112 is marked for
    // at_will, 115 is unmarked for aggressor.
    combat.fire.at_will = true;
    combat.fire.aggressor = false;
    w.scene.script.held = {{fort, {9, 12, 1}},
                           {fort, {9, 8, 1}},
                           {fort, {9, 5, 1}},
                           {fort, {9, 6, 1}},
                           {fort, {3, 0, 1}}};
    EXPECT_EQ(first_carried_magic_item(w.scene, fort), SpellKind::ViewMap);
    EXPECT_EQ(w.page(fort, 0),
              (Row{"3", "112m", "115", "85$250/0", "-", "-", "-", "-", "-", "-", "-", "-"}));
    // Damage brings in id 20, which a whole fort does not show. The lime set next to it greys the
    // entire row.
    combat.hull = combat.max_hull / 2.0F;
    combat.lime = 2.0F;
    EXPECT_EQ(w.page(fort, 0),
              (Row{"3x", "112xm", "115x", "85x$250/0", "20x", "-", "-", "-", "-", "-", "-", "-"}));
    w.scene.orders.mending.push_back(fort);
    const CommandSlots mended = command_slots(w.scene, w.get(fort), 0);
    EXPECT_EQ(slot_text(mended),
              (Row{"3x", "112xm", "115x", "85x$250/0", "20~", "-", "-", "-", "-", "-", "-", "-"}));
    // The mending cell's progress is the hull's share of its full value, here one half. Unlike the
    // others it is not greyed by the lime.
    EXPECT_FLOAT_EQ(mended[4].progress, 0.5F);
    w.get(fort).asleep = 1.0F;
    EXPECT_EQ(w.page(fort, 0), empty_row);
}

// Compares the page with itself: the lime may add an "x" to each filled cell and must change
// nothing else. The first four cells are pinned beforehand, so two empty pages cannot pass.
TEST(CommandSlots, SmithyUnderQuickLimeKeepsStatesAndCounts) {
    TownWorld w(5000, 5000);
    Levels& levels = w.scene.sides.research_levels[Side{1, 0}];
    levels.armour = 2;
    levels.ram = 2;
    const ObjectId smithy = w.id_of(56);
    const Row before = w.page(smithy, 0);
    ASSERT_EQ(Row(before.begin(), before.begin() + 4),
              (Row{"54$30/0", "55$60/0", "56$25/0", "57$50/0"}));
    w.get(smithy).combat->lime = 1.0F;
    const Row after = w.page(smithy, 0);
    for (std::size_t i = 0; i < 12; ++i) {
        if (before[i] == "-") {
            EXPECT_EQ(after[i], "-") << i;
            continue;
        }
        // Finds the end of the id, where slot_text puts the "x": "54$30/0" is cut after two digits
        // and becomes "54x$30/0".
        const std::size_t cut = before[i].find_first_not_of("0123456789");
        EXPECT_EQ(after[i], before[i].substr(0, cut) + "x" + before[i].substr(cut)) << i;
    }
}

// Gives both towns the same levels, purse and mission, so the differences between the rows come
// from the nation and its settlement.
TEST(CommandSlots, YardsByNation) {
    TownWorld greek_town(20000, 20000);
    TownWorld persian_town(20000, 20000, 51, persian);
    for (TownWorld* w : {&greek_town, &persian_town}) {
        Levels& levels = w->scene.sides.research_levels[w->scene.human_side()];
        levels.special = {1, 1, 1, 1};
        levels.armour = 1;
        levels.ram = 1;
        w->scene.mission.mission = "miss004";
    }
    const ObjectId yard = greek_town.id_of(58);
    const Row greek_row = greek_town.page(yard, 0);
    const Row persian_row = persian_town.page(persian_town.id_of(58), 0);
    // Each class keeps its own slot; the specials follow from slot 8, the
    // Argo after them.
    const std::vector<std::string> codes = {"33", "34", "40", "39", "37", "38", "36", "35"};
    for (std::size_t i = 0; i < 8; ++i) {
        for (const Row* row : {&greek_row, &persian_row})
            if ((*row)[i] != "-") {
                EXPECT_TRUE((*row)[i].starts_with(codes[i])) << i;
            }
    }
    EXPECT_TRUE(persian_row[8].starts_with("43")) << persian_row[8];
    EXPECT_TRUE(persian_row[9].starts_with("44")) << persian_row[9];
    EXPECT_TRUE(persian_row[10].starts_with("125")) << persian_row[10];
    EXPECT_TRUE(greek_row[8].starts_with("125")) << greek_row[8];
    EXPECT_TRUE(greek_row[11].starts_with("59$604/0")) << greek_row[11];
    // The Argo has no price of its own here: its cell must cost what ship_offer asks for class 2,
    // the royal ship.
    const ShipOffer royal = ship_offer(greek_town.scene, yard, 2, true);
    EXPECT_EQ(command_slots(greek_town.scene, greek_town.get(yard), 0)[8].amber, royal.amber);
    // Not a campaign mission: no Argo.
    greek_town.scene.mission.mission = "miss04x";
    EXPECT_EQ(greek_town.page(yard, 0)[8], "-");
}

// The price of a cell depends on the level already reached: raising ram to 1 moves id 72 from 1000
// to 1500 and leaves the others as they were.
TEST(CommandSlots, SchoolShowsTheNextStepsPrice) {
    TownWorld w(5000, 5000);
    const ObjectId school = w.id_of(60);
    EXPECT_EQ(w.page(school, 0), (Row{"60$1300/0", "72$1000/0", "71$1000/0", "79$2000/0", "-", "-",
                                      "-", "-", "-", "-", "-", "-"}));
    w.scene.sides.research_levels[Side{1, 0}].ram = 1;
    EXPECT_EQ(w.page(school, 0)[1], "72$1500/0");
    // A study under way greys the other cells and shows its own in progress.
    w.scene.economy.research.emplace_back(school, UpgradeKind{UpgradeKind::Speed{}}, 1, 0.0F);
    const CommandSlots slots = command_slots(w.scene, w.get(school), 0);
    EXPECT_EQ(slot_text(slots), (Row{"60x$1300/0", "72x$1500/0", "71x$1000/0", "79~$2000/0", "-",
                                     "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_FLOAT_EQ(slots[3].progress, 0.0F);
}

// The share is part over whole, held between 0 and 1: 15 of 10 gives 1 and a negative part gives
// 0. A whole of zero counts as finished. NaN needs its own cases because comparisons with it are
// false, so a plain clamp would let it through.
TEST(CommandSlots, ProgressShares) {
    EXPECT_FLOAT_EQ(progress_share(5.0F, 10.0F), 0.5F);
    EXPECT_FLOAT_EQ(progress_share(15.0F, 10.0F), 1.0F);
    EXPECT_FLOAT_EQ(progress_share(-1.0F, 10.0F), 0.0F);
    EXPECT_FLOAT_EQ(progress_share(3.0F, 0.0F), 1.0F);
    EXPECT_FLOAT_EQ(progress_share(std::nanf(""), 1.0F), 0.0F);
    EXPECT_FLOAT_EQ(progress_share(1.0F, std::nanf("")), 0.0F);
}

} // namespace
} // namespace saltmarch
