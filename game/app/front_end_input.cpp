/*
 * Turns held keys into menu actions on the front-end screens, once a frame. run_front_end_input
 * repeats a held list arrow or drop-down step, registers the shown screen's keys when the screen
 * has changed, then passes the actions fired by the control table to carry_out. Presses and
 * releases meet through state kept in the front-end record, such as pressed_button, map_tick_armed
 * and the drop-down's repeat fields. Text editing and the seat-kind list add keys of their own to
 * the same table, and a removal has to name the same key and action as the add.
 */
#include "game/app/front_end_input.hpp"

#include "game/app/app.hpp"
#include "game/app/menu_actions.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/mission_preview.hpp"
#include "game/app/rules/menu_rules.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/text_fields.hpp"
#include "game/app/window_pointer.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/page_hit.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace saltmarch {

namespace {

namespace key {
constexpr std::uint8_t escape = 1, q = 16, o = 24, enter = 28, a = 30, s = 31, j = 36, l = 38,
                       c = 46, b = 48, n = 49, m = 50, alt = 56, space = 57, home = 199, up = 200,
                       left = 203, right = 205, end = 207, down = 208, insert = 210, del = 211,
                       backspace = 14;
} // namespace key

// The editing keys and their byte actions, in the order they are added.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 11> text_edit_keys{{
    {key::escape, 53},
    {key::up, 58},
    {key::down, 59},
    {key::right, 60},
    {key::left, 61},
    {key::home, 62},
    {key::end, 63},
    {key::enter, 57},
    {key::insert, 56},
    {key::backspace, 54},
    {key::del, 55},
}};

constexpr std::uint8_t edit_flags = kControlRepeat | kControlExclusive;
// The screens' own keys are added on layer 0 and the drop-down's on 1, so a focused field's keys
// lie over both.
constexpr std::uint32_t edit_layer = 255;
// Above the screen's own keys, so that a screen's suspended layer never
// holds the list's keys back.
constexpr std::uint32_t dropdown_layer = 1;
// A drop-down step is made at once on the press, again after 500 ms, and then every 50 ms while
// the key is held.
constexpr std::uint64_t first_repeat_ms = 500;
constexpr std::uint64_t repeat_ms = 50;
constexpr std::uint64_t main_list_extra_ms = 25;

const ControlAction none{};

void add(App& app, const KeyState& keys, std::uint8_t k, std::uint8_t modifier, ControlAction press,
         ControlAction release = {}) {
    add_control(app.front.controls, 0, k, modifier, 0, press, release, keys);
}

// A button pressed by its key and performed on the key's release.
void add_button(App& app, const KeyState& keys, std::uint8_t k, std::uint8_t modifier,
                std::string_view label) {
    add(app, keys, k, modifier, ControlAction::text(0, label), ControlAction::text(1, label));
}
// Performed on the press itself, so no button is shown held down and no release is waited for.
void add_at_once(App& app, const KeyState& keys, std::uint8_t k, std::string_view label) {
    add(app, keys, k, 0, ControlAction::text(2, label));
}
// The press only arms the toggle (8); the release flips it (9).
void add_map_tick(App& app, const KeyState& keys) {
    add(app, keys, key::a, key::alt, ControlAction::plain(8), ControlAction::plain(9));
}

// True only for a campaign mission whose number is not 0, whose briefing then gets no Escape key.
// A pick outside the list, or a mission without a campaign number, gives false and keeps Cancel.
bool later_campaign_briefing(const FrontEnd& front) {
    if (front.mission_pick >= front.missions.size()) return false;
    const auto number = menu_campaign_number(front.missions[front.mission_pick]);
    return number && *number != 0;
}

