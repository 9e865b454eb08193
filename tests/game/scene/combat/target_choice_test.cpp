/*
 * Checks how a shooter finds what it may fire at, from the shape of its reach to the final pick. A
 * reach template is laid over the shooter's cell, the covered cells are listed row by row with
 * their occupants, and a target is then chosen by score, with a draw between equals. Occupants can
 * be read afresh, handed over as a plain list or indexed by row, and several tests demand that
 * these ways agree exactly, in order as well as content. Objects are addressed by their index in
 * scene.objects in these calls, so indexes have to be taken after the list is complete and sorted.
 */
#include "game/scene/combat/armed_buildings.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/selections.hpp"
#include "tests/game/scene/orders/order_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

// Every template: odd and square, its half size at least the reach, every
// covered cell within reach and a half, symmetric about both axes and the
// diagonal, and the machines' centres empty.
TEST(ReachTemplates, CoverOnlyCellsInReach) {
    // Nine kinds at three levels make 27 templates, and the trace below names the one that fails.
    for (std::uint32_t kind = 0; kind <= 8; ++kind) {
        for (std::uint32_t level = 0; level <= 2; ++level) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " level " << level);
            ReachRows shape = reach_template(kind, level);
            const auto k = static_cast<std::int32_t>(shape.size());
            ASSERT_EQ(k % 2, 1);
            // With an odd side this is the index of the centre cell: a side of 11 gives 5, with
            // five cells on either side.
            const std::int32_t half = k / 2;
            // The table is indexed by level first and kind second, the reverse of the argument
            // order of reach_template.
            const auto reach = static_cast<std::int32_t>(max_reach[level][kind]);
            EXPECT_GE(half, reach);
            for (std::int32_t y = 0; y < k; ++y) {
                // Rows must be as long as the template is tall, since the diagonal check swaps the
                // indexes and reads column y of row x.
                ASSERT_EQ(static_cast<std::int32_t>(shape[static_cast<std::size_t>(y)].size()), k);
                for (std::int32_t x = 0; x < k; ++x) {
                    // Takes column then row, while the template itself is stored row first.
                    auto at = [&](std::int32_t cx, std::int32_t cy) {
                        return shape[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];
                    };
                    char c = at(x, y);
                    EXPECT_EQ(c, at(k - 1 - x, y));
                    EXPECT_EQ(c, at(x, k - 1 - y));
                    EXPECT_EQ(c, at(y, x));
                    if (c != '#') continue;
                    double d = std::hypot(x - half, y - half);
                    // For a reach of 5 the limit is 5.5: an offset of (2, 5) is 5.39 away and may
                    // be covered, (4, 4) at 5.66 may not.
                    EXPECT_LE(d, reach + 0.5) << x << "," << y;
                    if (kind >= 5) {
                        EXPECT_GE(d, 1.0);
                    }
                }
            }
            // Checked for all kinds, not just the machines: a shooter never covers the cell it
            // stands in.
            EXPECT_NE(shape[static_cast<std::size_t>(half)][static_cast<std::size_t>(half)], '#');
        }
    }
    // A gastraphetes keeps the small template at level 1; TRANS widens then.
    EXPECT_EQ(reach_template(4, 1)[0], ".........");
    // This row lies four above the centre and its outermost marks two to the side, so they are
    // hypot(2, 4) = 4.47 away, just inside a reach of 4 and a half.
    EXPECT_EQ(reach_template(3, 1)[0], "..#####..");
    // An unknown kind yields a template without rows, so callers must test for that before they
    // index into it.
    EXPECT_TRUE(reach_template(9, 0).empty());
}

TEST(RoundedSqrt, RoundsToTheNearest) {
    // The rows sit on both sides of each step: the root of 6 is 2.45 and goes down to 2, that of 7
    // is 2.65 and goes up to 3. No whole number falls on a tie, because (r + 0.5)² = r² + r +
    // 0.25.
    const std::pair<std::uint64_t, std::uint64_t> rows[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {25, 5}};
    for (auto [n, r] : rows)
        EXPECT_EQ(rounded_sqrt(n), r) << n;
}

