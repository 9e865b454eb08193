// Where flyers may fly and what their attacks do: their routes, and on the
// synthetic world the cells a dragon's fireball may land on, the cells closed
// to a flyer, and the blow of a harpy's strike on ships and buildings.

#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/one_shot.hpp"
#include "game/scene/combat/shot.hpp"
#include "game/scene/creatures/flight.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

using test::greek_owner;

// A harpy's nest on an island of 3 × 3 cells in a sea of 12 × 8, and a ship
// at (8, 4).
test::MissionText harpy_island() {
    // Each string is a row, so the nest N sits at x 4, y 3. In the nest's record, words 7 and 8
    // are the flyer's range (4 by 3), word 9 the stock of further flyers, word 10 shortens the
    // wait between them and word 11 is the rest factor.
    return {
        .map = {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~...~~~~~~", "~~~.N.~~~~~~", "~~~...~~S~~~",
                "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"},
        .things = {{'N', test::thing(69, {{7, 4}, {8, 3}, {9, 2}, {10, 10}, {11, 11}}, 12)},
                   {'S', test::ship(3, greek_owner)}},
        .sides = {test::human_side(greek_owner)},
    };
}

// Lets a test change the ground of a world already loaded, by writing straight into the map grid
// and the terrain words that the flight rules read.
struct FlightWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;

    // Changes the picture of one cell and nothing else. The cell must lie inside the map, since a
    // negative coordinate would turn into a huge index.
    void set_tile(Cell cell, std::uint8_t tile) {
        CellGrid& g = scene.map.map_grid;
        std::uint16_t& c =
            g.cells[static_cast<std::size_t>(cell.y) * g.width + static_cast<std::size_t>(cell.x)];
        // The tile is the low byte; the high byte is kept. Tile 2 put on 0x1234 gives 0x1202.
        c = static_cast<std::uint16_t>((c & 0xFF00U) | tile);
    }
    // Returns a reference, so that a test can save a cell's terrain word, alter single bits and
    // write it back. The same bound holds as for set_tile.
    std::uint32_t& word(Cell cell) {
        return scene.map.terrain.words[static_cast<std::size_t>(cell.y) * scene.width() +
                                       static_cast<std::size_t>(cell.x)];
    }
};

TEST(DragonCells, AnyWaterAndLandWhoseCoastShapeLeavesItWhole) {
    FlightWorld w(harpy_island());
    // Fixes the width that the checks outside the map rest on: x 12 is the first column past the
    // right edge, as y 8 is the first row past the bottom.
    ASSERT_EQ(w.scene.map.map_grid.width, 12U);
    EXPECT_TRUE(dragon_usable(w.scene, 0, 0)) << "open sea";
    EXPECT_TRUE(dragon_usable(w.scene, 3, 2)) << "plain land";
    EXPECT_FALSE(dragon_usable(w.scene, -1, 2));
    EXPECT_FALSE(dragon_usable(w.scene, 12, 2));
    EXPECT_FALSE(dragon_usable(w.scene, 3, 8));
    // By the ground tile of the land cell (3, 4): the shapes with a side of
    // class 1 or 8 close it.
    struct Row {
        // The mask is a sum of side classes, and a 1 or an 8 in it closes the cell. Mask 12 is 8 +
        // 4 and closed, while 6 is 4 + 2 and open.
        std::uint8_t tile, mask;
        bool usable;
    };
    const Row rows[] = {{0, 0, true},   {2, 9, false}, {7, 3, false},  {12, 12, false},
                        {17, 6, true},  {22, 0, true}, {30, 8, false}, {32, 2, true},
                        {34, 1, false}, {37, 4, true}, {42, 0, true}};
    for (const Row& r : rows) {
        w.set_tile({3, 4}, r.tile);
        // The mask is asserted first, so a wrong shape for a tile stops the test here and is not
        // mistaken for a wrong answer from dragon_usable.
        ASSERT_EQ(shape_mask(w.scene, 3, 4), r.mask) << "tile " << int{r.tile};
        EXPECT_EQ(dragon_usable(w.scene, 3, 4), r.usable) << "tile " << int{r.tile};
    }
    // A land cell with something on its seventh layer, or that is not
    // walkable, is not for a dragon; water under the same tile still is.
    w.set_tile({3, 4}, 0);
    // Saved after the tile is back at 0, which the table showed to be usable. Whatever closes the
    // cell from here on comes from the terrain word alone.
    const std::uint32_t land = w.word({3, 4});
    w.word({3, 4}) = land | 0x1000000U;
    EXPECT_FALSE(dragon_usable(w.scene, 3, 4));
    // Starts again from the saved word, so the bit set just before is not carried over. Only the
    // four bits from bit 20 up are replaced, by the value 1.
    w.word({3, 4}) = (land & ~0xF00000U) | 0x100000U;
    EXPECT_FALSE(dragon_usable(w.scene, 3, 4));
    // Tile 2 closed the land cell in the table, with mask 9. Over water the same tile must not
    // count.
    w.set_tile({7, 6}, 2);
    EXPECT_TRUE(dragon_usable(w.scene, 7, 6)) << "water, whatever its tile";
}

