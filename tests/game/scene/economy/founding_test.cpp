// Site rules, founding from the sea and the building put up when the party
// arrives, on small hand-made coasts.

#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::add_building;
using test::add_ship;
using test::coast_scene;
using test::greek;

// Folds both outcomes into one text, the facing or the refusal, so that a table row needs a single
// expected string and a failed check prints the reason.
std::string verdict(const SiteVerdict& v) {
    return v ? "facing " + std::to_string(*v) : v.error();
}

// Runs one site per row through the rules for settlements (50), forts (52, 53), ports (57, 58) and
// a workshop (55). The expected text also fixes which refusal is given for each site.
TEST(SiteRules, SettlementsForTsAndMoorages) {
    struct Row {
        const char* name;
        std::vector<std::string> map;
        std::uint32_t kind;
        Cell cell;
        std::string result;
    };
    const std::vector<std::string> coast{"~~~~~~", "nnnnnn", "::::::", "::::::", "::::::"};
    // In the coast map row 0 is water, row 1 shore and the rest land. Cell (5, 3) is itself on the
    // 6 by 5 map, but a settlement also needs the cells around it, and column 6 does not exist.
    // For ports the rows fix the order of facings: south (6) is taken before the others, and east
    // (0) when south is blocked.
    const Row rows[] = {
        {"settlement below the shore", coast, 50, {1, 2}, "facing 0"},
        {"settlement on the shore",
         coast,
         50,
         {1, 1},
         "This must be built inland, away from the shore"},
        {"settlement too far inland", coast, 50, {1, 3}, "A settlement goes near the shore"},
        {"settlement in water", coast, 50, {1, 0}, "Buildings go on land"},
        {"off the map", coast, 50, {5, 3}, "Off the map"},
        {"water but no shore",
         {"~~~~~~", "::::::", "::::::", "::::::"},
         50,
         {1, 1},
         "A settlement goes near the shore"},
        {"fort on the shore", coast, 52, {2, 1}, "facing 0"},
        {"fort inland", coast, 53, {2, 2}, "Forts are founded on the shore"},
        {"port facing north", coast, 57, {2, 1}, "facing 2"},
        {"port inland", coast, 57, {2, 3}, "Moorages and shipyards must be built on the shore"},
        {"port facing south first", {"~~~~", "~s~~", "~~~~"}, 58, {1, 1}, "facing 6"},
        {"port south side blocked, east open", {"::::", ":s~:", "::::"}, 57, {1, 1}, "facing 0"},
        {"port facing no water",
         {"::::", ":s::", "::::"},
         57,
         {1, 1},
         "Moorages and shipyards must face the water"},
        {"workshop on the coast",
         coast,
         55,
         {2, 1},
         "This must be built inland, away from the shore"},
        {"workshop inland", coast, 55, {2, 3}, "facing 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row keeps one site from affecting the next.
        Scene scene = coast_scene(row.map);
        EXPECT_EQ(verdict(site_rules(scene, row.kind, row.cell.x, row.cell.y, true)), row.result);
    }
}

// The last argument decides whether buildings block a site. With false the workshop's own cell is
// accepted, yet a sheep still blocks its cell.
TEST(SiteRules, BuildingsCountOnlyWhenAskedObjectsAlways) {
    const std::vector<std::string> coast{"~~~~~~", "nnnnnn", "::::::", "::::::"};
    Scene scene = coast_scene(coast);
    add_building(scene, ObjectId{1}, 55, {3, 2});
    EXPECT_EQ(verdict(site_on_land(scene, 3, 2, true)), "There is no room there");
    EXPECT_EQ(verdict(site_on_land(scene, 3, 2, false)), "facing 0");
    Object sheep;
    sheep.id = ObjectId{2};
    sheep.kind.value = ObjectKind::Sheep{};
    // Fields 4 and 5 hold the sheep's cell (4, 3), and nothing else set here says where it stands.
    sheep.record.fields = {702, 0, 0, 0, 4, 3};
    scene.objects.push_back(sheep);
    EXPECT_EQ(verdict(site_on_land(scene, 4, 3, false)), "There is no room there");
}

// From the ship at (1, 0) the site (3, 2), two cells off each way, is near enough and (4, 3),
// three off, is not. That second site is also inland, so the answer shows that nearness is tested
// before the shore rule.
TEST(SiteRules, FoundersMustBeNear) {
    const std::vector<std::string> coast{"~~~~~~~~", "~~~~~~~~", "nnnnnnnn",
                                         "::::::::", "::::::::"};
    Scene scene = coast_scene(coast);
    add_ship(scene, ObjectId{5}, 1, {1, 0});
    EXPECT_EQ(verdict(check_found_site(scene, ObjectId{5}, 52, 4, 3)),
              "The ship must lie next to the site");
    EXPECT_EQ(verdict(check_found_site(scene, ObjectId{5}, 52, 3, 2)), "facing 0");
    EXPECT_EQ(verdict(check_found_site(scene, ObjectId{6}, 52, 3, 2)), "No settlement");
    // A settlement may put a fort inland next to its own footprint.
    add_building(scene, ObjectId{1}, 50, {1, 3});
    // The settlement at (1, 3) reaches column 2, so column 3 touches it and column 5 does not.
    // Neither site is on the shore, which a fort put up by a ship would need.
    EXPECT_EQ(verdict(check_found_site(scene, ObjectId{1}, 52, 3, 4)), "facing 0");
    EXPECT_EQ(verdict(check_found_site(scene, ObjectId{1}, 52, 5, 4)),
              "Too far from the settlement");
}

TEST(Landing, FortBerthEastFirstOnTies) {
    // Site (2, 2); east (3, 2) and north (2, 1) are water, equally far from
    // the ship at (3, 1).
    Scene scene = coast_scene({"~~~~~", "~~~~~", "::e~~", ":::::"});
    add_ship(scene, ObjectId{5}, 1, {3, 1});
    // The 0 is the ship's place in the object list, not its id, so the ship has to be added before
    // anything else in these cases.
    auto cells = landing_cell_for_site(scene, 0, 52, 2, 2);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->berth, Cell(3, 2));
    EXPECT_EQ(cells->land, Cell(2, 2));
}