TEST(InWeaponRange, HalfACellOverTheReachAndTheMachinesMinimum) {
    struct Row {
        const char* label;
        std::uint32_t bowmen;
        std::vector<std::uint8_t> weapons;
        // Distance between the two ships in cells of 64 pixels, measured due east.
        float cells;
        bool in;
    };
    // Bowmen and machines are tested apart and together: a ballista alone fails at 1.9 cells, yet
    // one squad of bowmen covers that near ground, so a single arm in range is enough.
    const Row rows[] = {
        {"bowmen reach 3 cells and a half: 3.4", 1, {}, 3.4F, true},
        {"bowmen: 3.6 is too far", 1, {}, 3.6F, false},
        {"no shooting arms never reach", 0, {}, 1.0F, false},
        {"a catapult does not reach half a cell", 0, {5}, 0.5F, false},
        {"a catapult reaches one cell", 0, {5}, 1.0F, true},
        {"a ballista needs two cells", 0, {6}, 1.9F, false},
        {"a ballista with bowmen aboard reaches near", 1, {6}, 1.9F, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new world per row, so that no ship of an earlier row is left in the list.
        OrderWorld world;
        Object& shooter = world.ship(ObjectId{1}, 3, human, 320.0F, 320.0F);
        shooter.ship->crew.squads[0] = row.bowmen;
        shooter.combat->weapons = row.weapons;
        // 3.4 cells put the target 217.6 pixels east, at x = 537.6.
        world.ship(ObjectId{2}, 3, rival, 320.0F + row.cells * 64.0F, 320.0F);
        // The arguments are positions in the object list, not ids: ships 1 and 2 are the sole
        // objects and stand at 0 and 1.
        EXPECT_EQ(in_weapon_range(world.scene, 0, 1), row.in);
    }
}

// A fort at (10, 10) with a ballista (reach 5 at level 0): its cells and
// the targets it picks.
struct FortWorld : OrderWorld {
    FortWorld() {
        // With fog on, a human fort lists just the cells its side has seen, which would hide most
        // of what the tests look for.
        scene.map.fog = false;
        Object& fort = building(ObjectId{1}, 52, human, {10, 10});
        fort.combat->weapons = {6};
    }
    // Looked up anew at each call, because adding or sorting objects can shift positions. The
    // result is dereferenced without a check, so the fort must still be in the list.
    std::size_t shooter() { return *find_object(scene.objects, ObjectId{1}); }
    std::size_t index(ObjectId id) { return *find_object(scene.objects, id); }
};

TEST(CellsInReach, ListsCoveredCellsRowByRowWithTheirOccupants) {
    FortWorld world;
    world.ship(ObjectId{2}, 3, rival, 13 * 64 + 10, 10 * 64 + 10);
    world.ship(ObjectId{3}, 3, rival, 10 * 64 + 40, 10 * 64 + 40);
    // Created at cell (0, 0) and then moved by its pixel position alone; it must turn up in (13,
    // 10), which shows that its place is read from x and y and not from its cell.
    world.building(ObjectId{4}, 507, std::nullopt, {0, 0});
    world.get(ObjectId{4}).x = 13 * 64 + 5;
    world.get(ObjectId{4}).y = 10 * 64 + 5;
    auto cells = cells_in_reach(world.scene, world.shooter(), 6);
    ASSERT_FALSE(cells.empty());
    // The fort stands at (10, 10), so the first cell is two to the left and five up, the leftmost
    // mark of the template's top row.
    EXPECT_EQ(cells.front().x, 8);
    EXPECT_EQ(cells.front().y, 5);
    // Strictly rising by row and then column, which also rules out a cell listed twice.
    for (std::size_t i = 1; i < cells.size(); ++i)
        EXPECT_TRUE(std::pair(cells[i - 1].y, cells[i - 1].x) < std::pair(cells[i].y, cells[i].x));
    // The shooter's own cell and its neighbours are not listed: ship 3 is
    // not placed.
    for (const ReachCell& cell : cells)
        EXPECT_FALSE(std::abs(cell.x - 10) <= 1 && std::abs(cell.y - 10) <= 1);
    auto at = std::find_if(cells.begin(), cells.end(),
                           [](const ReachCell& c) { return c.x == 13 && c.y == 10; });
    // Stops the test here if the cell is not covered, since the iterator is dereferenced next.
    ASSERT_NE(at, cells.end());
    // The sea monster was listed after the ship, but class 0 sorts first.
    EXPECT_EQ(at->occupants, (std::vector<CellOccupant>{{0, world.index(ObjectId{2})},
                                                        {1, world.index(ObjectId{4})}}));
    // Kinds above 8 cover nothing.
    EXPECT_TRUE(cells_in_reach(world.scene, world.shooter(), 9).empty());
}

// Both a given cell and the target's own cell can answer the search, and the one that comes
// earlier in reach order wins. The rows put the given cell before and after the target's to show
// both outcomes.
TEST(TargetReachCell, TheGivenCellOrTheTargetsFirstCellInReachOrder) {
    FortWorld world;
    world.ship(ObjectId{2}, 3, rival, 13 * 64 + 10, 10 * 64 + 10);
    world.building(ObjectId{4}, 507, std::nullopt, {0, 0});
    world.get(ObjectId{4}).x = 13 * 64 + 5;
    world.get(ObjectId{4}).y = 10 * 64 + 5;
    const std::vector<ReachCell> cells = cells_in_reach(world.scene, world.shooter(), 6);
    ASSERT_GT(cells.size(), 2U);
    // The two ends of the list serve as the given cells, one certain to come before (13, 10) and
    // one after it.
    const Cell first{cells.front().x, cells.front().y};
    const Cell last{cells.back().x, cells.back().y};
    // Taken once both objects are in the list, because a later insertion could make the indexes
    // point elsewhere.
    const std::size_t ship = world.index(ObjectId{2});
    const std::size_t monster = world.index(ObjectId{4});
    struct Row {
        const char* why;
        std::optional<Cell> cell;
        std::size_t target;
        std::optional<Cell> found;
    };
    const Row rows[] = {
        {"by index", std::nullopt, ship, Cell{13, 10}},
        {"by index, any kind byte", std::nullopt, monster, Cell{13, 10}},
        {"the given cell before the target's later cell", first, ship, first},
        {"the target's cell before the given later cell", last, ship, Cell{13, 10}},
        {"a given cell out of reach and a target not listed", Cell{0, 0}, world.shooter(),
         std::nullopt},
    };
    for (const Row& r : rows) {
        // Built again for each row, so that anything the search might leave in the index cannot
        // reach the next case.
        ReachOccupants occupants = reach_occupants_by_row(world.scene);
        EXPECT_EQ(target_reach_cell(world.scene, world.shooter(), 6, r.cell, r.target, occupants),
                  r.found)
            << r.why;
    }
}

TEST(CellsInReach, AHumanFortListsOnlyCellsItsSideHasSeen) {
    FortWorld world;
    world.scene.map.fog = true;
    world.scene.map.sight.assign(32 * 32, 0);
    // Sight is stored row by row, 32 cells to a row: x + y × 32 gives 13 + 320 = 333, the one seen
    // cell.
    world.scene.map.sight[13 + 10 * 32] = 1;
    auto cells = cells_in_reach(world.scene, world.shooter(), 6);
    ASSERT_EQ(cells.size(), 1U);
    EXPECT_EQ(std::pair(cells[0].x, cells[0].y), std::pair(13, 10));
    // A computer fort lists them all.
    world.get(ObjectId{1}).owner = rival;
    // Fog and sight are unchanged here; the new owner alone lifts the restriction.
    EXPECT_GT(cells_in_reach(world.scene, world.shooter(), 6).size(), 1U);
}

// The reading by row against the plain reading: each covered cell holds the
// occupants read for it, in order, kind 0 first. Forts in the map's corner,
// on its edge and inside, with a settlement whose far cells alone reach the
// square, ships just inside and just outside it, a sea monster, a jam whose
// first member is a sunk ship, and in covered cells a sunk ship and one
// repairing ashore, which stand nowhere.
TEST(CellsInReach, EachCellHoldsTheOccupantsReadForIt) {
    const std::vector<Cell> forts{{0, 0}, {31, 12}, {10, 10}};
    for (const Cell at : forts) {
        SCOPED_TRACE(testing::Message() << "fort at " << at.x << ", " << at.y);
        FortWorld world;
        // Moves the fort by its cell, before anything else is placed relative to it.
        world.get(ObjectId{1}).cell = at;
        world.building(ObjectId{2}, 50, rival, {at.x - 6, at.y - 6});
        world.get(ObjectId{2}).combat->hull = 10.0F;
        std::uint32_t id = 3;
        // Two ships per offset, one along the row two below the fort and one along the column
        // three to its right. Offsets of -6 and 6 fall outside the ballista's five cells, -5 and 5
        // on their limit. With the corner and edge forts some of them lie off the map.
        for (std::int32_t d : {-6, -5, -4, 0, 3, 4, 5, 6}) {
            world.ship(ObjectId{id++}, 3, rival, cell_centre(at.x + d), cell_centre(at.y + 2));
            world.ship(ObjectId{id++}, 3, rival, cell_centre(at.x + 3), cell_centre(at.y + d));
        }
        // The loop used ids 3 to 18, so the monster is 19, the sunk ship 20 and the ship ashore
        // 21. The monster shares its cell with the ship at offset 3, which gives that cell
        // occupants of two kinds to put in order.
        world.building(ObjectId{id}, 507, std::nullopt, {0, 0});
        world.get(ObjectId{id}).x = static_cast<float>((at.x + 3) * 64 + 5);
        world.get(ObjectId{id}).y = static_cast<float>((at.y + 2) * 64 + 5);
        world.get(ObjectId{id}).combat->hull = 10.0F;
        Object& sunk =
            world.ship(ObjectId{id + 1}, 3, rival, cell_centre(at.x + 2), cell_centre(at.y + 2));
        sunk.combat->hull = 0.0F;
        Object& ashore =
            world.ship(ObjectId{id + 2}, 3, rival, cell_centre(at.x - 2), cell_centre(at.y + 2));
        // Both are needed for this case: the ship has a landing and its task is a repair.
        ashore.ship->landing = Landing{};
        ashore.ship->task = Task{Task::Repair{}};
        Jam jam;
        jam.id = ObjectId{90};
        jam.cell = {at.x + 4, at.y};
        // The sunk ship is the jam's sole member, so the jam's cell has to be occupied even though
        // the ship itself stands nowhere.
        jam.members = {ObjectId{id + 1}};
        world.scene.combat.jams.push_back(jam);
        // Sorting comes before the readings below, as they record positions in the object list
        // that a later sort would make stale.
        world.keep_sorted();
        const std::vector<ReachOccupant> occupants = reach_occupants(world.scene);
        ReachOccupants by_row = reach_occupants_by_row(world.scene);
        // The reading from the cells of all but the ships, noted in list
        // order, is the same list.
        std::vector<ReachOccupant> others;
        for (std::size_t i = 0; i < world.scene.objects.size(); ++i)
            if (!world.scene.objects[i].ship) note_occupant_cells(world.scene, i, others);
        // The list must match entry by entry: the handed-over cells of the other objects have to
        // be merged with the ships' in the same order as a full reading gives.
        EXPECT_EQ(reach_occupants_by_row(world.scene, others).list, by_row.list);
        // Leaves out the jam's cell, where the sunk ship may rightly appear as a member of the
        // jam.
        const auto stands = [&](ObjectId ship) {
            const std::size_t i = world.index(ship);
            return std::any_of(occupants.begin(), occupants.end(), [&](const ReachOccupant& o) {
                return o.index == i && o.cell != jam.cell;
            });
        };
        EXPECT_FALSE(stands(ObjectId{id + 1}));
        EXPECT_FALSE(stands(ObjectId{id + 2}));
        EXPECT_TRUE(std::any_of(occupants.begin(), occupants.end(),
                                [&](const ReachOccupant& o) { return o.cell == jam.cell; }));
        for (const std::uint8_t kind : std::array<std::uint8_t, 3>{0, 6, 8}) {
            const auto cells = cells_in_reach(world.scene, world.shooter(), kind);
            // Three ways to the same answer: reading the scene itself, searching the plain list
            // and searching the index by row.
            EXPECT_EQ(cells, cells_in_reach(world.scene, world.shooter(), kind, occupants));
            EXPECT_EQ(cells, cells_in_reach(world.scene, world.shooter(), kind, by_row));
            std::size_t placed = 0;
            for (const ReachCell& cell : cells) {
                std::vector<CellOccupant> expected;
                // The expected order is built the slow way, by going through the whole list once
                // per kind. That sorts by kind and keeps list order within a kind, which the
                // quicker readings must reproduce.
                for (std::uint8_t k = 0; k <= 2; ++k)
                    for (const ReachOccupant& o : occupants)
                        if (o.kind == k && o.cell == Cell{cell.x, cell.y})
                            expected.push_back({o.kind, o.index});
                EXPECT_EQ(cell.occupants, expected) << cell.x << ", " << cell.y;
                placed += expected.size();
            }
            // Not empty, even on the map's east edge.
            if (kind == 6) {
                // For the fort at (31, 12) the ships to the east are off the map, but those at
                // offsets -5 and -4 still stand at (26, 14) and (27, 14).
                EXPECT_GE(placed, 2U);
            }
        }
    }
}

// The occupants read once for a pass stay what a fresh reading gives while
// the forts take their turns, and the pass fires as turns reading afresh do,
// whether it reads every object or is handed the cells of all but the ships
// noted in list order.
TEST(CellsInReach, OccupantsReadOnceServeTheWholePass) {
    FortWorld world;
    world.get(ObjectId{1}).combat->fire.at_will = true;
    world.building(ObjectId{2}, 52, human, {14, 10}).combat->weapons = {6};
    world.get(ObjectId{2}).combat->fire.at_will = true;
    // This ship is two columns and three rows from both forts, 3.6 cells, while ship 4 is that far
    // from the second fort and beyond the first one's reach.
    world.ship(ObjectId{3}, 3, rival, 12 * 64 + 32, 13 * 64 + 32);
    world.ship(ObjectId{4}, 3, rival, 16 * 64 + 32, 7 * 64 + 32);
    world.scene.tick.ticks = 5000;
    // Three copies of one state, one for each way of reading the occupants, because a turn changes
    // the fort's fire state and would spoil the comparison if they shared a scene.
    Scene fresh = world.scene;
    Scene shared = world.scene;
    Scene noted = world.scene;
    VolleyPass volleys;
    VolleyPass noting;
    // Filling the optional is what hands the cells over; the other pass leaves it empty and reads
    // the objects itself.
    std::vector<ReachOccupant>& others = noting.others.emplace();
    for (std::size_t i = 0; i < noted.objects.size(); ++i)
        if (!noted.objects[i].ship) note_occupant_cells(noted, i, others);
    // A reference, not a copy: the index is empty now and filled by the pass during the loop.
    const std::optional<ReachOccupants>& occupants = volleys.occupants;
    // The forts have ids 1 and 2 and so the indexes 0 and 1; k names the fort whose turn it is.
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<Strike> alone = building_volleys(fresh, k, 0.04F);
        const std::vector<Strike> pass = building_volleys(shared, k, 0.04F, volleys);
        const std::vector<Strike> from_noted = building_volleys(noted, k, 0.04F, noting);
        ASSERT_TRUE(noting.occupants.has_value());
        EXPECT_EQ(noting.occupants->list, occupants->list);
        ASSERT_EQ(from_noted.size(), pass.size());
        for (std::size_t v = 0; v < pass.size(); ++v) {
            EXPECT_EQ(from_noted[v].target, pass[v].target);
            EXPECT_EQ(from_noted[v].kinds, pass[v].kinds);
        }
        // Equal strikes are not enough: the fire state left behind decides later turns, so it has
        // to agree as well.
        EXPECT_EQ(noted.objects[k].combat->fire, shared.objects[k].combat->fire);
        ASSERT_TRUE(occupants.has_value());
        for (std::size_t f = 0; f < 2; ++f) {
            for (const std::uint8_t kind : std::array<std::uint8_t, 2>{0, 6}) {
                // The search gets a copy, which leaves the index the pass carries to the next fort
                // as it was. Both forts are checked after each turn, so a turn that made the index
                // stale would show.
                ReachOccupants kept = *occupants;
                EXPECT_EQ(cells_in_reach(shared, f, kind, kept), cells_in_reach(shared, f, kind));
            }
        }
        ASSERT_EQ(alone.size(), pass.size());
        for (std::size_t v = 0; v < alone.size(); ++v) {
            EXPECT_EQ(alone[v].target, pass[v].target);
            EXPECT_EQ(alone[v].kinds, pass[v].kinds);
        }
        EXPECT_EQ(fresh.objects[k].combat->fire, shared.objects[k].combat->fire);
    }
}