TEST(FlyerCells, OtherFlyersFireballsAndACastersEffectCloseACell) {
    FlightWorld w(harpy_island());
    // The nest makes its first flyer while the world is set up, so index 0 is valid here and is
    // the flyer that asks.
    ASSERT_EQ(w.scene.combat.flyers.size(), 1U);
    const Cell cell{7, 5};
    EXPECT_TRUE(flyer_cell_test(w.scene, 0, cell.x, cell.y));
    EXPECT_TRUE(flyer_cell_test(w.scene, 0, w.scene.combat.flyers[0].cell.x,
                                w.scene.combat.flyers[0].cell.y))
        << "its own cell";

    Flyer other = w.scene.combat.flyers[0];
    // The copy needs an id of its own, or two flyers in the list would share one.
    other.id = ObjectId{900};
    other.cell = cell;
    w.scene.combat.flyers.push_back(other);
    EXPECT_FALSE(flyer_cell_test(w.scene, 0, cell.x, cell.y));
    EXPECT_TRUE(flyer_cell_test(w.scene, 1, cell.x, cell.y)) << "not for the flyer on it";
    // The entry stays in the list with its flag set. It must be passed over, and it also leaves
    // the fireball below as the only thing that can close the cell.
    w.scene.combat.flyers[1].gone = true;
    EXPECT_TRUE(flyer_cell_test(w.scene, 0, cell.x, cell.y)) << "a flyer gone holds nothing";

    Fireball fireball{};
    fireball.cell = cell;
    w.scene.combat.fireballs.push_back(fireball);
    EXPECT_FALSE(flyer_cell_test(w.scene, 0, cell.x, cell.y));
    w.scene.combat.fireballs.clear();

    OneShot effect{};
    // Pixel (458, 370), well off the centre, still falls in cell (7, 5) when divided by 64. The
    // effect closes the cell it lies in wherever in it the point is.
    effect.at = {static_cast<float>(cell.x * 64 + 10), static_cast<float>(cell.y * 64 + 50)};
    w.scene.combat.one_shots.push_back(effect);
    EXPECT_TRUE(flyer_cell_test(w.scene, 0, cell.x, cell.y)) << "an effect without a caster";
    // Nothing but the caster changes, so the caster alone decides whether an effect closes its
    // cell.
    w.scene.combat.one_shots.back().caster = Side{3, 0};
    EXPECT_FALSE(flyer_cell_test(w.scene, 0, cell.x, cell.y)) << "a waterspout";
}

