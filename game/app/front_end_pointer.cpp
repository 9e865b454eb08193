/*
 * Turns presses, releases, moves, drags and scroll steps of the pointer into changes of the front
 * end. The handlers build the page afresh from the current screen and ask which widget lies under
 * the point, so a hit matches what the state says now. A press acts at once on rows, options,
 * arrows, sliders and tabs, while for buttons, seats and the corner it only leaves a note in
 * FrontEnd. follow_menu_presses drops that note when the pointer leaves the widget, and
 * menu_release acts if it is still there. An open drop-down takes presses, moves and releases
 * before the page does.
 */
#include "game/app/front_end_pointer.hpp"

#include "game/app/app.hpp"
#include "game/app/front_end_input.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/game_start.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_actions.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/mission_preview.hpp"
#include "game/app/text_fields.hpp"
#include "game/app/window_pointer.hpp"
#include "game/ui/page_hit.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

namespace saltmarch {

namespace {

// The wait between choosing a row and the time its preview falls due.
constexpr std::uint64_t preview_delay_ms = 200;

// Needs front.menus for the button sizes, so callers check it first.
MenuAction hit_at(const FrontEnd& front, const ScreenPage& page, WindowPoint point) {
    return hit_widget(button_sizes(*front.menus), page, static_cast<float>(point.x),
                      static_cast<float>(point.y));
}

// A new request replaces the one before it, so stepping quickly through a list keeps moving the
// due time: a row chosen at 1000 ms falls due at 1200, and another chosen at 1100 makes that 1300.
// The description's scroll and the preview's start are cleared because they belonged to the
// mission shown before.
void request_preview(FrontEnd& front, const WindowState& win, std::size_t mission) {
    front.text_scroll = 0;
    front.start_view.reset();
    front.preview_request = PreviewRequest{mission, win.now_ms + preview_delay_ms};
}

} // namespace

// Takes the screen to show from `state`, not from front.screen, and writes it back with the new
// selection. A row past the end is still stored as the selection but leads to no mission, so no
// preview is asked for.
void select_row(FrontEnd& front, GameSession& game, const WindowState& win,
                const ScreenState& state, std::uint64_t row) {
    switch (state.screen) {
    case MenuScreen::MultiplayerSetup:
        if (row < front.multiplayer_missions.size()) {
            // Lowers the player count to the mission's limit but does not raise it: 6 players
            // become 4 on a mission for 4, and stay 4 when a mission for 8 is chosen next.
            game.players = std::min(game.players, front.multiplayer_missions[row].second);
        }
        break;
    case MenuScreen::SavedGames: {
        const std::vector<LoadRow> rows = load_rows(front, state.flag);
        if (row < rows.size()) {
            const std::optional<std::size_t> mission = entry_mission(front, rows[row]);
            if (mission) {
                const bool shown = front.preview && front.preview->mission == *mission;
                front.text_scroll = 0;
                front.start_view.reset();
                // Two rows can start the same mission, such as two saves of it; the preview
                // already there is kept and only its scroll and start are reset.
                if (!shown) request_preview(front, win, *mission);
            }
        }
        break;
    }
    case MenuScreen::MissionList: {
        const std::vector<std::size_t> rows = mission_list(front, state.flag);
        if (row < rows.size()) request_preview(front, win, rows[row]);
        break;
    }
    default:
        // Screens without a list here take the state as it is, and the row is ignored.
        front.screen = state;
        return;
    }
    ScreenState next = state;
    next.selection = row;
    front.screen = next;
}

namespace {

struct FieldBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool contains(WindowPoint p) const {
        // The edges themselves lie outside the box.
        return p.x > left && p.x < right && p.y > top && p.y < bottom;
    }
};

// The screen's text field: its box, its text, its state and its focus.
struct Field {
    FieldBox box;
    std::string* text = nullptr;
    TextFieldState* state = nullptr;
    bool* focus = nullptr;
};

// The result points into `front`, so it must not outlive the current screen or best_entry. Screens
// without a text field give nullopt.
std::optional<Field> screen_field(FrontEnd& front) {
    if (front.screen.screen == MenuScreen::Connection)
        return Field{
            {43, 256, 463, 280}, &front.name_field, &front.name_field_state, &front.name_editing};
    if (front.screen.screen == MenuScreen::Outcome && front.best_entry && front.menus) {
        const float f = style_font_height(front.menus->fonts, TextStyle{"MH", 2, 1});
        // The row is capped at 64 before it becomes a position. With a font height of 14 rows are
        // 20 apart, so row 2 has its box from 344 + 40 = 384 down to 399.
        const auto row = static_cast<float>(std::min<std::uint64_t>(front.best_entry->row, 64));
        const float top = 344 + (6 + f) * row;
        return Field{{410, top, 696, top + f + 1},
                     &front.best_entry->name,
                     &front.best_entry->field,
                     &front.best_entry->editing};
    }
    return std::nullopt;
}

void press_field(App& app, WindowPoint point) {
    std::optional<Field> field = screen_field(app.front);
    if (!field) return;
    if (field->box.contains(point)) {
        // The edit controls are added only when the field gains the focus; a further press inside
        // just moves the cursor.
        if (!*field->focus) {
            *field->focus = true;
            add_text_edit_controls(app.front, app.win);
        }
        if (app.front.menus)
            place_cursor(static_cast<float>(point.x), field->box.left, *field->text, *field->state,
                         app.front.menus->body_font);
    } else if (*field->focus) {
        // A press elsewhere ends the entry, and menu_press still passes it on to the page, so one
        // press can leave the field and hold a button.
        end_text_entry(app.front, app.win);
    }
}

// The drop-down's row under the point, the first that holds it.
std::optional<std::uint64_t> dropdown_row(const Dropdown& open, WindowPoint p) {
    const double left = open.left;
    const double top = open.top;
    if (p.x < left + 16 || p.x >= left + 126) return std::nullopt;
    // Rows are 21 high and begin 12 below the top. Neighbours share an edge, which goes to the
    // upper row: with the top at 100, row 0 spans 112 to 133 and a point at 133 is in row 0, not
    // row 1.
    for (std::uint64_t i = 0; i < open.choices.size(); ++i) {
        const double row_top = top + 12 + 21 * static_cast<double>(i);
        if (p.y >= row_top && p.y <= row_top + 21) return i;
    }
    return std::nullopt;
}

bool in_dropdown_box(const Dropdown& open, WindowPoint p) {
    // Three rows end 12 + 63 = 75 below the top, which leaves 12 beneath them in a box of 87. Any
    // other number of choices uses 131.
    const double height = open.choices.size() == 3 ? 87 : 131;
    return p.x > open.left && p.x < open.left + 146.0 && p.y > open.top && p.y < open.top + height;
}

// Needs an open drop-down. A press outside its box only closes it and does not reach the page
// beneath; a press inside the box but on no row changes nothing.
void press_dropdown(App& app, WindowPoint point) {
    Dropdown& open = *app.front.dropdown;
    if (!in_dropdown_box(open, point)) {
        close_dropdown(app.front, app.win);
        return;
    }
    if (const auto row = dropdown_row(open, point)) {
        // State 1 means a row is held; menu_release picks a choice only from this state.
        open.state = 1;
        open.pressed_row = *row;
        open.closing = false;
    }
}

// A new difficulty on the briefing starts the picked mission with it at once. Choosing the one in
// force does nothing, and values above 2 are refused before the cast to Difficulty.
void choose_difficulty(App& app, std::uint64_t value) {
    if (app.front.screen.screen != MenuScreen::Briefing || value > 2 ||
        value == difficulty_value(app.game.difficulty))
        return;
    app.game.difficulty = static_cast<Difficulty>(value);
    start_mission(app, app.front.mission_pick, std::nullopt);
}

void press_hit(App& app, const ScreenState& state, const ScreenPage& page, const MenuAction& hit) {
    if (const auto* row = std::get_if<ListRowAction>(&hit)) {
        select_row(app.front, app.game, app.win, state, row->row);
    } else if (const auto* option = std::get_if<OptionAction>(&hit)) {
        choose_difficulty(app, option->index);
    } else if (const auto* arrow = std::get_if<ScrollAction>(&hit)) {
        // The first step is taken on the press itself; the note below sets the next one 500 ms
        // later for an arrow that stays held.
        scroll_list(app.front, app.game, app.win, state, page, arrow->list, arrow->step);
        app.front.held_arrow = HeldArrow{.kind = 3,
                                         .list = static_cast<std::uint8_t>(arrow->list),
                                         .first = 0,
                                         .direction = arrow->step,
                                         .value = 0,
                                         .repeat_at_ms = app.win.now_ms + 500};
    } else if (const auto* slider = std::get_if<SliderAction>(&hit)) {
        set_slider(app.front, app.game, app.win, page, slider->kind, slider->position);
        // Keeps the slider's kind as a number for drag_menu_slider, which casts it back; 255 there
        // stands for no slider.
        app.front.pressed_control = static_cast<std::uint8_t>(slider->kind);
    } else if (const auto* tab = std::get_if<TabAction>(&hit)) {
        if (state.screen != MenuScreen::SavedGames) return;
        // The selection and all scroll positions go with the old tab, since they counted rows and
        // lines of another list.
        app.front.screen =
            ScreenState{.screen = MenuScreen::SavedGames,
                        .flag = static_cast<std::uint8_t>(std::min<std::uint64_t>(tab->kind, 2)),
                        .selection = std::nullopt};
        app.front.start_view.reset();
        app.front.menu_scroll = 0;
        app.front.text_scroll = 0;
    } else if (const auto* seat = std::get_if<SeatCellAction>(&hit)) {
        app.front.pressed_seat = PressedSeat{seat->seat, seat->column};
    } else if (std::holds_alternative<CornerAction>(hit)) {
        app.front.map_tick_armed = true;
    } else if (const auto* button = std::get_if<ButtonAction>(&hit)) {
        app.front.pressed_button = button->index;
    }
}

// Needs a pressed seat. The note is cleared first, so the press is over whichever way the checks
// below turn out. The release must fall on the cell that was pressed, and only column 0 opens a
// chooser.
void release_seat(App& app, const MenuAction& hit) {
    const PressedSeat pressed = *app.front.pressed_seat;
    app.front.pressed_seat.reset();
    const auto* seat = std::get_if<SeatCellAction>(&hit);
    if (!seat || seat->seat != pressed.value || seat->column != pressed.byte || seat->column != 0)
        return;
    // The seats can be changed only while the preview at hand is that of the game's own mission.
    const bool listed = app.front.preview && app.game.mission_index == app.front.preview->mission;
    if (app.front.dropdown || !listed ||
        seat->seat >= std::min<std::size_t>(app.front.seats.size(), 11))
        return;
    open_dropdown(app.front, app.win, seat->seat);
}

} // namespace