TEST(ChooseFireTarget, TheBestScoreThenTheDraw) {
    FortWorld world;
    // Two ships three cells away, one farther (four cells).
    world.ship(ObjectId{2}, 3, rival, 13 * 64 + 32, 10 * 64 + 32);
    world.ship(ObjectId{3}, 3, rival, 7 * 64 + 32, 10 * 64 + 32);
    world.ship(ObjectId{4}, 3, rival, 14 * 64 + 32, 10 * 64 + 32);
    // 10 × (5 - 3 + 1) = 30; the farther one 20.
    EXPECT_EQ(
        fire_target_score(world.scene, world.shooter(), 6, {13, 10}, world.index(ObjectId{2})), 30);
    EXPECT_EQ(
        fire_target_score(world.scene, world.shooter(), 6, {14, 10}, world.index(ObjectId{4})), 20);
    // The fort's current target in the first three calls. It scores 20 against 30, so being
    // current does not save it.
    const Pick farther{ObjectId{4}, {14, 10}};
    const Pick west{ObjectId{3}, {7, 10}};
    const Pick east{ObjectId{2}, {13, 10}};
    // Cell order: (7, 10) before (13, 10).
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 0, farther), west);
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 1, farther), east);
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 2, farther), west);
    // A current target that ties the best is kept, whatever the draw.
    for (std::uint32_t draw : {0U, 1U, 7U})
        EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, draw, east), east);
}