// A flyer's cell is free unless another flyer within one cell flies there
// next.
TEST(FlyerCells, ACellAnotherFlyerBesideItFliesToNextIsNotFree) {
    FlightWorld w(harpy_island());
    const Cell cell{7, 5};
    Flyer other = w.scene.combat.flyers[0];
    other.id = ObjectId{900};
    other.state = FlyerState::Flying;
    // Entry 1 of the route is the tested cell, reached from (8, 6) by one step in direction 3. The
    // index names the entry the flyer is heading for.
    other.route = {{8, 6, 3}, {7, 5, 3}};
    other.index = 1;
    struct Row {
        Cell at;
        FlyerState state;
        std::uint64_t index;
        bool free;
    };
    // The first two rows are one cell away and close the cell. Then one condition fails in each
    // row: (9, 6) is two columns off, the flyer rests, index 0 points to (8, 6), and index 2 is
    // past the end of the route, where there is no next cell.
    const Row rows[] = {
        {{8, 6}, FlyerState::Flying, 1, false}, {{8, 5}, FlyerState::Flying, 1, false},
        {{9, 6}, FlyerState::Flying, 1, true},  {{8, 6}, FlyerState::Resting, 1, true},
        {{8, 6}, FlyerState::Flying, 0, true},  {{8, 6}, FlyerState::Flying, 2, true},
    };
    for (const Row& r : rows) {
        // Drops the flyer added for the row before, leaving only the one that asks.
        w.scene.combat.flyers.resize(1);
        other.cell = r.at;
        other.state = r.state;
        other.index = r.index;
        w.scene.combat.flyers.push_back(other);
        // flyer_cell_test holds in every row because it looks at where others are, not where they
        // are going. A false from flyer_cell_free thus comes from the route.
        EXPECT_TRUE(flyer_cell_test(w.scene, 0, cell.x, cell.y));
        EXPECT_EQ(flyer_cell_free(w.scene, 0, cell.x, cell.y), r.free)
            << r.at.x << ", " << r.at.y << " index " << r.index;
    }
}

