/*
 * Turns key, modifier and focus events into changes of the application record. key_event updates
 * the held keys first and then hands each press to route_press, which offers it to a chain of
 * handlers in a fixed order, from the menu text fields and a waiting question down to the game
 * screen's own keys. A handler that returns true ends the chain, so moving one changes who gets a
 * key. Since held_keys is filled before the routing, the text handlers take a key they have used
 * out of it again.
 */
#include "game/app/window_keys.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/game_start.hpp"
#include "game/app/hotkey_buttons.hpp"
#include "game/app/key_services.hpp"
#include "game/app/play.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/rules/camera_moves.hpp"
#include "game/app/rules/input_rules.hpp"
#include "game/app/rules/menu_rules.hpp"
#include "game/app/rules/typed_text.hpp"
#include "game/app/saving.hpp"
#include "game/app/status.hpp"
#include "game/app/view_modes.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/music.hpp"
#include "game/net/session.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/key_tables.hpp"
#include "game/ui/settings_panel.hpp"

#include <fmt/format.h>

#include <string_view>

namespace saltmarch {

namespace {

using window_events::Key;

// has() accepts either bit, so the Ctrl shortcuts work with Control and with Super.
constexpr std::uint32_t ctrl_bits = window_modifier::control | window_modifier::super;
constexpr float zoom_step = 1.15F;
// The inverse of zoom_step: 1.15 times 0.86956525 is 1, so one step in and one step out cancel.
constexpr float zoom_back = 0.86956525F;

bool is_enter(std::string_view code) {
    return code == "Enter" || code == "NumpadEnter";
}

// True when at least one of the bits is down; it does not ask for all of them.
bool has(const WindowState& win, std::uint32_t bits) {
    return (win.modifiers & bits) != 0;
}

// For a press that was used up as text or as an answer: key_event has already put it among the
// held keys, and it would count as held there until its release.
void release_key(WindowState& win, const Key& key) {
    win.held_keys.erase(key.number);
}

void toggle_fullscreen(WindowState& win) {
    if (win.window) win.window->set_fullscreen(!win.window->fullscreen());
}

// The early return keeps set_shift_mode from running when the mode is off already.
void shift_mode_off(App& app) {
    if (!app.win.shift_mode) return;
    app.win.shift_mode = false;
    set_shift_mode(app.game, app.win, false);
}

// Whether a waiting question took the key; every key is swallowed then.
bool question_key(App& app, const Key& key) {
    if (app.game.pending_confirm == ConfirmBox::None) return false;
    // A box with two buttons ignores Enter and wants Y or N; a box with one button takes Enter
    // alone.
    if (two_buttons(app.game.pending_confirm)) {
        if (key.code == "KeyY") {
            answer_dialog(app, true);
        } else if (key.code == "KeyN") {
            // No closes the box here without going through answer_dialog. Button 2 means that
            // neither button is pressed, the same value the pointer code uses.
            app.game.pending_confirm = ConfirmBox::None;
            app.game.dialog_button = 2;
        }
    } else if (is_enter(key.code)) {
        answer_dialog(app, true);
    }
    return true;
}

// Alt+B shows or hides the begin overlay; while it is shown, the keys that
// begin clear it and do nothing else.
bool begin_overlay_key(App& app, const Key& key) {
    if (!app.front.screen.game()) return false;
    // Tested before awaiting_begin, so the same keys can both show and hide the overlay.
    if (key.code == "KeyB" && has(app.win, window_modifier::alt)) {
        app.game.awaiting_begin = !app.game.awaiting_begin;
        return true;
    }
    if (!app.game.awaiting_begin) return false;
    // Other keys leave the overlay up and go on to the later handlers.
    if (!is_enter(key.code) && key.code != "Space" && key.code != "Escape") return false;
    app.game.awaiting_begin = false;
    release_key(app.win, key);
    return true;
}

// An absent chat_line means that no line is open, while an empty string is an open line with
// nothing typed. Once the line is open every key is taken, so F1 or a digit does not reach the
// game keys.
bool chat_key(App& app, const Key& key) {
    if (!app.front.screen.game() || app.game.session == nullptr) return false;
    if (!app.game.chat_line) {
        // Alt+Enter is declined while no line is open, because game_key uses it for full screen.
        if (!is_enter(key.code) || has(app.win, window_modifier::alt)) return false;
        app.game.chat_line.emplace();
        set_status(app.game, app.win, chat_prompt(""));
    } else if (key.code == "Backspace") {
        remove_last_character(*app.game.chat_line);
        set_status(app.game, app.win, chat_prompt(*app.game.chat_line));
    } else if (is_enter(key.code)) {
        // The trimmed text is copied before the reset below destroys the line it comes from.
        const std::string said(trim_white_space(*app.game.chat_line));
        app.game.chat_line.reset();
        // A line of white space alone closes without sending anything.
        if (said.empty()) {
            clear_status(app.game);
        } else {
            send_chat(*app.game.session, said);
            set_status(app.game, app.win, fmt::format("You: {}", said));
        }
    } else if (key.code == "Escape") {
        app.game.chat_line.reset();
        clear_status(app.game);
    } else {
        // A key without text, or one the line does not take, changes nothing but is still used up.
        if (key.text && chat_line_takes(*app.game.chat_line))
            push_printable(*app.game.chat_line, *key.text);
        set_status(app.game, app.win, chat_prompt(*app.game.chat_line));
    }
    release_key(app.win, key);
    return true;
}

// Active only while the shown bar has the File tab open in Save mode. Presses with Control or
// Super are declined, so Ctrl+S still reaches the quick save.
bool save_name_key(App& app, const Key& key) {
    if (!app.front.screen.game() || app.game.bar_hidden || app.game.panel_tab != PanelTab::File ||
        app.game.file_mode != FileMode::Save || has(app.win, ctrl_bits))
        return false;
    const std::string text = key.text ? printable_text(*key.text) : std::string();
    // These two count as used even when they carry no printable text.
    const bool special = key.code == "Backspace" || is_enter(key.code);
    if (key.code == "Backspace") {
        remove_last_character(app.front.save_name);
    } else if (is_enter(key.code)) {
        file_panel_action(app.front, app.game, app.win, app.game_data.get(), app.saves_folder(),
                          FileMode::Save, app.front.save_name);
    } else if (save_name_takes(app.front.save_name)) {
        app.front.save_name += text;
    }
    // A key without printable text goes on to the game keys. Text that save_name_takes refused is
    // dropped but still counts as used, so it triggers no command.
    if (text.empty() && !special) return false;
    release_key(app.win, key);
    return true;
}

// Declared ahead because address_key passes Escape and F11 on to it.
void front_end_key(App& app, const Key& key);

// The address field takes the typed text; the screen's own keys (Escape back
// to the main menu, F11) still act while it has them.
void address_key(App& app, const Key& key) {
    if (key.code == "Escape" || key.code == "F11") {
        front_end_key(app, key);
    } else if (key.code == "Backspace") {
        remove_last_character(app.front.address_input);
    } else if (key.text && address_takes(app.front.address_input, *key.text)) {
        app.front.address_input += *key.text;
    }
}

// Escape acts on the two multiplayer screens only; elsewhere in the front end it does nothing
// here. The scroll is reset with the screen, so the next page does not start at the old offset.
void front_end_key(App& app, const Key& key) {
    if (key.code == "F11") {
        toggle_fullscreen(app.win);
    } else if (key.code == "Escape" &&
               (app.front.screen.screen == MenuScreen::MultiplayerSetup ||
                app.front.screen.screen == MenuScreen::MultiplayerWaiting)) {
        app.front.screen = ScreenState{};
        app.front.menu_scroll = 0;
    }
}

// Asked in two places: game_key keeps Escape away from the buttons while this holds, and
// escape_cascade then uses the key to end the loading.
bool loading_panel_open(const GameSession& game) {
    return load_panel_of_selection(game).has_value();
}

// Whether the key pressed any command button of the focus object's panel.
bool press_shortcut_buttons(App& app, const Key& key) {
    auto play = play_of(app);
    // The lookup comes first so that a key no button answers to returns false and can still act as
    // a fixed key.
    if (!play || hotkey_buttons(*play, key.number).empty()) return false;
    press_hotkey(*play, key.number);
    return true;
}

// Without an audio device the switch does nothing, and neither the flag nor the status text
// changes.
void sound_switch(App& app) {
    if (app.media.audio == nullptr) return;
    app.media.muted = !app.media.muted;
    if (app.media.muted) {
        // Music and effects silent; the settings keep their levels.
        PanelSettings silent = app.game.panels;
        silent.music_volume = 0;
        silent.effects_volume = 0;
        // Either pointer stays null when its player, cue or sink does not exist.
        Sink* music = app.media.music_player ? &music_sink(*app.media.music_player) : nullptr;
        Sink* cue = app.media.cue && app.media.cue->sink ? &*app.media.cue->sink : nullptr;
        apply_volumes(silent, app.media.audio.get(),
                      VolumeTargets{app.media.music_gain, music, cue});
    } else {
        apply_app_volumes(app.game, app.media);
    }
    set_status(app.game, app.win, app.media.muted ? "Sound off" : "Sound on");
}

// Does nothing until the scene has recorded an attack.
void bring_last_hit_into_view(GameSession& game, const ScreenLayout& layout) {
    if (!game.scene || !game.scene->computer.last_attack) return;
    const Point at = *game.scene->computer.last_attack;
    centre_view_on(game.view, at.x, at.y, layout, map_size(*game.scene));
}

// Groups and bookmarks: whether the key was one.
bool group_or_bookmark_key(App& app, const Key& key, const ScreenLayout& layout) {
    if (const auto group = digit_group(key.code)) {
        if (has(app.win, ctrl_bits)) {
            // The single selected object goes in first, followed by the rest of the selection.
            std::vector<ObjectId> ids;
            if (app.game.selected) ids.push_back(*app.game.selected);
            ids.insert(ids.end(), app.game.selection.begin(), app.game.selection.end());
            app.game.selection_groups[*group] = ids;
            // The index becomes the digit shown: index 0 gives 1, and index 9 gives (9 + 1) % 10 =
            // 0. With nothing selected the group has just been emptied, and no message appears.
            if (!ids.empty())
                set_status(app.game, app.win, fmt::format("Group {} set", (*group + 1) % 10));
        } else {
            shift_mode_off(app);
            if (auto play = play_of(app)) recall_selection_group(*play, *group);
        }
        return true;
    }
    // The place in this table is the index into camera_marks, so F1 is mark 0 and F10 is mark 9.
    // F11 is left out and stays free for full screen.
    static constexpr std::string_view bookmark_keys[] = {"F1", "F2", "F3", "F4", "F5",
                                                         "F6", "F7", "F8", "F9", "F10"};
    for (std::size_t i = 0; i < std::size(bookmark_keys); ++i) {
        if (key.code != bookmark_keys[i]) continue;
        if (has(app.win, window_modifier::shift)) {
            // The mark is the middle of the view and not its corner: a view at x 100 that is 400
            // wide stores 300. Going back therefore centres on the same spot even if the zoom has
            // changed since.
            const Point extent = view_extent(app.game.view, layout);
            app.game.camera_marks[i] =
                Point{app.game.view.x + extent.x / 2.0F, app.game.view.y + extent.y / 2.0F};
        } else {
            shift_mode_off(app);
            // A key whose mark was never set moves nothing, yet it is still used up.
            if (app.game.camera_marks[i] && app.game.scene)
                centre_view_on(app.game.view, app.game.camera_marks[i]->x,
                               app.game.camera_marks[i]->y, layout, map_size(*app.game.scene));
        }
        return true;
    }
    return false;
}

// Zooms about the middle of the map view in window pixels: with view_x 200 and a width of 800, cx
// is 600.
void zoom(GameSession& game, float factor, const ScreenLayout& layout) {
    if (!game.scene) return;
    const float cx =
        static_cast<float>(layout.view_x) + static_cast<float>(layout.view_width) / 2.0F;
    const float cy =
        static_cast<float>(layout.view_y) + static_cast<float>(layout.view_height) / 2.0F;
    zoom_view_at(game.view, factor, cx, cy, layout, map_size(*game.scene));
}

void game_key(App& app, const Key& key) {
    const std::string_view code = key.code;
    const ScreenLayout layout =
        current_layout(app.front, app.game, frame_size(app.win, app.start_options));
    // Digits and F1 to F10 are taken first, so they never reach the command buttons.
    if (group_or_bookmark_key(app, key, layout)) return;
    // Escape may press a panel button only when no command is pending and no loading panel is
    // open. Otherwise it is kept for escape_cascade, which cancels those first.
    const bool escape_first_to_buttons =
        code == "Escape" && !app.game.pending_command && !loading_panel_open(app.game);
    // The buttons come before the fixed keys below: a key that presses one does nothing else.
    if ((code != "Escape" || escape_first_to_buttons) && press_shortcut_buttons(app, key)) return;

    if (code == "Equal" || code == "NumpadAdd") {
        zoom(app.game, zoom_step, layout);
    } else if (code == "Minus" || code == "NumpadSubtract") {
        zoom(app.game, zoom_back, layout);
    } else if (code == "Home") {
        // The factor undoes the present zoom: at zoom 2 it is 0.5, which leads back to 1.
        zoom(app.game, 1.0F / app.game.view.zoom, layout);
    } else if ((code == "Enter" && has(app.win, window_modifier::alt)) || code == "F11") {
        toggle_fullscreen(app.win);
    } else if (code == "KeyO" && has(app.win, ctrl_bits)) {
        quick_load(app);
    } else if (code == "KeyS" && has(app.win, ctrl_bits)) {
        quick_save(app.game, app.win, app.saves_folder());
    } else if (code == "Space") {
        toggle_bar(app.game, app.win, app.front, frame_size(app.win, app.start_options));
    } else if (code == "Tab") {
        toggle_radar(app.game, app.front, frame_size(app.win, app.start_options));
    } else if (code == "KeyM" && has(app.win, window_modifier::alt)) {
        sound_switch(app);
    } else if ((code == "KeyP" && has(app.win, window_modifier::alt)) || code == "Pause") {
        app.game.paused = !app.game.paused;
    } else if (code == "Backspace") {
        bring_last_hit_into_view(app.game, layout);
    } else if (code == "PageDown") {
        start_mission_at(app, 1);
    } else if (code == "PageUp") {
        start_mission_at(app, -1);
    } else if (code == "Escape") {
        escape_cascade(app);
    }
}

void route_press(App& app, const Key& key) {
    // During a transition a press does nothing more, though key_event has already noted the key as
    // held.
    if (app.win.transition != nullptr) return;
    const bool menus = app.front.menus != nullptr;
    // The menu fields come before the repeat check below, so a key kept down goes on reaching
    // them. A playing film keeps the keys from them.
    if (app.media.playing_video == nullptr && menus &&
        type_into_menu_field(app.front, app.game, app.win, key.code, key.text))
        return;
    if (question_key(app, key)) return;
    // These keys only raise the question; leaving waits for its answer. An open question has
    // swallowed the key above, so neither can replace it.
    if (app.front.screen.game() && has(app.win, window_modifier::alt)) {
        if (key.code == "KeyX") {
            app.game.pending_confirm = ConfirmBox::MainMenu;
            return;
        }
        if (key.code == "KeyQ") {
            app.game.pending_confirm = ConfirmBox::Quit;
            return;
        }
    }
    // Everything below sees only the first press of a key kept down. Without this, holding Alt+P
    // would switch the pause on and off with each repetition.
    if (key.repeat) return;
    if (app.media.playing_video != nullptr) {
        // A press of any key ends up here while a film plays; stop_video is also told whether it
        // was Escape.
        stop_video(app.media, key.code == "Escape");
        return;
    }
    if (begin_overlay_key(app, key)) return;
    if (chat_key(app, key)) return;
    if (save_name_key(app, key)) return;
    // Without menus there is no front end to serve, and the key goes to game_key whatever the
    // screen is.
    if (!app.front.screen.game() && menus) {
        if (app.front.screen.screen == MenuScreen::MultiplayerSetup)
            address_key(app, key);
        else
            front_end_key(app, key);
        return;
    }
    game_key(app, key);
}

} // namespace

// The release of a key may go to another window once the focus is lost, so nothing is left marked
// as held.
void focus_changed(WindowState& win, bool focused) {
    win.focused = focused;
    if (!focused) win.held_keys.clear();
}

// The new mask replaces the old one whole, so it must name each modifier still down.
void modifiers_changed(WindowState& win, std::uint32_t modifiers) {
    win.modifiers = modifiers;
    // The window misses the releases of keys held while the system has them.
    if (modifiers & window_modifier::super) win.held_keys.clear();
}

void key_event(App& app, const Key& key) {
    // An event without a code is dropped before it touches any state, releases included.
    if (key.code.empty()) return;
    const bool shift = key.code == "ShiftLeft" || key.code == "ShiftRight";
    // 0 is the left Shift and 1 the right, the order of WindowState::shift_down.
    const std::uint8_t side = key.code == "ShiftRight" ? 1 : 0;
    if (!key.pressed) {
        // A release only updates the held keys and Shift; it is never routed to a screen.
        release_key(app.win, key);
        if (shift) shift_key(app.game, app.win, app.front, app.media, side, false);
        return;
    }
    if (shift) shift_key(app.game, app.win, app.front, app.media, side, true);
    // With Super down the release may not arrive, so the key is not noted. This has to come before
    // route_press, whose handlers may take the key out again.
    if (!has(app.win, window_modifier::super)) app.win.held_keys.insert(key.number);
    // Repetitions are queued for the frame here even though most of route_press ignores them. Keys
    // without a scan code are left out.
    if (key.repeat) {
        if (const auto scan = scan_code(key.code)) app.win.repeat_keys.push_back(*scan);
    }
    route_press(app, key);
}

// Each step returns, so one press undoes one layer. With a panel page open on the Object tab and
// an object selected, the first press closes the page and the second clears the selection.
void escape_cascade(App& app) {
    if (app.game.pending_command) {
        app.game.pending_command.reset();
        clear_status(app.game);
        return;
    }
    if (loading_panel_open(app.game)) {
        if (auto play = play_of(app); play && app.game.selected) {
            // Loading is ended by an order like any other, which can be refused; the reason then
            // shows as the status.
            const Refusal refusal = issue_order(*play, Order{Order::EndLoad{*app.game.selected}});
            if (refusal) set_status(app.game, app.win, *refusal);
        }
        // The press ends here even when no order could be given, so it does not also close a page
        // or drop the selection.
        return;
    }
    if (app.game.panel_page != 0) {
        app.game.panel_page = 0;
        return;
    }
    if (app.game.panel_tab != PanelTab::Object) {
        app.game.panel_tab = PanelTab::Object;
        return;
    }
    if (app.game.selected || !app.game.selection.empty()) {
        app.game.selected.reset();
        app.game.selection.clear();
        return;
    }
    // Reached with nothing left to undo. Where menus exist the key does nothing; without them it
    // asks the loop to quit.
    if (app.front.menus == nullptr) app.win.quit_requested = true;
}

} // namespace saltmarch
