// A computer flotilla's tick: the ships that joined it, its move, its land
// agenda and its docking, two ships in the dock at a time.

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/flotilla_step.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

// Open water 14 × 8 over a land bottom row; dock 30 stands at (6, 7)
// facing north, its berth (6, 6). Column 13 is water of terrain kind 3.
struct DockScene {
    Scene scene =
        test::coast_scene({"~~~~~~~~~~~~~,", "~~~~~~~~~~~~~,", "~~~~~~~~~~~~~,", "~~~~~~~~~~~~~,",
                           "~~~~~~~~~~~~~,", "~~~~~~~~~~~~~,", "~~~~~~~~~~~~~,", "::::::::::::::"});
    Computer computer;
    // Cells are numbered row by row: row 6 times the width 14, plus column 6, is 90. The default
    // cell in record() is the same place as x and y.
    static constexpr std::int32_t berth = 6 * 14 + 6;

    DockScene() {
        computer.owner = test::greek;
        Flotilla& f = computer.flotillas.emplace_back();
        f.block = 200;
        DockBlock b;
        b.hand = -1;
        b.area = CellRect::from_size(0, 0, 3, 3);
        b.mode = DockMode::Dock;
        f.dock_block = b;
        test::add_building(scene, ObjectId{30}, 59, {6, 7}).record.fields[10] = 2;
    }
    Flotilla& flotilla() { return computer.flotillas[0]; }
    DockBlock& block() { return *flotilla().dock_block; }
    // Puts the ship in the scene and in the flotilla but gives it no dock record, so a test can
    // have a member the dock has not listed yet.
    ObjectId ship(ObjectId id, Cell cell, std::uint8_t kind = 4) {
        test::add_ship(scene, id, kind, cell);
        flotilla().ships.push_back(id);
        return id;
    }
    // Adds a dock record without needing a ship: ids such as 90 and 91 take up places in the dock
    // although no such object is in the scene or the flotilla.
    void record(ObjectId id, DockShipState state, Cell at = {6, 6}) {
        block().ships.push_back({id, ObjectId{30}, berth, at.x, at.y, state});
    }
    // Empties the outbox first, so the returned orders are those of this one tick. The flotilla,
    // its records and its counter carry over from step to step.
    std::vector<Order> step() {
        scene.orders.outbox.clear();
        flotilla_dock_step(scene, computer, 0);
        return scene.orders.outbox;
    }
};

TEST(FlotillaDockStep, TheNearestWaitingShipTakesTheFreePlaceTiesInRecordOrder) {
    DockScene d;
    d.record(ObjectId{90}, DockShipState::Sent); // in the dock already: one place left
    // Three waiting ships: the far one first, then two equally near.
    d.ship(ObjectId{1}, {6, 0});
    // Ships 2 and 3 are both three cells from the berth at (6, 6) and ship 1 is six; the tie goes
    // to ship 2, whose record comes first.
    d.ship(ObjectId{2}, {3, 6});
    d.ship(ObjectId{3}, {9, 6});
    for (ObjectId id : {ObjectId{1}, ObjectId{2}, ObjectId{3}})
        d.record(id, DockShipState::Waiting, {0, 0});
    // Enough for the timed pass to be due on this step. Once it has run, the counter starts over
    // and this tick is counted, which leaves 1.
    d.flotilla().elapsed = 96;
    const std::vector<Order> orders = d.step();
    EXPECT_EQ(d.block().ships[2],
              (DockRec{ObjectId{2}, ObjectId{30}, DockScene::berth, 6, 6, DockShipState::Sent}));
    EXPECT_EQ(d.block().ships[1].state, DockShipState::Waiting);
    EXPECT_EQ(d.block().ships[3].state, DockShipState::Waiting);
    // Sent in, then asked again by the ships' pass.
    EXPECT_EQ(orders, (std::vector<Order>{Order{Order::Repair{ObjectId{2}, ObjectId{30}}},
                                          Order{Order::Repair{ObjectId{2}, ObjectId{30}}}}));
    EXPECT_EQ(d.flotilla().elapsed, 1U);
}