// The pairs in the notes below are offsets from the site. From (1, 1), offset (-1, 2) is cell (0,
// 3), the one water cell, and the party steps ashore at (0, 2), the settlement's own corner.
TEST(Landing, SettlementCornerRowsAndTheMapsSide) {
    // Only water: the south-west corner (-1, 2) of the ring around site (1, 1).
    Scene scene = coast_scene({":::::", ":::::", ":::::", "~::::", ":::::"});
    add_ship(scene, ObjectId{5}, 1, {0, 3});
    auto cells = landing_cell_for_site(scene, 0, 50, 1, 1);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->berth, Cell(0, 3));
    EXPECT_EQ(cells->land, Cell(0, 2));
    // With (-1, 1) taken by a building the party lands at (0, 2) instead.
    add_building(scene, ObjectId{9}, 55, {0, 2});
    // The building was added after the ship, so index 0 still names the ship. The blocked offset
    // (-1, 1) is cell (0, 2), and the party lands at offset (0, 2), which is cell (1, 3).
    cells = landing_cell_for_site(scene, 0, 50, 1, 1);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->land, Cell(1, 3));
    // A site on the left column: water beyond the map is never used.
    Scene edge = coast_scene({":::~", ":::~", ":::~", "::::"});
    // Around site (0, 1) the ring's west column is -2, off the map, and its east column 2 is land.
    // The water in column 3 lies outside the ring, so there is no berth.
    add_ship(edge, ObjectId{5}, 1, {3, 0});
    EXPECT_EQ(landing_cell_for_site(edge, 0, 50, 0, 1), std::nullopt);
}