// An open drop-down swallows the press, and nothing is done while the game screen is up.
void menu_press(App& app, WindowPoint point) {
    if (app.front.dropdown) {
        press_dropdown(app, point);
        return;
    }
    if (app.front.screen.game()) return;
    // Comes before the page is built, so the page already reflects a focus gained or lost by this
    // press.
    press_field(app, point);
    if (!app.front.menus) return;
    // A copy, because press_hit changes front.screen while it still needs the state the page was
    // built from.
    const ScreenState state = app.front.screen;
    const ScreenPage page = build_page(app.front, app.game, app.win, app.game_data.get(), state);
    press_hit(app, state, page, hit_at(app.front, page, point));
}

void menu_release(App& app, WindowPoint menu_point) {
    if (app.front.dropdown) {
        Dropdown& open = *app.front.dropdown;
        const bool pressed = open.state == 1;
        // Any release ends the hold, on a row or not.
        open.state = 0;
        const auto row = dropdown_row(open, menu_point);
        // The choice counts only if the button comes up on the row held down.
        if (pressed && !open.closing && row && row == open.pressed_row) {
            open.highlighted = *row;
            pick_choice(app.front, app.game, app.win, app.game_data.get(), *row);
        }
        return;
    }
    if (app.front.screen.game() || !app.front.menus) return;
    const ScreenState state = app.front.screen;
    const ScreenPage page = build_page(app.front, app.game, app.win, app.game_data.get(), state);
    const MenuAction hit = hit_at(app.front, page, menu_point);
    if (app.front.pressed_seat) {
        release_seat(app, hit);
        return;
    }
    if (app.front.map_tick_armed) {
        app.front.map_tick_armed = false;
        if (std::holds_alternative<CornerAction>(hit))
            flip_map_tick(app.front, app.game, app.game_data.get(), app.settings_place());
        return;
    }
    if (!app.front.pressed_button) return;
    const std::uint64_t pressed = *app.front.pressed_button;
    // Cleared before menu_action runs, as the action may lead to another screen.
    app.front.pressed_button.reset();
    const auto* button = std::get_if<ButtonAction>(&hit);
    // The page was built again since the press and may have fewer buttons, so the index is checked
    // against it before use.
    if (!button || button->index != pressed || pressed >= page.buttons.size()) return;
    menu_action(app, state, page.buttons[pressed].text);
}