// Starts from an empty table, so keys of the previous screen, an open list or a text field do not
// carry over. A screen without a case below ends up with no keys of its own. Recording the screen
// here is what keeps the next frame from registering it again.
void register_screen(App& app, const KeyState& keys) {
    app.front.controls.controls.clear();
    app.front.controls.changed = true;
    app.front.controls_screen = app.front.screen.screen;
    switch (app.front.screen.screen) {
    case MenuScreen::Main:
        add_button(app, keys, key::b, key::alt, "Best Conquerors");
        add_button(app, keys, key::s, key::alt, "Start scenario");
        add_button(app, keys, key::l, key::alt, "Load game");
        add_button(app, keys, key::c, key::alt, "Custom missions");
        add_button(app, keys, key::m, key::alt, "MultiPlayer game");
        add_button(app, keys, key::q, key::alt, "Quit game");
        break;
    case MenuScreen::MissionList:
        add_button(app, keys, key::s, key::alt, "Start");
        add_button(app, keys, key::escape, 0, "Cancel");
        add_map_tick(app, keys);
        break;
    case MenuScreen::SavedGames:
        add_button(app, keys, key::l, key::alt, "Load");
        add_button(app, keys, key::escape, 0, "Cancel");
        add_map_tick(app, keys);
        break;
    case MenuScreen::Briefing:
        add_at_once(app, keys, key::enter, "Start");
        add_at_once(app, keys, key::space, "Start");
        add_button(app, keys, key::s, key::alt, "Start");
        if (!later_campaign_briefing(app.front)) add_button(app, keys, key::escape, 0, "Cancel");
        break;
    case MenuScreen::Outcome:
        // Enter is then in the table twice, as the editing action 57 and as OK; the editing one is
        // on the higher layer.
        if (app.front.best_entry && app.front.best_entry->editing)
            add_text_edit_controls(app.front, app.win);
        add_button(app, keys, key::o, key::alt, "OK");
        add_at_once(app, keys, key::enter, "OK");
        break;
    case MenuScreen::BestPlayers:
        add_button(app, keys, key::o, key::alt, "OK");
        add_at_once(app, keys, key::escape, "OK");
        add_at_once(app, keys, key::enter, "OK");
        add_at_once(app, keys, key::space, "OK");
        break;
    case MenuScreen::Connection:
        add_button(app, keys, key::n, key::alt, "New");
        add_button(app, keys, key::j, key::alt, "Join");
        add_button(app, keys, key::escape, 0, "Cancel");
        if (app.front.name_editing) add_text_edit_controls(app.front, app.win);
        break;
    default:
        break;
    }
}

// Finds the first button with exactly this text. A label the page does not show gives none, so a
// key for an absent button presses nothing.
std::optional<std::uint64_t> button_index(const ScreenPage& page, std::string_view label) {
    const auto found = std::ranges::find(page.buttons, label, &PageButton::text);
    if (found == page.buttons.end()) return std::nullopt;
    return static_cast<std::uint64_t>(found - page.buttons.begin());
}

std::string_view label_of(const ControlAction& action) {
    const auto* text = std::get_if<std::string_view>(&action.payload);
    return text ? *text : std::string_view{};
}

void edit_field(App& app, std::uint8_t action) {
    if (!app.front.menus) return;
    // The caret's time restarts with each editing key, whether or not the text changes.
    app.win.caret_from_ms = app.win.now_ms;
    const TextFont& font = app.front.menus->body_font;
    if (app.front.screen.screen == MenuScreen::Connection && app.front.name_editing) {
        edit_text_field(action, app.front.name_field, app.front.name_field_state, font,
                        name_field_width);
    } else if (app.front.screen.screen == MenuScreen::Outcome && app.front.best_entry) {
        edit_text_field(action, app.front.best_entry->name, app.front.best_entry->field, font,
                        best_name_width);
    }
}

// Handles the actions that end or submit a field itself and hands the cursor and delete keys to
// edit_field. Escape (53) ends the typing, Insert (56) is taken without effect, and Enter (57)
// acts as New on the connection screen or stores the name on the outcome screen.
void byte_action(App& app, std::uint8_t action) {
    switch (action) {
    case 53:
        end_text_entry(app.front, app.win);
        break;
    case 56:
        break;
    case 57:
        if (app.front.screen.screen == MenuScreen::Connection) {
            menu_action(app, app.front.screen, "New");
        } else if (app.front.screen.screen == MenuScreen::Outcome && app.front.best_entry) {
            store_best_name(app.front);
        }
        break;
    default:
        edit_field(app, action);
        break;
    }
}