// The cell north of the site is the only water next to it; the corners do not serve as berths.
// Once the ship has waited that cell is refused, which leaves no landing at all.
TEST(Landing, LargeShipThatWaitedAvoidsFamilyThree) {
    Scene scene = coast_scene({"~,~", ":e:", ":::"});
    add_ship(scene, ObjectId{5}, 2, {0, 0});
    ASSERT_TRUE(landing_cell_for_site(scene, 0, 52, 1, 1));
    scene.objects[0].ship->waited = 1.0F;
    EXPECT_EQ(landing_cell_for_site(scene, 0, 52, 1, 1), std::nullopt);
}

// A town at (1, 1) also takes the corner (2, 2), but only while its hull is above zero. A ship and
// a jam each take their own cell, the jam even with no members.
TEST(CellTaken, FootprintsJamsAndShips) {
    Scene scene = coast_scene(std::vector<std::string>(6, "::::::"));
    Object& town = add_building(scene, ObjectId{1}, 51, {1, 1});
    town.combat.emplace();
    town.combat->hull = 10.0F;
    EXPECT_TRUE(cell_taken(scene, 2, 2));
    scene.objects[0].combat->hull = 0.0F;
    EXPECT_FALSE(cell_taken(scene, 2, 2));
    add_ship(scene, ObjectId{5}, 1, {4, 4});
    EXPECT_TRUE(cell_taken(scene, 4, 4));
    // A ship a little left of column 0 counts on column 0: cut toward zero.
    scene.objects.back().x = -10.0F;
    // The column is worked out from x: -10 / 64 is about -0.16, which cuts to 0, where rounding
    // down would give -1.
    EXPECT_TRUE(cell_taken(scene, 0, 4));
    scene.combat.jams.push_back(Jam{.id = ObjectId{3}, .cell = {5, 0}, .members = {}});
    EXPECT_TRUE(cell_taken(scene, 5, 0));
}

// The refusals come first and must leave the ship free to take the good order that follows. That
// order stores the site, the kind, the berth and the landing cell in the task, and sets the
// waiting time from 2 back to 0.
TEST(Found, OrderChecksThenSetsTheTask) {
    const std::vector<std::string> coast{"~~~~~~~~", "~~~~~~~~", "nnnnnnnn",
                                         "::::::::", "::::::::"};
    Scene scene = coast_scene(coast);
    add_ship(scene, ObjectId{5}, 1, {2, 1}).ship->waited = 2.0F;
    EXPECT_EQ(order_found(scene, ObjectId{99}, 3, 2, 52), refuse("No such ship"));
    EXPECT_EQ(order_found(scene, ObjectId{5}, 3, 2, 55),
              refuse("Ships found settlements and forts"));
    EXPECT_EQ(order_found(scene, ObjectId{5}, 3, 3, 52), refuse("Forts are founded on the shore"));
    ASSERT_EQ(order_found(scene, ObjectId{5}, 3, 2, 52), std::nullopt);
    const Ship& s = *scene.objects[0].ship;
    EXPECT_EQ(s.waited, 0.0F);
    ASSERT_TRUE(s.task);
    EXPECT_EQ(s.task->value, (Task{Task::Found{3, 2, 52, {3, 1}, {3, 2}}}.value));
    // An expedition from afar is taken: it sails to its berth.
    Scene far = coast_scene(coast);
    // The ship is six columns from the site, too far for check_found_site to accept, but the order
    // itself asks for no nearness. It picks the berth (1, 1) and gives the ship a path to it.
    add_ship(far, ObjectId{5}, 1, {7, 0});
    ASSERT_EQ(order_found(far, ObjectId{5}, 1, 2, 52), std::nullopt);
    EXPECT_EQ(far.objects[0].ship->task->value,
              (Task{Task::Found{1, 2, 52, {1, 1}, {1, 2}}}.value));
    EXPECT_FALSE(far.objects[0].ship->path.empty());
}

} // namespace
} // namespace saltmarch
