// Orders given to the selection: the group formed first, the refusal the
// player sees, the right click, the numbered groups and the status line.

#include "game/app/app.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/status.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "tests/game/app/play_world.hpp"

#include <gtest/gtest.h>

#include <variant>

namespace saltmarch {
namespace {

using test::computer;
using test::human;

// Issues orders from a selection of ships in a small synthetic world and checks what comes of
// them. A play made with a queue collects the orders there and leaves the scene alone; a play made
// without one applies them to the scene at once. The tests share a pattern: set the selection, the
// noted selection group and the window's keys and clock, issue the order, then read the queue, the
// scene or the status. Since a NewGroup may be queued ahead of the order itself, positions in the
// queue matter.
template <typename T>
const T& as(const Order& order) {
    // get_if gives null for another kind of order, so the throw ends the test with a message
    // instead of reading through a null pointer.
    const T* value = std::get_if<T>(&order.value);
    if (value == nullptr) throw std::runtime_error("another order kind");
    return *value;
}

// The first issue finds no group for the selection, queues a NewGroup and notes its ships. The
// second finds the selection already noted and queues the move alone.
TEST(OrderIssue, TheSelectionsOwnShipsAreGroupedOnce) {
    test::PlayWorld world;
    std::vector<Order> queued;
    Play play = world.play(&queued);
    const std::vector<ObjectId> own = world.ships(human);
    const ObjectId enemy = world.ship(computer, 0);
    set_selection(world.app.game, {own[0], own[1]});
    const Order move{Order::FleetMove{{own[0], own[1]}, 16, 1}};

    EXPECT_EQ(issue_order(play, move), std::nullopt);
    EXPECT_EQ(issue_order(play, move), std::nullopt);
    // One NewGroup and two moves; grouping again on the second issue would make it 4.
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(as<Order::NewGroup>(queued[0]).ships, (std::vector<ObjectId>{own[0], own[1]}));
    EXPECT_EQ(queued[1], move);
    EXPECT_EQ(queued[2], move);
    // Queued, never applied.
    EXPECT_EQ(group_ships_of(world.scene, own[0]), std::nullopt);
    // The noted group belongs to the application and is set as soon as the order is queued, while
    // the scene still has no such group.
    EXPECT_EQ(world.app.game.selection_group, (std::vector<ObjectId>{own[0], own[1]}));

    // Only the own ships join; with another side's ship selected the
    // selection is never the group, and each order groups again.
    queued.clear();
    set_selection(world.app.game, {own[0], enemy, own[1]});
    EXPECT_EQ(issue_order(play, move), std::nullopt);
    EXPECT_EQ(issue_order(play, move), std::nullopt);
    ASSERT_EQ(queued.size(), 4u);
    // Index 2 is the NewGroup of the second round. The enemy between the two own ships is left out
    // and their order is kept.
    EXPECT_EQ(as<Order::NewGroup>(queued[2]).ships, (std::vector<ObjectId>{own[0], own[1]}));
}

// A group order brings a NewGroup with it even when its own ship list is empty; a one-ship order
// does so if that ship is selected.
TEST(OrderIssue, WhichOrdersGroup) {
    struct Case {
        const char* name;
        Order order;
        // Whether a NewGroup is expected in the queue ahead of the order.
        bool groups;
    };
    test::PlayWorld world;
    const std::vector<ObjectId> own = world.ships(human);
    const Case cases[] = {
        {"a one-ship order to a selected ship", Order{Order::Scout{own[1], 5, 5}}, true},
        {"a one-ship order to another ship", Order{Order::Scout{own[2], 5, 5}}, false},
        {"a group order", Order{Order::GuardZone{{}, {}, {}}}, true},
        {"a building's order", Order{Order::Stop{own[0]}}, false},
        {"the new group itself", Order{Order::NewGroup{{own[0]}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Order> queued;
        // The world is shared by the cases, so each starts without a noted group; one that already
        // matched the selection would not be formed again.
        world.app.game.selection_group.reset();
        Play play = world.play(&queued);
        set_selection(world.app.game, {own[0], own[1]});
        (void)issue_order(play, c.order);
        // The order itself comes last and unchanged, whether or not a group was formed before it.
        ASSERT_EQ(queued.size(), c.groups ? 2u : 1u);
        EXPECT_EQ(queued.back(), c.order);
    }
}

TEST(OrderIssue, SinglePlayerAppliesAtOnce) {
    test::PlayWorld world;
    Play play = world.play();
    const std::vector<ObjectId> own = world.ships(human);
    set_selection(world.app.game, own);
    EXPECT_EQ(issue_order(play, Order{Order::KeepGroup{own}}), std::nullopt);
    // Asked through the third ship, the scene answers with the whole group, which shows that the
    // order was applied and not just stored.
    EXPECT_EQ(group_ships_of(world.scene, own[2]), own);
    EXPECT_TRUE(selection_is_group(play));
    // An order the entry refuses gives its refusal.
    EXPECT_EQ(issue_order(play, Order{Order::Scout{world.ship(computer, 0), 5, 5}}),
              "Not your ship");
}

// Each selected ship gets its own scout order. One acceptance silences the refusals of the others,
// whether the accepting ship comes first or between them.
TEST(OrderIssue, PerShipOrdersShowTheFirstRefusalOnlyWhenNoneTookIt) {
    test::PlayWorld world;
    Play play = world.play();
    const ObjectId own = world.ship(human, 2);
    const ObjectId enemy1 = world.ship(computer, 1);
    const ObjectId enemy2 = world.ship(computer, 2);
    // The middle of cell (16, 1), at 64 map units a cell: (1056, 96).
    const Point sea{16 * 64 + 32, 1 * 64 + 32};
    struct Case {
        std::vector<ObjectId> selection;
        // Empty when there is nothing to show the player.
        Refusal result;
    };
    const Case cases[] = {
        {{}, "Nothing is selected"},
        {{enemy1, own, enemy2}, std::nullopt},
        {{own, enemy1}, std::nullopt},
        {{enemy1, enemy2}, "Not your ship"},
        // A selected object gone from the scene is left out.
        {{ObjectId{9999}, enemy2}, "Not your ship"},
    };
    for (const Case& c : cases) {
        set_selection(world.app.game, c.selection);
        EXPECT_EQ(scout_each(play, sea), c.result);
    }
}

TEST(OrderIssue, RightClickByWhatLiesUnderThePointer) {
    test::PlayWorld world;
    std::vector<Order> queued;
    Play play = world.play(&queued);
    const std::vector<ObjectId> own = world.ships(human);
    const ObjectId enemy = world.ship(computer, 1);
    set_selection(world.app.game, {own[0], own[1], own[2], enemy});
    // The noted group equals the whole selection, enemy included, so no NewGroup goes ahead and
    // queue index 0 is the order under test.
    world.app.game.selection_group = std::vector<ObjectId>{own[0], own[1], own[2], enemy};
    world.app.win.right_press = WindowPoint{1, 1};
    world.app.win.now_ms = 77;

    const WindowPoint sea = world.at_map({16 * 64 + 32, 1 * 64 + 32});
    order_at_point(play, sea);
    ASSERT_EQ(queued.size(), 1u);
    // The plain move names the own ships and drops the selected enemy.
    EXPECT_EQ(as<Order::FleetMove>(queued[0]).ships, own);
    EXPECT_EQ(as<Order::FleetMove>(queued[0]).x, 16);
    EXPECT_EQ(as<Order::FleetMove>(queued[0]).y, 1);
    ASSERT_TRUE(world.app.game.order_marker);
    EXPECT_EQ(world.app.game.order_marker->at_ms, 77u);

    queued.clear();
    world.app.win.modifiers = modifier_shift;
    order_at_point(play, sea);
    ASSERT_EQ(queued.size(), 1u);
    // Unlike the plain move, the shifted one carries the whole selection, the enemy's ship too.
    EXPECT_EQ(as<Order::ShiftMove>(queued[0]).ships, selection_ids(play.app.game));

    // Each ship on its own at an enemy: fire with shooting arms, else ram.
    queued.clear();
    // Shift must be let go first, or the click would still count as a shifted one.
    world.app.win.modifiers = 0;
    const ObjectId target = world.ship(computer, 2);
    order_at_point(play, world.at(target));
    // Built from the ships' own arms and kinds, so a ship that can neither fire nor ram must add
    // no order; the comparison of whole lists would show an extra one.
    std::vector<Order> expected;
    for (ObjectId id : own) {
        const Object& ship = *object_by_id(world.scene.objects, id);
        if (has_shooting_arms(ship))
            expected.push_back(Order{Order::FleetAttack{{id}, target, 22, 2}});
        else if (ship.ship->kind > 1)
            expected.push_back(Order{Order::FleetAttack{{id}, target, 24, 2}});
    }
    EXPECT_EQ(queued, expected);

    // A deposit: the gatherers take the whole selection to it.
    queued.clear();
    // The view moves before the deposit's window point is taken, because that point depends on the
    // view.
    world.app.game.view.y = 100;
    world.relayout();
    const ObjectId amber = world.deposit();
    order_at_point(play, world.at(amber));
    ASSERT_GE(queued.size(), 2u);
    EXPECT_EQ(as<Order::GatherAt>(queued[0]).deposit, amber);
    // The held right button alone gives 2, as in the OrderKeys test below.
    EXPECT_EQ(as<Order::GatherAt>(queued[0]).keys, 2);
}

TEST(OrderIssue, RefusalsOfTheRightClickThatReachTheStatusLine) {
    test::PlayWorld world;
    Play play = world.play();
    world.app.win.now_ms = 5000;
    // An enemy ship in the selection: its move is refused, but a plain move's
    // refusal is dropped.
    set_selection(world.app.game, {world.ship(computer, 0)});
    order_at_point(play, world.at_map({16 * 64 + 32, 1 * 64 + 32}));
    EXPECT_EQ(world.app.game.status, std::nullopt);
}

TEST(OrderIssue, RecallingASelectionGroup) {
    test::PlayWorld world;
    Play play = world.play();
    const std::vector<ObjectId> own = world.ships(human);
    // The first id names no object, so own[2] is the first ship left and must lead the recalled
    // selection.
    world.app.game.selection_groups[3] = {ObjectId{9999}, own[2], own[0]};
    set_selection(world.app.game, {own[1]});
    // Any page other than 0 will do, to show that a recall turns the panel back to its first page.
    world.app.game.panel_page = 4;
    recall_selection_group(play, 3);
    EXPECT_EQ(selection_ids(play.app.game), (std::vector<ObjectId>{own[2], own[0]}));
    EXPECT_EQ(world.app.game.panel_page, 0);
    // The same group again, in another order: nothing changes.
    set_selection(world.app.game, {own[0], own[2]});
    // Serves as a marker: recalling the same ships must leave both this note and the selected ship
    // alone, though the stored group lists own[2] first.
    world.app.game.selection_group = std::vector<ObjectId>{own[0], own[2]};
    recall_selection_group(play, 3);
    EXPECT_EQ(world.app.game.selected, own[0]);
    EXPECT_TRUE(world.app.game.selection_group);
    // An empty group changes nothing.
    recall_selection_group(play, 5);
    EXPECT_EQ(world.app.game.selected, own[0]);
}

TEST(OrderIssue, TheStatusLineShowsForThreeSeconds) {
    App state;
    state.win.now_ms = 1000;
    set_status(state.game, state.win, "Choose a destination");
    // An empty text does not wipe the message already there.
    set_status(state.game, state.win, "");
    EXPECT_EQ(state.game.status, "Choose a destination");
    // 3999 - 1000 = 2999 ms, still shown; at 4000 the age is exactly 3000 ms and the line is gone.
    state.win.now_ms = 3999;
    EXPECT_TRUE(status_shown(state.game, state.win));
    state.win.now_ms = 4000;
    EXPECT_FALSE(status_shown(state.game, state.win));
}

TEST(OrderIssue, OrderKeys) {
    App state;
    EXPECT_EQ(order_keys(state.win), 0);
    state.win.right_press = WindowPoint{1, 1};
    state.win.modifiers = modifier_shift | modifier_control | modifier_alt;
    // The right button gives 2 and the three modifiers together add 12. The logo key adds nothing,
    // so below the sum is 2 again.
    EXPECT_EQ(order_keys(state.win), 14);
    state.win.modifiers = modifier_logo;
    EXPECT_EQ(order_keys(state.win), 2);
}

} // namespace
} // namespace saltmarch
