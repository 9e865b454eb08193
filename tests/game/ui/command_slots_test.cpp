// The command panel's slots, page by page, on scenes of missions drawn for
// each test.

#include "game/scene/queries.hpp"
#include "game/ui/building_slots.hpp"
#include "game/ui/command_slots.hpp"
#include "tests/support/mission_world.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace saltmarch {
namespace {

constexpr test::Owner greek{1, 0};
[[maybe_unused]] constexpr test::Owner persian{3, 0};
constexpr test::Owner other{2, 0};

// One slot as a short text: "-" when empty, else the id, "x" when disabled,
// "~" in progress, "$amber/fish" with a price, "#count", "m" marked, "c" cancel.
std::string describe(const CommandSlot& slot) {
    if (slot.state == SlotState::Empty) return "-";
    std::string text = std::to_string(slot.id);
    if (!slot.enabled) text += "x";
    if (slot.state == SlotState::InProgress) text += "~";
    if (slot.amber != 0 || slot.fish != 0) text += fmt::format("${}/{}", slot.amber, slot.fish);
    if (slot.count != 0) text += fmt::format("#{}", slot.count);
    if (slot.mark != 0) text += "m";
    if (slot.cancel) text += "c";
    return text;
}

std::vector<std::string> describe(const CommandSlots& slots) {
    std::vector<std::string> texts;
    for (const CommandSlot& slot : slots)
        texts.push_back(describe(slot));
    return texts;
}

using Row = std::vector<std::string>;

const Row empty_row(12, "-");

test::MissionText sea(std::vector<std::string> rows, std::map<char, test::Thing> things,
                      test::Owner human = greek, std::uint32_t amber = 0, std::uint32_t fish = 0) {
    return {.map = std::move(rows),
            .things = std::move(things),
            .sides = {test::human_side(human, amber, fish), test::computer_side(other)}};
}

struct World : test::MissionWorld {
    using MissionWorld::MissionWorld;
    Row page(ObjectId id, std::uint8_t page) {
        return describe(command_slots(scene, get(id), page));
    }
};

// A settlement with one building of every kind around it, and sea below.
const std::vector<std::string> town_rows{
    "........", ".T.WMYP.", "........", "..ACEF..", "........", "~~~~~~~~", "~~~~~~~~",
};

std::map<char, test::Thing> town_things(test::Owner owner, std::uint32_t settlement = 50) {
    return {{'T', test::building(settlement, owner)}, {'W', test::building(55, owner)},
            {'M', test::building(56, owner)},         {'Y', test::building(58, owner)},
            {'P', test::building(57, owner)},         {'A', test::building(60, owner)},
            {'C', test::building(61, owner)},         {'E', test::building(62, owner)},
            {'F', test::building(52, owner)}};
}

struct TownWorld : World {
    explicit TownWorld(std::uint32_t amber = 0, std::uint32_t fish = 0,
                       std::uint32_t settlement = 50, test::Owner owner = greek)
        : World(sea(town_rows, town_things(owner, settlement), owner, amber, fish)) {}
    ObjectId settlement() const { return id_of(50) != 0 ? id_of(50) : id_of(51); }
};

TEST(CommandSlots, NothingForObjectsNotOwn) {
    World foreign(sea({"~~~~~~~~", "~S~~T.~~", "~~~~..~~"},
                      {{'S', test::ship(2, other)}, {'T', test::building(51, other)}}));
    World nobody({.map = {"~~~~~~~~", "~S~~T.~~", "~~~~..~~"},
                  .things = {{'S', test::ship(2, greek)}, {'T', test::building(51, greek)}},
                  .sides = {test::computer_side(greek)}});
    nobody.scene.sides.human.state = 2;
    for (World* w : {&foreign, &nobody}) {
        for (const Object& o : w->scene.objects)
            for (std::uint8_t page = 0; page < 8; ++page)
                EXPECT_EQ(w->page(o.id, page), empty_row) << o.id << " " << int{page};
    }
}

struct ShipCase {
    std::string label;
    std::uint32_t ship_class;
    std::uint32_t caps_cleared;
    std::vector<Treasure> treasures;
    Row page0;
};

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
        World w(sea({"~~~~~", "~S~~~", "~~~~~"}, {{'S', test::ship(c.ship_class, greek)}}));
        Object& ship = w.get(1);
        ship.ship->caps |= 0xFFFFU;
        ship.ship->caps &= ~c.caps_cleared;
        ship.ship->treasures = c.treasures;
        EXPECT_EQ(w.page(1, 0), c.page0) << c.label;
    }
}

TEST(CommandSlots, ShipPagesAndTheirPrices) {
    World w(sea(
        {"~~~~~~~", "~S~R~D~", "~~~~~~~"},
        {{'S', test::ship(0, greek)}, {'R', test::ship(10, greek)}, {'D', test::ship(11, greek)}}));
    for (Object& o : w.scene.objects)
        o.ship->caps |= 0xFFFFU;
    w.get(1).ship->behaviour = {.guard = true, .ram = true, .board = false, .aggressor = true};
    w.get(2).ship->behaviour = {.guard = true, .ram = true, .board = true, .aggressor = true};
    w.get(3).ship->behaviour = {.guard = false, .ram = true, .board = true, .aggressor = true};
    EXPECT_EQ(w.page(1, 4), (Row{"111m", "121m", "120", "-", "109", "114m", "118", "-", "110",
                                 "116", "117", "-"}));
    EXPECT_EQ(w.page(2, 4),
              (Row{"-", "121m", "-", "-", "109", "114x", "118", "-", "110", "116", "117", "-"}));
    EXPECT_EQ(w.page(3, 4),
              (Row{"111", "-", "120m", "-", "109", "114x", "118", "-", "110", "116", "117", "-"}));
    EXPECT_EQ(w.page(1, 5),
              (Row{"122", "123", "124", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(w.page(1, 6), (Row{"22$400/0", "23$600/0", "24$1000/0", "25$1500/0", "-", "-", "-",
                                 "-", "-", "-", "-", "-"}));
    // The founding buttons do not look at the purse; without the Build bit they are greyed.
    w.get(1).ship->caps &= ~0x101U;
    w.scene.mission.permits &= ~(uint128{1} << 73);
    EXPECT_EQ(w.page(1, 5),
              (Row{"122x", "123x", "124x", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(w.page(1, 6), (Row{"22x$400/0", "-", "24x$1000/0", "25x$1500/0", "-", "-", "-", "-",
                                 "-", "-", "-", "-"}));
    for (const std::uint8_t page : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}})
        EXPECT_EQ(w.page(1, page), empty_row) << int{page};
}

} // namespace
} // namespace saltmarch
