// The scripts' questions about the human side's objects and the owners of
// script fleets.

#include "game/scene/queries.hpp"
#include "game/scene/script/object_queries.hpp"
#include "tests/game/scene/script/brain_scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace saltmarch {
namespace {

TEST(ScriptObjectQueries, AnEmptySceneAnswersEmptyLists) {
    Small s;
    EXPECT_TRUE(human_armed_sites(s.scene).empty());
    EXPECT_TRUE(human_armed_cells(s.scene).empty());
    EXPECT_TRUE(hero_ship_cells(s.scene, 64.0F).empty());
    // The two lists frame the heroes found on ships, first list in front and second behind, so
    // without ships they are simply joined.
    EXPECT_EQ(human_heroes(s.scene, {1}, {2}), (std::vector<std::uint8_t>{1, 2}));
    // The last argument is the count to start from; with no cells it comes back unchanged.
    EXPECT_EQ(count_cells_in({}, CellRect::from_size(0, 0, 4, 4), 7), 7U);
    // Asking for fleets 0 to 5 of a scene that has none must give no owner rather than read past
    // the end.
    EXPECT_EQ(first_fleet_owner(s.scene, 0, 5), std::nullopt);
    EXPECT_EQ(pick_human_town_area(s.scene, std::nullopt), std::nullopt);
}

TEST(ScriptObjectQueries, HumanObjectsHeroesAndCells) {
    Small s;
    Object& hero_ship = s.ship(greek, {3, 4});
    hero_ship.ship->heroes = {5, 2};
    s.ship(greek, {6, 6});
    // A hero on a foreign ship; 7 must not turn up below.
    s.ship(barbarian, {1, 1}).ship->heroes = {7};
    s.building(53, greek, {8, 9});
    s.add(ObjectKind{ObjectKind::Other{}}, 400, greek, {2, 2}, false);
    EXPECT_EQ(hero_ship_cells(s.scene, 64.0F), (std::vector<Cell>{Cell{3, 4}}));
    // The ship's heroes keep their own order, 5 before 2, between the two given lists.
    EXPECT_EQ(human_heroes(s.scene, {9}, {8}), (std::vector<std::uint8_t>{9, 5, 2, 8}));
    EXPECT_EQ(human_armed_cells(s.scene), (std::vector<Cell>{{3, 4}, {6, 6}, {8, 9}}));
    EXPECT_EQ(human_armed_sites(s.scene).back(), (ArmedSite{1, 53, {8, 9}}));
    // The right and bottom edges are outside.
    const std::vector<Cell> cells{{0, 0}, {3, 3}, {4, 0}, {0, 4}};
    // Starts at 1 and adds {0, 0} and {3, 3}, which makes 3.
    EXPECT_EQ(count_cells_in(cells, CellRect::from_size(0, 0, 4, 4), 1), 3U);
}

TEST(ScriptObjectQueries, FirstFleetOwnerSkipsGoneAndOwnerlessObjects) {
    BrainScene b({ScriptStep{{}, idle, {}, 0, 0}, ScriptStep{{}, idle, {}, 0, 1}});
    const ObjectId wreck = b.ship(std::nullopt, {1, 1}).id;
    // Id 99 names no object and the wreck has no owner, so fleet 0 yields nothing and the search
    // has to go on to fleet 1.
    b.fleet(0).ships = {ObjectId{99}, wreck};
    b.fleet(1).ships = {b.ship(Side{3, 3}, {2, 2}).id};
    EXPECT_EQ(first_fleet_owner(b.scene, 0, 2), (Side{3, 3}));
    EXPECT_EQ(first_fleet_owner(b.scene, 0, 1), std::nullopt);
    // The range runs far past the two fleets and has to end at the last one.
    EXPECT_EQ(first_fleet_owner(b.scene, 1, 99), (Side{3, 3}));
}

TEST(ScriptObjectQueries, AHumanTownAreaCoversItsSettlementAndStopsAtTheEdge) {
    BrainScene b({ScriptStep{{}, idle, {}, 0, 0}}, 16);
    const ObjectId town = b.building(50, greek, {1, 3}).id;
    const ObjectId port = b.building(57, greek, {5, 6}).id;
    // The port belongs to the town's list, so there are two settlements to draw from, not three.
    b.scene.economy.towns.lists[town] = {town, port};
    b.building(51, greek, {12, 12});
    // A copy taken before the call foretells the draw. The comparison after it proves that exactly
    // this one draw was made, and from the brain's generator.
    RngState rng = b.brain().rng;
    const std::uint32_t k = draw_below(rng, 2);
    const auto area = pick_human_town_area(b.scene, std::nullopt);
    EXPECT_EQ(b.brain().rng, rng);
    // Columns 0 to 7 and rows 1 to 8 hold both the town and its port. The second area starts at 10
    // and is cut to 6 cells, as 10 + 6 = 16 is the edge.
    const CellRect expected =
        k == 0 ? CellRect::from_size(0, 1, 8, 8) : CellRect::from_size(10, 10, 6, 6);
    EXPECT_EQ(area, expected);
    // Only the town in the filter.
    EXPECT_EQ(pick_human_town_area(b.scene, CellRect::from_size(0, 0, 4, 4)),
              (CellRect::from_size(0, 1, 8, 8)));
    // The area around {12, 12} would reach into this filter, but the town's own cell lies outside
    // it, so the town does not count.
    EXPECT_EQ(pick_human_town_area(b.scene, CellRect::from_size(14, 14, 2, 2)), std::nullopt);
}

} // namespace
} // namespace saltmarch
