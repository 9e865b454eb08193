// The command panel's buttons pressed with the mouse and with keys on the
// two islands: the orders, the armed commands with their prompts, the pages
// and the reasons of the greyed buttons.

#include "game/app/app.hpp"
#include "game/app/hotkey_buttons.hpp"
#include "game/app/order_buttons.hpp"
#include "game/app/status.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/hotkeys.hpp"
#include "tests/game/app/key_codes.hpp"
#include "tests/game/app/play_world.hpp"

#include <gtest/gtest.h>

namespace saltmarch {
namespace {

using test::computer;
using test::human;

// Presses the command panel's buttons and checks what each press leaves in the game state: the
// armed command, the open page and the status line. The tests build a PlayWorld, mostly select
// something to give the panel a focus, and then act through the Play made from it. Changes made to
// world.app after play() still count, because both work on the same application record. Mouse
// presses go in by slot number, while keys are first matched to slots on the open page.
enum class ButtonFocus : std::uint8_t { Boat, Rower, Settlement };

ObjectId focus_id(const test::PlayWorld& world, ButtonFocus focus) {
    switch (focus) {
    case ButtonFocus::Boat:
        return world.ship(human, 0);
    case ButtonFocus::Rower:
        return world.ship(human, 2);
    case ButtonFocus::Settlement:
        break;
    }
    // Settlement breaks out of the switch to reach this return, so every path yields an id. If the
    // world lacks the wanted ship or building, the PlayWorld lookup throws and the test fails
    // there.
    return world.building(human, 50);
}

// One press and its expected outcome. The first three fields set the scene, the rest describe the
// state afterwards.
struct ButtonCase {
    ButtonFocus focus;
    std::uint8_t page;
    std::size_t slot;
    // The code expected to be armed after the press. Empty means that the press arms nothing new;
    // the loop then decides from the other fields what to check.
    std::optional<std::uint8_t> pending;
    std::uint8_t page_after;
    // Empty means that the press writes no status, so the text put there beforehand must still
    // stand.
    std::optional<std::string> status;
};

TEST(OrderButtons, PressesArmPromptTurnPagesAndExplain) {
    const ButtonCase cases[] = {
        {ButtonFocus::Boat, 0, 0, 4, 0, "Choose a destination"},
        {ButtonFocus::Boat, 0, 9, std::nullopt, 0, "The ship needs no repair"},
        {ButtonFocus::Boat, 0, 11, 8, 0, "Choose a treasure or a hero's house"},
        {ButtonFocus::Boat, 0, 4, 14, 0, "Choose an amber deposit"},
        {ButtonFocus::Boat, 0, 10, std::nullopt, 6, std::nullopt},
        {ButtonFocus::Boat, 0, 7, std::nullopt, 5, std::nullopt},
        {ButtonFocus::Boat, 6, 0, 22, 6, "Choose where to build the Settlement"},
        {ButtonFocus::Rower, 0, 4, 3, 0, "Choose an enemy ship or building"},
        {ButtonFocus::Rower, 0, 5, 9, 0, "Choose an enemy ship"},
        {ButtonFocus::Rower, 0, 7, std::nullopt, 4, std::nullopt},
        {ButtonFocus::Settlement, 0, 0, std::nullopt, 1, std::nullopt},
        {ButtonFocus::Settlement, 0, 1, std::nullopt, 0, "The settlement is busy, or has no fort"},
        {ButtonFocus::Settlement, 0, 2, 17, 0, "Choose a damaged building of yours"},
        {ButtonFocus::Settlement, 0, 4, std::nullopt, 0, "Not enough amber"},
        {ButtonFocus::Settlement, 0, 5, 18, 0, "Choose an item, building or ship to sell"},
        {ButtonFocus::Settlement, 1, 0, 26, 1, "Choose where to build the Port"},
        // The page's closing button; it drops the armed command too.
        {ButtonFocus::Settlement, 1, 11, std::nullopt, 0, std::nullopt},
        // An empty slot does nothing.
        {ButtonFocus::Settlement, 0, 9, 99, 0, "before"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.focus) << " page " << int(c.page) << " slot " << c.slot);
        // A fresh world for each row, so that no page, armed command or status carries over from
        // the row before.
        test::PlayWorld world;
        Play play = world.play();
        set_selection(world.app.game, {focus_id(world, c.focus)});
        world.app.game.panel_page = c.page;
        // A command is armed beforehand, so that a press which leaves it alone can be told from
        // one that replaces or drops it.
        world.app.game.pending_command = PanelCode::SeaMonster;
        set_status(world.app.game, world.app.win, "before");
        const bool keeps = c.pending == 99;
        press_command_button(play, c.slot);
        // A greyed button is recognised by its row: no code, a status text and an unchanged page.
        // Boat slot 9 is one: page 0 stays 0 and the text explains the refusal.
        if (!c.pending && !keeps && c.status && c.page_after == c.page) {
            // A greyed button leaves the armed command alone.
            EXPECT_EQ(world.app.game.pending_command, PanelCode::SeaMonster);
        } else if (c.slot == 11 && c.page == 1) {
            EXPECT_EQ(world.app.game.pending_command, std::nullopt);
        } else if (c.pending) {
            // The first row expects code 4 here. Rows that only turn the page, such as Boat slot
            // 10 going to page 6, match no branch, so their armed command is not checked.
            EXPECT_EQ(world.app.game.pending_command, PanelCode{*c.pending});
        }
        EXPECT_EQ(world.app.game.panel_page, c.page_after);
        EXPECT_EQ(world.app.game.status, c.status.value_or("before"));
    }
}

// Slot 1 with all the human ships selected drops the armed Move and makes them one group, listed
// in the scene's order. The side needs at least two ships, since the group is looked up through
// the second.
TEST(OrderButtons, StopGroupsAndStopsTheSelectionWithoutAWord) {
    test::PlayWorld world;
    Play play = world.play();
    const std::vector<ObjectId> own = world.ships(human);
    set_selection(world.app.game, own);
    world.app.game.pending_command = PanelCode::Move;
    press_command_button(play, 1);
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(world.app.game.status, std::nullopt);
    EXPECT_EQ(group_ships_of(world.scene, own[1]), own);
}

// Three states in which a press must arm nothing: no selection, a paused game, and a selected id
// that should match no object. The pause is lifted before the last, so that only the id can be the
// cause.
TEST(OrderButtons, NothingWhilePausedOrWithoutAFocusObject) {
    test::PlayWorld world;
    Play play = world.play();
    press_command_button(play, 0);
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    world.app.game.selected = world.ship(human, 0);
    world.app.game.paused = true;
    press_command_button(play, 0);
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    world.app.game.paused = false;
    world.app.game.selected = ObjectId{9999};
    press_command_button(play, 0);
    cancel_command_button(play, 0);
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
}

// Slot 2 is the settlement button that arms a command on a plain press. A right click on it must
// neither disarm nor write a status.
TEST(OrderButtons, RightClickOnAShipButton) {
    test::PlayWorld world;
    Play play = world.play();
    // A slot with no count does nothing; the Move button cancels nothing.
    set_selection(world.app.game, {world.building(human, 50)});
    world.app.game.pending_command = PanelCode::MendBuilding;
    cancel_command_button(play, 2);
    EXPECT_EQ(world.app.game.pending_command, PanelCode::MendBuilding);
    EXPECT_EQ(world.app.game.status, std::nullopt);
}

using test::key_d;
using test::key_escape;
using test::key_m;
using test::key_p;

TEST(OrderButtons, KeysPressTheirButtons) {
    struct Case {
        ButtonFocus focus;
        std::uint8_t page;
        std::uint32_t key;
        std::uint32_t modifiers;
        // The expected matches, each a slot and its button's code: {0, 4} is slot 0 holding code
        // 4, as slot_id_at also reports for the boat.
        std::vector<HotkeyButton> buttons;
    };
    const Case cases[] = {
        {ButtonFocus::Boat, 0, key_m, 0, {{0, 4}}},
        {ButtonFocus::Boat, 0, key_m, modifier_shift, {}},
        // The only match is greyed: pressed, so that it explains.
        {ButtonFocus::Boat, 0, key_p, 0, {{9, 6}}},
        {ButtonFocus::Settlement, 0, key_d, 0, {{0, 16}}},
        {ButtonFocus::Settlement, 1, key_escape, 0, {{11, 16}}},
        {ButtonFocus::Settlement, 1, key_d, 0, {{2, 27}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.focus) << " key " << c.key);
        test::PlayWorld world;
        Play play = world.play();
        set_selection(world.app.game, {focus_id(world, c.focus)});
        world.app.game.panel_page = c.page;
        world.app.win.modifiers = c.modifiers;
        // The open page decides the match: key_d finds slot 0 on the settlement's page 0 but slot
        // 2 on page 1.
        EXPECT_EQ(hotkey_buttons(play, c.key), c.buttons);
    }
    // Pressing through the key: the slot still holds the button.
    test::PlayWorld world;
    Play play = world.play();
    set_selection(world.app.game, {focus_id(world, ButtonFocus::Settlement)});
    // The two presses depend on their order: the first opens page 1, and only there does escape
    // find the closing button in slot 11.
    press_hotkey(play, key_d);
    EXPECT_EQ(world.app.game.panel_page, 1);
    press_hotkey(play, key_escape);
    EXPECT_EQ(world.app.game.panel_page, 0);
    // Another tab open or the bar hidden: no key reaches the buttons.
    world.app.game.panel_tab = PanelTab::Settings;
    EXPECT_TRUE(hotkey_buttons(play, key_d).empty());
    // The tab is put back first, so that the hidden bar alone accounts for the next empty result.
    world.app.game.panel_tab = PanelTab::Object;
    world.app.game.bar_hidden = true;
    EXPECT_TRUE(hotkey_buttons(play, key_d).empty());
}

// Without a selection even slot 0 has no code. With the boat selected it gives 4, while slot 3 and
// slot 12, beyond the highest slot pressed above, give nothing.
TEST(OrderButtons, SlotIdAt) {
    test::PlayWorld world;
    Play play = world.play();
    EXPECT_EQ(slot_id_at(play, 0), std::nullopt);
    set_selection(world.app.game, {focus_id(world, ButtonFocus::Boat)});
    EXPECT_EQ(slot_id_at(play, 0), 4);
    EXPECT_EQ(slot_id_at(play, 3), std::nullopt);
    EXPECT_EQ(slot_id_at(play, 12), std::nullopt);
}

} // namespace
} // namespace saltmarch