TEST(ChooseFireTarget, MasksAndSideRules) {
    FortWorld world;
    // An own ship alone gives no target, which sets the base for the next step.
    world.ship(ObjectId{2}, 3, human, 13 * 64 + 32, 10 * 64 + 32);
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 0, std::nullopt), std::nullopt);
    // An enemy behind an own ship in the same cell is taken.
    world.ship(ObjectId{3}, 3, rival, 13 * 64 + 40, 10 * 64 + 40);
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 0, std::nullopt),
              (Pick{ObjectId{3}, {13, 10}}));
    // Masked classes: the first acceptable occupant ends the cell.
    world.ship(ObjectId{4}, 2, rival, 13 * 64 + 20, 10 * 64 + 20);
    world.keep_sorted();
    // Clears bit 3 and leaves the others set. Ship 3 is the first enemy in the cell and its class
    // is masked, so ship 4 of class 2 is not reached although its own bit is still set.
    world.get(ObjectId{1}).combat->fire.masks.classes = ~(1U << 3);
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 0, std::nullopt), std::nullopt);
    // No strong weapons allowed: nothing scores.
    world.get(ObjectId{1}).combat->fire.masks = FortMasks{};
    world.get(ObjectId{1}).combat->fire.masks.kinds = 1 | 2;
    EXPECT_EQ(
        fire_target_score(world.scene, world.shooter(), 6, {13, 10}, world.index(ObjectId{3})), 0);
    // An immune enemy is passed over.
    world.get(ObjectId{1}).combat->fire.masks = FortMasks{};
    // Having a value here is what makes the ship immune, even at 0. Unlike a masked class it does
    // not end the cell, and the search goes on to ship 4.
    world.get(ObjectId{3}).asleep = 0.0F;
    EXPECT_EQ(choose_fire_target(world.scene, world.shooter(), 6, 0, std::nullopt),
              (Pick{ObjectId{4}, {13, 10}}));
}

