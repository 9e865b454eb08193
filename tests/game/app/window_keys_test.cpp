// The keyboard half of the window-event handling, fed with made key events:
// the held keys, repetitions and modifiers, the question box, the chat line,
// the text fields, the front-end keys and the game screen's keys.

#include "game/app/app.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/window_keys.hpp"
#include "game/net/session.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/settings_panel.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

using window_events::Key;

Key press(std::string_view code, std::uint32_t number, std::optional<std::string> text = {},
          bool repeat = false) {
    return Key{code, number, std::move(text), true, repeat};
}

Key release(std::string_view code, std::uint32_t number) {
    return Key{code, number, std::nullopt, false, false};
}

// Types each character of `text` as the key of that letter would.
void type(App& app, std::string_view text) {
    for (char c : text) {
        const std::string s(1, c);
        key_event(app, press("KeyA", SDL_SCANCODE_A, s));
        key_event(app, release("KeyA", SDL_SCANCODE_A));
    }
}

App game_screen() {
    App app;
    app.front.screen = ScreenState{.screen = MenuScreen::None};
    app.front.menus = std::make_unique<Menus>();
    return app;
}

TEST(WindowKeys, HeldKeysRepetitionsAndModifiers) {
    App app = game_screen();
    key_event(app, press("ArrowUp", SDL_SCANCODE_UP));
    key_event(app, press("ArrowUp", SDL_SCANCODE_UP, {}, true));
    key_event(app, press("KeyZ", SDL_SCANCODE_Z, "z", true));
    EXPECT_EQ(app.win.held_keys, (std::set<std::uint32_t>{SDL_SCANCODE_UP, SDL_SCANCODE_Z}));
    // Repetitions go to the frame by their scan codes, the E0 keys with 0x80.
    EXPECT_EQ(app.win.repeat_keys, (std::vector<std::uint8_t>{0xC8, 0x2C}));
    key_event(app, release("KeyZ", SDL_SCANCODE_Z));
    EXPECT_EQ(app.win.held_keys, (std::set<std::uint32_t>{SDL_SCANCODE_UP}));
    // Losing the focus stops the scrolling: the arrow is no longer held.
    focus_changed(app.win, false);
    EXPECT_FALSE(app.win.focused);
    EXPECT_TRUE(app.win.held_keys.empty());
    focus_changed(app.win, true);
    key_event(app, press("ArrowLeft", SDL_SCANCODE_LEFT));
    // Super down: the window misses releases, so nothing counts as held.
    modifiers_changed(app.win, window_modifier::super);
    EXPECT_EQ(app.win.modifiers, 0x800u);
    EXPECT_TRUE(app.win.held_keys.empty());
    key_event(app, press("ArrowRight", SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(app.win.held_keys.empty());
    modifiers_changed(app.win, window_modifier::shift | window_modifier::alt);
    EXPECT_EQ(app.win.modifiers, 0x104u);
    // A key without a code is not looked at.
    key_event(app, press("", 300));
    EXPECT_TRUE(app.win.held_keys.empty());
}

TEST(WindowKeys, ShiftKeysKeepTheirSidesAndTheMode) {
    App app = game_screen();
    key_event(app, press("ShiftLeft", SDL_SCANCODE_LSHIFT));
    key_event(app, press("ShiftRight", SDL_SCANCODE_RSHIFT));
    EXPECT_EQ(app.win.shift_down, (std::array<bool, 2>{true, true}));
    EXPECT_TRUE(app.win.shift_mode);
    // The other side's key keeps the mode.
    key_event(app, release("ShiftLeft", SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(app.win.shift_down, (std::array<bool, 2>{false, true}));
    EXPECT_TRUE(app.win.shift_mode);
    key_event(app, release("ShiftRight", SDL_SCANCODE_RSHIFT));
    EXPECT_FALSE(app.win.shift_mode);
    EXPECT_TRUE(app.win.held_keys.empty());
    // A front-end screen refuses the key and clears the side's flag.
    app.front.screen = ScreenState{.screen = MenuScreen::Main};
    key_event(app, press("ShiftLeft", SDL_SCANCODE_LSHIFT));
    EXPECT_EQ(app.win.shift_down, (std::array<bool, 2>{false, false}));
    EXPECT_FALSE(app.win.shift_mode);
}

TEST(WindowKeys, QuestionsTakeYesOrNoOrEnterAndSwallowTheRest) {
    App app = game_screen();
    app.game.pending_confirm = ConfirmBox::Overwrite;
    key_event(app, press("KeyP", SDL_SCANCODE_P));
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("KeyP", SDL_SCANCODE_P));
    EXPECT_FALSE(app.game.paused);
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::Overwrite);
    modifiers_changed(app.win, 0);
    app.game.dialog_button = 0;
    key_event(app, press("KeyN", SDL_SCANCODE_N));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::None);
    EXPECT_EQ(app.game.dialog_button, 2);
    // A notice: N and Y do nothing.
    app.game.pending_confirm = ConfirmBox::NoName;
    key_event(app, press("KeyN", SDL_SCANCODE_N));
    key_event(app, press("KeyY", SDL_SCANCODE_Y));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::NoName);
}

