// Ships closing on a target: the ranges, the boarding hook and its catch,
// the ramming line-up and charge, and a boarding ordered on the synthetic
// world.

#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/closing_in.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/load_runs.hpp"
#include "game/scene/movement/phases.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/movement/sea_scene.hpp"
#include "tests/game/scene/orders/order_scene.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace saltmarch {
namespace {

using test::human;
using test::OrderWorld;
using test::rival;

using test::centre;

// Ship 1 (human) at (5, 5) closes on ship 2 (rival).
struct Closer : OrderWorld {
    Closer(Cell target, bool board, std::uint8_t cls = 5) {
        Object& a = ship(ObjectId{1}, cls, human, centre(5), centre(5));
        a.ship->crew.squads = {0, 0, 2};
        if (board)
            a.ship->task = Task{Task::Board{ObjectId{2}, std::nullopt, false}};
        else
            a.ship->task = Task{Task::Ram{ObjectId{2}}};
        ship(ObjectId{2}, 2, rival, centre(target.x), centre(target.y));
    }
    Ship& self() { return *get(ObjectId{1}).ship; }
    Ship& other() { return *get(ObjectId{2}).ship; }
    void step() {
        ClosingShips unlisted;
        closing_step(scene, data, images, unlisted);
    }
};

TEST(Closing, CloseRangeAndDistance) {
    struct Row {
        Cell to;
        std::int64_t d;
        bool close;
    };
    const Row rows[] = {
        {{2, 2}, 6, true},  {{3, 0}, 6, false},  {{2, 1}, 5, true},
        {{1, 3}, 7, false}, {{-1, -1}, 3, true}, {{0, 0}, 0, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(closing_distance({0, 0}, r.to), r.d) << r.to.x << "," << r.to.y;
        EXPECT_EQ(in_close_range({0, 0}, r.to), r.close) << r.to.x << "," << r.to.y;
    }
}

TEST(Closing, TheHookIsReadyAgainByTheRateOfStrongWeapons) {
    EXPECT_EQ(hook_steps(0), 85U);
    EXPECT_EQ(hook_steps(1), 66U);
    EXPECT_EQ(hook_steps(2), 66U);
    EXPECT_FLOAT_EQ(static_cast<float>(hook_steps(0)) * 0.04F - 0.02F, 3.38F);
    EXPECT_FLOAT_EQ(static_cast<float>(hook_steps(1)) * 0.04F - 0.02F, 2.62F);
}

TEST(Closing, ABoarderBesideItsTargetThrowsASureHook) {
    Closer w({6, 5}, true);
    w.scene.tick.clock = 10.0F;
    const RngState gulls = w.scene.tick.gull_rng;
    w.step();
    ASSERT_TRUE(w.self().closing);
    EXPECT_TRUE(w.self().closing->near);
    ASSERT_EQ(w.scene.combat.shots.size(), 1U);
    const Shot& hook = w.scene.combat.shots[0];
    EXPECT_EQ(hook.item, 254);
    EXPECT_EQ(hook.rope, ObjectId{1U});
    EXPECT_TRUE(hook.strikes);
    // A sure hook flies straight at the target: no scatter drawn.
    EXPECT_EQ(w.scene.tick.gull_rng, gulls);
    EXPECT_EQ(w.self().task, (Task{Task::Board{ObjectId{2}, 10.0F, true}}));
    EXPECT_TRUE(w.self().hook_busy);
    EXPECT_TRUE(is_engaged(w.scene, 0));

    // While the hook is in the air the ship waits.
    w.self().path = {{0.0F, 0.0F}};
    w.step();
    EXPECT_TRUE(w.self().path.empty());
    EXPECT_EQ(w.scene.combat.shots.size(), 1U);

    // Missed and gone: the next throw waits 3.38 s from the first.
    w.scene.combat.shots.clear();
    w.scene.tick.clock = 13.37F;
    w.step();
    EXPECT_TRUE(w.scene.combat.shots.empty());
    w.scene.tick.clock = 13.38F;
    w.step();
    EXPECT_EQ(w.scene.combat.shots.size(), 1U);
}

TEST(Closing, AHookAtATreasureGuardedShipScattersFromTheSecondGenerator) {
    Closer w({6, 5}, true);
    w.other().treasures = {Treasure{.kind = 13}};
    RngState gulls = w.scene.tick.gull_rng;
    w.step();
    ASSERT_EQ(w.scene.combat.shots.size(), 1U);
    EXPECT_FALSE(w.scene.combat.shots[0].strikes);
    for (int i = 0; i < 4; ++i)
        draw(gulls);
    EXPECT_EQ(w.scene.tick.gull_rng, gulls);
}

TEST(Closing, ACaughtHookLaysBothShipsAlongside) {
    Closer w({6, 5}, true);
    w.step();
    ASSERT_TRUE(catch_boarding_hook(w.scene, ObjectId{1}, 1));
    const Grapple& g = *w.self().grapple;
    EXPECT_TRUE(g.boarder);
    EXPECT_EQ(g.facing, 0);
    // Heading 0 lies as far from 6 as from 2: the first choice.
    EXPECT_EQ(g.face, 6);
    EXPECT_EQ(g.at, (Point{centre(5) + 10.0F, centre(5)}));
    EXPECT_FALSE(g.rope);
    EXPECT_EQ(w.self().move_state, MoveState::Still);
    const Grapple& h = *w.other().grapple;
    EXPECT_FALSE(h.boarder);
    EXPECT_EQ(h.facing, 4);
    EXPECT_TRUE(h.rope);
    EXPECT_EQ(w.other().move_state, MoveState::Held);
    EXPECT_EQ(std::get<Task::Board>(w.self().task->value).hooking, false);
    // Each sees the other's end.
    ASSERT_TRUE(grapple_view(w.scene.objects, 0));
    EXPECT_EQ(grapple_view(w.scene.objects, 0)->partner, 1U);
    EXPECT_EQ(boarding_ships(w.scene.objects).grappling,
              (std::vector<ObjectId>{ObjectId{1}, ObjectId{2}}));
    EXPECT_TRUE(closing_candidates(w.scene.objects).empty());
}

TEST(Closing, ADiagonalPassageIsClosedOnlyBetweenLinkedCornerShips) {
    // Ships 1 and 2 stand in the corners (6, 5) and (5, 6) of the diagonal
    // step from (5, 5) to (6, 6).
    OrderWorld w;
    w.ship(ObjectId{1}, 2, human, centre(6), centre(5));
    w.ship(ObjectId{2}, 2, rival, centre(5), centre(6));
    struct Row {
        Cell a;
        Cell b;
        bool open;
    };
    const Row linked[] = {
        {{5, 5}, {6, 6}, false}, {{6, 6}, {5, 5}, false}, {{5, 5}, {6, 5}, true},
        {{5, 5}, {5, 7}, true},  {{4, 4}, {6, 6}, true},  {{5, 5}, {7, 7}, true},
    };
    EXPECT_TRUE(corner_passage_open(w.scene, Cell{5, 5}, Cell{6, 6}));
    w.get(ObjectId{1}).ship->grapple = Grapple{.with = ObjectId{2}};
    for (const Row& r : linked)
        EXPECT_EQ(corner_passage_open(w.scene, r.a, r.b), r.open)
            << r.a.x << "," << r.a.y << " " << r.b.x << "," << r.b.y;
    // Cells that are no diagonal neighbours have no corners to pass.
    w.get(ObjectId{2}).y = centre(7);
    EXPECT_TRUE(corner_passage_open(w.scene, Cell{5, 5}, Cell{6, 7}));
    w.get(ObjectId{2}).y = centre(6);
    w.get(ObjectId{1}).ship->grapple.reset();
    w.get(ObjectId{2}).ship->ram_run = RamRun{.target = ObjectId{1}};
    EXPECT_FALSE(corner_passage_open(w.scene, Cell{6, 6}, Cell{5, 5}));
}

TEST(Closing, AHookCatchesOnlyAFreeEnemyBesideTheThrower) {
    struct Row {
        const char* why;
        Cell at;
        bool same_side;
        bool linked_corners;
    };
    const Row rows[] = {
        {"two cells off", {7, 5}, false, false},
        {"own side", {6, 5}, true, false},
        {"past two linked ships", {6, 6}, false, true},
    };
    for (const Row& r : rows) {
        Closer w(r.at, true);
        if (r.same_side) w.get(ObjectId{2}).owner = human;
        if (r.linked_corners) {
            w.ship(ObjectId{3}, 2, rival, centre(6), centre(5)).ship->grapple =
                Grapple{.with = ObjectId{4}};
            w.ship(ObjectId{4}, 2, rival, centre(5), centre(6));
        }
        w.self().task = Task{Task::Board{ObjectId{2}, std::nullopt, true}};
        EXPECT_TRUE(
            catch_boarding_hook(w.scene, ObjectId{1}, *find_object(w.scene.objects, ObjectId{2})))
            << r.why;
        EXPECT_FALSE(w.self().grapple) << r.why;
        EXPECT_FALSE(std::get<Task::Board>(w.self().task->value).hooking) << r.why;
    }
    // Not a boarding hook at all.
    Closer ram({6, 5}, false);
    EXPECT_FALSE(catch_boarding_hook(ram.scene, ObjectId{1}, 1));
}

// Ship 1 (human) at (5, 5) has thrown a loading hook at object 2.
struct Loader : OrderWorld {
    Loader() {
        ship(ObjectId{1}, 1, human, centre(5), centre(5)).ship->task =
            Task{Task::LoadAt{ObjectId{2}}};
        LoadRun run{};
        run.target = ObjectId{2};
        run.contact = HookFlight::Flying;
        get(ObjectId{1}).ship->load_run = run;
    }
    LoadRun& run() { return *get(ObjectId{1}).ship->load_run; }
    void land(bool struck = true, ObjectId thrower = ObjectId{1}) {
        land_hook(scene, thrower, ObjectId{2}, struck);
    }
};

TEST(Closing, ALoadingHookHoldsAFreeShipThatTakesTheStopCommand) {
    struct Row {
        const char* why;
        std::function<void(Loader&)> set_up;
        bool struck;
        HookFlight contact;
    };
    const Row rows[] = {
        {"free", [](Loader&) {}, true, HookFlight::Taken},
        {"missed", [](Loader&) {}, false, HookFlight::Free},
        {"gone", [](Loader& w) { w.scene.objects.pop_back(); }, true, HookFlight::Free},
        {"grappled",
         [](Loader& w) { w.get(ObjectId{2}).ship->grapple = Grapple{.with = ObjectId{9}}; }, true,
         HookFlight::Free},
        {"fetching",
         [](Loader& w) { w.get(ObjectId{2}).ship->task = Task{Task::Fetch{ObjectId{7}, 0}}; }, true,
         HookFlight::Free},
        {"rammed",
         [](Loader& w) {
             w.ship(ObjectId{3}, 5, rival, centre(7), centre(5)).ship->ram_run =
                 RamRun{ObjectId{2}};
         },
         true, HookFlight::Free},
        {"no Stop", [](Loader& w) { w.get(ObjectId{2}).ship->caps = 0xFFFFFFFFU & ~0x2000U; }, true,
         HookFlight::Free},
    };
    for (const Row& r : rows) {
        Loader w;
        w.ship(ObjectId{2}, 2, human, centre(6), centre(5));
        r.set_up(w);
        w.land(r.struck);
        EXPECT_EQ(w.run().contact, r.contact) << r.why;
        const Object* t = object_by_id(w.scene.objects, ObjectId{2});
        const bool laid = t != nullptr && t->ship->grapple && t->ship->grapple->with == ObjectId{1};
        EXPECT_EQ(laid, r.contact == HookFlight::Taken) << r.why;
    }
    // The target lies alongside the thrower, holding the rope.
    Loader w;
    w.ship(ObjectId{2}, 2, human, centre(6), centre(5));
    w.land();
    const Grapple& g = *w.get(ObjectId{2}).ship->grapple;
    EXPECT_FALSE(g.boarder);
    EXPECT_TRUE(g.rope);
    EXPECT_EQ(g.facing, 4);
    EXPECT_EQ(w.get(ObjectId{2}).ship->move_state, MoveState::Held);
    EXPECT_TRUE(w.scene.economy.occupants.empty());
    // A hook whose run names another target, or that already came down, is
    // not this run's.
    w.run().contact = HookFlight::Flying;
    w.run().target = ObjectId{5};
    w.land(false);
    EXPECT_EQ(w.run().contact, HookFlight::Flying);
    w.run().target = ObjectId{2};
    w.run().contact = HookFlight::Taken;
    w.land(false);
    EXPECT_EQ(w.run().contact, HookFlight::Taken);
}

TEST(Closing, ALoadingHookTakesABerthBesideTheBuilding) {
    // A Port facing south has its quay below it.
    auto port = [](Loader& w, bool armed) {
        Object& p = w.building(ObjectId{2}, 57, human, {5, 4}, armed);
        p.record.fields[10] = 6;
    };
    Loader w;
    port(w, false);
    w.land();
    EXPECT_EQ(w.run().contact, HookFlight::Taken);
    EXPECT_EQ(w.scene.economy.occupants,
              (std::vector<std::pair<ObjectId, ObjectId>>{{ObjectId{2}, ObjectId{1}}}));
    // The unarmed Port holds one ship: a second hook finds the berth taken.
    w.ship(ObjectId{3}, 1, human, centre(5), centre(6)).ship->load_run =
        LoadRun{.target = ObjectId{2}};
    w.get(ObjectId{3}).ship->load_run->contact = HookFlight::Flying;
    land_hook(w.scene, ObjectId{3}, ObjectId{2}, true);
    EXPECT_EQ(w.get(ObjectId{3}).ship->load_run->contact, HookFlight::Free);
    EXPECT_EQ(w.scene.economy.occupants.size(), 1U);

    // An armed one takes them in turn, as does an ownerless one.
    for (const bool owned : {true, false}) {
        Loader a;
        port(a, owned);
        if (!owned) a.get(ObjectId{2}).owner.reset();
        a.scene.economy.occupants = {{ObjectId{2}, ObjectId{8}}};
        a.land();
        EXPECT_EQ(a.run().contact, HookFlight::Taken) << owned;
        EXPECT_EQ(a.scene.economy.occupants.size(), 2U) << owned;
        EXPECT_EQ(a.scene.economy.occupants.back(), (std::pair<ObjectId, ObjectId>{2, 1}));
    }
    // A fort on a map without water beside it gives no berth.
    Loader f;
    f.building(ObjectId{2}, 53, human, {5, 4});
    f.land();
    EXPECT_EQ(f.run().contact, HookFlight::Free);
    EXPECT_TRUE(f.scene.economy.occupants.empty());
}

TEST(Closing, ABoarderWhoseTargetSankLosesIt) {
    Closer w({6, 5}, true);
    w.step();
    w.scene.objects.erase(w.scene.objects.begin() + 1);
    // The hook is still in the air.
    w.step();
    EXPECT_TRUE(std::get<Task::Board>(w.self().task->value).hooking);
    w.scene.combat.shots.clear();
    w.step();
    ASSERT_TRUE(w.self().task);
    EXPECT_FALSE(w.self().closing->near);
    w.step();
    EXPECT_FALSE(w.self().task);
    EXPECT_FALSE(w.self().closing);
}

TEST(Closing, ARammerTwoCellsAwayDiagonallyManoeuvresFirst) {
    Closer w({7, 7}, false);
    w.step();
    ASSERT_TRUE(w.self().closing);
    EXPECT_TRUE(w.self().closing->near);
    EXPECT_FALSE(w.self().ram_run);
    w.step();
    EXPECT_FALSE(w.self().ram_run);
    EXPECT_FALSE(w.self().path.empty());
}

TEST(Closing, ARammerInLineCharges) {
    Closer w({6, 5}, false);
    w.step();
    ASSERT_TRUE(w.self().ram_run);
    const RamRun& run = *w.self().ram_run;
    EXPECT_EQ(run.stage, RamStage::Charge);
    EXPECT_EQ(run.target, ObjectId{2U});
    EXPECT_EQ(run.ticks, w.scene.tick.ticks);
    EXPECT_EQ(run.home, (Point{centre(5), centre(5)}));
    EXPECT_EQ(w.self().path.back(), (Point{centre(6), centre(5)}));
    EXPECT_TRUE(w.self().hook_busy);
    // The target may no longer be rammed by anyone else.
    EXPECT_EQ(command_bits(w.scene, 1) & 0x1000U, 0U);
    EXPECT_EQ(boarding_ships(w.scene.objects).ramming, (std::vector<ObjectId>{ObjectId{1}}));
}

// A listing serves only the list it was made from: one made from another
// list, even at the same generation, or already used once, is not taken,
// and the step lists the closing ships itself.
TEST(Closing, AListingOfAnotherListOrUsedOnceIsNotTaken) {
    for (const bool used : {false, true}) {
        Closer w({6, 5}, false);
        ClosingShips listed;
        if (used) {
            // Listed from this very list, then taken once.
            listed.stamp.stamp(w.scene.objects);
            listed.ids = {ObjectId{1}};
            ASSERT_TRUE(listed.stamp.holds(w.scene.objects));
            listed.stamp.listed = false;
            listed.ids.clear();
        } else {
            // An empty listing of another list at the same generation.
            const ObjectList other = w.scene.objects;
            while (other.generation() < w.scene.objects.generation())
                other.changed();
            while (w.scene.objects.generation() < other.generation())
                w.scene.objects.changed();
            listed.stamp.stamp(other);
            ASSERT_EQ(other.generation(), w.scene.objects.generation());
        }
        closing_step(w.scene, w.data, w.images, listed);
        ASSERT_TRUE(w.self().ram_run) << used;
        EXPECT_EQ(w.self().ram_run->stage, RamStage::Charge);
        EXPECT_FALSE(listed.stamp.holds(w.scene.objects));
    }
}

TEST(Closing, TheChargeMeetsATargetComingOnAtTheCellItEnters) {
    // The rammer (class 5, 72 pixels) at (5, 5) with way 100; the target at
    // (7, 5) stepping into a cell beside the rammer. Each cell's measure is
    // closing_estimate's, on a run to that cell's centre.
    struct Row {
        const char* label;
        Cell entering;
        std::uint8_t heading;
        std::int32_t way;
        float off_centre;
        std::pair<std::int32_t, std::int32_t> expected;
    };
    const Row rows[] = {
        // Run 128 - 36: t = 5520 × 100 / 3000 / 2 = 92, the target 92 pixels
        // short of (7, 5); run 64 - 36: t = 28, 36 pixels past (6, 5).
        {"coming west", {6, 5}, 4, 100, 0.0F, {92, 36}},
        // A diagonal heading moves a third: 61 each way from (7, 5), 36 each
        // way from (6, 4): (2 × 61 + 61) / 2 and (2 × 36 + 36) / 2.
        {"coming north-west", {6, 4}, 3, 100, 0.0F, {91, 54}},
        // Without way the target stays on its cell: struck there.
        {"drifting", {6, 5}, 4, 0, 0.0F, {0, 64}},
        // 10 pixels to the rammer's own centre first: 600 more to each lead.
        {"rammer off its centre", {6, 5}, 4, 100, 10.0F, {102, 26}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Closer w({7, 5}, false);
        w.get(ObjectId{1}).x -= row.off_centre;
        w.self().way = 100;
        w.other().move_state = MoveState::Entering;
        w.other().between = true;
        w.other().entering = row.entering;
        w.other().heading = row.heading;
        w.other().way = row.way;
        const std::size_t rammer = *find_object(w.scene.objects, ObjectId{1});
        const std::size_t target = *find_object(w.scene.objects, ObjectId{2});
        EXPECT_EQ(charge_meeting_point(w.scene, rammer, target), row.expected);
    }
}

TEST(Closing, ARammerThatCannotChargeWaitsOrIsSentBack) {
    // Standing: it waits for the next tick, then gives the wait up.
    Closer standing({6, 5}, false);
    standing.other().grapple = Grapple{.with = ObjectId{9}};
    standing.step();
    EXPECT_TRUE(standing.self().closing->contact_wait);
    standing.step();
    EXPECT_FALSE(standing.self().closing->contact_wait);
    EXPECT_FALSE(standing.self().ram_run);

    // Stepping between cells, off its cell's centre: a Back run.
    Closer moving({6, 5}, false);
    moving.other().grapple = Grapple{.with = ObjectId{9}};
    moving.get(ObjectId{1}).x = centre(5) + 10.0F;
    moving.self().move_state = MoveState::Entering;
    moving.self().between = true;
    moving.self().entering = {6, 5};
    moving.self().path = {{centre(6), centre(5)}};
    moving.step();
    ASSERT_TRUE(moving.self().ram_run);
    EXPECT_EQ(moving.self().ram_run->stage, RamStage::Back);
    EXPECT_EQ(moving.self().ram_run->target, no_object);
    EXPECT_EQ(moving.self().move_state, MoveState::Still);
    EXPECT_TRUE(moving.self().path.empty());
}

// The close manoeuvre asks only the ships of its window's rows while the
// list lies by rows, as the sort after sailing leaves it, and every ship
// when it does not: two ships on the way and one stepping into the window
// from two rows off turn the boarder aside the same way in either order.
// Out of order, a ship on the way leads the list, before ships far off.
TEST(Closing, TheWindowSeesTheSameShipsInEitherOrderOfTheList) {
    const auto route = [](bool by_rows, bool others) {
        Closer w({7, 17}, true);
        w.get(ObjectId{1}).y = centre(15);
        w.ship(ObjectId{6}, 2, human, centre(20), centre(2));
        w.ship(ObjectId{7}, 2, human, centre(20), centre(28));
        if (others) {
            w.ship(ObjectId{3}, 2, human, centre(6), centre(16));
            w.ship(ObjectId{4}, 2, human, centre(6), centre(15));
            Ship& stepping = *w.ship(ObjectId{5}, 2, human, centre(6), centre(19)).ship;
            stepping.move_state = MoveState::Entering;
            stepping.between = true;
            stepping.entering = {6, 17};
        }
        if (by_rows) {
            sort_objects(w.scene.objects);
        } else {
            const std::vector<std::uint32_t> order{3, 6, 2, 1, 4, 5, 7};
            const auto rank = [&](const Object& o) { return std::ranges::find(order, o.id.value); };
            std::stable_sort(w.scene.objects.begin(), w.scene.objects.end(),
                             [&](const Object& a, const Object& b) { return rank(a) < rank(b); });
            w.scene.objects.changed();
        }
        w.step();
        EXPECT_TRUE(w.self().closing->near);
        w.step();
        std::vector<Cell> cells;
        for (const Point& p : w.self().path)
            cells.push_back({cell_of(p.x), cell_of(p.y)});
        return cells;
    };
    const std::vector<Cell> by_rows = route(true, true);
    ASSERT_FALSE(by_rows.empty());
    EXPECT_EQ(by_rows, route(false, true));
    EXPECT_NE(by_rows, route(true, false));
    for (const Cell taken : {Cell{6, 16}, Cell{6, 15}, Cell{6, 17}})
        EXPECT_EQ(std::ranges::count(by_rows, taken), 0) << taken.x << ", " << taken.y;
}

// A ship on the boarder's way takes its cell, unless it lies ashore for
// repairs: a landing alone, or a repair task alone, still takes it.
TEST(Closing, OnlyAShipAshoreForRepairsLeavesItsCellToTheBoarder) {
    const auto route = [](bool landing, bool repair) {
        Closer w({7, 7}, true);
        Ship& other = *w.ship(ObjectId{3}, 2, human, centre(6), centre(6)).ship;
        if (landing) other.landing = Landing{};
        if (repair) other.task = Task{Task::Repair{}};
        w.step();
        w.step();
        std::vector<Cell> cells;
        for (const Point& p : w.self().path)
            cells.push_back({cell_of(p.x), cell_of(p.y)});
        return cells;
    };
    struct Row {
        const char* label;
        bool landing;
        bool repair;
        bool through;
    };
    const Row rows[] = {{"afloat", false, false, false},
                        {"landing", true, false, false},
                        {"repair task", false, true, false},
                        {"ashore for repairs", true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<Cell> cells = route(row.landing, row.repair);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(std::ranges::count(cells, Cell{6, 6}), row.through ? 1 : 0);
    }
}

TEST(Closing, StepsOnThisTick) {
    Closer w({9, 9}, false);
    // Not stepping: always.
    EXPECT_TRUE(steps_on_this_tick(w.scene, 0));
    w.self().move_state = MoveState::Entering;
    EXPECT_FALSE(steps_on_this_tick(w.scene, 0));
    // Held by a charm the ship makes 7000; a wind of 9 from astern lifts
    // that to 8400, two steps of 3000: one pixel east this tick.
    w.scene.combat.charmed[ObjectId{1}] = Charm{};
    w.scene.combat.wind.strength = 9;
    w.scene.combat.wind.direction = 0;
    w.self().way = 9000;
    w.self().path = {{centre(5) + 1.0F, centre(5)}};
    EXPECT_TRUE(steps_on_this_tick(w.scene, 0));
    w.self().path = {{centre(5) + 2.0F, centre(5)}};
    EXPECT_FALSE(steps_on_this_tick(w.scene, 0));
    // Into the wind the share is 40: 2800, not one whole step.
    w.scene.combat.wind.direction = 4;
    w.self().path = {{centre(5) + 1.0F, centre(5)}};
    EXPECT_FALSE(steps_on_this_tick(w.scene, 0));
}

TEST(Closing, ShipsWithoutAClosingTaskDropTheirRecord) {
    Closer w({9, 9}, false);
    w.self().closing = Closing{};
    w.self().task = Task{Task::Attack{ObjectId{2}, std::nullopt}};
    w.step();
    EXPECT_FALSE(w.self().closing);
}

// The hunters' walk lists the closing ships for the closing step. Over
// steps in which a fishing ship casts and, its hold full, ends its trip, a
// rammer and a boarder close on their target and two ships drop their
// closing records, the phase leaves every ship as the hunt followed by a
// closing step that lists the ships anew does.
TEST(Closing, TheHuntersWalkListsTheShipsTheClosingStepWould) {
    struct Sea : Closer {
        Sea() : Closer({9, 5}, false) {
            Object& boarder = ship(ObjectId{3}, 5, human, centre(9), centre(9));
            boarder.ship->crew.squads = {0, 0, 2};
            boarder.ship->task = Task{Task::Board{ObjectId{2}, std::nullopt, false}};
            Object& fisher = ship(ObjectId{4}, 0, human, centre(14), centre(14));
            fisher.ship->task =
                Task{Task::Gather{ObjectId{6}, GatherPhase{GatherPhase::Collecting{}}}};
            fisher.ship->gathered = Gathered{.class_ = Resource::Fish,
                                             .cell = {14, 14},
                                             .rect = CellRect::from_corners(12, 12, 16, 16)};
            fisher.ship->cargo = 340.0F;
            fisher.ship->cargo_kind = Resource::Fish;
            fisher.ship->closing = Closing{};
            Object& idle = ship(ObjectId{5}, 2, human, centre(20), centre(3));
            idle.ship->task = Task{Task::Attack{ObjectId{2}, std::nullopt}};
            idle.ship->closing = Closing{};
            Object shoal{};
            shoal.id = ObjectId{6};
            shoal.kind = ObjectKind{ObjectKind::FishZone{}, 401};
            shoal.x = centre(14);
            shoal.y = centre(14);
            shoal.deposit = Deposit{.resource = Resource::Fish};
            scene.objects.push_back(std::move(shoal));
            keep_sorted();
        }
    };
    Sea listed;
    Sea fresh;
    bool fished = false;
    for (int step = 0; step < 40; ++step) {
        listed.scene.tick.ticks += 1;
        listed.scene.tick.clock += 0.04F;
        step_hunting_and_loading(listed.scene, listed.data, listed.images);
        fresh.scene.tick.ticks += 1;
        fresh.scene.tick.clock += 0.04F;
        hunt_step(fresh.scene, fresh.data, fresh.images);
        ClosingShips unlisted;
        closing_step(fresh.scene, fresh.data, fresh.images, unlisted);
        step_load_runs(fresh.scene, fresh.data, fresh.images);
        ASSERT_EQ(listed.scene.objects.size(), fresh.scene.objects.size());
        for (std::size_t k = 0; k < listed.scene.objects.size(); ++k)
            EXPECT_TRUE(listed.scene.objects[k].ship == fresh.scene.objects[k].ship)
                << "object " << k << ", step " << step;
        EXPECT_EQ(listed.scene.combat.shots.size(), fresh.scene.combat.shots.size()) << step;
        fished = fished || !listed.get(ObjectId{4}).ship->task;
    }
    // The scene did what the comparison is about.
    EXPECT_TRUE(fished);
    EXPECT_FALSE(listed.get(ObjectId{4}).ship->closing);
    EXPECT_FALSE(listed.get(ObjectId{5}).ship->closing);
    EXPECT_TRUE(listed.get(ObjectId{1}).ship->closing);
    EXPECT_TRUE(listed.get(ObjectId{3}).ship->closing);
}

TEST(Closing, ALoadingTaskAtAMissingTargetEndsSilently) {
    Closer w({9, 9}, false);
    w.self().task = Task{Task::LoadAt{ObjectId{77}}};
    w.step();
    EXPECT_FALSE(w.self().task);
    EXPECT_FALSE(w.self().closing);
}

test::MissionText boarding_waters() {
    return {
        .map = {"~~~~~~~~~~", "~G~~~P~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"},
        .things = {{'G', test::ship(4, {1, 0})}, {'P', test::ship(1, {3, 0})}},
        .sides = {test::human_side({1, 0}), test::computer_side({3, 0})},
    };
}

struct BoardStory {
    bool hooked = false;
    bool grappled = false;
    std::optional<Side> prize_owner;
    std::uint32_t ticks = 0;
    RngState rng{};
    RngState gull_rng{};
};

BoardStory board(const test::SyntheticGame& game) {
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    object_by_id(scene.objects, ObjectId{1})->ship->crew.squads = {0, 0, 4};
    scene_tick(scene, 0.08F, game.data, sprites);
    EXPECT_EQ(
        apply_order(scene, {Order::Close{ObjectId{1}, ObjectId{2}, true}}, game.data, sprites),
        std::nullopt);
    BoardStory out;
    for (int i = 0; i < 1500; ++i) {
        scene_tick(scene, 0.04F, game.data, sprites);
        const Object* b = object_by_id(scene.objects, ObjectId{1});
        const Object* p = object_by_id(scene.objects, ObjectId{2});
        if (b == nullptr || p == nullptr) break;
        for (const Shot& shot : scene.combat.shots)
            if (shot.item == 254 && shot.rope == ObjectId{1U}) out.hooked = true;
        if (b->ship->grapple) out.grappled = true;
        if (out.grappled && !b->ship->grapple) break;
    }
    if (const Object* p = object_by_id(scene.objects, ObjectId{2})) out.prize_owner = p->owner;
    out.ticks = scene.tick.ticks;
    out.rng = scene.tick.rng;
    out.gull_rng = scene.tick.gull_rng;
    return out;
}

TEST(BoardScenario, AnOrderedBoardingClosesHooksAndTakesTheShip) {
    test::SyntheticGame game(boarding_waters());
    const BoardStory first = board(game);
    EXPECT_TRUE(first.hooked);
    EXPECT_TRUE(first.grappled);
    EXPECT_EQ(first.prize_owner, (Side{1, 0}));
    const BoardStory second = board(game);
    EXPECT_EQ(second.ticks, first.ticks);
    EXPECT_EQ(second.rng, first.rng);
    EXPECT_EQ(second.gull_rng, first.gull_rng);
}

// Ship 1 loads at object 2: a ship of its side, or its fort on an islet.
test::MissionText loading_waters(bool fort) {
    return {
        .map = {"~~~~~~~~~~", "~G~~H~~~~~", "~~~~~~~~~~", "~~~~~~~~~~", "~~~~~~~~~~"},
        .things = {{'G', test::ship(1, {1, 0})},
                   {'H', fort ? test::building(52, {1, 0}) : test::ship(2, {1, 0})}},
        .sides = {test::human_side({1, 0})},
    };
}

struct LoadStory {
    bool hooked = false;
    bool caught = false;
    bool linked = false;
    bool done = false;
    std::uint32_t linked_at = 0;
    std::uint32_t ticks = 0;
    RngState rng{};
    RngState gull_rng{};
};

// Loads until linked, ends the loading from `ender`'s side and follows the
// run home.
LoadStory load(const test::SyntheticGame& game, ObjectId ender) {
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "test");
    scene_tick(scene, 0.08F, game.data, sprites);
    EXPECT_EQ(apply_order(scene, {Order::LoadObject{ObjectId{1}, ObjectId{2}}}, game.data, sprites),
              std::nullopt);
    LoadStory out;
    for (int i = 0; i < 1500 && !out.done; ++i) {
        scene_tick(scene, 0.04F, game.data, sprites);
        const Object* a = object_by_id(scene.objects, ObjectId{1});
        const Object* b = object_by_id(scene.objects, ObjectId{2});
        if (a == nullptr || b == nullptr) break;
        for (const Shot& shot : scene.combat.shots)
            if (shot.item == 254 && shot.rope == ObjectId{1U}) out.hooked = true;
        const auto& run = a->ship->load_run;
        const bool held =
            b->ship ? b->ship->grapple && b->ship->grapple->with == ObjectId{1U}
                    : scene.economy.occupants ==
                          std::vector<std::pair<ObjectId, ObjectId>>{{ObjectId{2}, ObjectId{1}}};
        if (run && run->contact == HookFlight::Taken && held) out.caught = true;
        if (!out.linked && run && run->stage == LoadRunStage::Linked) {
            out.linked = true;
            out.linked_at = scene.tick.ticks;
            EXPECT_EQ(scene.orders.loads, (std::vector<LoadLink>{{ObjectId{1}, ObjectId{2}}}));
            EXPECT_EQ(apply_order(scene, {Order::EndLoad{ender}}, game.data, sprites),
                      std::nullopt);
        }
        if (out.linked && !run) {
            out.done = true;
            EXPECT_FALSE(a->ship->task);
            EXPECT_FALSE(a->ship->hook_busy);
            EXPECT_TRUE(scene.orders.loads.empty());
            EXPECT_TRUE(scene.economy.occupants.empty());
        }
    }
    out.ticks = scene.tick.ticks;
    out.rng = scene.tick.rng;
    out.gull_rng = scene.tick.gull_rng;
    return out;
}

TEST(LoadScenario, AnOrderedLoadingHooksLinksAndSailsBack) {
    struct Row {
        const char* why;
        bool fort;
        ObjectId ender;
    };
    for (const Row& r :
         {Row{"at a ship", false, ObjectId{1}}, Row{"at a fort", true, ObjectId{2}}}) {
        test::SyntheticGame game(loading_waters(r.fort));
        const LoadStory first = load(game, r.ender);
        EXPECT_TRUE(first.hooked) << r.why;
        EXPECT_TRUE(first.caught) << r.why;
        EXPECT_TRUE(first.linked) << r.why;
        EXPECT_TRUE(first.done) << r.why;
        const LoadStory second = load(game, r.ender);
        EXPECT_EQ(second.linked_at, first.linked_at) << r.why;
        EXPECT_EQ(second.ticks, first.ticks) << r.why;
        EXPECT_EQ(second.rng, first.rng) << r.why;
        EXPECT_EQ(second.gull_rng, first.gull_rng) << r.why;
    }
}

} // namespace
} // namespace saltmarch