TEST(FlotillaDockStep, TwoShipsInTheDockAdmitNobody) {
    DockScene d;
    d.record(ObjectId{90}, DockShipState::Sent);
    // Two Sent records fill the dock though neither ship is in the flotilla: the places are
    // counted from the records.
    d.record(ObjectId{91}, DockShipState::Sent);
    d.ship(ObjectId{1}, {6, 3});
    d.record(ObjectId{1}, DockShipState::Waiting, {0, 0});
    for (std::uint32_t tick = 0; tick < 300; ++tick)
        for (const Order& order : d.step())
            EXPECT_FALSE(std::holds_alternative<Order::Repair>(order.value));
    EXPECT_EQ(d.block().ships[2].state, DockShipState::Waiting);
}

TEST(FlotillaDockStep, AJoiningShipWhoseGatheringSentAShipPutsAdmissionOff) {
    DockScene d;
    d.ship(ObjectId{1}, {10, 3});
    d.ship(ObjectId{2}, {11, 3});
    // Ship 2 is posted twice, but only the entry of mode 200 counts for a docking flotilla. The
    // one of mode 110 brings no second behaviour order and is dropped from the list with the
    // other.
    d.flotilla().joined = {{ObjectId{2}, 200, notice::joined, 0},
                           {ObjectId{2}, 110, notice::joined, 0}};
    d.flotilla().elapsed = 96;
    // The lone record is ship 2's; the flotilla's first ship 1 is sent to the
    // gathering cell, and the move's answer 1 puts admission off.
    const std::vector<Order> orders = d.step();
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_TRUE(std::holds_alternative<Order::Move>(orders[0].value));
    EXPECT_EQ(orders[1], (Order{Order::BehaviourCommand{ObjectId{2}, 1, 0, 0, 0}}));
    // Counted on from 96 and not started over, so the pass is still due on the next step, where
    // both ships go in at once because the dock has two free places.
    EXPECT_EQ(d.flotilla().elapsed, 97U);
    EXPECT_TRUE(d.flotilla().joined.empty());
    // Next tick the dock takes both.
    d.step();
    ASSERT_EQ(d.block().ships.size(), 2U);
    EXPECT_EQ(d.block().ships[0].state, DockShipState::Sent);
    EXPECT_EQ(d.block().ships[1].state, DockShipState::Sent);
    EXPECT_EQ(d.flotilla().elapsed, 1U);
}

TEST(FlotillaDockStep, NoticesAboutDockedShips) {
    DockScene d;
    d.ship(ObjectId{1}, {6, 3});
    d.ship(ObjectId{2}, {6, 2});
    d.record(ObjectId{1}, DockShipState::Sent);
    d.record(ObjectId{2}, DockShipState::Sent);
    d.record(ObjectId{5}, DockShipState::Sent); // no longer in the flotilla
    // Read last to first: 308 about ship 5 removes its record without a halt;
    // 323 frees every ship in the dock; 311 about ship 2 removes its record.
    d.flotilla().joined = {{ObjectId{2}, 200, notice::taken_away, 0},
                           {ObjectId{1}, 200, notice::cannot_repair, 0},
                           {ObjectId{5}, 200, notice::left_berth, 0},
                           {ObjectId{1}, 120, notice::left_berth, 0}};
    // The pass would be due now, so the empty order list below shows that it was held back; ship
    // 1, three cells from its berth, gets no order to return either.
    d.flotilla().elapsed = 96;
    const std::vector<Order> orders = d.step();
    EXPECT_TRUE(orders.empty()) << "323 left r = 2: no admission, no halt for ship 5";
    ASSERT_EQ(d.block().ships.size(), 1U);
    EXPECT_EQ(d.block().ships[0].ship, ObjectId{1U});
    // Ship 1 keeps its record: the 308 about it was posted in mode 120 and is ignored, and 323
    // only turned Sent into Lost.
    EXPECT_EQ(d.block().ships[0].state, DockShipState::Lost);
    // 308 about a member halts it.
    d.flotilla().joined = {{ObjectId{1}, 200, notice::left_berth, 0}};
    EXPECT_EQ(d.step(), (std::vector<Order>{Order{Order::Halt{ObjectId{1}}}}));
    EXPECT_TRUE(d.block().ships.empty());
}

