// The open cell of a rectangle where docking ships gather.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/docking.hpp"
#include "game/scene/object.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

// Covers the way a computer's flotilla finds a dock: the open cell where its ships gather, the
// docks it may use, the choice among them and the moves that bring the ships together. Most tests
// work on the dock block of a single flotilla, which carries its state from one choice to the
// next: the docks already known, the chosen dock with its berth, and a record for each ship. A
// test therefore sets the block, lets the flotilla choose or move, and reads the block again,
// along with the outbox when orders are expected.
TEST(Docking, FirstOpenCellIn) {
    struct Row {
        std::string name;
        CellRect rect;
        std::int32_t cell;
    };
    // 6 × 4: land in the west columns 0 and 1 and on row 3.
    const Scene scene = test::coast_scene({"::~~~~", "::~~~~", "::~~~~", "::::::"});
    // Answers are y * 6 + x, with half the size, rounded down, added to the corner for the centre.
    // The 3 x 4 rectangle has its centre at (1, 2), on land, so the scan by rows finds (2, 0). In
    // the last row the centre (8, 2) gives index 20, which is really (2, 3) on land, so the scan
    // answers (4, 2), index 16. Negative answers other than -1 occur too: a centre at (-3, 0)
    // gives -3.
    const std::vector<Row> rows = {
        {"an open centre", CellRect::from_size(2, 0, 3, 3), 1 * 6 + 3},
        {"a land centre: the first open cell", CellRect::from_size(0, 0, 3, 4), 2},
        {"a 1 x 1 rectangle on land answers its own index", CellRect::from_size(1, 3, 1, 1),
         3 * 6 + 1},
        {"no open cell answers the centre", CellRect::from_size(0, 0, 2, 2), 1 * 6 + 1},
        {"wholly left of the map: the centre, negative", CellRect::from_size(-4, 0, 2, 1), -3},
        {"left of the map on row 1: another row's index", CellRect::from_size(-4, 1, 2, 1), 3},
        {"(-1, -1) off the corner", CellRect::from_size(-1, -1, 1, 1), -7},
        {"starting right of the map", CellRect::from_size(6, 0, 2, 2), -1},
        {"starting below the map", CellRect::from_size(0, 4, 2, 2), -1},
        {"a centre beyond the right side reads another cell", CellRect::from_size(4, 2, 9, 1),
         2 * 6 + 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(first_open_cell_in(scene, row.rect), row.cell);
    }
}

// Open water 14 × 8 over a land bottom row; the computer's docks stand on
// the land row facing north.
struct Docking {
    Scene scene =
        test::coast_scene({"~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~",
                           "~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~", "::::::::::::::"});
    Computer computer;

    Docking() {
        computer.owner = test::greek;
        // The manager's number matters only against the block's hand: while the two are equal, the
        // docks of the computer's own bases are preferred. The hand of -1 set below switches that
        // off for most tests.
        computer.manager = 7;
        Flotilla& f = computer.flotillas.emplace_back();
        DockBlock b;
        b.hand = -1;
        // The gathering cell is the centre of this area, (1, 1), in the far corner from the docks
        // with high x.
        b.area = CellRect::from_size(0, 0, 3, 3);
        f.dock_block = b;
    }
    // The reference holds only while the list of flotillas does not grow; no test here adds a
    // second one.
    DockBlock& block() { return *computer.flotillas[0].dock_block; }
    void add_dock(ObjectId id, std::int32_t x) {
        // The berth lies on the cell to the north: a dock at (13, 7) is served from (13, 6).
        test::add_building(scene, id, 59, {x, 7}).record.fields[10] = 2;
    }
    // The answer is the number of docks weighed, which is at most 10, not the number newly found:
    // a dock already in the block counts again.
    std::uint32_t pick() { return flotilla_pick_target(scene, computer, 0); }
};

TEST(Docking, OneDockIsChosenWhereverItLies) {
    Docking d;
    // Without any dock the answer is 0 and the block names no dock.
    EXPECT_EQ(d.pick(), 0U);
    EXPECT_EQ(d.block().dock, no_object);
    d.add_dock(ObjectId{30}, 13);
    // A single dock is taken without comparing reaches, even at the far end of the map.
    EXPECT_EQ(d.pick(), 1U);
    EXPECT_EQ(d.block().dock, ObjectId{30U});
    EXPECT_EQ(d.block().berth, 6 * 14 + 13);
    EXPECT_EQ(d.block().docks, (std::vector<ObjectId>{ObjectId{30}}));
}

TEST(Docking, SeveralDocksNeedAReachAboveZero) {
    struct Row {
        std::string name;
        CellRect area;
        ObjectId dock;
    };
    // The first area gathers at (1, 1), nearer to the berth (2, 6) of dock 31; the second at (12,
    // 5), right beside the berth (12, 6) of dock 30.
    const std::vector<Row> rows = {
        {"the nearer berth by sailing", CellRect::from_size(0, 0, 3, 3), ObjectId{31}},
        {"from the far side the other", CellRect::from_size(11, 4, 3, 3), ObjectId{30}},
        // Off the map the reach gives nothing; the plain sea grid holds no
        // value above 0.
        {"a gathering cell off the map chooses none", CellRect::from_size(20, 10, 3, 3), no_object},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Docking d;
        d.block().area = row.area;
        d.add_dock(ObjectId{30}, 12);
        d.add_dock(ObjectId{31}, 2);
        // Docks are candidates by cell index: 31 first, so 30 is the newest.
        EXPECT_EQ(d.pick(), 2U);
        // Both docks are noted even in the row where none is chosen: listing comes before weighing
        // and does not depend on it.
        EXPECT_EQ(d.block().docks, (std::vector<ObjectId>{ObjectId{31}, ObjectId{30}}));
        EXPECT_EQ(d.block().dock, row.dock);
    }
}

TEST(Docking, OnlyTheTenNewestDocksAreWeighed) {
    Docking d;
    // The oldest dock, 40, lies beside the gathering area; the ten newer
    // ones far off.
    d.add_dock(ObjectId{40}, 1);
    for (std::int32_t k = 0; k < 10; ++k)
        d.add_dock(ObjectId{41 + static_cast<std::uint32_t>(k)}, 4 + k);
    // Putting 40 in the block beforehand makes it the oldest, since new docks are appended after
    // the known ones.
    d.block().docks = {ObjectId{40}};
    EXPECT_EQ(d.pick(), 10U);
    EXPECT_EQ(d.block().docks.size(), 11U);
    // Eleven docks are listed but only the last ten weighed. Dock 40 with its berth at (1, 6)
    // would win otherwise; of the rest, 41 at x 4 is the nearest.
    EXPECT_EQ(d.block().dock, ObjectId{41U});
}

TEST(Docking, AVanishedDockIsKeptFourTimesInFive) {
    // A seed whose first draw is not a multiple of 5, and one whose is.
    std::uint32_t keeps = 0;
    std::uint32_t drops = 0;
    // Looks for seeds instead of fixing them, so the test does not depend on particular values. It
    // runs until both kinds have turned up.
    for (std::uint32_t seed = 1; keeps == 0 || drops == 0; ++seed) {
        RngState r{seed};
        (draw(r) % 5 == 0 ? drops : keeps) = seed;
    }
    for (const auto& [seed, dock] :
         {std::pair{keeps, ObjectId{99}}, std::pair{drops, ObjectId{30}}}) {
        SCOPED_TRACE(seed);
        Docking d;
        d.add_dock(ObjectId{30}, 5);
        // No object has this id, so the flotilla remembers a dock that is gone.
        d.block().dock = ObjectId{99};
        d.computer.rng = RngState{seed};
        EXPECT_EQ(d.pick(), 1U);
        EXPECT_EQ(d.block().dock, dock);
        // One step is taken whether the old dock is kept or given up.
        EXPECT_EQ(d.computer.rng, RngState{lcg_step(seed)});
    }
}

TEST(Docking, TheSidesDocksAndTheHavensAreTakenByCellThenListOrder) {
    // Only the computer's own idle docks and the barbarians' havens are
    // candidates, whatever else the list holds between them; a tie of
    // cells keeps the list's order, whichever kind comes first.
    Docking d;
    // Makes an ordinary building first and then changes its kind, so that kind, type and owner can
    // be mixed freely: a candidate haven needs the barbarian kind, type 64 and the barbarian side
    // together.
    const auto add_barbarian = [&](ObjectId id, std::uint32_t type, Cell cell, Side owner) {
        Object& o = test::add_building(d.scene, id, type, cell, owner);
        o.kind.value = ObjectKind::Barbarian{type};
    };
    add_barbarian(ObjectId{20}, 64, {9, 7}, barbarian_side);
    d.add_dock(ObjectId{30}, 9);
    test::add_ship(d.scene, ObjectId{1}, 1, {4, 4});
    d.add_dock(ObjectId{31}, 3);
    add_barbarian(ObjectId{21}, 64, {3, 7}, barbarian_side);
    add_barbarian(ObjectId{22}, 59, {5, 7}, test::greek);
    add_barbarian(ObjectId{23}, 64, {6, 7}, test::greek);
    test::add_building(d.scene, ObjectId{32}, 59, {7, 7}, test::persian);
    test::add_building(d.scene, ObjectId{33}, 64, {8, 7}, barbarian_side);
    d.add_dock(ObjectId{34}, 10);
    // An idle dock has no sleep left; this one counts as busy and is passed over.
    object_by_id(d.scene.objects, ObjectId{34})->asleep = 1.0F;
    d.add_dock(ObjectId{35}, 1);
    d.pick();
    // By column: 35 at 1, then 31 and 21 at 3, then 20 and 30 at 9. In each tie the object added
    // first leads, a dock in one and a haven in the other. Left out are 22 for its type and owner,
    // 23 for its owner, 32 as a Persian dock, 33 for its kind and 34 as busy.
    EXPECT_EQ(d.block().docks, (std::vector<ObjectId>{ObjectId{35}, ObjectId{31}, ObjectId{21},
                                                      ObjectId{20}, ObjectId{30}}));
}

TEST(Docking, TheSidesDocksFollowEveryChangeOfTheList) {
    // The candidates are read from the places the list keeps of each kind;
    // each change comes after a first choice read them, and the next one
    // must meet the docks and havens as they stand then.
    struct Row {
        const char* label;
        std::function<void(Docking&)> change;
        std::vector<ObjectId> docks;
    };
    // The id must be in the list: the index is the distance of the found object from the list's
    // first one.
    const auto index_of = [](Docking& d, ObjectId id) {
        return static_cast<std::size_t>(object_by_id(d.scene.objects, id) - d.scene.objects.data());
    };
    const Row rows[] = {
        {"nothing changed", [](Docking&) {}, {ObjectId{31}, ObjectId{30}, ObjectId{20}}},
        {"a dock built",
         [](Docking& d) { d.add_dock(ObjectId{36}, 5); },
         {ObjectId{31}, ObjectId{36}, ObjectId{30}, ObjectId{20}}},
        {"a dock taken by another side",
         [](Docking& d) { object_by_id(d.scene.objects, ObjectId{30})->owner = test::persian; },
         {ObjectId{31}, ObjectId{20}}},
        {"a dock busy",
         [](Docking& d) { object_by_id(d.scene.objects, ObjectId{31})->asleep = 1.0F; },
         {ObjectId{30}, ObjectId{20}}},
        {"a haven put in a dock's place through the plain vector",
         [&](Docking& d) {
             // The plain vector knows nothing of the places kept for each kind, so a write through
             // it has to be followed by changed().
             auto& list = static_cast<std::vector<Object>&>(d.scene.objects);
             Object& o = list[index_of(d, ObjectId{31})];
             o.id = ObjectId{37};
             o.kind.value = ObjectKind::Barbarian{64};
             o.owner = barbarian_side;
             d.scene.objects.changed();
         },
         {ObjectId{37}, ObjectId{30}, ObjectId{20}}},
        {"a dock built and the list sorted",
         [](Docking& d) {
             d.add_dock(ObjectId{38}, 1);
             // Sorting moves objects to other indexes, so places remembered from the first choice
             // no longer fit.
             sort_objects(d.scene.objects);
         },
         {ObjectId{38}, ObjectId{31}, ObjectId{30}, ObjectId{20}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Docking d;
        test::add_ship(d.scene, ObjectId{1}, 1, {4, 4});
        d.add_dock(ObjectId{30}, 9);
        Object& haven = test::add_building(d.scene, ObjectId{20}, 64, {11, 7}, barbarian_side);
        haven.kind.value = ObjectKind::Barbarian{64};
        // The kind was changed after the building had been added, so the list must be told before
        // it is read. The reference is not used after the next dock is added, which may move the
        // objects.
        d.scene.objects.changed();
        d.add_dock(ObjectId{31}, 3);
        d.pick();
        // Stops the row here if the first choice was wrong; only after a proper first reading does
        // the change test anything.
        ASSERT_EQ(d.block().docks,
                  (std::vector<ObjectId>{ObjectId{31}, ObjectId{30}, ObjectId{20}}));
        row.change(d);
        // Known docks stay in the block from one choice to the next, so without clearing them a
        // dock that was lost or became busy could still be listed.
        d.block().docks.clear();
        d.block().dock = no_object;
        d.pick();
        EXPECT_EQ(d.block().docks, row.docks);
    }
}

TEST(Docking, TheOwnBasesDocksComeFirstWhileTheHandHolds) {
    Docking d;
    test::add_building(d.scene, ObjectId{5}, 50, {6, 7});
    d.add_dock(ObjectId{30}, 2);
    d.add_dock(ObjectId{31}, 9);
    // The settlement's town list names only dock 31, although dock 30 at x 2 is nearer to the
    // gathering cell.
    d.scene.economy.towns.lists[ObjectId{5}] = {ObjectId{31}};
    d.computer.bases.emplace_back().site = ObjectId{5};
    // Equal to the manager's number, so only dock 31 is considered.
    d.block().hand = 7;
    EXPECT_EQ(d.pick(), 1U);
    EXPECT_EQ(d.block().dock, ObjectId{31U});
    // With another hand every dock of the side counts. The chosen dock is cleared as well, so that
    // a new choice is made.
    d.block().hand = 6;
    d.block().dock = no_object;
    EXPECT_EQ(d.pick(), 2U);
    // Dock 31 stays in front because it was already known; by cell alone, 30 would come first.
    EXPECT_EQ(d.block().docks, (std::vector<ObjectId>{ObjectId{31}, ObjectId{30}}));
}

TEST(Docking, MovesSkipTheFirstRecord) {
    Docking d;
    for (ObjectId id : {ObjectId{1}, ObjectId{2}, ObjectId{3}})
        test::add_ship(d.scene, id, 0, {static_cast<std::int32_t>(id.value), 1});
    Flotilla& f = d.computer.flotillas[0];
    f.ships = {ObjectId{1}, ObjectId{2}, ObjectId{3}};
    // A lone record of the first ship: the target is noted, nothing sent.
    d.block().ships = {{ObjectId{1}, no_object, 0, 0, 0, DockShipState::Waiting}};
    // The answer 0 says that no ship was sent, yet the record has taken the target cell and a new
    // state.
    EXPECT_EQ(flotilla_move_to(d.scene, d.computer.flotillas, 0, {6, 4}), 0U);
    EXPECT_EQ(d.block().ships,
              (std::vector<DockRec>{{ObjectId{1}, no_object, 0, 6, 4, DockShipState::Lost}}));
    EXPECT_TRUE(d.scene.orders.outbox.empty());
    // A lone record of another ship: the first ship is added and sent.
    d.block().ships = {{ObjectId{3}, no_object, 0, 0, 0, DockShipState::Waiting}};
    EXPECT_EQ(flotilla_move_to(d.scene, d.computer.flotillas, 0, {6, 4}), 1U);
    EXPECT_EQ(d.block().ships.size(), 2U);
    // Orders aim at the middle of a cell of 64 units: 6 * 64 + 32 = 416 and 4 * 64 + 32 = 288.
    // Taking the outbox empties it, so the next check sees only its own orders.
    EXPECT_EQ(std::exchange(d.scene.orders.outbox, {}),
              (std::vector<Order>{Order{Order::Move{ObjectId{1}, 6 * 64 + 32, 4 * 64 + 32}}}));
    // The formation: every ship gets a slot, all but the first a move.
    d.block().ships = {{ObjectId{1}, no_object, 0, 0, 0, DockShipState::Waiting},
                       {ObjectId{2}, no_object, 0, 0, 0, DockShipState::Waiting},
                       {ObjectId{3}, no_object, 0, 0, 0, DockShipState::Waiting}};
    // In formation the answer is 0 although two moves go out, so it cannot serve as a count of
    // orders.
    EXPECT_EQ(flotilla_move_to(d.scene, d.computer.flotillas, 0, {6, 4}), 0U);
    const auto outbox = std::exchange(d.scene.orders.outbox, {});
    ASSERT_EQ(outbox.size(), 2U);
    for (std::size_t i = 0; i < 3; ++i) {
        const DockRec& rec = d.block().ships[i];
        EXPECT_EQ(rec.state, DockShipState::Lost);
        if (i == 0) continue;
        // The first record has no order, so the order for record i stands at i - 1.
        const auto* move = std::get_if<Order::Move>(&outbox[i - 1].value);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->ship, rec.ship);
        EXPECT_EQ(move->x, static_cast<float>(rec.x * 64 + 32));
        EXPECT_EQ(move->y, static_cast<float>(rec.y * 64 + 32));
    }
    // An off-map target is refused by the layout: nothing changes.
    const std::vector<DockRec> before = d.block().ships;
    // The earlier records still hold their slots, so any partial write before the refusal would
    // show in the comparison.
    EXPECT_EQ(flotilla_move_to(d.scene, d.computer.flotillas, 0, {-1, 0}), 0U);
    EXPECT_EQ(d.block().ships, before);
    EXPECT_TRUE(d.scene.orders.outbox.empty());
}

} // namespace
} // namespace saltmarch
