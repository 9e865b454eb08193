// What clicks and drags on the map select, and the rectangles that armed
// zone and escort commands wait for.

#include "game/app/app.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/selection.hpp"
#include "game/app/status.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/ui/button_texts.hpp"
#include "tests/game/app/play_world.hpp"

#include <gtest/gtest.h>

#include <variant>

namespace saltmarch {
namespace {

using test::computer;
using test::human;

// Mouse input is played through end_drag, which takes the press and release points, and the result
// is read from the game state: one id in selected, further ids in selection, the kept group in
// selection_group and an armed command in pending_command. PlayWorld supplies the scene and turns
// ships and map places into window points. The mouse mode, modifier keys, clock and armed command
// are inputs as well, so a test sets them before the call they should affect. The later tests
// cover right clicks, which count_right_clicks tallies per target, and the conditions under which
// press_may_drag lets a drag begin.
WindowPoint offset(WindowPoint p, double dx, double dy) {
    return {p.x + dx, p.y + dy};
}

// Joins the selected id and the ids in selection into one list, so a test can compare members and
// order in one step.
std::vector<ObjectId> selected_list(Play& play) {
    return selection_ids(play.app.game);
}

TEST(Selection, ObjectsUnderTheirWindowPoints) {
    test::PlayWorld world;
    Play play = world.play();
    for (ObjectId id : {world.ship(human, 0), world.ship(human, 1), world.ship(computer, 2)})
        EXPECT_EQ(object_under_point(play.app.game, play.app.win, play.layout,
                                     window_point(world.at(id))),
                  id);
    // The bar is no map.
    EXPECT_EQ(
        object_under_point(play.app.game, play.app.win, play.layout, window_point({700, 300})),
        std::nullopt);
}

TEST(Selection, ClickInEachMouseMode) {
    struct Case {
        bool modern;
        char target; // 'o' own ship, 'e' enemy ship, 's' own settlement, 'w' water
        bool selects;
    };
    const Case cases[] = {
        {true, 'o', true},  {true, 'e', true},   {true, 's', true},  {true, 'w', true},
        {false, 'o', true}, {false, 'e', false}, {false, 's', true}, {false, 'w', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modern ? "modern " : "original ") + c.target);
        test::PlayWorld world;
        world.app.game.modern_mouse = c.modern;
        // A ship that is not clicked and a panel page other than 0 are set first, so that an
        // ignored click can be told from one that clears the selection.
        const ObjectId before = world.ship(human, 2);
        world.app.game.selected = before;
        world.app.game.panel_page = 4;
        Play play = world.play();
        std::optional<ObjectId> target;
        WindowPoint at{};
        switch (c.target) {
        case 'o':
            target = world.ship(human, 1);
            at = world.at(*target);
            break;
        case 'e':
            target = world.ship(computer, 1);
            at = world.at(*target);
            break;
        case 's':
            target = world.building(human, 50);
            at = world.at(*target);
            break;
        default:
            // A map cell is 64 units wide, so this is the middle of column 16 in row 1: 16 * 64 +
            // 32 = 1056 across and 64 + 32 = 96 down.
            at = world.at_map({16 * 64 + 32, 1 * 64 + 32});
        }
        // Checks the set-up before the click: the point must hit the intended object, or nothing
        // for water. If the scene changes, the test stops here and not in the selection checks.
        ASSERT_EQ(object_under_point(play.app.game, play.app.win, play.layout, window_point(at)),
                  target);
        // The release is three pixels off in both directions, which still counts as a click and
        // not as a rectangle.
        end_drag(play, at, offset(at, 3, 3));
        // For water the target is empty, so in the modern mode the same comparison shows that the
        // click cleared the selection.
        if (c.selects) {
            EXPECT_EQ(world.app.game.selected, target);
            EXPECT_TRUE(world.app.game.selection.empty());
            EXPECT_EQ(world.app.game.panel_page, 0);
        } else {
            EXPECT_EQ(world.app.game.selected, before);
            EXPECT_EQ(world.app.game.panel_page, 4);
        }
    }
}

TEST(Selection, RectangleOnlyInTheModernModeAndPastSixPixels) {
    struct Case {
        bool modern;
        double moved;
        bool rectangle;
    };
    // Six pixels is still a click and seven is the first distance that makes a rectangle. The 40
    // is not used as a distance: being above 7, it picks the wide drag round the ships below,
    // which selects nothing in the other mouse mode.
    for (const Case c : {Case{true, 6.0, false}, Case{true, 7.0, true}, Case{false, 40.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.modern << " " << c.moved);
        test::PlayWorld world;
        world.app.game.modern_mouse = c.modern;
        Play play = world.play();
        // From water left of the own ships to beyond them, round them all.
        const ObjectId boat = world.ship(human, 0);
        const WindowPoint start = world.at_map({9 * 64, 4 * 64});
        if (c.moved > 7.0) {
            end_drag(play, start, world.at_map({13 * 64, 8 * 64}));
        } else {
            end_drag(play, start, offset(start, c.moved, 0));
        }
        if (c.rectangle) {
            // The smallest drag holds no ship: nothing changes.
            EXPECT_EQ(world.app.game.selected, std::nullopt);
            // The same start point with a wide drag, from cell 9,4 to cell 13,8, takes in all of
            // the player's ships, and the first of them becomes the selected one.
            end_drag(play, start, world.at_map({13 * 64, 8 * 64}));
            EXPECT_EQ(selected_list(play), world.ships(human));
            EXPECT_EQ(world.app.game.selected, boat);
        } else if (c.modern) {
            // A click on water clears.
            EXPECT_EQ(world.app.game.selected, std::nullopt);
        } else {
            EXPECT_EQ(world.app.game.selected, std::nullopt);
        }
    }
}

TEST(Selection, ShiftRectangleKeepsOwnShipsAndAddsTheNewOnes) {
    test::PlayWorld world;
    Play play = world.play();
    const ObjectId enemy = world.ship(computer, 0);
    const ObjectId rower = world.ship(human, 2);
    // The enemy is the selected ship and the rower is only in selection, so the test sees what
    // becomes of both places when the rectangle is added.
    world.app.game.selected = enemy;
    world.app.game.selection = {rower};
    world.app.win.modifiers = modifier_shift;
    // The lower edge is 7 * 64 - 1 = 447, one unit short of row 7, so the rectangle ends within
    // row 6.
    end_drag(play, world.at_map({9 * 64, 4 * 64}), world.at_map({12 * 64, 7 * 64 - 1}));
    // The enemy is dropped, the rower kept first, the two others added.
    EXPECT_EQ(selected_list(play),
              (std::vector<ObjectId>{rower, world.ship(human, 0), world.ship(human, 1)}));
}

TEST(Selection, DoubleClickSelectsTheClassInView) {
    // These two gaps sit on either side of the limit: 399 ms between clicks makes a double click,
    // 400 ms makes two single ones.
    for (const std::uint64_t gap : {std::uint64_t{399}, std::uint64_t{400}}) {
        SCOPED_TRACE(gap);
        test::PlayWorld world;
        // A second boat of the player's beside the first, one far off.
        Object copy = *object_by_id(world.scene.objects, world.ship(human, 0));
        // One copy is reused for both extra boats. The first stands one cell to the right of the
        // original; the second keeps that row but goes to column 30, out of view, so a double
        // click must leave it out.
        copy.id = ObjectId{9001};
        copy.x += 64;
        world.scene.objects.push_back(copy);
        copy.id = ObjectId{9002};
        copy.x = 30 * 64;
        world.scene.objects.push_back(copy);
        // The copies were appended at the end, so the list is put back in order before the play
        // state is made and the scene is queried.
        sort_objects(world.scene.objects);
        Play play = world.play();
        const WindowPoint at = world.at(world.ship(human, 0));
        world.app.win.now_ms = 10'000;
        end_drag(play, at, at);
        ASSERT_EQ(world.app.game.selected, world.ship(human, 0));
        world.app.win.now_ms += gap;
        end_drag(play, at, at);
        if (gap < 400) {
            EXPECT_EQ(selected_list(play),
                      (std::vector<ObjectId>{world.ship(human, 0), ObjectId{9001}}));
            // A double click uses up the remembered click, so a third click at once can't pair
            // with the second one.
            EXPECT_FALSE(world.app.game.last_click);
        } else {
            EXPECT_EQ(selected_list(play), std::vector<ObjectId>{world.ship(human, 0)});
            ASSERT_TRUE(world.app.game.last_click);
            // The late click replaces the first as the remembered one, with its own time of 10400,
            // and so can itself begin a double click.
            EXPECT_EQ(world.app.game.last_click->at_ms, 10'000 + gap);
        }
    }
}

TEST(Selection, ControlClickTakesTheShipsGroup) {
    test::PlayWorld world;
    Play play = world.play();
    const std::vector<ObjectId> own = world.ships(human);
    const ObjectId merchant = world.ship(human, 1);
    world.app.win.modifiers = modifier_control;
    // No group yet: the ship alone.
    end_drag(play, world.at(merchant), world.at(merchant));
    EXPECT_EQ(selected_list(play), std::vector<ObjectId>{merchant});
    EXPECT_FALSE(world.app.game.selection_group);

    world.app.win.modifiers = 0;
    set_selection(world.app.game, own);
    // A false result means that the order was not refused. The group now exists in the scene,
    // apart from what is selected.
    ASSERT_FALSE(issue_order(play, Order{Order::KeepGroup{own}}));
    ASSERT_EQ(group_ships_of(world.scene, merchant), own);
    // The selection is emptied so that the ships found after the next click can only have come
    // from the kept group.
    set_selection(world.app.game, {});
    // Not so soon that it makes a double click.
    world.app.win.now_ms += 400;
    world.app.win.modifiers = modifier_control;
    end_drag(play, world.at(merchant), world.at(merchant));
    EXPECT_EQ(world.app.game.selected, merchant);
    // The clicked merchant moves to selected and the others follow in group order, while
    // selection_group keeps the full list in its first order.
    EXPECT_EQ(world.app.game.selection, (std::vector<ObjectId>{own[0], own[2]}));
    EXPECT_EQ(world.app.game.selection_group, own);
    EXPECT_TRUE(selection_is_group(play));
}

TEST(Selection, ShiftClickOnAGroupJoinsAndLeaves) {
    test::PlayWorld world;
    Play play = world.play();
    const ObjectId boat = world.ship(human, 0);
    const ObjectId merchant = world.ship(human, 1);
    const ObjectId rower = world.ship(human, 2);
    set_selection(world.app.game, {boat, merchant});
    ASSERT_FALSE(issue_order(play, Order{Order::KeepGroup{{boat, merchant}}}));
    // Keeping a group from the current selection ties the two together at once. The shift clicks
    // below depend on this link to change the group as well as the selection.
    ASSERT_TRUE(selection_is_group(play));

    world.app.win.modifiers = modifier_shift;
    end_drag(play, world.at(rower), world.at(rower));
    EXPECT_EQ(selected_list(play), (std::vector<ObjectId>{boat, merchant, rower}));
    // The rower has joined the group held in the scene, not just the selection, and was added at
    // the end of both.
    EXPECT_EQ(group_ships_of(world.scene, rower), (std::vector<ObjectId>{boat, merchant, rower}));
    EXPECT_TRUE(selection_is_group(play));

    end_drag(play, world.at(merchant), world.at(merchant));
    EXPECT_EQ(selected_list(play), (std::vector<ObjectId>{boat, rower}));
    // A ship that leaves belongs to no group at all, so the lookup is empty for it and not a list
    // of one.
    EXPECT_EQ(group_ships_of(world.scene, merchant), std::nullopt);
    EXPECT_EQ(world.app.game.selection_group, (std::vector<ObjectId>{boat, rower}));

    // Without a group a shift click toggles only the selection.
    world.app.game.selection_group.reset();
    end_drag(play, world.at(boat), world.at(boat));
    EXPECT_EQ(selected_list(play), std::vector<ObjectId>{rower});
    // The boat has left the selection, yet the scene still holds it in the group with the rower.
    // Only the link in selection_group was cut, so the click had no group to change.
    EXPECT_EQ(group_ships_of(world.scene, boat), (std::vector<ObjectId>{boat, rower}));
    // An enemy changes nothing.
    end_drag(play, world.at(world.ship(computer, 0)), world.at(world.ship(computer, 0)));
    EXPECT_EQ(selected_list(play), std::vector<ObjectId>{rower});
}

TEST(Selection, SettingFromAListDropsRepeats) {
    App state;
    // The first appearance of an id decides its place: 4 becomes selected, and 7 and 9 follow once
    // each in the order they came.
    set_selection(state.game, {ObjectId{4}, ObjectId{7}, ObjectId{4}, ObjectId{7}, ObjectId{9}});
    EXPECT_EQ(state.game.selected, ObjectId{4u});
    EXPECT_EQ(state.game.selection, (std::vector<ObjectId>{ObjectId{7}, ObjectId{9}}));
}

// One armed command and one drag. The selected field is how many of the player's ships, counted
// from the first, are selected; off_map ends the drag on the bar. An empty status means that the
// armed text must be gone afterwards, and stays says whether the command is still waiting for a
// rectangle.
struct ZoneCase {
    std::uint8_t code;
    std::size_t selected;
    bool off_map;
    std::optional<std::string> status;
    bool stays;
};

TEST(Selection, RectangleCommands) {
    // A drag that can't be used leaves the command armed and shows what is needed, so the player
    // can try again. An accepted one clears both the command and the status. With code 109 the
    // text asks for a ship to escort, and with 116 for a zone; the last case, 122, gathers amber
    // inside the rectangle.
    const ZoneCase cases[] = {
        {109, 0, false, "Nothing is selected", true},
        {109, 2, true, "Drag a rectangle around the ship to escort", true},
        {116, 2, true, "Drag a rectangle around the zone", true},
        {117, 2, false, std::nullopt, false},
        {116, 2, false, std::nullopt, false},
        {122, 2, false, std::nullopt, false},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(int{c.code});
        test::PlayWorld world;
        std::vector<Order> queued;
        Play play = world.play(&queued);
        const std::vector<ObjectId> own = world.ships(human);
        set_selection(world.app.game,
                      std::vector<ObjectId>(own.begin(), own.begin() + std::ptrdiff_t(c.selected)));
        world.app.game.pending_command = PanelCode{c.code};
        // A status is set before the drag, so an empty one afterwards proves that it was cleared
        // and not merely never set.
        set_status(world.app.game, world.app.win, "armed");
        const WindowPoint from = world.at_map({14 * 64, 2 * 64});
        // The bar, beside the overview map.
        const WindowPoint to = c.off_map ? WindowPoint{1500, 300} : world.at_map({18 * 64, 6 * 64});
        end_drag(play, from, to);
        EXPECT_EQ(world.app.game.status, c.status ? c.status : std::optional<std::string>{});
        EXPECT_EQ(world.app.game.pending_command.has_value(), c.stays);
        if (c.off_map || c.selected == 0) {
            EXPECT_TRUE(queued.empty() || c.code != 109);
            continue;
        }
        // Orders go to the vector handed to world.play, so an accepted command can be read back
        // from its end.
        ASSERT_FALSE(queued.empty());
        const Order& last = queued.back();
        if (c.code == 122) {
            const auto* area = std::get_if<Order::GatherArea>(&last.value);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->resource, Resource::Amber);
            // The order carries map positions and not window pixels. The corners come back exactly
            // as given to at_map, here 896,128 and 1152,384.
            EXPECT_EQ(area->a, (Point{14 * 64, 2 * 64}));
            EXPECT_EQ(area->b, (Point{18 * 64, 6 * 64}));
        }
    }
}

TEST(Selection, ConvoyTakesTheFirstRefusalUnlessOneShipTookIt) {
    test::PlayWorld world;
    Play play = world.play();
    // An enemy ship first: its escort is refused, the own ship's is taken.
    set_selection(world.app.game, {world.ship(computer, 1), world.ship(human, 1)});
    world.app.game.pending_command = PanelCode::Convoy;
    const WindowPoint from = world.at_map({10 * 64 + 10, 5 * 64 + 10});
    const WindowPoint to = world.at_map({11 * 64 + 60, 6 * 64 + 60});
    end_drag(play, from, to);
    // One accepted escort is enough: the command is finished and the enemy ship's refusal is not
    // shown.
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(world.app.game.status, std::nullopt);

    set_selection(world.app.game, {world.ship(computer, 1), world.ship(computer, 2)});
    world.app.game.pending_command = PanelCode::Convoy;
    end_drag(play, from, to);
    // With no ship taking the order, the refusal is shown and the command stays armed for another
    // rectangle.
    EXPECT_EQ(world.app.game.pending_command, PanelCode::Convoy);
    ASSERT_TRUE(world.app.game.status);
    EXPECT_EQ(*world.app.game.status, "Not your ship");
}

TEST(Selection, RightClicksCountOnOneTarget) {
    test::PlayWorld world;
    world.app.game.modern_mouse = false;
    Play play = world.play();
    const WindowPoint ship = world.at(world.ship(computer, 0));
    count_right_clicks(play, ship);
    // One pixel further on there is still the same ship, so the count goes on to 2. It follows the
    // target under the pointer and not the exact pixel.
    count_right_clicks(play, offset(ship, 1, 0));
    EXPECT_EQ(world.app.win.pointer_cycle, 2u);
    EXPECT_EQ(world.app.win.pointer_target, PointerTarget{world.ship(computer, 0)});
    const WindowPoint water = world.at_map({16 * 64 + 5, 1 * 64 + 5});
    count_right_clicks(play, water);
    EXPECT_EQ(world.app.win.pointer_cycle, 1u);
    // Over open water the target is the map cell: 16 * 64 + 5 and 64 + 5 fall in column 16, row 1.
    // A new target starts the count at 1 again.
    EXPECT_EQ(world.app.win.pointer_target, (PointerTarget{Cell{16, 1}}));
    count_right_clicks(play, {1500, 100});
    count_right_clicks(play, {1510, 100});
    EXPECT_EQ(world.app.win.pointer_cycle, 2u);
    // Points on the bar have neither ship nor cell and share the empty target, so two clicks ten
    // pixels apart count together.
    EXPECT_EQ(world.app.win.pointer_target, PointerTarget{});
    world.app.game.pending_command = PanelCode::Move;
    set_status(world.app.game, world.app.win, "Choose a destination");
    count_right_clicks(play, water);
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(world.app.game.status, std::nullopt);
    // With a command armed, the right click only cancels it and clears its text. The count stays
    // at the 2 from the bar; had this click been counted, the new target would have set it to 1.
    EXPECT_EQ(world.app.win.pointer_cycle, 2u);
}

TEST(Selection, PressMayDrag) {
    test::PlayWorld world;
    Play play = world.play();
    const WindowPoint water = world.at_map({16 * 64, 1 * 64});
    // A drag from water needs something selected. The steps below change one condition at a time,
    // so each answer has a single cause.
    EXPECT_FALSE(press_may_drag(play, water));
    world.app.game.selected = world.ship(human, 0);
    EXPECT_TRUE(press_may_drag(play, water));
    EXPECT_FALSE(press_may_drag(play, {1500, 300}));
    world.app.game.pending_command = PanelCode::Fire;
    EXPECT_FALSE(press_may_drag(play, water));
    // The armed command is taken away again, so that the open menu screen alone explains the last
    // refusal.
    world.app.game.pending_command.reset();
    world.app.front.screen.screen = MenuScreen::Main;
    EXPECT_FALSE(press_may_drag(play, water));
}

} // namespace
} // namespace saltmarch