TEST(FlotillaDockStep, LostShipsComeBackOntoFreeBerthWaterOnly) {
    struct Row {
        std::string name;
        Cell at;
        std::uint8_t kind;
        Cell record;
        bool other_on_berth;
        bool moved;
    };
    // A ship on its berth stays; from the diagonal neighbour (7, 5) it is sent to a free (6, 6).
    // An occupied berth holds back only a ship next to it: from (6, 2), four cells off, the move
    // is ordered anyway. Kind-3 water refuses the Royal Ship but takes the small one, land is
    // refused, and row 20 lies outside the eight rows, so no move goes there even from afar.
    const std::vector<Row> rows = {
        {"on the berth cell (d = 0)", {6, 6}, 4, {6, 6}, false, false},
        {"diagonally next to it, the berth free", {7, 5}, 4, {6, 6}, false, true},
        {"next to it, another ship on the berth", {7, 6}, 4, {6, 6}, true, false},
        {"far off, another ship on the berth", {6, 2}, 4, {6, 6}, true, true},
        {"next to kind-3 water with a Royal Ship", {12, 6}, 2, {13, 6}, false, false},
        {"next to kind-3 water with a small ship", {12, 6}, 4, {13, 6}, false, true},
        {"next to a land cell", {6, 6}, 4, {7, 7}, false, false},
        {"far from a cell off the map", {6, 2}, 4, {6, 20}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DockScene d;
        // The dock is full, so the pass only moves ships.
        d.record(ObjectId{90}, DockShipState::Sent);
        d.record(ObjectId{91}, DockShipState::Sent);
        d.ship(ObjectId{1}, row.at, row.kind);
        d.record(ObjectId{1}, DockShipState::Lost, row.record);
        // Ship 50 joins the scene only, not the flotilla, so it occupies the cell without being
        // given orders itself.
        if (row.other_on_berth) test::add_ship(d.scene, ObjectId{50}, 4, row.record);
        d.flotilla().elapsed = 96;
        const std::vector<Order> orders = d.step();
        const std::vector<Order> move = {
            Order{Order::Move{ObjectId{1}, cell_centre(row.record.x), cell_centre(row.record.y)}}};
        EXPECT_EQ(orders, row.moved ? move : std::vector<Order>{});
    }
}

TEST(FlotillaDockStep, SellingSendsSellOrdersAndBlowsAreCleared) {
    DockScene d;
    d.block().mode = DockMode::Sell;
    d.ship(ObjectId{1}, {6, 3});
    d.record(ObjectId{1}, DockShipState::Waiting, {0, 0});
    // The object at the back is ship 1, added after the dock. Its blow brings the ClearBlow order
    // from the ships' pass, between the Sell of the admission and the Sell the pass repeats.
    d.scene.objects.back().ship->blow = 7;
    d.flotilla().elapsed = 96;
    EXPECT_EQ(d.step(), (std::vector<Order>{Order{Order::Sell{ObjectId{1}, ObjectId{30}}},
                                            Order{Order::ClearBlow{ObjectId{1}}},
                                            Order{Order::Sell{ObjectId{1}, ObjectId{30}}}}));
}

TEST(FlotillaDockStep, ABerthOutsideTheMapAdmitsNobody) {
    DockScene d;
    d.scene.objects.clear(); // no dock: the saved berth stays
    // The 14 by 8 map has cells 0 to 111, and this is 115.
    d.block().berth = 14 * 8 + 3;
    d.block().dock = ObjectId{30};
    d.ship(ObjectId{1}, {6, 3});
    d.record(ObjectId{1}, DockShipState::Waiting, {0, 0});
    // The pass is due and no ship is in the dock, so neither the counter nor a full dock accounts
    // for the ship still waiting.
    d.flotilla().elapsed = 96;
    d.step();
    EXPECT_EQ(d.block().ships[0].state, DockShipState::Waiting);
}

// ---- The flotilla step ----

struct FlotillaScene {
    Scene scene = test::coast_scene({"~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~",
                                     "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"});

    FlotillaScene() {
        Computers computers;
        computers.on = true;
        Computer& c = computers.players.emplace_back();
        c.owner = test::greek;
        Flotilla& f = c.flotillas.emplace_back();
        // Role 0 is the flotilla that runs the land agenda; 1 keeps the tests clear of it until
        // one of them sets 0.
        f.role = 1;
        scene.computer.computers = std::move(computers);
    }
    Computer& computer() { return scene.computer.computers->players[0]; }
    Flotilla& flotilla() { return computer().flotillas[0]; }
    ObjectId ship(ObjectId id, Cell cell) {
        test::add_ship(scene, id, 4, cell);
        flotilla().ships.push_back(id);
        return id;
    }
    // The zone lookups and target places are new for each call, so a test may change the gather
    // zones between steps without calling forget(). The arguments 0, 0 pick the first computer and
    // its first flotilla.
    std::vector<Order> step() {
        scene.orders.outbox.clear();
        FlotillaZones zones;
        TargetPlaces places;
        flotilla_step(scene, 0, 0, zones, places);
        return scene.orders.outbox;
    }
};

TEST(FlotillaStep, JoinedShipsGetTheBehaviourOfTheModeTheyJoinedIn) {
    struct Row {
        std::string name;
        std::uint32_t block;
    };
    for (const Row& row : std::vector<Row>{{"guard without a block", 110},
                                           {"dock without a block", 200},
                                           {"move without an order", 100},
                                           {"no task", 7}}) {
        SCOPED_TRACE(row.name);
        FlotillaScene s;
        s.ship(ObjectId{1}, {2, 2});
        s.ship(ObjectId{2}, {3, 3});
        s.flotilla().block = row.block;
        s.flotilla().behaviour = std::array<std::uint32_t, 3>{1, 2, 3};
        // Only the first entry passes: the second was posted in another mode, the third is not a
        // joining, and the fourth names a ship that is not there. All four are taken off the list.
        s.flotilla().joined = {{ObjectId{1}, row.block, notice::joined, 0},
                               {ObjectId{2}, row.block + 1, notice::joined, 0},
                               {ObjectId{2}, row.block, notice::left_berth, 0},
                               {ObjectId{9}, row.block, notice::joined, 0}};
        EXPECT_EQ(s.step(),
                  (std::vector<Order>{Order{Order::BehaviourCommand{ObjectId{1}, 1, 1, 2, 3}}}));
        EXPECT_TRUE(s.flotilla().joined.empty());
    }
}

TEST(FlotillaStep, AGatheringFlotillaTellsItsZoneInsteadOrNobody) {
    FlotillaScene s;
    s.ship(ObjectId{1}, {2, 2});
    s.flotilla().block = 120;
    s.scene.tick.ticks = 77;
    s.flotilla().joined = {{ObjectId{1}, 120, notice::joined, 0}};
    EXPECT_TRUE(s.step().empty()) << "no zone: the notice is lost";
    GatherZone zone;
    // 4 is the side code of the Greek owner and 0 the flotilla's index; together they make the
    // zone this flotilla's.
    zone.group = ZoneGroup{ZoneGroup::Computer{4, 0}};
    s.scene.groups.gather_zones.push_back(zone);
    s.flotilla().joined = {{ObjectId{1}, 120, notice::joined, 0}};
    EXPECT_TRUE(s.step().empty());
    const auto& notices = s.scene.groups.gather_zones[0].notices;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), (Notice{notice::joined, 77, ObjectId{1}, 0}));
}