TEST(WindowKeys, AltXAndAltQAskOnlyOnTheGameScreen) {
    App app = game_screen();
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("KeyX", SDL_SCANCODE_X));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::MainMenu);
    app.game.pending_confirm = ConfirmBox::None;
    key_event(app, press("KeyQ", SDL_SCANCODE_Q));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::Quit);
    app.game.pending_confirm = ConfirmBox::None;
    app.front.screen = ScreenState{.screen = MenuScreen::Main};
    key_event(app, press("KeyX", SDL_SCANCODE_X));
    key_event(app, press("KeyQ", SDL_SCANCODE_Q));
    EXPECT_EQ(app.game.pending_confirm, ConfirmBox::None);
}

TEST(WindowKeys, TheChatLine) {
    App app = game_screen();
    // Enter in a single-player game opens no chat line.
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    EXPECT_FALSE(app.game.chat_line);

    app.game.session = std::make_unique<NetSession>(new_session({}, NetRole{NetRole::Host{}}, 0));
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    EXPECT_FALSE(app.game.chat_line);
    modifiers_changed(app.win, 0);
    key_event(app, press("NumpadEnter", SDL_SCANCODE_KP_ENTER));
    ASSERT_TRUE(app.game.chat_line);
    EXPECT_EQ(app.game.status, "Say: _");
    type(app, " ahoy\x01!");
    EXPECT_EQ(*app.game.chat_line, " ahoy!");
    EXPECT_EQ(app.game.status, "Say:  ahoy!_");
    // Held Backspace deletes one character: its repetitions stop before the
    // line, but reach the frame's list.
    key_event(app, press("Backspace", SDL_SCANCODE_BACKSPACE));
    key_event(app, press("Backspace", SDL_SCANCODE_BACKSPACE, {}, true));
    key_event(app, press("Backspace", SDL_SCANCODE_BACKSPACE, {}, true));
    EXPECT_EQ(*app.game.chat_line, " ahoy");
    EXPECT_EQ(app.win.repeat_keys, (std::vector<std::uint8_t>{0x0E, 0x0E}));
    // The bookkeeping holds a repetition again; only a press the line takes
    // leaves the held keys.
    EXPECT_TRUE(app.win.held_keys.contains(SDL_SCANCODE_BACKSPACE));
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    EXPECT_FALSE(app.game.chat_line);
    EXPECT_EQ(app.game.status, "You: ahoy");
    EXPECT_FALSE(app.win.held_keys.contains(SDL_SCANCODE_RETURN));
    // An empty line only clears the status; Escape closes.
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    type(app, "  ");
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    EXPECT_FALSE(app.game.chat_line);
    EXPECT_FALSE(app.game.status);
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    type(app, "x");
    key_event(app, press("Escape", SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(app.game.chat_line);
    EXPECT_FALSE(app.game.status);
    // The line takes text while it holds at most 199 bytes.
    key_event(app, press("Enter", SDL_SCANCODE_RETURN));
    type(app, std::string(205, 'w'));
    EXPECT_EQ(app.game.chat_line->size(), 200u);
}

TEST(WindowKeys, TheFilePanelsNameTakesFortyCharacters) {
    App app = game_screen();
    app.game.panel_tab = PanelTab::File;
    for (int i = 0; i < 45; ++i) {
        key_event(app, press("KeyE", SDL_SCANCODE_E, "\xc3\xa9"));
        key_event(app, release("KeyE", SDL_SCANCODE_E));
    }
    EXPECT_EQ(app.front.save_name.size(), 80u);
    key_event(app, press("Backspace", SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(app.front.save_name.size(), 78u);
    EXPECT_FALSE(app.win.held_keys.contains(SDL_SCANCODE_BACKSPACE));
    // With Ctrl the keys are the game's.
    modifiers_changed(app.win, window_modifier::control);
    key_event(app, press("KeyW", SDL_SCANCODE_W, "w"));
    EXPECT_EQ(app.front.save_name.size(), 78u);
    // A key without text goes on to the game keys.
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("KeyP", SDL_SCANCODE_P));
    EXPECT_TRUE(app.game.paused);
}

TEST(WindowKeys, TheHostAddressTakesHostCharacters) {
    App app;
    app.front.menus = std::make_unique<Menus>();
    app.front.screen = ScreenState{.screen = MenuScreen::MultiplayerSetup};
    for (const char* c : {"1", "0", ".", " ", "0", "/", ".", "0", ".", "5", ":", "4", "0"}) {
        key_event(app, press("Digit1", SDL_SCANCODE_1, c));
        key_event(app, release("Digit1", SDL_SCANCODE_1));
    }
    EXPECT_EQ(app.front.address_input, "10.0.0.5:40");
    key_event(app, press("Backspace", SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(app.front.address_input, "10.0.0.5:4");
    // Escape leaves the multiplayer screens for the main menu.
    app.front.menu_scroll = 4;
    app.front.screen =
        ScreenState{.screen = MenuScreen::MultiplayerWaiting, .flag = 0, .selection = 2};
    key_event(app, press("Escape", SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(app.front.screen, ScreenState{});
    EXPECT_EQ(app.front.menu_scroll, 0u);
    // F11 on a front-end screen toggles full screen.
    app.win.window = std::make_unique<NullWindow>(WindowSize{8, 8});
    key_event(app, press("F11", SDL_SCANCODE_F11));
    EXPECT_TRUE(app.win.window->fullscreen());
}

TEST(WindowKeys, GroupsStoreTheSelectionAndSayWhichDigit) {
    App app = game_screen();
    app.win.now_ms = 500;
    app.game.selected = ObjectId{7};
    app.game.selection = {ObjectId{3}, ObjectId{9}};
    modifiers_changed(app.win, window_modifier::control);
    key_event(app, press("Digit0", SDL_SCANCODE_0));
    EXPECT_EQ(app.game.selection_groups[9],
              (std::vector<ObjectId>{ObjectId{7}, ObjectId{3}, ObjectId{9}}));
    EXPECT_EQ(app.game.status, "Group 0 set");
    modifiers_changed(app.win, window_modifier::super);
    key_event(app, press("Digit3", SDL_SCANCODE_3));
    EXPECT_EQ(app.game.selection_groups[2],
              (std::vector<ObjectId>{ObjectId{7}, ObjectId{3}, ObjectId{9}}));
    EXPECT_EQ(app.game.status, "Group 3 set");
    // An empty selection empties the group and says nothing.
    app.game.status.reset();
    app.game.selected.reset();
    app.game.selection.clear();
    modifiers_changed(app.win, window_modifier::control);
    key_event(app, press("Digit0", SDL_SCANCODE_0));
    EXPECT_TRUE(app.game.selection_groups[9].empty());
    EXPECT_FALSE(app.game.status);
}

TEST(WindowKeys, TheEscapeCascade) {
    App app = game_screen();
    app.game.pending_command = PanelCode::Move;
    app.game.status = "Choose a target";
    app.game.panel_page = 2;
    app.game.panel_tab = PanelTab::Sound;
    app.game.selected = ObjectId{5};
    const auto escape = [&] { key_event(app, press("Escape", SDL_SCANCODE_ESCAPE)); };
    escape();
    EXPECT_FALSE(app.game.pending_command);
    EXPECT_FALSE(app.game.status);
    EXPECT_EQ(app.game.panel_page, 2);
    escape();
    EXPECT_EQ(app.game.panel_page, 0);
    EXPECT_EQ(app.game.panel_tab, PanelTab::Sound);
    escape();
    EXPECT_EQ(app.game.panel_tab, PanelTab::Object);
    EXPECT_TRUE(app.game.selected);
    escape();
    EXPECT_FALSE(app.game.selected);
    escape();
    EXPECT_FALSE(app.win.quit_requested);
    // Without the front-end resources nothing is left to go back to.
    app.front.menus.reset();
    escape();
    EXPECT_TRUE(app.win.quit_requested);
}

TEST(WindowKeys, PauseAndTheBeginOverlay) {
    App app = game_screen();
    key_event(app, press("Pause", SDL_SCANCODE_PAUSE));
    EXPECT_TRUE(app.game.paused);
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("KeyP", SDL_SCANCODE_P));
    EXPECT_FALSE(app.game.paused);
    // Alt+B shows the overlay and hides it again.
    key_event(app, press("KeyB", SDL_SCANCODE_B));
    EXPECT_TRUE(app.game.awaiting_begin);
    key_event(app, press("KeyB", SDL_SCANCODE_B));
    EXPECT_FALSE(app.game.awaiting_begin);
    modifiers_changed(app.win, 0);
    // While it shows, each of the keys that begin clears it and does nothing
    // else: the selection stays, the bar stays, nothing is typed.
    const struct {
        std::string_view code;
        std::uint32_t number;
    } begins[] = {{"Enter", SDL_SCANCODE_RETURN},
                  {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
                  {"Space", SDL_SCANCODE_SPACE},
                  {"Escape", SDL_SCANCODE_ESCAPE}};
    for (const auto& key : begins) {
        SCOPED_TRACE(key.code);
        app.game.awaiting_begin = true;
        app.game.selected = ObjectId{1};
        key_event(app, press(key.code, key.number));
        EXPECT_FALSE(app.game.awaiting_begin);
        EXPECT_TRUE(app.game.selected);
        EXPECT_FALSE(app.game.bar_hidden);
        key_event(app, release(key.code, key.number));
    }
    // Another key leaves it shown.
    app.game.awaiting_begin = true;
    key_event(app, press("KeyZ", SDL_SCANCODE_Z, "z"));
    EXPECT_TRUE(app.game.awaiting_begin);
    // A front-end screen has no overlay to show.
    app.game.awaiting_begin = false;
    app.front.screen = ScreenState{.screen = MenuScreen::Main};
    modifiers_changed(app.win, window_modifier::alt);
    key_event(app, press("KeyB", SDL_SCANCODE_B));
    EXPECT_FALSE(app.game.awaiting_begin);
    modifiers_changed(app.win, 0);
    app.front.screen = ScreenState{.screen = MenuScreen::None};
    // Repetitions stop before the game keys.
    key_event(app, press("Pause", SDL_SCANCODE_PAUSE, {}, true));
    EXPECT_FALSE(app.game.paused);
}

} // namespace
} // namespace saltmarch
