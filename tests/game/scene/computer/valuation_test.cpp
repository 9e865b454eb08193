// Strength valuation: ships' and forts' arms, threat values by kind, and
// which flame value makes a fort burn.

#include "game/scene/computer/valuation.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_ship;
using test::economy_scene;
using test::greek;

// A ship (class 1) with the squads and weapons of the lists, each unit at
// its condition.
Object& armed_ship(Scene& scene, ObjectId id, const std::vector<std::uint8_t>& bowmen,
                   const std::vector<std::uint8_t>& ballistas, Side owner) {
    Object& o = add_ship(scene, id, 1, {2, 2}, owner);
    // The count and the list at index 0 describe the same bowmen and must agree, so both come from
    // one vector. The cast keeps only the low byte, which limits a list to 255 units.
    o.ship->crew.squads[0] = static_cast<std::uint8_t>(bowmen.size());
    o.ship->conditions[0] = bowmen;
    o.combat->weapons.assign(ballistas.size(), 6);
    o.ship->conditions[6] = ballistas;
    return o;
}

// A fort keeps its arms differently from a ship: bowmen too are weapon entries, of kind 0, and
// combat->conditions runs parallel to combat->weapons, so both take their length from the same
// list.
Object& armed_fort(Scene& scene, ObjectId id, std::uint32_t type, std::uint8_t kind,
                   const std::vector<std::uint8_t>& conditions, std::optional<Side> owner) {
    Object& o = add_building(scene, id, type, {5, 5}, owner);
    o.combat.emplace();
    o.combat->hull = 100.0F;
    o.combat->weapons.assign(conditions.size(), kind);
    o.combat->conditions = conditions;
    return o;
}

TEST(Valuation, ShipsAndFortsByTheWorkedExamples) {
    struct Row {
        std::string name;
        bool fort;
        std::uint8_t kind;
        std::vector<std::uint8_t> conditions;
        std::uint8_t level;
        bool burning;
        std::uint32_t firepower;
        std::int32_t threat;
    };
    // In a fort the same bowmen give 75 × 250 / 100 = 187, without the ship's last division by
    // 100. Burning adds half to the rounded figure: 187 × 1.5 gives 280, where 187.5 × 1.5 would
    // give 281. Ballistas give 4200 × 180 / 100 = 7560 in a fort and, divided by 100 again, 75
    // aboard.
    const std::vector<Row> rows = {
        // c = 5 × 1500 / 100 = 75; 75 × 249 / 100 = 186, / 100 = 1.
        // Their boarding strength 52 + 52 + 26 adds 13 to the threat.
        {"bowmen aboard", false, 0, {100, 100, 50}, 0, false, 1, 14},
        {"bowmen in a fort", true, 0, {100, 100, 50}, 0, false, 187, 18},
        {"bowmen in a burning fort", true, 0, {100, 100, 50}, 0, true, 280, 28},
        // c = 280 × 15 = 4200.
        {"ballistas aboard", false, 6, {100, 80}, 2, false, 75, 75},
        {"ballistas in a fort", true, 6, {100, 80}, 2, false, 7560, 756},
        {"ballistas in a burning fort", true, 6, {100, 80}, 2, true, 11340, 1134},
        // A level above 2 counts as 2.
        {"ballistas at level 7", true, 6, {100, 80}, 7, false, 7560, 756},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row keeps its research, flame and arms out of the next one, and the
        // unit added is object 0, the index the valuation calls take.
        Scene scene = economy_scene();
        Levels levels;
        levels.arms = {row.level, row.level, row.level};
        scene.sides.research_levels[greek] = levels;
        scene.sides.flame = row.burning ? 5.0F : 0.0F;
        if (row.fort) {
            armed_fort(scene, ObjectId{1}, 53, row.kind, row.conditions, greek);
            EXPECT_EQ(fort_firepower(scene, 0), row.firepower);
        } else if (row.kind == 0) {
            armed_ship(scene, ObjectId{1}, row.conditions, {}, greek);
            EXPECT_EQ(ship_firepower(scene, 0), row.firepower);
        } else {
            armed_ship(scene, ObjectId{1}, {}, row.conditions, greek);
            EXPECT_EQ(ship_firepower(scene, 0), row.firepower);
        }
        // A fort's threat is a tenth of its firepower, rounded down: 187 gives 18 and 11340 gives
        // 1134. A ship counts its firepower whole and adds a tenth of its boarding strength: 1 +
        // 130 / 10 = 14.
        EXPECT_EQ(threat_value(scene, 0), row.threat);
    }
}