TEST(FlotillaStep, TheFlotillasGatherZoneIsSteppedInAnyMode) {
    FlotillaScene s;
    s.ship(ObjectId{1}, {2, 2});
    s.flotilla().block = 110;
    GatherZone other;
    other.group = ZoneGroup{ZoneGroup::Computer{4, 1}};
    GatherZone own;
    own.group = ZoneGroup{ZoneGroup::Computer{4, 0}};
    // The flotilla's own zone stands second, so stepping simply the first one would fail. The
    // other is for flotilla 1 of the same side and must stay at 0.
    s.scene.groups.gather_zones = {other, own};
    s.step();
    EXPECT_EQ(s.scene.groups.gather_zones[1].elapsed, 1U);
    EXPECT_EQ(s.scene.groups.gather_zones[1].ships, (std::vector<ObjectId>{ObjectId{1}}));
    EXPECT_EQ(s.scene.groups.gather_zones[0].elapsed, 0U);
}

TEST(FlotillaStep, AMovingFlotillaSendsDriftedShipsBackEvery101Ticks) {
    FlotillaScene s;
    s.ship(ObjectId{1}, {2, 2});
    s.ship(ObjectId{2}, {5, 5});
    s.ship(ObjectId{3}, {8, 1});
    s.flotilla().block = 100;
    s.flotilla().behaviour = std::array<std::uint32_t, 3>{0, 0, 9};
    MoveOrder move;
    move.to = {8, 2};
    move.slots = {{ObjectId{1}, {3, 3}}, {ObjectId{2}, {7, 5}}};
    s.flotilla().move_order = move;
    // The first step counts 100 up to 101 and orders nothing; the second finds 101, makes the pass
    // and starts over, ending at 1. Ship 3 has no slot, so the pass measures it against the target
    // (8, 2).
    s.flotilla().elapsed = 100;
    EXPECT_TRUE(s.step().empty());
    s.scene.objects[2].ship->blow = 3;
    // Ship 1 one cell off diagonally stays; ship 2 two cells off in x goes
    // back; ship 3 is within a cell of the target but has a blow.
    EXPECT_EQ(s.step(),
              (std::vector<Order>{Order{Order::Move{ObjectId{2}, cell_centre(7), cell_centre(5)}},
                                  Order{Order::ClearBlow{ObjectId{3}}}}));
    EXPECT_EQ(s.flotilla().elapsed, 1U);
}

