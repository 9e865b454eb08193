// The flotilla tasks of the gatherers, hunters, docks and founders: their
// areas, resource choice, time budgets and ends.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fort_site.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/terrain.hpp"
#include "tests/game/scene/computer/computer_scene.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// A square of open water, size cells on a side. The expected whole-map areas and the cuts at the
// edges in the tests below rest on the default of 40.
Scene sea(std::uint32_t size = 40) {
    return test::coast_scene(std::vector<std::string>(size, std::string(size, '~')));
}

// The site's id is set here but no object is made for it. A test that needs the building must add
// it to the scene itself, and one that passes nullopt gets a base with a cell but no site. Role 2
// is a start value that the tests of other tasks overwrite.
Computer one_base(Cell site_cell, std::optional<ObjectId> site = ObjectId{1}) {
    Computer c{};
    c.owner = persian;
    ComputerBase base{};
    base.site = site;
    base.cell = site_cell;
    c.bases.push_back(base);
    Flotilla f{};
    f.role = 2;
    c.flotillas.push_back(f);
    return c;
}

// Puts the object in the middle of its cell: cells are 64 units wide, so cell 6 gives 6 * 64 + 32
// = 416. The caller must pass an id that no other object of the scene has.
void deposit(Scene& scene, ObjectId id, Cell cell, Resource resource) {
    Object o{};
    o.id = id;
    o.kind.value = ObjectKind::Other{};
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.deposit.emplace();
    o.deposit->resource = resource;
    scene.objects.push_back(o);
}

