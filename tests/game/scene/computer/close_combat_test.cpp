// Close-combat odds and the choice of a victim beside a ship.

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/close_combat.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::add_ship;
using test::economy_scene;
using test::greek;

// A ship with n squads of bowmen at the condition (each worth condition ×
// 525 / 1000 of boarding strength).
Object& crewed(Scene& scene, ObjectId id, std::uint8_t ship_class, Cell cell, Side owner,
               std::uint8_t bowmen, std::uint8_t condition = 100, std::uint8_t heading = 0) {
    // Adds the ship through add_ship, then fills in what the odds read: crew, condition and
    // heading. The returned reference lets a test adjust the ship further, such as its ram or its
    // mask of players.
    Object& o = add_ship(scene, id, ship_class, cell, owner);
    o.ship->crew.squads[0] = bowmen;
    // One condition goes in for each squad, so the list is as long as the count above; with 0
    // bowmen it is empty and the ship has no boarding strength.
    o.ship->conditions[0].assign(bowmen, condition);
    o.ship->heading = heading;
    // All bits are set, so the mask rules out no side; a test that wants a narrower choice of
    // victims overwrites it.
    o.ship->behaviour.players = 0xFFFFFFFFU;
    return o;
}

TEST(CloseCombat, BoardingOdds) {
    struct Row {
        std::string name;
        std::uint8_t attacker_class;
        std::uint8_t attacker_bowmen;
        std::uint8_t target_bowmen;
        std::uint8_t odds;
    };
    // One squad at condition 20 is strength 10.
    const std::vector<Row> rows = {
        {"no marines", 1, 0, 1, 0},
        {"against no marines", 1, 1, 0, 200},
        {"a Boarder, even crews", 4, 1, 1, 120},
        {"a Merchant, even crews", 1, 1, 1, 100},
        {"one against three", 1, 1, 3, 33},
        {"three against one, capped", 4, 3, 1, 200},
    };
    // Worked from the strengths: one squad against three is 10 against 30, and 100 × 10 / 30 is
    // cut to 33. Three Boarder squads against one would come to 300 × 1.2 = 360, which the cap
    // holds at 200.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene();
        crewed(scene, ObjectId{1}, row.attacker_class, {4, 4}, greek, row.attacker_bowmen, 20);
        crewed(scene, ObjectId{2}, 1, {5, 4}, persian, row.target_bowmen, 20);
        // The arguments are places in the scene's object list, not ids: 0 is the ship with id 1,
        // the attacker, and 1 is its target.
        EXPECT_EQ(boarding_odds(scene, 0, 1), row.odds);
    }
}