TEST(FlotillaStep, TheLandFlotillaTakesOverTheOrdersAndListsTheBasesOnce) {
    FlotillaScene s;
    s.flotilla().role = 0;
    // Building 62 stands from the start, so when its base is left out later, that is because the
    // list is already made and not because the site is missing.
    for (std::uint32_t id : {60U, 61U, 62U})
        test::add_building(s.scene, ObjectId{id}, 50, {static_cast<std::int32_t>(id - 60), 0});
    // The step clears these two orders, sets the computer's counter back to 0 and lets its 12
    // replace the land agenda's own 5.
    s.computer().orders.resize(2);
    s.computer().next_order = 12;
    s.computer().land.next_order = 5;
    ComputerBase with_site;
    with_site.site = ObjectId{60};
    // The middle base has no site and is passed over, so three bases give two members, in base
    // order.
    s.computer().bases = {with_site, ComputerBase{}, with_site};
    s.computer().bases[2].site = ObjectId{61};
    s.step();
    EXPECT_TRUE(s.computer().orders.empty());
    EXPECT_EQ(s.computer().next_order, 0U);
    EXPECT_EQ(s.computer().land.next_order, 12U);
    EXPECT_EQ(s.computer().land.members, (std::vector<ObjectId>{ObjectId{60}, ObjectId{61}}));
    EXPECT_TRUE(s.computer().land.listed);
    s.computer().bases.push_back(with_site);
    s.computer().bases.back().site = ObjectId{62};
    s.step();
    EXPECT_EQ(s.computer().land.members, (std::vector<ObjectId>{ObjectId{60}, ObjectId{61}}));
}