// A harpy's blow of 1440 on a ship, less its armour's share, is spread over
// the ship's load: the hull takes the class's weight of it, the crew of a
// ship of class 2 or more its count, the weapons theirs.
TEST(HarpyStrike, AShipsHullCrewAndWeaponsTakeTheirSharesOfTheLoad) {
    // The last three fields are the expected results. Wounds and wear carry a factor of 15 that
    // the hull's damage lacks. For the laden ship, armour takes 20 percent of 1440 and leaves
    // 1152; the hull gets 18 / 25 of it, 829.44, and the crew of 3 gets 1152 × 3 / 25 × 15 =
    // 2073.6. A bare ship takes the full blow, as its own weight is then the whole load.
    struct Row {
        const char* what;
        std::uint8_t kind, armour, level, ram;
        std::array<std::uint32_t, 3> squads;
        std::vector<std::uint8_t> weapons, heroes;
        std::size_t treasures;
        float cargo;
        float damage, wounds, wear;
    };
    // Class weights 7, 10, 21, 18 for classes 0 to 3; armour shares 0, 7,
    // 14 for armour 0 at levels 0 to 2, 20, 27, 33 for armour 1, 37, 44, 50
    // for armour 2.
    const Row rows[] = {
        {"bare, class 3", 3, 0, 0, 0, {0, 0, 0}, {}, {}, 0, 0.0F, 1440.0F, 0.0F, 0.0F},
        {"class 3 laden",
         3,
         1,
         0,
         1,
         {2, 1, 0},
         {},
         {4},
         2,
         150.0F,
         // load 18 + armour 1 + ram 1 + cargo 2 + 2 treasures + 1 hero = 25
         18.0F * 1152.0F / 25.0F,
         1152.0F * 3.0F / 25.0F * 15.0F,
         0.0F},
        {"class 3 armed, armour 2 at level 2",
         3,
         2,
         2,
         0,
         {1, 0, 0},
         {3, 6, 1},
         {},
         0,
         0.0F,
         // load 18 + armour 2 + weapons 1 + 2 = 23; 1440 × 0.5 = 720
         18.0F * 720.0F / 23.0F,
         720.0F * 1.0F / 23.0F * 15.0F,
         720.0F * 3.0F / 23.0F * 15.0F},
        {"class 1: its crew is load, not losses",
         1,
         0,
         1,
         0,
         {3, 1, 0},
         {},
         {},
         0,
         0.0F,
         // load 10 + crew 4 = 14; armour 0 at level 1: 7 percent
         10.0F * 1339.2F / 14.0F,
         0.0F,
         0.0F},
        {"hero 7 aboard", 3, 0, 0, 0, {2, 0, 0}, {}, {7}, 0, 0.0F, 0.0F, 0.0F, 0.0F},
        {"class 14 weighs as class 2",
         14,
         0,
         0,
         0,
         {0, 0, 0},
         {},
         {},
         0,
         0.0F,
         1440.0F,
         0.0F,
         0.0F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new world for each row, so that neither the ship's load nor the research level of one
        // row reaches the next.
        FlightWorld w(harpy_island());
        const ObjectId ship = w.id_of(203);
        ASSERT_NE(ship, no_object);
        Object& o = w.get(ship);
        Ship& s = *o.ship;
        s.kind = r.kind;
        s.armour = r.armour;
        s.ram = r.ram;
        s.crew.squads = {r.squads[0], r.squads[1], r.squads[2]};
        s.heroes = r.heroes;
        s.treasures.assign(r.treasures, Treasure{3, 0, 1});
        s.cargo = r.cargo;
        o.combat->weapons = r.weapons;
        // The armour share depends on the side's research as well as on the ship, so the level is
        // written to the slot of the ship's armour, with slot 2 as the last.
        w.scene.sides.research_levels[Side{1, 0}].armour_kinds[std::min<std::size_t>(r.armour, 2)] =
            r.level;
        const std::size_t shots = w.scene.combat.shots.size();
        flyer_attack(w.scene, 0, harpy_type, ship, 0, 0, w.game->data, w.sprites);
        // Hero 7 does not stop the shot: it is still launched, but with damage, wounds and wear
        // all 0.
        ASSERT_EQ(w.scene.combat.shots.size(), shots + 1) << "the shot flies in every case";
        const Shot& shot = w.scene.combat.shots.back();
        EXPECT_EQ(shot.target, ship);
        EXPECT_TRUE(shot.strikes);
        EXPECT_FALSE(shot.flaming);
        EXPECT_EQ(shot.item, 4U);
        EXPECT_NEAR(shot.damage, r.damage, 0.01F);
        EXPECT_NEAR(shot.wounds, r.wounds, 0.05F);
        EXPECT_NEAR(shot.wear, r.wear, 0.05F);
    }
}

// The ward cuts the blow to 1440 / 5 = 288 for types 50 and 51, and leaves types 52 and 54 at the
// full 1440. Crew and weapons have no share in a blow on a building, so wounds and wear stay 0.
TEST(HarpyStrike, ASettlementUnderAWardAgainstWeaponsTakesAFifthAndAFortNoLess) {
    struct Row {
        std::uint32_t type;
        bool ward;
        float damage;
    };
    const Row rows[] = {{50, false, 1440.0F}, {50, true, 288.0F},  {51, true, 288.0F},
                        {52, false, 1440.0F}, {52, true, 1440.0F}, {54, true, 1440.0F}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << (r.ward ? ", warded" : ""));
        test::MissionText text = harpy_island();
        // Puts a second island of 2 × 2 cells in the sea, with the building's mark on its upper
        // left cell (7, 6). Both rows must keep their 12 characters.
        text.map[6] = "~~~~~~~..~~~";
        text.map[7] = "~~~~~~~..~~~";
        text.map[6][7] = 'B';
        text.things['B'] = test::building(r.type, greek_owner);
        FlightWorld w(text);
        const ObjectId b = w.id_of(r.type);
        ASSERT_NE(b, no_object);
        if (r.ward) w.get(b).combat->protect_weapons = 5.0F;
        const std::size_t shots = w.scene.combat.shots.size();
        flyer_attack(w.scene, 0, harpy_type, b, 0, 0, w.game->data, w.sprites);
        ASSERT_EQ(w.scene.combat.shots.size(), shots + 1);
        EXPECT_EQ(w.scene.combat.shots.back().damage, r.damage);
        EXPECT_EQ(w.scene.combat.shots.back().wounds, 0.0F);
        EXPECT_EQ(w.scene.combat.shots.back().wear, 0.0F);
    }
    // A target gone before the strike is not struck; the cry is heard.
    FlightWorld w(harpy_island());
    const std::size_t shots = w.scene.combat.shots.size();
    // Sounds from the set-up are cleared, so the one cry counted below belongs to this strike.
    w.scene.tick.sound_events.clear();
    // No object has this id. The strike must cope with the failed lookup and return without adding
    // a shot.
    flyer_attack(w.scene, 0, harpy_type, ObjectId{4242}, 0, 0, w.game->data, w.sprites);
    EXPECT_EQ(w.scene.combat.shots.size(), shots);
    EXPECT_EQ(w.heard("atgarp1"), 1U);
}