// Moves the highlight without wrapping: with five rows, a step of 1 from row 4 stays on 4, and -1
// from row 0 stays on 0. An empty list returns early because the clamp's upper bound would be -1,
// below its lower one.
void dropdown_step(Dropdown& open, std::int32_t step) {
    const auto rows = static_cast<std::int64_t>(open.choices.size());
    if (rows == 0) return;
    const std::int64_t moved = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::min<std::uint64_t>(open.highlighted, INT32_MAX)) + step, 0,
        rows - 1);
    open.highlighted = static_cast<std::uint64_t>(moved);
}

// The tag picks the deed and the payload carries its detail: a label for 0 to 2, a byte for 3, a
// row step for 6. A payload of the wrong kind does nothing for 3 and counts as a step of 0 for 6.
void carry_out(App& app, const ControlAction& action) {
    switch (action.tag) {
    case 0:
        // Only one button can be held at a time; a second key pressed meanwhile is ignored.
        if (!app.front.pressed_button)
            app.front.pressed_button = button_index(
                build_page(app.front, app.game, app.win, app.game_data.get(), app.front.screen),
                label_of(action));
        break;
    case 1: {
        if (!app.front.pressed_button) break;
        const ScreenState state = app.front.screen;
        // The release counts only if its label is still at the index that was pressed. With Start
        // held by Alt+S, releasing the key of another button leaves Start pressed.
        if (button_index(build_page(app.front, app.game, app.win, app.game_data.get(), state),
                         label_of(action)) != app.front.pressed_button)
            break;
        // Cleared before the action runs, since the action may change the screen, where the old
        // index would point at another button. The state is a copy for the same reason.
        app.front.pressed_button.reset();
        menu_action(app, state, label_of(action));
        break;
    }
    case 2:
        menu_action(app, app.front.screen, label_of(action));
        break;
    case 3:
        if (const auto* byte = std::get_if<std::uint8_t>(&action.payload)) byte_action(app, *byte);
        break;
    case 4:
        if (app.front.dropdown) close_dropdown(app.front, app.win);
        break;
    case 5:
        if (app.front.dropdown)
            pick_choice(app.front, app.game, app.win, app.game_data.get(),
                        app.front.dropdown->highlighted);
        break;
    case 6:
        if (app.front.dropdown) {
            const auto* n = std::get_if<std::int32_t>(&action.payload);
            const std::int32_t step = n ? *n : 0;
            dropdown_step(*app.front.dropdown, step);
            app.front.dropdown->repeat_on = true;
            app.front.dropdown->repeat_step = step;
            app.front.dropdown->repeat_at_ms = app.win.now_ms + first_repeat_ms;
        }
        break;
    case 7:
        if (app.front.dropdown) app.front.dropdown->repeat_on = false;
        break;
    case 8:
        app.front.map_tick_armed = true;
        break;
    case 9:
        // A release without an earlier press here, such as one begun before the key was
        // registered, does not flip the markers.
        if (app.front.map_tick_armed) {
            app.front.map_tick_armed = false;
            flip_map_tick(app.front, app.game, app.game_data.get(), app.settings_place());
        }
        break;
    default:
        break;
    }
}

bool sub_state_counts(MenuScreen screen) {
    return screen == MenuScreen::MissionList || screen == MenuScreen::SavedGames ||
           screen == MenuScreen::Outcome || screen == MenuScreen::MultiplayerSetup;
}

// Scrolls again while the pointer rests on the arrow that was pressed. If it has slid off, the due
// time still moves on but nothing scrolls; back on the same arrow, the repeating resumes.
void repeat_held_arrow(App& app) {
    HeldArrow& held = app.front.held_arrow;
    if (held.kind != 3 || !app.win.pointer || app.win.now_ms < held.repeat_at_ms) return;
    const auto list = static_cast<PageList>(held.list);
    // Counted from now and not from the missed due time, so a slow frame gives one step and not a
    // burst. At 1000 ms the main list is next due at 1075, the others at 1050.
    held.repeat_at_ms =
        app.win.now_ms + repeat_ms + (list == PageList::Main ? main_list_extra_ms : 0);
    const ScreenState state = app.front.screen;
    const ScreenPage page = build_page(app.front, app.game, app.win, app.game_data.get(), state);
    const WindowPoint at = menu_point(app.win, *app.win.pointer);
    const MenuAction hit = hit_widget(button_sizes(*app.front.menus), page,
                                      static_cast<float>(at.x), static_cast<float>(at.y));
    const auto* arrow = std::get_if<ScrollAction>(&hit);
    if (!arrow || arrow->list != list || arrow->step != held.direction) return;
    scroll_list(app.front, app.game, app.win, state, page, list, arrow->step);
}