// A step that the fleet tick counts in place must be one the task's own step
// would only have counted: the flotilla as before with one more tick, no
// orders. The other rows show the steps that act (a pass over the ships, a
// re-pick, notices taken), where counting alone would be wrong.
TEST(FlotillaStep, TimedTasksThatOnlyCountAreCountedAndTheOthersAct) {
    struct Row {
        std::string name;
        std::uint32_t block;
        std::uint32_t elapsed;
        bool notice;
        // Sets no_notices, so a waiting notice is not taken and does not make the step act.
        bool freed;
        // Read for modes 110, 140 and 190 only; a zone attack, 112, is given its order in every
        // row.
        bool with_block;
        bool only_counts;
        std::uint64_t difficulty;
    };
    // With difficulty 0 a guard still counts at 105 and acts at 106; with 1 it acts at 76, and
    // with 2 it still counts at 60. A zone attack still counts at 120 and acts at 121, but with
    // difficulty 2 it acts at 61. Without a block, founding and treasure hunt go on counting even
    // at 200. A waiting notice makes a task act as early as 5, unless the flotilla was let go.
    for (const Row& row : std::vector<Row>{
             {"zone attack before its time", 112, 5, false, false, true, true, 0},
             {"zone attack at its time", 112, 121, false, false, true, false, 0},
             {"zone attack with a notice of another task", 112, 5, true, false, true, false, 0},
             {"zone attack let go keeps its notices", 112, 5, true, true, true, true, 0},
             {"founding before its time", 140, 5, false, false, true, true, 0},
             {"founding at its time", 140, 101, false, false, true, false, 0},
             {"founding without a block", 140, 200, false, false, false, true, 0},
             {"founding with a notice", 140, 5, true, false, true, false, 0},
             {"treasure hunt before its time", 190, 5, false, false, true, true, 0},
             {"treasure hunt without a block", 190, 200, false, false, false, true, 0},
             {"treasure hunt with a notice", 190, 5, true, false, true, false, 0},
             {"zone attack at the last tick it counts", 112, 120, false, false, true, true, 0},
             {"zone attack of a hard computer at its time", 112, 61, false, false, true, false, 2},
             {"guard before its time", 110, 5, false, false, true, true, 0},
             {"guard at the last tick it counts", 110, 105, false, false, true, true, 0},
             {"guard at its time", 110, 106, false, false, true, false, 0},
             {"guard of a middling computer at its time", 110, 76, false, false, true, false, 1},
             {"guard of a hard computer before its time", 110, 60, false, false, true, true, 2},
             {"guard with a notice of another task", 110, 5, true, false, true, false, 0},
             {"guard let go keeps its notices", 110, 5, true, true, true, true, 0},
         }) {
        SCOPED_TRACE(row.name);
        FlotillaScene s;
        s.ship(ObjectId{1}, {2, 2});
        Flotilla& f = s.flotilla();
        f.block = row.block;
        f.elapsed = row.elapsed;
        f.no_notices = row.freed;
        // Mode 7 is not the mode of any row, so the notice asks for no work, yet taking it empties
        // the list; that alone makes the flotilla differ from the counted copy.
        if (row.notice) f.joined = {{ObjectId{1}, 7, notice::joined, 0}};
        if (row.block == 112)
            f.order = FleetOrder{FleetOrder::Attack{{CellRect::from_size(0, 0, 4, 4)}}};
        if (row.block == 140 && row.with_block) f.founding = FoundBlock{};
        if (row.block == 190 && row.with_block) f.treasure = TreasureBlock{};
        if (row.block == 110 && row.with_block) f.guard = GuardBlock{};
        s.computer().difficulty = row.difficulty;
        // Copied after the setup and before the step, then advanced by the one tick that counting
        // adds.
        Flotilla counted = f;
        counted.elapsed += 1;
        const std::vector<Order> orders = s.step();
        if (row.only_counts) {
            EXPECT_EQ(s.flotilla(), counted);
            EXPECT_TRUE(orders.empty());
        } else {
            EXPECT_NE(s.flotilla(), counted);
        }
    }
}

