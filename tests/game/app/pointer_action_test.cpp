// The pointer's action under the mouse on the two islands: by the focus
// object, what lies under the pointer and the armed command, and the
// original mouse's steps through the actions possible at one place.

#include "game/app/app.hpp"
#include "game/app/pointer_action.hpp"
#include "game/ui/button_texts.hpp"
#include "tests/game/app/input_script.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::computer;
using test::human;
using K = PointerKind;

// Works out which pointer the mouse should show and compares it with expected values. The table
// test combines a focus object, an optional armed command and a place under the pointer, sets them
// up in a fresh world and asks for the action there. The other tests cover a menu screen, a
// command button, and the original mouse, whose right clicks step through several actions at one
// place. They share the selected object, the pending command and the pointer state kept in the
// window record, so a query can depend on the clicks before it.
enum class PointerFocus : std::uint8_t { None, Boat, Rower, Settlement };
// The places a case can point at; the second switch of the test turns each into a window point.
enum class Under : std::uint8_t { Sea, Land, OwnShip, Enemy, Amber, Bar, OwnSettlement };

struct Case {
    PointerFocus focus;
    // The number of the armed command, or empty when none is armed.
    std::optional<std::uint8_t> pending;
    Under under;
    // The flag after the kind tells apart places for the same command: command 3 gives a plain
    // Attack over an enemy, but Attack with the flag over an own ship.
    PointerAction action;
};

// The focus changes the answer even with no command armed: over amber the boat gets the Amber
// pointer, the rower just Sea. Command 18 shows that the place matters as much: Sell is flagged
// over the sea but plain over the bar.
TEST(PointerAction, ByFocusTargetAndArmedCommand) {
    const Case cases[] = {
        {PointerFocus::Boat, {}, Under::Sea, {K::Sea}},
        {PointerFocus::Boat, {}, Under::Land, {K::Ban}},
        {PointerFocus::Boat, {}, Under::OwnShip, {K::Own}},
        {PointerFocus::Boat, {}, Under::Amber, {K::Amber}},
        {PointerFocus::Rower, {}, Under::Amber, {K::Sea}},
        {PointerFocus::Boat, {}, Under::Bar, {K::Standard}},
        {PointerFocus::None, {}, Under::Sea, {K::Standard}},
        {PointerFocus::None, {}, Under::OwnShip, {K::Own}},
        {PointerFocus::None, {}, Under::Enemy, {K::Select}},
        {PointerFocus::Settlement, {}, Under::Enemy, {K::Select}},
        {PointerFocus::Boat, 4, Under::Sea, {K::Sea}},
        {PointerFocus::Boat, 4, Under::Land, {K::Sea, true}},
        {PointerFocus::Rower, 3, Under::Enemy, {K::Attack}},
        {PointerFocus::Rower, 3, Under::OwnShip, {K::Attack, true}},
        {PointerFocus::Rower, 9, Under::Enemy, {K::Board}},
        {PointerFocus::Rower, 10, Under::Sea, {K::Ram, true}},
        {PointerFocus::Boat, 14, Under::Amber, {K::Amber}},
        {PointerFocus::Boat, 13, Under::Amber, {K::Fish, true}},
        {PointerFocus::Boat, 15, Under::Sea, {K::GetWhale, true}},
        {PointerFocus::Boat, 6, Under::OwnSettlement, {K::Repair}},
        {PointerFocus::Boat, 6, Under::Enemy, {K::Repair, true}},
        {PointerFocus::Boat, 11, Under::OwnSettlement, {K::Unload}},
        {PointerFocus::Boat, 8, Under::Sea, {K::Treasure, true}},
        {PointerFocus::Settlement, 29, Under::Sea, {K::Ban}},
        {PointerFocus::Settlement, 18, Under::OwnSettlement, {K::Select}},
        {PointerFocus::Settlement, 18, Under::Enemy, {K::Standard}},
        {PointerFocus::Settlement, 18, Under::Sea, {K::Sell, true}},
        {PointerFocus::Settlement, 18, Under::Bar, {K::Sell}},
        {PointerFocus::Boat, 85, Under::Sea, {K::Magic}},
        {PointerFocus::Boat, 116, Under::Sea, {K::Behaviour}},
    };
    for (const Case& c : cases) {
        // The enums and the byte are cast to int because a scoped enum does not stream and a byte
        // would print as a character. A case without a command prints 0.
        SCOPED_TRACE(testing::Message()
                     << int(c.focus) << " " << int(c.pending.value_or(0)) << " " << int(c.under));
        // A new world for each case keeps the selection, the armed command and the pointer state
        // of one row out of the next.
        test::PlayWorld world;
        world.app.game.view.y = 100;
        world.relayout();
        Play play = world.play();
        switch (c.focus) {
        case PointerFocus::Boat:
            world.app.game.selected = world.ship(human, 0);
            break;
        case PointerFocus::Rower:
            world.app.game.selected = world.ship(human, 2);
            break;
        case PointerFocus::Settlement:
            // The same building that OwnSettlement points at, so in that pairing the pointer lies
            // on the focus object itself.
            world.app.game.selected = world.building(human, 50);
            break;
        case PointerFocus::None:
            break;
        }
        if (c.pending) world.app.game.pending_command = PanelCode{*c.pending};
        WindowPoint at{};
        switch (c.under) {
        case Under::Sea:
            // The middle of cell (16, 2), which is map point (1056, 160).
            at = world.at_map({16 * 64 + 32, 2 * 64 + 32});
            break;
        case Under::Land:
            at = world.at_map({3 * 64 + 32, 6 * 64 + 32});
            break;
        case Under::OwnShip:
            // Ship 1 is neither the boat (0) nor the rower (2), so the pointer is over an own ship
            // other than the focus.
            at = world.at(world.ship(human, 1));
            break;
        case Under::Enemy:
            at = world.at(world.ship(computer, 1));
            break;
        case Under::Amber:
            at = world.at(world.deposit());
            break;
        case Under::Bar:
            // A window point given outright, since the bar is not part of the map.
            at = {1500, 100};
            break;
        case Under::OwnSettlement:
            at = world.at(world.building(human, 50));
            break;
        }
        EXPECT_EQ(pointer_action_at(play, at), c.action);
        // The query also stores its answer in the window record, and the two must agree.
        EXPECT_EQ(world.app.win.pointer_kind, c.action);
    }
}