// Checks that a route is an unbroken chain from start to goal without fixing its shape, so a
// change in how turns are made does not break the tests.
void expect_connected(const std::vector<PathStep>& route, Cell start, Cell goal) {
    ASSERT_FALSE(route.empty());
    EXPECT_EQ((Cell{route.front().x, route.front().y}), start);
    EXPECT_EQ((Cell{route.back().x, route.back().y}), goal);
    for (std::size_t k = 1; k < route.size(); ++k) {
        // An entry's direction is the one flown to reach it, so it must match the step from the
        // entry before. The loop skips the first entry, whose direction is only the heading at the
        // start.
        Cell d = direction_step(route[k].dir);
        EXPECT_EQ(route[k].x - route[k - 1].x, d.x) << "entry " << k;
        EXPECT_EQ(route[k].y - route[k - 1].y, d.y) << "entry " << k;
    }
}

TEST(FlightPath, StraightAheadIsTheStartAndEachCell) {
    auto route = flight_path(20, 20, 5, 5, 0, 8, 5);
    ASSERT_TRUE(route);
    // Heading 0 is towards greater x. Three cells of flight give four entries, because the start
    // is one of them.
    EXPECT_EQ(*route, (std::vector<PathStep>{{5, 5, 0}, {6, 5, 0}, {7, 5, 0}, {8, 5, 0}}));
}

TEST(FlightPath, TurnsTowardGoalsOnEverySideAndArrives) {
    struct Row {
        std::uint8_t heading;
        Cell start, goal;
    };
    // Headings run from 0 to 7 in eighths of a turn, 2 towards smaller y and 4 towards smaller x.
    // The second row and {5, 5} to {4, 5} set the goal straight behind the flyer, the latter in
    // the very next cell, so it must turn right round.
    const Row rows[] = {
        {0, {5, 5}, {10, 7}},   {4, {5, 5}, {8, 5}}, {2, {5, 5}, {7, 6}}, {6, {5, 5}, {6, 7}},
        {1, {9, 9}, {3, 12}},   {3, {5, 5}, {5, 9}}, {7, {6, 6}, {4, 4}}, {0, {5, 5}, {4, 5}},
        {5, {10, 10}, {12, 4}}, {2, {1, 1}, {2, 3}},
    };
    for (const Row& r : rows) {
        auto route = flight_path(20, 20, r.start.x, r.start.y, r.heading, r.goal.x, r.goal.y);
        ASSERT_TRUE(route) << int{r.heading};
        expect_connected(*route, r.start, r.goal);
        EXPECT_GE(route->size(), 2U);
    }
}

// The flyer at (1, 0) faces away from its goal on the top row. A turn through heading 2 would need
// y −1, so the way round has to lead through greater y.
TEST(FlightPath, AGoalBehindAtTheMapEdgeStillGivesARoute) {
    // Turning round by the short way would leave the map: the other sense
    // or the last attempt keeps inside.
    auto route = flight_path(8, 8, 1, 0, 0, 0, 0);
    ASSERT_TRUE(route);
    expect_connected(*route, {1, 0}, {0, 0});
}

// Checks only that the cry and the shot come with and without hero 7 aboard. What the hero changes
// is the force the shot carries.
TEST(HarpyAttack, StrikesTheShipUnlessHeroSevenShieldsIt) {
    for (bool hero : {false, true}) {
        FlightWorld w(harpy_island());
        const ObjectId ship = w.id_of(203);
        if (hero) object_by_id(w.scene.objects, ship)->ship->heroes.push_back(7);
        const std::size_t shots = w.scene.combat.shots.size();
        flyer_attack(w.scene, 0, harpy_type, ship, 0, 0, w.game->data, w.sprites);
        EXPECT_TRUE(w.heard("atgarp1"));
        EXPECT_EQ(w.scene.combat.shots.size(), shots + 1) << "the shot flies either way";
    }
}

} // namespace
} // namespace saltmarch