// The area is a square around the site with a given half width, so half 4 at (10, 10) runs from 6
// to 14, which is 9 cells. Deposits on its border count: (6, 6) is exactly 4 away. For kind 400
// four deposits are enough and three are not; for kind 402 one is. Too few make the half width
// grow by 2 and the count start over, up to the whole map. For the site far off the map the
// expected area keeps its full 9 x 9 size against the corner.
TEST(GatheringTask, TheAreaGrowsUntilItHoldsEnoughDeposits) {
    struct Row {
        std::string name;
        Cell site;
        std::vector<Cell> deposits;
        std::int32_t kind;
        CellRect expected;
    };
    const std::vector<Row> rows = {
        {"four within half 4",
         {10, 10},
         {{6, 6}, {14, 14}, {10, 7}, {12, 12}},
         400,
         CellRect::from_size(6, 6, 9, 9)},
        {"three are too few: grown by 2",
         {10, 10},
         {{6, 6}, {14, 14}, {10, 7}, {16, 10}},
         400,
         CellRect::from_size(4, 4, 13, 13)},
        {"one whale is enough at half 10",
         {15, 15},
         {{25, 15}},
         402,
         CellRect::from_size(5, 5, 21, 21)},
        {"none: the whole map", {10, 10}, {}, 401, CellRect::from_size(0, 0, 40, 40)},
        {"a stored cell far off the map", {-100000, 3}, {}, 401, CellRect::from_size(0, 0, 40, 40)},
        {"off the map with deposits near the edge",
         {-100000, 3},
         {{0, 0}, {1, 1}, {2, 2}, {0, 4}},
         400,
         CellRect::from_size(0, 0, 9, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = sea();
        test::add_building(scene, ObjectId{1}, 50, row.site, persian);
        // Deposit ids start at 10 to stay clear of the settlement's id 1.
        std::uint32_t id = 10;
        const Resource resource = row.kind == 400   ? Resource::Amber
                                  : row.kind == 402 ? Resource::Leviathan
                                                    : Resource::Fish;
        for (const Cell cell : row.deposits)
            deposit(scene, ObjectId{id++}, cell, resource);
        // A deposit of another resource on the site's own cell must not be counted. In the row
        // with three deposits in reach it would be the fourth, and the area would wrongly stop at
        // half 4 instead of growing to 13 x 13.
        deposit(scene, ObjectId{id++}, row.site,
                Resource::Amber == resource ? Resource::Fish : Resource::Amber);
        Computer c = one_base(row.site);
        // The half width to start from is the caller's choice: 10 for kind 402 and 4 for the
        // others, as the expected sizes 21 and 9 show.
        set_gather_area(scene, c, 0, row.kind == 402 ? 10 : 4, row.kind);
        EXPECT_EQ(c.flotillas[0].area, row.expected);
    }
}

TEST(GatheringTask, WithoutASiteTheAreaIsTheWholeMap) {
    Scene scene = sea(30);
    // The base still has a cell, (5, 5), but without a site the expected area is not centred on
    // it. The map is 30 wide here, so the area must follow the scene's size.
    Computer c = one_base({5, 5}, std::nullopt);
    set_gather_area(scene, c, 0, 4, 400);
    EXPECT_EQ(c.flotillas[0].area, (CellRect::from_size(0, 0, 30, 30)));
}

// p[0] holds the kind gathered so far and is overwritten with the next one, p[1] holds the
// preferred kind, and p[2] receives the time for the new kind. The time depends on both: fish gets
// 22500 from a fish lover but 9000 from an amber lover, and amber gets 7500 as the favourite but
// 3000 as a stopgap. With 2000 fish in the purse, 4000 amber keeps the amber lover on amber and
// 5000 sends it to fish.
TEST(GatheringTask, TheNextKindByThePurse) {
    struct Row {
        std::string name;
        std::int32_t current;
        std::int32_t preferred;
        Purse purse;
        std::int32_t kind;
        std::int32_t time;
    };
    const std::vector<Row> rows = {
        {"amber lover, rich in amber, short of fish", 400, 400, {5000, 2000}, 401, 9000},
        {"amber lover otherwise", 400, 400, {4000, 2000}, 400, 7500},
        {"fish lover back to fish", 400, 401, {0, 0}, 401, 22500},
        {"after fish, amber lover", 401, 400, {0, 0}, 400, 7500},
        {"fish rich, amber poor", 401, 401, {1000, 4000}, 400, 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = sea();
        scene.sides.purses[persian] = row.purse;
        Computer c = one_base({5, 5});
        c.flotillas[0].p[0] = row.current;
        c.flotillas[0].p[1] = row.preferred;
        const RngState before = c.rng;
        next_gather_kind(scene, c, 0);
        EXPECT_EQ(c.flotillas[0].p[0], row.kind);
        EXPECT_EQ(c.flotillas[0].p[2], row.time);
        EXPECT_EQ(c.rng, before); // decided without a draw
    }
}

// The first step of the task fills p[3] to p[6] with the parts of the hunt and p[1] with the
// total, cut by difficulty. Parts that add up to 900 would give 900 at level 0, 600 at level 1 and
// 450 at level 2. Level 7 stands for the values above 2, which are expected to be halved as well.
TEST(HuntingTask, TheTotalTimeShrinksWithDifficulty) {
    std::vector<std::int32_t> totals;
    for (std::uint64_t level : {0U, 1U, 2U, 7U}) {
        Scene scene = sea();
        Computer c = one_base({5, 5});
        c.difficulty = level;
        // The same seed for each level gives the same parts, so the totals of different levels can
        // be compared after the loop.
        c.rng = RngState{99};
        c.flotillas[0].role = 5;
        c.flotillas[0].task = 5;
        hunting_task(scene, c, 0, 100);
        const Flotilla& f = c.flotillas[0];
        EXPECT_EQ(f.state, 2U);
        // p[2] keeps the tick of the call, from which the time spent can be counted.
        EXPECT_EQ(f.p[2], 100);
        const std::int32_t sum = f.p[3] + f.p[4] + f.p[5] + f.p[6];
        totals.push_back(f.p[1]);
        // The product comes before the division, so the result is rounded down once. With sum / 3
        // * 2 a sum of 100 would give 66 here as well, but 101 would give 66 instead of 67.
        EXPECT_EQ(f.p[1], level == 0 ? sum : level == 1 ? sum * 2 / 3 : sum / 2);
    }
    EXPECT_GT(totals[0], totals[1]);
    EXPECT_GT(totals[1], totals[2]);
    EXPECT_EQ(totals[2], totals[3]);
}

// The window starts at (4, 4) and is 3 x 3, so it holds the cells 4 to 6 on both axes; 7 is the
// first cell outside.
TEST(HuntingTask, ATreasureInTheWindowIsATreasureObjectOnACellInside) {
    const CellRect window = CellRect::from_size(4, 4, 3, 3);
    auto at = [](ObjectKind kind, Cell cell) {
        Object o{};
        o.kind = kind;
        // The point lies off the middle of its cell on purpose. For cell 6 the y is 6 * 64 + 60 =
        // 444, which is 6.9 cells: rounding down gives 6, inside the window, while rounding to the
        // nearest would give 7, outside.
        o.x = static_cast<float>(cell.x * 64 + 10);
        o.y = static_cast<float>(cell.y * 64 + 60);
        return o;
    };
    const ObjectKind treasure{ObjectKind::Treasure{}, 700};
    struct Row {
        const char* why;
        Object object;
        bool inside;
    };
    const Row rows[] = {
        {"a treasure inside", at(treasure, {5, 5}), true},
        {"a treasure on the first cell", at(treasure, {4, 4}), true},
        {"a treasure on the last cell", at(treasure, {6, 6}), true},
        {"a treasure past the right edge", at(treasure, {7, 5}), false},
        {"a treasure past the bottom edge", at(treasure, {5, 7}), false},
        {"a ship inside", at(object_kind_of(202), {5, 5}), false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(treasure_in_window(r.object, window), r.inside) << r.why;
}

// A docked flotilla whose ships are all missing from the scene cannot finish its visit, so the
// task must end through its continuation in p[4] in the same call. The new task starts from state
// 0.
TEST(DockingTask, ShipsAllSunkWhileDockedEndTheTask) {
    Scene scene = sea();
    Computer c = one_base({5, 5});
    Flotilla& f = c.flotillas[0];
    f.role = 10;
    f.task = 11;
    f.state = 10;
    // A state that has just been pushed has step false, so true puts the flotilla in the middle of
    // its docking and not at the entry to it.
    f.step = true;
    f.ships = {ObjectId{70}, ObjectId{71}}; // gone from the scene
    f.dock_block = DockBlock{};
    f.dock_block->dock = ObjectId{5};
    f.p[4] = 12; // the continuation: the founding task
    docking_task(scene, c, 0, 500);
    EXPECT_EQ(c.flotillas[0].task, 12U);
    EXPECT_EQ(c.flotillas[0].state, 0U);
}

// The site words are p[8] and p[9], both -1 here. The scene has no building for the base's site,
// so the cell (7, 9) can come from nowhere but the base's own record. The home is then that one
// cell, and p[2] takes the tick of the call.
TEST(FoundingTask, NegativeSiteWordsFoundAtTheBasesCell) {
    Scene scene = sea();
    Computer c = one_base({7, 9});
    Flotilla& f = c.flotillas[0];
    f.task = 12;
    f.p = {50, 3000, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0};
    founding_task(scene, c, 0, 40);
    EXPECT_EQ(c.flotillas[0].home, (CellRect::from_size(7, 9, 1, 1)));
    EXPECT_EQ(c.flotillas[0].state, 5U);
    EXPECT_EQ(c.flotillas[0].p[2], 40);
}

// The area starts 3 cells left of and above the settlement and is 8 x 8: (20, 10) gives (17, 7).
// The two sides of the map are treated differently. Near the top left the start is raised to 0 and
// the size stays 8, so (1, 1) gives cells 0 to 7. Near the bottom right the size is cut: (38, 37)
// starts at (35, 34), and on a map of 40 that leaves 5 columns and 6 rows.
TEST(RaidTask, TheStrikeAreaIsCutAtTheMapsEdges) {
    struct Row {
        std::string name;
        Cell settlement;
        CellRect expected;
    };
    const std::vector<Row> rows = {
        {"near the top left", {1, 1}, CellRect::from_size(0, 0, 8, 8)},
        {"in the open", {20, 10}, CellRect::from_size(17, 7, 8, 8)},
        {"near the bottom right", {38, 37}, CellRect::from_size(35, 34, 5, 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = sea();
        Object& target = test::add_building(scene, ObjectId{50}, 50, row.settlement, test::greek);
        target.combat.emplace();
        Computer c = one_base({5, 5});
        c.enemy = 4;
        Flotilla& f = c.flotillas[0];
        f.role = 8;
        f.task = 9;
        // State 10 chooses the target and sets the area, then moves on to 12 within the same call.
        f.state = 10;
        const RngState before = c.rng;
        raid_task(scene, c, 0, 100);
        EXPECT_EQ(c.flotillas[0].area, row.expected);
        EXPECT_EQ(c.flotillas[0].state, 12U);
        EXPECT_EQ(c.rng, before); // one target: no draw
    }
}

// The raid's time limit p6 ends it with p7 only when p7 is not 0.
TEST(RaidTask, ATimeLimitEndsTheRaidOnlyWithAContinuation) {
    // Task and mails tell the ends apart. Continuation 1 leaves the raid's task number at 9 and
    // posts one mail, while continuation 3 becomes the flotilla's new task and posts none. A limit
    // of 0 means no limit, even with a continuation set.
    struct Row {
        std::string name;
        std::int32_t limit;
        std::int32_t continuation;
        std::uint8_t task;
        std::size_t mails;
    };
    const std::vector<Row> rows = {
        {"no continuation", 100, 0, 9, 0},
        {"continuation 1", 100, 1, 9, 1},
        {"continuation task 3", 100, 3, 3, 0},
        {"no limit", 0, 3, 9, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = sea();
        Computer c = one_base({5, 5});
        Flotilla& f = c.flotillas[0];
        f.role = 8;
        f.task = 9;
        f.state = 7; // waiting before the strike
        f.step = true;
        // The wait began at the tick of the call and lasts 1000, so it is not over yet. The raid
        // can therefore end through its time limit alone: with p[5] at 0 and the call at 1000, a
        // limit of 100 has long passed.
        f.since = 1000;
        f.len = 1000;
        f.p[5] = 0;
        f.p[6] = row.limit;
        f.p[7] = row.continuation;
        raid_task(scene, c, 0, 1000);
        EXPECT_EQ(c.flotillas[0].task, row.task);
        EXPECT_EQ(c.flotillas[0].mail.size(), row.mails);
    }
}

// The guard's length is 0 and the call comes at tick 1000000, so the time has run out for both
// sizes and the ship count alone decides. With p[3] at 5, four ships stay in state 5 and five go
// on to state 7. The mark worn is set in both cases. The ships are not in the scene, so what
// counts is the length of the flotilla's list.
TEST(RaidTask, AHeavyRaidLeavesItsGuardOnlyWithItsRaidSize) {
    for (const std::size_t ships : {4U, 5U}) {
        SCOPED_TRACE(ships);
        Scene scene = sea();
        Computer c = one_base({5, 5});
        Flotilla& f = c.flotillas[0];
        f.role = 9;
        f.task = 10;
        f.state = 5;
        f.step = true;
        f.len = 0; // guard length 0
        f.since = 0;
        // A Guard order does not count as done by itself, so the flotilla cannot leave the state
        // because its order was carried out.
        f.order = FleetOrder{FleetOrder::Guard{}};
        f.p[3] = 5;
        for (std::uint32_t k = 0; k < ships; ++k)
            f.ships.push_back(ObjectId{70 + k});
        raid_task(scene, c, 0, 1000000);
        EXPECT_EQ(c.flotillas[0].state, ships >= 5 ? 7U : 5U);
        EXPECT_TRUE(c.flotillas[0].worn);
    }
}

// Each island has a shore row at y = 2 with land at y = 3 to 5 below it. The own one starts at x =
// 2, so a length of 7 ends at x = 8 and one of 13 at x = 14; the second covers x = 20 to 26. The
// settlement stands at (3, 4) on the own island.
Scene two_island_scene(std::size_t own_length, bool second_island) {
    std::vector<std::string> rows(10, std::string(30, '~'));
    for (std::size_t x = 2; x < 2 + own_length; ++x) {
        rows[2][x] = 'n';
        for (std::size_t y = 3; y <= 5; ++y)
            rows[y][x] = ':';
    }
    if (second_island)
        for (std::size_t x = 20; x <= 26; ++x) {
            rows[2][x] = 'n';
            for (std::size_t y = 3; y <= 5; ++y)
                rows[y][x] = ':';
        }
    Scene scene = test::coast_scene(rows);
    test::add_building(scene, ObjectId{1}, 50, {3, 4}, persian);
    return scene;
}

// Measured as in on_disc, twice the longer axis plus the shorter, the distance from (3, 4) to (10,
// 2) is 14 + 2 = 16 and to (11, 2) it is 16 + 2 = 18. So (11, 2) is the first shore cell beyond
// 17. The short island ends at x = 8, at 10 + 2 = 12, and offers no site of its own.
TEST(FortPhase, ShoreCellsOfTheOwnLandWithin17AreNoCandidates) {
    struct Row {
        std::string name;
        std::size_t own_length;
        bool second_island;
        std::optional<Cell> expected;
    };
    const std::vector<Row> rows = {
        {"a short island alone", 7, false, std::nullopt},
        // (20, 2) and (21, 2) are equal in every key; the candidate order
        // of the planners puts (21, 2) first.
        {"another island at any distance", 7, true, Cell{21, 2}},
        {"the own island beyond 17", 13, false, Cell{11, 2}},
        {"the nearer class wins", 13, true, Cell{11, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scene scene = two_island_scene(row.own_length, row.second_island);
        EXPECT_EQ(plan_fort_site(scene, persian, {3, 4}), row.expected);
    }
}

// Too many means more than the limit: 15 forts post a mail of kind 2 and leave the state at 0,
// while 14 are still allowed to plan another.
TEST(FortPhase, ASideWithTooManyFortsBuildsNoMore) {
    Scene scene = two_island_scene(7, true);
    Computer c = one_base({3, 4});
    c.flotillas[0].role = 5;
    c.flotillas[0].task = 6;
    Flotilla forts{};
    forts.role = 1;
    // 30 x 10 cells allow 300 / 70 + 10 = 14.
    for (std::uint32_t k = 0; k < 15; ++k)
        forts.ships.push_back(ObjectId{100 + k});
    c.flotillas.push_back(forts);
    // The index of the flotilla that holds the forts. It must match the place where that flotilla
    // was pushed, after the one that plans.
    c.forts = 1;
    fort_task(scene, c, 0, 10);
    ASSERT_EQ(c.flotillas[0].mail.size(), 1U);
    EXPECT_EQ(c.flotillas[0].mail[0].kind, 2U);
    EXPECT_EQ(c.flotillas[0].state, 0U);
    // At the limit the phase goes on to the site search.
    c.flotillas[1].ships.pop_back();
    // The first call's mail is removed so that the second starts as the first did, with nothing
    // different but the number of forts.
    c.flotillas[0].mail.clear();
    fort_task(scene, c, 0, 10);
    // The search has begun: p[2] holds the tick of the call and p[1] a time budget of at least
    // 6000.
    EXPECT_EQ(c.flotillas[0].p[2], 10);
    EXPECT_GE(c.flotillas[0].p[1], 6000);
}

// Ships in row 0 or column 0 seed no water; one cell in, the same water is
// reached to its edges.
TEST(FortPhase, SeaSeedsInRowOrColumnZeroAreIgnored) {
    struct Row {
        std::string name;
        Cell ship;
        bool flooded;
    };
    const std::vector<Row> rows = {
        {"a ship in row 0", {5, 0}, false},
        {"a ship in column 0", {0, 5}, false},
        {"a ship in the corner", {0, 0}, false},
        {"a ship one cell in", {1, 1}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = sea(12);
        test::add_building(scene, ObjectId{1}, 50, {6, 6}, persian);
        test::add_ship(scene, ObjectId{2}, 2, row.ship, persian);
        const FortSiteGrids grids = fort_site_grids(scene, persian, {6, 6});
        // The map is 12 x 12. The size is asserted first because the count and the look at cell 0
        // below mean nothing on a grid of another size.
        ASSERT_EQ(grids.sea.size(), 144U);
        const auto wet =
            static_cast<std::size_t>(std::count(grids.sea.begin(), grids.sea.end(), 1));
        // The settlement's cell is land in the mask only where the map says
        // so: this sea is water everywhere.
        EXPECT_EQ(wet, row.flooded ? 144U : 0U);
        // Cell 0 is the corner (0, 0). From the ship at (1, 1) the flood must reach it, so row 0
        // and column 0 are closed to seeds but not to the spreading water.
        EXPECT_EQ(grids.sea[0], row.flooded ? 1 : 0);
    }
}

// Two waters, west and east, parted by a land column at x = 10 but for what
// a change opens.
Scene parted_sea() {
    std::vector<std::string> rows(20, std::string(20, '~'));
    for (std::string& row : rows)
        row[10] = ':';
    Scene scene = test::coast_scene(rows);
    test::add_building(scene, ObjectId{1}, 50, {4, 4}, persian);
    test::add_ship(scene, ObjectId{2}, 2, {5, 12}, persian);
    return scene;
}

// The water the planner reaches is kept between its runs while the sea
// stays the same: each run after a change reaches what a first run over the
// changed scene reaches, and chooses the same site.
TEST(FortPhase, KeptWaterAnswersAsAFreshPlanDoes) {
    // The counts follow from the 20 x 20 map with land at x = 10: 10 columns of water in the west
    // make 200 cells and 9 in the east make 180. Ships on both sides reach 380, and an opened land
    // cell joins the two for 381. Land along y = 9 leaves the ship at y = 12 with the 10 rows
    // below it, 100 cells.
    struct Row {
        std::string name;
        std::function<void(Scene&)> change;
        std::size_t wet; // water cells reached after it
    };
    const auto set_sea = [](Scene& scene, std::size_t x, std::size_t y, std::uint8_t sea) {
        // A changed copy of the masks is handed over whole through set_cell_masks instead of being
        // written in place. The 20 in the index is the width of parted_sea's map and must change
        // with it.
        CellMasks masks = scene.map.masks;
        masks.sea[y * 20 + x] = sea;
        set_cell_masks(scene.map, std::move(masks));
    };
    const std::vector<Row> rows = {
        {"nothing changes", [](Scene&) {}, 200},
        {"the ship sails east",
         [](Scene& scene) {
             Object& ship = scene.objects[*scene.objects.find(ObjectId{2})];
             // Ten cells east takes the ship from x = 5 to x = 15, past the land column. The
             // number of ships and the map stay the same, so kept water must be given up for a new
             // position alone.
             ship.x += 64.0F * 10;
         },
         180},
        {"a second ship in the east",
         [](Scene& scene) { test::add_ship(scene, ObjectId{3}, 2, {15, 12}, persian); }, 380},
        {"the land column opens at a cell", [&](Scene& scene) { set_sea(scene, 10, 7, 1); }, 381},
        {"land rises across the west water",
         [&](Scene& scene) {
             CellMasks masks = scene.map.masks;
             for (std::size_t x = 0; x < 10; ++x)
                 masks.sea[9 * 20 + x] = 0;
             set_cell_masks(scene.map, std::move(masks));
         },
         100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = parted_sea();
        plan_fort_site(scene, persian, {4, 4});
        // The first plan must really have left water behind, or the runs after the change would
        // have nothing stale to get wrong.
        ASSERT_EQ(scene.computer.water_regions.size(), 1U);
        row.change(scene);
        // Copied after the change, so it holds the same sea and ships as the scene but starts
        // without kept water. Its answers are those of a first run.
        const Scene fresh = scene;
        EXPECT_EQ(fresh.computer.water_regions.size(), 0U) << "a copy keeps none";
        const FortSiteGrids grids = fort_site_grids(scene, persian, {4, 4});
        EXPECT_EQ(grids.sea, fort_site_grids(fresh, persian, {4, 4}).sea);
        // The fixed count guards against both runs agreeing on the same wrong water.
        EXPECT_EQ(static_cast<std::size_t>(std::count(grids.sea.begin(), grids.sea.end(), 1)),
                  row.wet);
        EXPECT_EQ(plan_fort_site(scene, persian, {4, 4}), plan_fort_site(fresh, persian, {4, 4}));
    }
}

// Whether (x, y) is on the fort disc around c.
bool on_disc(std::int32_t x, std::int32_t y, Cell c) {
    const std::int32_t dx = std::abs(x - c.x);
    const std::int32_t dy = std::abs(y - c.y);
    // Examples for the rounded corner: (6, 1) gives 12 + 1 = 13 and is on the disc, (6, 2) gives
    // 14 and is not; (5, 3) gives 13 and is on it, (5, 4) gives 14 and is not.
    return dx <= 6 && dy <= 6 && 2 * std::max(dx, dy) + std::min(dx, dy) < 14;
}

// Where two forts' discs overlap the fort later in row order sets the cover,
// even with no fire at all; the object list's order does not count.
TEST(FortPhase, TheLaterFortInRowOrderSetsTheCoverWhereDiscsOverlap) {
    constexpr std::int32_t size = 30;
    // Returns the cover grid for one or both forts. The bare fort goes into the object list first
    // in each row, so a cover that followed the list's order would fail the rows where the bare
    // fort comes later on the map.
    auto fort_scene = [](std::optional<Cell> armed, std::optional<Cell> bare) {
        Scene scene = sea(size);
        test::add_building(scene, ObjectId{1}, 50, {2, 2}, persian);
        // The bare fort comes first in the list.
        if (bare) test::fighting_building(scene, ObjectId{3}, 53, *bare, persian);
        if (armed) {
            Object& fort = test::fighting_building(scene, ObjectId{4}, 54, *armed, persian);
            // Weapons and conditions are filled to the same length, one condition for each of the
            // 12 weapons.
            fort.combat->weapons.assign(12, 3);
            fort.combat->conditions.assign(12, 100);
        }
        return fort_site_grids(scene, persian, {2, 2}).cover;
    };
    struct Row {
        std::string name;
        Cell armed;
        Cell bare;
        bool armed_later;
    };
    const std::vector<Row> rows = {
        {"the bare fort later in its row", {12, 12}, {15, 12}, false},
        {"the bare fort in a later row", {12, 12}, {10, 14}, false},
        {"the armed fort later in its row", {15, 12}, {12, 12}, true},
        {"the armed fort in a later row", {10, 14}, {12, 12}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The cover of the armed fort without the other is the measure: where the armed fort has
        // the last word, adding the bare one must change nothing.
        const std::vector<std::int32_t> alone = fort_scene(row.armed, std::nullopt);
        const std::vector<std::int32_t> both = fort_scene(row.armed, row.bare);
        ASSERT_EQ(both.size(), alone.size());
        std::size_t covered_overlap = 0;
        for (std::int32_t y = 0; y < size; ++y)
            for (std::int32_t x = 0; x < size; ++x) {
                const auto c = static_cast<std::size_t>(x + y * size);
                const bool shared = on_disc(x, y, row.armed) && on_disc(x, y, row.bare);
                // Counts the shared cells that the armed fort covers when alone. If there were
                // none, the cover would be 0 there whichever fort came last, and the comparison
                // would prove nothing.
                if (shared && alone[c] > 0) ++covered_overlap;
                // A bare fort that comes later wipes the cover on its whole disc to 0, also where
                // the armed fort reaches. On the other cells, and in the rows where the armed fort
                // is later, the cover equals that of the armed fort alone.
                if (on_disc(x, y, row.bare) && !row.armed_later)
                    EXPECT_EQ(both[c], 0) << x << ", " << y;
                else
                    EXPECT_EQ(both[c], alone[c]) << x << ", " << y;
            }
        EXPECT_GT(covered_overlap, 0U) << "the armed fort covers none of the shared cells";
    }
}

// With a Big Fortress in reach, the type draw (the second of the phase)
// gives a Medium one when its bits 16 and 17 are both clear.
TEST(FortPhase, OneBigFortressInFourIsMedium) {
    std::size_t medium = 0;
    std::size_t big = 0;
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        SCOPED_TRACE(seed);
        Scene scene = two_island_scene(7, true);
        // The settlement of type 50 is replaced by a building of type 51 with the same id and
        // cell, and its garrison is filled, which brings the larger fort types within reach.
        scene.objects.clear();
        test::add_building(scene, ObjectId{1}, 51, {3, 4}, persian);
        scene.economy.garrisons[ObjectId{1}].fill(5);
        Computer c = one_base({3, 4});
        c.flotillas[0].role = 5;
        c.flotillas[0].task = 6;
        Flotilla forts{};
        forts.role = 1;
        c.flotillas.push_back(forts);
        c.forts = 1;
        // The product wraps at 32 bits and spreads the small seeds 0 to 63 over the whole range,
        // so neighbouring seeds do not start from nearly equal states.
        c.rng = RngState{seed * 2654435761U};
        RngState expected = c.rng;
        // A copy of the generator is run ahead of the task. This first draw belongs to an earlier
        // choice of the phase and is thrown away; the next one decides the type. A draw added to
        // or removed from the phase before that choice breaks this test.
        draw(expected);
        const bool clear = (draw(expected) & 3) == 0;
        fort_task(scene, c, 0, 10);
        ASSERT_EQ(c.flotillas[0].state, 5U) << "no fort planned";
        EXPECT_EQ(c.flotillas[0].p[0], clear ? 53 : 54);
        (c.flotillas[0].p[0] == 53 ? medium : big) += 1;
    }
    // One in four of 64 would be 16 Medium and 48 Big. The bounds are loose, and since the seeds
    // are fixed the counts come out the same on each run.
    EXPECT_GE(medium, 8U);
    EXPECT_GE(big, 36U);
}

} // namespace
} // namespace saltmarch