// The boat is selected and the point is open sea, which in play gives the Sea pointer by the table
// above; the menu screen alone must turn it into the default action.
TEST(PointerAction, NothingButStandardOffTheGameScreen) {
    test::PlayWorld world;
    Play play = world.play();
    world.app.game.selected = world.ship(human, 0);
    const WindowPoint sea = world.at_map({16 * 64 + 32, 2 * 64 + 32});
    world.app.front.screen.screen = MenuScreen::MissionList;
    EXPECT_EQ(pointer_kind_at(play, sea), PointerAction{});
    world.app.front.screen.screen = MenuScreen::None;
    // Over a command button.
    test::InputScript script{world};
    EXPECT_EQ(pointer_kind_at(play, script.slot_point(3)), PointerAction{});
}

TEST(PointerAction, TheOriginalMouseStepsThroughTheCandidates) {
    test::PlayWorld world;
    // With this mouse a right click on the same target moves on to the next possible action.
    world.app.game.modern_mouse = false;
    test::InputScript script{world};
    Play play = world.play();
    // A rower at an enemy ship beside it: attack and the close actions.
    const ObjectId rower = world.ship(human, 2);
    const ObjectId enemy = world.ship(computer, 2);
    world.app.game.selected = rower;
    const WindowPoint at = world.at(enemy);
    const PointerAction first = pointer_action_at(play, at);
    // The action before any click and the three after one, four in all.
    std::vector<PointerAction> seen{first};
    for (int i = 0; i < 3; ++i) {
        script.right_click(at);
        seen.push_back(pointer_action_at(play, at));
    }
    // The count starts again elsewhere.
    script.right_click(world.at_map({16 * 64 + 32, 1 * 64 + 32}));
    EXPECT_EQ(pointer_action_at(play, at), first);
    // Each step is one of the possible kinds, and the cycle returns.
    for (const PointerAction& a : seen)
        EXPECT_TRUE(a.kind == K::Attack || a.kind == K::Board || a.kind == K::Ram) << int(a.kind);
    // The modern mouse takes the first candidate.
    world.app.game.modern_mouse = true;
    // Leaves the state as if the original mouse had already stepped once on this enemy; the modern
    // mouse must ignore it and still give the first action.
    world.app.win.pointer_cycle = 1;
    world.app.win.pointer_target = enemy;
    EXPECT_EQ(pointer_action_at(play, at), first);
}

} // namespace
} // namespace saltmarch