void repeat_dropdown(App& app) {
    if (!app.front.dropdown || !app.front.dropdown->repeat_on ||
        app.win.now_ms < app.front.dropdown->repeat_at_ms)
        return;
    dropdown_step(*app.front.dropdown, app.front.dropdown->repeat_step);
    app.front.dropdown->repeat_at_ms = app.win.now_ms + repeat_ms;
}

} // namespace

void flip_map_tick(FrontEnd& front, GameSession& game, const GameData* data,
                   const SettingsPlace& place) {
    // Flipped first, so that the value saved and the overlay built below both follow the new
    // choice.
    game.panels.map_tick = !game.panels.map_tick;
    // A choice made in the menus is kept as the settings panel's are.
    save_panel_settings(place, game.panels);
    build_preview_overlay(front, game, data);
    if (front.screen.screen == MenuScreen::MissionList) human_start_view(front, game, data);
}

KeyState held_scan_codes(const WindowState& win) {
    KeyState keys{};
    // Key names not meant for controls are skipped. Two window keys with the same scan code set
    // the same entry, so either one counts as held.
    for (const KeyName& name : key_names)
        if (name.controls && win.held_keys.contains(name.window_key)) keys[name.scan] = 1;
    return keys;
}

void add_text_edit_controls(FrontEnd& front, const WindowState& win) {
    const KeyState keys = held_scan_codes(win);
    for (const auto& [k, action] : text_edit_keys)
        add_control(front.controls, edit_flags, k, 0, edit_layer, ControlAction::command(action),
                    none, keys);
}

// The typed text is kept; only the editing flag and the keys go. On other screens, or on the
// outcome screen without a row being named, the controls are left alone.
void end_text_entry(FrontEnd& front, const WindowState& win) {
    if (!front.menus) return;
    if (front.screen.screen == MenuScreen::Connection) {
        front.name_editing = false;
    } else if (front.screen.screen == MenuScreen::Outcome && front.best_entry) {
        front.best_entry->editing = false;
    } else {
        return;
    }
    const KeyState keys = held_scan_codes(win);
    for (const auto& [k, action] : text_edit_keys)
        remove_control(front.controls, k, 0, ControlAction::command(action), keys);
}

// Undoes open_dropdown: the four keys are removed by the same key and press action they were added
// with, and only then are the screen's keys resumed. Marking the table changed ends this frame's
// run of actions, whose cursor was walking the old table.
void close_dropdown(FrontEnd& front, const WindowState& win) {
    if (!front.dropdown) return;
    front.dropdown.reset();
    const KeyState keys = held_scan_codes(win);
    remove_control(front.controls, key::enter, 0, ControlAction::plain(5), keys);
    remove_control(front.controls, key::up, 0, ControlAction::number(-1), keys);
    remove_control(front.controls, key::down, 0, ControlAction::number(1), keys);
    remove_control(front.controls, key::escape, 0, ControlAction::plain(4), keys);
    front.controls.changed = true;
    resume_controls(front.controls);
}