void follow_menu_presses(FrontEnd& front, const GameSession& game, const WindowState& win,
                         const GameData* data, WindowPoint menu_point) {
    if (front.dropdown) {
        Dropdown& open = *front.dropdown;
        const auto row = dropdown_row(open, menu_point);
        if (!row || open.state != 1 || open.pressed_row != open.highlighted) return;
        // The highlight moves one row at a time: from row 2 it follows the pointer to row 1 or 3,
        // but a jump to row 5 leaves it. Adding on either side avoids subtracting from an unsigned
        // 0.
        if (*row + 1 == open.highlighted || open.highlighted + 1 == *row) {
            open.highlighted = *row;
            open.pressed_row = *row;
        }
        return;
    }
    // With nothing held the page need not be built for each move.
    if (!front.pressed_button && !front.pressed_seat && !front.map_tick_armed) return;
    if (front.screen.game() || !front.menus) return;
    const MenuAction hit =
        hit_at(front, build_page(front, game, win, data, front.screen), menu_point);
    // A dropped press does not come back when the pointer returns to the widget.
    if (front.pressed_seat) {
        const auto* seat = std::get_if<SeatCellAction>(&hit);
        if (!seat || seat->seat != front.pressed_seat->value ||
            seat->column != front.pressed_seat->byte)
            front.pressed_seat.reset();
    }
    if (front.map_tick_armed && !std::holds_alternative<CornerAction>(hit))
        front.map_tick_armed = false;
    if (front.pressed_button) {
        const auto* button = std::get_if<ButtonAction>(&hit);
        if (!button || button->index != *front.pressed_button) front.pressed_button.reset();
    }
}