TEST(Valuation, ArmourAndBoardersAddToAShipsThreat) {
    Scene scene = economy_scene();
    Object& ship = armed_ship(scene, ObjectId{1}, {}, {100, 80}, greek);
    ship.ship->crew.squads[2] = 2; // swordsmen: 1500 / 1000 × 100 each
    ship.ship->conditions[2] = {100, 100};
    // Level 0 ballistas: 200 × 15 × 180 / 100 / 100 = 54; swordsmen 300 / 10.
    ship.ship->armour = 2;
    EXPECT_EQ(ship_firepower(scene, 0), 54U);
    // The swordsmen are missing from the firepower and enter only here. Armour 2 adds 70, which
    // makes 154; armour 1 adds 40, which makes 124.
    EXPECT_EQ(threat_value(scene, 0), 30 + 54 + 70);
    scene.objects[0].ship->armour = 1;
    EXPECT_EQ(threat_value(scene, 0), 30 + 54 + 40);
}

// Each row starts from the same fort with two ballistas and then swaps its kind, so the kind alone
// makes the difference. The barbarian fort and the port count 0 in spite of their arms.
TEST(Valuation, ThreatByKind) {
    struct Row {
        std::string name;
        ObjectKind kind;
        std::int32_t threat;
    };
    const auto monster = [](std::uint32_t type) {
        ObjectKind k;
        k.value = ObjectKind::Monster{type};
        return k;
    };
    ObjectKind nest;
    nest.value = ObjectKind::HarpyNest{};
    ObjectKind barbarian;
    barbarian.value = ObjectKind::Barbarian{53};
    ObjectKind port;
    port.value = ObjectKind::Building{57};
    const std::vector<Row> rows = {
        {"monster 500", monster(500), 90},
        {"monster 503", monster(503), 0},
        {"monster 506", monster(506), 8800},
        {"monster 507", monster(507), 5000},
        {"monster 508", monster(508), 0},
        {"monster 509", monster(509), 0},
        {"harpy nest", nest, 21600},
        {"barbarian fort", barbarian, 0},
        {"armed port", port, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene();
        Object& o = armed_fort(scene, ObjectId{1}, 53, 6, {100, 100}, persian);
        o.kind = row.kind;
        EXPECT_EQ(threat_value(scene, 0), row.threat);
    }
}

TEST(Valuation, AComputerSidesFlameDecidesWhateverTheSeatsHold) {
    Scene scene = economy_scene();
    armed_fort(scene, ObjectId{1}, 52, 0, {100, 100, 50}, persian);
    Seat seat;
    seat.descriptor.nation = 3;
    seat.descriptor.player = 0;
    seat.flame = 9.0F;
    scene.sides.seats.push_back(seat);
    // Without a computer player the seat's flame counts.
    EXPECT_EQ(fort_firepower(scene, 0), 280U);
    // The script's flame of 0 changes nothing while there are no computer players: the seat's 9
    // still makes the fort burn.
    scene.script.brain_flames[persian] = {0.0F, 0.0F};
    EXPECT_EQ(fort_firepower(scene, 0), 280U);
    scene.computer.computers.emplace();
    Computer computer;
    computer.owner = persian;
    computer.flame = 0.0F;
    scene.computer.computers->players.push_back(computer);
    // Three sources now disagree: the seat holds 9, the script 4 and the computer player 0. The
    // player's own 0 wins, so the fort drops from 280 to 187.
    scene.script.brain_flames[persian] = {4.0F, 0.0F};
    EXPECT_EQ(flame_value(scene, persian), 0.0F);
    EXPECT_EQ(fort_firepower(scene, 0), 187U);
    // An ownerless fort never burns and counts at level 0.
    scene.objects[0].owner.reset();
    // The seat's 9 and the script's 4 are still in the scene, so 187 shows that neither reaches a
    // fort without an owner.
    EXPECT_EQ(fort_firepower(scene, 0), 187U);
}

} // namespace
} // namespace saltmarch