TEST(HasRangedWeapons, CommandBitsAndArms) {
    OrderWorld world;
    world.ship(ObjectId{1}, 3).ship->crew.squads[0] = 1;
    world.ship(ObjectId{2}, 3);
    EXPECT_TRUE(has_ranged_weapons(world.scene, ObjectId{1}));
    EXPECT_FALSE(has_ranged_weapons(world.scene, ObjectId{2}));
    // An id that is not in the scene gives false.
    EXPECT_FALSE(has_ranged_weapons(world.scene, ObjectId{9}));
    // Clears a single command bit; the bowmen are still aboard, so both the arms and the bit are
    // required.
    world.get(ObjectId{1}).ship->caps = ~0x800U;
    EXPECT_FALSE(has_ranged_weapons(world.scene, ObjectId{1}));
}

TEST(TargetClassBit, ShipsBuildingsAndCreatures) {
    // For a ship the third argument is the bit number, whatever the first one says about the
    // object. This is the bit that the fort's class mask tests, so bit 3 stands for ships of class
    // 3.
    EXPECT_EQ(target_class_bit(203, true, 3), 1U << 3);
    EXPECT_EQ(target_class_bit(51, false, 0), 1U << 12);
    EXPECT_EQ(target_class_bit(64, false, 0), 1U << 13);
    EXPECT_EQ(target_class_bit(503, false, 0), 1U << 18);
    EXPECT_EQ(target_class_bit(507, false, 0), 1U << 21);
    EXPECT_EQ(target_class_bit(67, false, 0), 1U << 27);
    // A class without a bit gives 0, which no mask can match.
    EXPECT_EQ(target_class_bit(400, false, 0), 0U);
}

} // namespace
} // namespace saltmarch