// The kept zones answer as the walk over the zones does: the first zone of
// the flotilla's side and index, none for a flotilla without one, whatever
// the mission's and the human player's zones between them; and after
// forget() they answer over the zones as they are then.
TEST(FlotillaStep, KeptGatherZonesAnswerAsTheWalkUntilForgotten) {
    FlotillaScene s;
    // Refers into the players list, which the push_back below may move, so it must not be used
    // after that; later lines index the list again.
    Computer& greek = s.computer();
    greek.flotillas.resize(4);
    Computer persian;
    persian.owner = Side{3, 0};
    persian.flotillas.resize(3);
    s.scene.computer.computers->players.push_back(persian);
    const std::uint32_t g = side_code(test::greek);
    const std::uint32_t p = side_code(Side{3, 0});
    const auto zone = [](ZoneGroup group) {
        GatherZone z;
        z.group = group;
        return z;
    };
    auto& zones = s.scene.groups.gather_zones;
    // By index: 2 and 4 are both for Greek flotilla 1, so the first must win; 6 is for a Greek
    // flotilla 9 that does not exist yet; 0 and 3 belong to the human player and the mission and
    // match no computer.
    zones = {
        zone(ZoneGroup{ZoneGroup::Human{3}}),       zone(ZoneGroup{ZoneGroup::Computer{p, 2}}),
        zone(ZoneGroup{ZoneGroup::Computer{g, 1}}), zone(ZoneGroup{ZoneGroup::Brain{1}}),
        zone(ZoneGroup{ZoneGroup::Computer{g, 1}}), zone(ZoneGroup{ZoneGroup::Computer{p, 0}}),
        zone(ZoneGroup{ZoneGroup::Computer{g, 9}}), zone(ZoneGroup{ZoneGroup::Computer{g, 3}})};
    using Answers = std::vector<std::vector<std::size_t>>;
    constexpr std::size_t none = FlotillaZones::none;
    const auto answers = [&](FlotillaZones& kept) {
        Answers out;
        for (std::size_t j = 0; j < s.scene.computer.computers->players.size(); ++j) {
            out.emplace_back();
            for (std::size_t f = 0; f < s.scene.computer.computers->players[j].flotillas.size();
                 ++f)
                out.back().push_back(kept.find(s.scene, j, f));
        }
        return out;
    };
    FlotillaZones kept;
    EXPECT_EQ(answers(kept), (Answers{{none, 2, none, 7}, {5, none, 1}}));
    // Ending a zone moves the later ones up; a new one joins at the end.
    zones.erase(zones.begin() + 2);
    zones.push_back(zone(ZoneGroup{ZoneGroup::Computer{p, 1}}));
    kept.forget();
    // With old zone 2 gone, its double has moved up from 4 to 3 and now answers for Greek flotilla
    // 1; Greek 3 goes from 7 to 6, and the new zone at 7 answers for Persian 1.
    EXPECT_EQ(answers(kept), (Answers{{none, 3, none, 6}, {4, 7, 1}}));
    // A flotilla that came after the walk is answered by the walk.
    s.scene.computer.computers->players[0].flotillas.resize(10);
    EXPECT_EQ(kept.find(s.scene, 0, 9), 5U);
    // A forgotten walk is checked before it is made again: whatever the
    // walk reads that changed is seen, each change on top of the last.
    auto& players = s.scene.computer.computers->players;
    // Run in order on the same scene. The first gives Greek flotilla 2 zone 0 where it had none;
    // the third moves Persian flotilla 0 from zone 4 to zone 1 and leaves Persian 2 without one.
    // The later ones change owners, remove a computer and shorten the zone list.
    const std::function<void()> changes[] = {
        [&] { zones[0].group = ZoneGroup{ZoneGroup::Computer{g, 2}}; },
        [&] { zones[3].group = ZoneGroup{ZoneGroup::Human{8}}; },
        [&] { zones[1].group = ZoneGroup{ZoneGroup::Computer{p, 0}}; },
        [&] { zones[6].group = ZoneGroup{ZoneGroup::Brain{0}}; },
        [&] { players[1].owner = test::greek; },
        [&] { players[0].owner = Side{3, 0}; },
        [&] { players.erase(players.begin()); },
        [&] { zones.pop_back(); },
    };
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(c);
        changes[c]();
        kept.forget();
        // A lookup that has kept nothing must make the walk itself, which gives the expected
        // answers without working them out by hand.
        FlotillaZones fresh;
        const Answers walked = answers(fresh);
        EXPECT_EQ(answers(kept), walked);
        // Forgotten again with nothing changed, the walk it checks holds.
        kept.forget();
        EXPECT_EQ(answers(kept), walked);
    }
}

TEST(FlotillaStep, AFlotillaOrComputerThatIsGoneIsSkipped) {
    FlotillaScene s;
    FlotillaZones zones;
    TargetPlaces places;
    // Flotilla 3 of a computer that has one, then computer 2 where only index 0 exists: both calls
    // must return without adding a computer or changing the owner of the one there.
    flotilla_step(s.scene, 0, 3, zones, places);
    flotilla_step(s.scene, 2, 0, zones, places);
    EXPECT_EQ(s.scene.computer.computers->players.size(), 1U);
    EXPECT_EQ(s.computer().owner, test::greek);
}

} // namespace
} // namespace saltmarch