void drag_menu_slider(FrontEnd& front, GameSession& game, const WindowState& win,
                      const GameData* data, WindowPoint menu_point) {
    if (front.pressed_control == 255 || front.screen.game() || !front.menus) return;
    const ScreenPage page = build_page(front, game, win, data, front.screen);
    const auto kind = static_cast<PageList>(front.pressed_control);
    const auto slider = std::ranges::find(page.sliders, kind, &Slider::kind);
    if (slider == page.sliders.end() || slider->count == 0) return;
    const std::uint64_t position = slider_position(*slider, static_cast<float>(menu_point.x),
                                                   static_cast<float>(menu_point.y));
    // The pointer may move without reaching a new position; setting the same one would still write
    // the preview's start.
    if (position == slider->value) return;
    set_slider(front, game, win, page, kind, position);
}

// The drop-down stays open while the pointer is over its box; with no pointer known it closes.
void close_popup(FrontEnd& front, const WindowState& win) {
    if (!front.dropdown) return;
    if (win.pointer && in_dropdown_box(*front.dropdown, menu_point(win, *win.pointer))) return;
    close_dropdown(front, win);
}

void scroll_front_end(FrontEnd& front, const GameSession& game, const WindowState& win,
                      const GameData* data, std::optional<WindowPoint> pointer,
                      std::int64_t steps) {
    if (front.screen.game() || !front.menus || steps == 0) return;
    const ScreenPage page = build_page(front, game, win, data, front.screen);
    const auto description = std::ranges::find(page.sliders, PageList::Description, &Slider::kind);
    // Over the description, or up to 30 to its right, the steps move the text; elsewhere they move
    // the main list.
    if (pointer && page.text_block && description != page.sliders.end() && description->count > 0) {
        const WindowPoint at = menu_point(win, *pointer);
        const TextBlock& block = *page.text_block;
        if (at.x >= block.x && at.y >= block.y && at.x < block.x + block.width + 30 &&
            at.y < block.y + block.height) {
            // Both numbers are halved in range before the cast, which leaves room to add the
            // steps. With 10 positions, 8 plus 5 steps stops at 9, and 3 minus 5 stops at 0.
            const auto last = static_cast<std::int64_t>(
                std::min<std::uint64_t>(description->count - 1, INT64_MAX / 2));
            const auto value = static_cast<std::int64_t>(
                std::min<std::uint64_t>(description->value, INT64_MAX / 2));
            front.text_scroll =
                static_cast<std::size_t>(std::clamp(value + steps, std::int64_t{0}, last));
            return;
        }
    }
    const std::uint64_t lines = page.lines.size();
    const auto last = static_cast<std::int64_t>(std::min<std::uint64_t>(
        lines > page.visible_rows ? lines - page.visible_rows : 0, INT64_MAX / 2));
    // Starts from the first row the page really shows, not from menu_scroll, which may lie beyond
    // the limit. The selection stays: with 30 lines, 12 visible and row 17 first, 3 steps down
    // stop at row 18.
    const auto first =
        static_cast<std::int64_t>(std::min<std::uint64_t>(page.first_row, INT64_MAX / 2));
    front.menu_scroll = static_cast<std::size_t>(std::clamp(first + steps, std::int64_t{0}, last));
}

} // namespace saltmarch