// Both ships go without crew here, so the odds come from class, headings and ram alone. Only the
// difference of the headings round a circle of eight counts: 0 against 4 is head on, 1 against 7
// is two steps and so from the side, and even one step, 0 against 1, is a side hit.
TEST(CloseCombat, RammingOddsByClassHeadingAndRam) {
    struct Row {
        std::string name;
        std::uint8_t attacker_class;
        std::uint8_t target_class;
        std::uint8_t attacker_heading;
        std::uint8_t target_heading;
        std::uint8_t ram = 0;
        std::uint8_t odds = 0;
    };
    // The heading 8 + 1 must act as 1, so a value past the eight directions wraps. The ram of kind
    // 1 lifts the head-on 150 by about a quarter, to 187 in whole numbers.
    const std::vector<Row> rows = {
        {"Boat on a Royal Ship from the side", 0, 2, 0, 2, 0, 6},
        {"Boat on a Royal Ship, same heading", 0, 2, 3, 3, 0, 1},
        {"Boat on a Royal Ship, head on", 0, 2, 0, 4, 0, 0},
        {"Boarder on a Rammer from the side", 4, 5, 1, 7, 0, 94},
        {"Boarder on a Rammer, same heading", 4, 5, 8 + 1, 1, 0, 19},
        {"Rammer on a Rammer head on, times 1.5", 5, 5, 2, 6, 0, 150},
        {"Rammer with a ram of kind 1 at level 0", 5, 5, 2, 6, 1, 187},
        {"Rammer on a Boarder from the side, capped", 5, 4, 0, 1, 0, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene();
        Object& a = crewed(scene, ObjectId{1}, row.attacker_class, {4, 4}, greek, 0, 100,
                           row.attacker_heading);
        a.ship->ram = row.ram;
        crewed(scene, ObjectId{2}, row.target_class, {5, 4}, persian, 0, 100, row.target_heading);
        EXPECT_EQ(ramming_odds(scene, 0, 1), row.odds);
    }
}

// Each row is searched twice, once with the default targets and once with a prepared set, and both
// must agree. The class of the searching ship matters: class 10 puts ring 2 before ring 1 and
// turns down even odds in ring 1, unless the square search is asked for.
TEST(CloseCombat, TheVictimBesideTheShip) {
    struct Enemy {
        Cell cell;
        std::uint8_t ship_class;
        std::uint8_t bowmen;
        std::uint8_t heading = 0;
    };
    struct Row {
        std::string name;
        std::uint8_t ship_class;
        std::vector<Enemy> enemies;
        bool square = false;
        std::uint32_t single_only = 0;
        // The victim, then its boarding odds, then its ramming odds. Only the odds of the chosen
        // attack are filled in and the other stays 0; a default value means no victim.
        CloseTarget answer;
    };
    // The ship lies at (10, 10) with one squad; enemies are ids 2, 3, ...
    const std::vector<Row> rows = {
        {"nobody near", 1, {{{13, 10}, 1, 0}}, false, 0, {}},
        {"a crewless enemy at (2, 2)", 1, {{{12, 12}, 1, 0}}, false, 0, {ObjectId{2}, 200, 0}},
        {"equal boarding odds: the first in search order",
         1,
         {{{11, 11}, 1, 0}, {{9, 9}, 1, 0}},
         false,
         0,
         {ObjectId{3}, 200, 0}},
        {"two with single_only: none", 1, {{{11, 11}, 1, 0}, {{9, 9}, 1, 0}}, false, 1, {}},
        {"one with single_only", 1, {{{11, 11}, 1, 0}}, false, 1, {ObjectId{2}, 200, 0}},
        // Both odds of a Rammer head on against a crew of its own: 150 ram
        // against 100 boarding.
        {"ramming beats boarding", 5, {{{11, 10}, 5, 1, 4}}, false, 0, {ObjectId{2}, 0, 150}},
        // A Fire Rammer head on against a Fire Rammer: 100 and 100.
        {"even odds in ring 1 do not count", 10, {{{11, 10}, 10, 1, 4}}, false, 0, {}},
        {"the square search takes even odds",
         10,
         {{{11, 10}, 10, 1, 4}},
         true,
         0,
         {ObjectId{2}, 100, 0}},
        {"ring 2 wins over ring 1",
         10,
         {{{11, 10}, 1, 0}, {{12, 8}, 1, 0}},
         false,
         0,
         {ObjectId{3}, 200, 0}},
        {"ring 1 alone", 10, {{{9, 11}, 1, 0}}, false, 0, {ObjectId{2}, 200, 0}},
    };
    // In the row of equal odds the ship at (9, 9) wins although it is added second, as id 3: cells
    // decide the order, not ids, and a later find with the same odds does not replace the first.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = economy_scene();
        crewed(scene, ObjectId{1}, row.ship_class, {10, 10}, greek, 1);
        std::uint32_t id = 2;
        for (const Enemy& e : row.enemies)
            crewed(scene, ObjectId{id++}, e.ship_class, e.cell, persian, e.bowmen, 100, e.heading);
        EXPECT_EQ(close_target_near(scene, 0, row.square, row.single_only), row.answer);
        // Read from the targets about every ship of the scene, a wider rect
        // whose cells outside the ship's square must not count.
        std::vector<ObjectId> all;
        // The searching ship's own id is in the list too, and it must not come back as a victim.
        for (const Object& o : scene.objects)
            all.push_back(o.id);
        EXPECT_EQ(
            close_target_near(scene, 0, row.square, row.single_only, targets_about(scene, all)),
            row.answer);
    }
}

// Both bystanders are crewless and adjacent, so either would give boarding odds of 200 if its side
// were allowed.
TEST(CloseCombat, OwnSideAndMaskedSidesAreNoVictims) {
    Scene scene = economy_scene();
    Object& self = crewed(scene, ObjectId{1}, 1, {10, 10}, greek, 1);
    self.ship->behaviour.players = 1U << 12; // the Persians only
    crewed(scene, ObjectId{2}, 1, {11, 10}, greek, 0);
    crewed(scene, ObjectId{3}, 1, {9, 10}, Side{2, 0}, 0);
    EXPECT_EQ(close_target_near(scene, 0, false, 0), CloseTarget{});
    // A Persian beside the same ship is found at once, which shows that the empty answer before
    // came from the sides and not from a search that finds nothing.
    crewed(scene, ObjectId{4}, 1, {10, 11}, persian, 0);
    EXPECT_EQ(close_target_near(scene, 0, false, 0), (CloseTarget{ObjectId{4}, 200, 0}));
}

} // namespace
} // namespace saltmarch