void open_dropdown(FrontEnd& front, const WindowState& win, std::uint64_t seat) {
    if (seat >= front.seats.size()) return;
    std::vector<std::uint8_t> choices;
    // With a first number of 0 or a second that is not 0, a seat may be disabled, Human or any AI.
    // Otherwise, as with 1 and 0, only the AI strengths are offered, and a Human seat opens
    // nothing. Kind 1 is not offered in either case.
    if (front.mission_header[0] == 0 || front.mission_header[1] != 0) {
        choices = {0, 2, 3, 4, 5};
    } else if (front.seats[seat].kind != 2) {
        choices = {3, 4, 5};
    } else {
        return;
    }
    // Both refusals return before this point, so the screen's keys are suspended only when a list
    // really opens and close_dropdown will resume them.
    suspend_controls(front.controls);
    const KeyState keys = held_scan_codes(win);
    add_control(front.controls, kControlExclusive, key::escape, 0, dropdown_layer,
                ControlAction::plain(4), none, keys);
    add_control(front.controls, 0, key::enter, 0, dropdown_layer, ControlAction::plain(5), none,
                keys);
    // The release action 7 stops the repeat that the press started.
    add_control(front.controls, 0, key::up, 0, dropdown_layer, ControlAction::number(-1),
                ControlAction::plain(7), keys);
    add_control(front.controls, 0, key::down, 0, dropdown_layer, ControlAction::number(1),
                ControlAction::plain(7), keys);
    Dropdown open;
    open.choices = std::move(choices);
    open.seat = seat;
    open.left = 215;
    // Rows are 27 apart: seat 0 opens at 258, seat 3 at 339. Seat 10 would be at 528, so its list
    // is raised to 441 with three choices or 397 with five. The highlight starts on the first
    // choice, whatever the seat's present kind.
    open.top = 258 + 27 * static_cast<float>(seat);
    if (seat == 10) open.top -= open.choices.size() == 3 ? 87.0F : 131.0F;
    front.dropdown = std::move(open);
}

void pick_choice(FrontEnd& front, const GameSession& game, const WindowState& win,
                 const GameData* data, std::uint64_t row) {
    if (!front.dropdown) return;
    const Dropdown& open = *front.dropdown;
    // A row or seat out of range closes the list and changes nothing.
    if (open.seat >= front.seats.size() || row >= open.choices.size()) {
        close_dropdown(front, win);
        return;
    }
    const std::uint8_t choice = open.choices[row];
    SetupSeat& seat = front.seats[open.seat];
    if (choice != seat.kind) {
        const std::uint8_t old = seat.kind;
        if (choice == 2) {
            // There is one Human seat at most, so the previous one becomes AI Weak and loses its
            // name before this seat takes the typed one. The search cannot hit this seat, whose
            // kind is known to differ from the choice.
            for (SetupSeat& other : front.seats)
                if (other.kind == 2) {
                    other.kind = 3;
                    other.name.clear();
                    break;
                }
            seat.name = front.name_field;
        } else {
            seat.name.clear();
        }
        seat.kind = choice;
        // The markers and the start view are redone when a seat comes into play, leaves it or
        // becomes Human. A change between AI strengths, such as 3 to 5, needs neither.
        if (old == 0 || choice == 2 || choice == 0) {
            build_preview_overlay(front, game, data);
            human_start_view(front, game, data);
        }
    }
    // Closing comes last because it destroys the drop-down that `open` refers to.
    close_dropdown(front, win);
}

void run_front_end_input(App& app) {
    repeat_held_arrow(app);
    repeat_dropdown(app);
    if (app.front.screen.game() || !app.front.menus || app.media.playing_video) return;
    const KeyState keys = held_scan_codes(app.win);
    // Happens once per screen change: an action that switches the screen ends the loop below, and
    // the new screen's keys are registered on the next frame.
    if (app.front.controls_screen != app.front.screen.screen) register_screen(app, keys);
    app.win.typed_text.clear();
    // Reset after the registration, which sets it; otherwise the loop would stop after its first
    // action.
    app.front.controls.changed = false;
    // The repeats are taken out of the window state, so each is seen by one frame only.
    const std::vector<std::uint8_t> repeats = std::move(app.win.repeat_keys);
    app.win.repeat_keys.clear();
    std::size_t cursor = 0;
    // Carries out the fired actions one by one, the cursor keeping the place between calls, until
    // none is left. It stops early once the table or the screen has changed, because the remaining
    // keys belonged to the old one. On the four screens of sub_state_counts a changed flag stops
    // it too.
    for (;;) {
        const ScreenState before = app.front.screen;
        const ControlAction action = next_fired_action(app.front.controls, keys, repeats, cursor);
        if (action.none()) break;
        carry_out(app, action);
        if (app.front.controls.changed || app.front.screen.screen != before.screen) break;
        if (sub_state_counts(before.screen) && app.front.screen.flag != before.flag) break;
    }
}

} // namespace saltmarch
