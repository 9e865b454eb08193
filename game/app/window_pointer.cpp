/*
 * Turns pointer motion, buttons, wheel and pinch into camera moves, clicks, drags and menu input.
 * Button events carry no position, so they act where the last motion left app.win.pointer. A left
 * press that may become a drag waits in deferred_click; pointer_moved can turn it into drag_start,
 * and left_released carries out whichever of the two is set. The right button starts a pan and a
 * possible click together, and only a release without real movement counts as the click. Film,
 * question and begin overlay take a left press before the screen below them does.
 */
#include "game/app/window_pointer.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/key_services.hpp"
#include "game/app/mouse_commands.hpp"
#include "game/app/order_buttons.hpp"
#include "game/app/panel_effects.hpp"
#include "game/app/play.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/rules/camera_moves.hpp"
#include "game/app/rules/input_rules.hpp"
#include "game/app/saving.hpp"
#include "game/app/selection.hpp"
#include "game/app/view_modes.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/settings_panel.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace saltmarch {

namespace {

// The box's buttons are 0 and 1, so any value below this one is a real button.
constexpr std::uint8_t no_answer = 2;
// The settings panel's track and knob, in game pixels.
constexpr std::int64_t slider_track = 141;
constexpr std::int64_t slider_knob = 20;

// Decides whether the wheel scrolls a list or moves the camera. It is false on the game screen and
// also when no menus exist.
bool front_end(const App& app) {
    return !app.front.screen.game() && app.front.menus != nullptr;
}

// The layout of the window as it is now: a handler that moves the view or
// the bar before it asks again makes it again.
ScreenLayout pointer_layout(const App& app) {
    return current_layout(app.front, app.game, frame_size(app.win, app.start_options));
}

// The left and top edges belong to the view, the right and bottom ones do not: a view at 0 that is
// 800 wide takes x from 0 to just under 800.
bool inside_view(const ScreenLayout& layout, WindowPoint p) {
    return p.x >= layout.view_x && p.y >= layout.view_y &&
           p.x < static_cast<double>(layout.view_x) + layout.view_width &&
           p.y < static_cast<double>(layout.view_y) + layout.view_height;
}

WindowPoint view_centre(const ScreenLayout& layout) {
    return {layout.view_x + layout.view_width / 2.0, layout.view_y + layout.view_height / 2.0};
}

// The settings slider held follows the pointer; the file is written only
// when the value changes.
void follow_settings_slider(App& app, WindowPoint p) {
    if (app.game.active_slider == SliderKind::None || app.game.bar_hidden) return;
    const ScreenLayout layout = pointer_layout(app);
    // Only p.x counts, so the pointer may drift above or below the track while the slider is held.
    // The number of positions depends on which slider it is.
    const std::int64_t position =
        slider_position_at(p.x, layout.bar_x, layout.zoom, slider_track, slider_knob,
                           slider_positions(std::to_underlying(app.game.active_slider)));
    // The fields are a working copy: they are taken out, changed by the drag and stored back. The
    // storing comes before the effects, which are given app and not the copy.
    PanelFields fields = panel_fields(app.game, app.front);
    const PanelEffects effects = drag_settings_slider(fields, static_cast<std::int32_t>(position));
    store_panel_fields(app.game, app.front, fields);
    carry_out_panel_effects(app, effects);
}

// Moving over the radar map brings the pointed cell to the view's middle.
void follow_radar(App& app, WindowPoint p, const ScreenLayout& layout) {
    if (!app.game.scene || !app.front.screen.game() || !app.game.radar_shown || app.game.bar_hidden)
        return;
    // A pan just before leaves the radar map where it was: the layout made
    // before it still places the radar's picture.
    const std::optional<Point> point = map_point_at(app.game, layout, window_point(p));
    if (!point) return;
    const Cell cell = cell_of_point(*point);
    // Adding half a cell aims at its middle: cell 3 spans 192 to 256, and 3.5 times 64 is 224.
    centre_view_on(app.game.view, (static_cast<float>(cell.x) + 0.5F) * 64.0F,
                   (static_cast<float>(cell.y) + 0.5F) * 64.0F, layout, map_size(*app.game.scene));
}

// Forgets what the left button was holding, whether or not the release acted on it. The deferred
// click and the drag start are not touched here; left_released deals with them afterwards.
void release_presses(App& app) {
    app.front.pressed_button.reset();
    app.front.pressed_seat.reset();
    // 255 stands for no control, as the test in left_released shows.
    app.front.pressed_control = 255;
    app.front.map_tick_armed = false;
    app.front.held_arrow = HeldArrow{};
    app.win.overview_drag = false;
    app.game.active_slider = SliderKind::None;
    app.game.panel_pressed = BarHit{};
    *app.game.pressed_cargo_control = CargoControl{};
    app.game.group_panel_state->pressed = PanelControl{};
}

// The confirmation box's button under the pointer; none without a game
// screen to lay the box out on.
std::uint8_t question_button_at(App& app) {
    const auto play = play_of(app);
    return play ? dialog_button_at(*play) : no_answer;
}

void mouse_command(App& app, WindowPoint point) {
    if (auto play = play_of(app)) press_game_screen(*play, point);
}

// Whether the right click fell on a command button, which takes it.
bool right_click_button(App& app, WindowPoint point) {
    auto play = play_of(app);
    if (!play) return false;
    const std::optional<std::size_t> slot = command_slot_at(app.game, play->layout, point);
    if (!slot) return false;
    cancel_command_button(*play, *slot);
    return true;
}

void left_pressed(App& app) {
    if (app.media.playing_video != nullptr) {
        stop_video(app.media, false);
        return;
    }
    if (app.game.pending_confirm != ConfirmBox::None) {
        // The press only remembers the button; the answer is given on release.
        if (app.win.pointer) app.game.dialog_button = question_button_at(app);
        return;
    }
    // Without menus the press is treated as one on the game screen, whatever the screen is.
    if (app.front.screen.game() || app.front.menus == nullptr) {
        if (app.game.awaiting_begin) {
            // The click that clears the overlay is used up and gives no command.
            app.game.awaiting_begin = false;
            return;
        }
        if (!app.win.pointer) return;
        // A press that could begin a drag is held back until the button comes up or the pointer
        // travels; any other acts at once.
        auto play = play_of(app);
        if (play && press_may_drag(*play, *app.win.pointer))
            app.win.deferred_click = *app.win.pointer;
        else
            mouse_command(app, *app.win.pointer);
        return;
    }
    if (app.win.pointer) menu_press(app, menu_point(app.win, *app.win.pointer));
}

void left_released(App& app) {
    if (app.game.pending_confirm != ConfirmBox::None) {
        const std::uint8_t pressed = app.game.dialog_button;
        // Cleared before answering. The answer counts only if the release is on the button that
        // was pressed: pressing 1 and letting go over 0 leaves the question open.
        app.game.dialog_button = no_answer;
        if (pressed < no_answer && app.win.pointer && question_button_at(app) == pressed)
            answer_dialog(app, pressed == 1);
        return;
    }
    // Read before release_presses clears these marks. An open dropdown counts too, so a release
    // over it reaches menu_release without a pressed button.
    const bool front_end_press = app.front.pressed_button || app.front.pressed_seat ||
                                 app.front.map_tick_armed || app.front.pressed_control != 255 ||
                                 app.front.dropdown.has_value();
    if (front_end_press && app.win.pointer)
        menu_release(app, menu_point(app.win, *app.win.pointer));
    release_presses(app);
    // Still set only if no drag grew out of it. The command is given where the button went down,
    // not where it came up.
    if (app.win.deferred_click) {
        const WindowPoint at = *app.win.deferred_click;
        app.win.deferred_click.reset();
        mouse_command(app, at);
    }
    // If the pointer has left the window, the drag is dropped without being carried out.
    if (app.win.drag_start) {
        const WindowPoint from = *app.win.drag_start;
        app.win.drag_start.reset();
        if (app.win.pointer)
            if (auto play = play_of(app)) end_drag(*play, from, *app.win.pointer);
    }
}

void right_released(App& app) {
    // Worked out before the two lines below reset the state it depends on.
    const bool click =
        app.win.right_press_state == RightPress::Still && app.win.pointer.has_value();
    app.win.right_press_state = RightPress::None;
    app.win.right_press.reset();
    if (!click) return;
    const WindowPoint at = *app.win.pointer;
    // A command button takes the click before the map can, so one click never does both.
    if (right_click_button(app, at)) return;
    auto play = play_of(app);
    if (!play) return;
    if (app.game.modern_mouse)
        order_at_point(*play, at);
    else
        count_right_clicks(*play, at);
}

// The game screen's zoom about the pointer, or the view's middle, when that
// lies on the map view.
void zoom_at_pointer(App& app, float factor) {
    if (!app.game.scene) return;
    const ScreenLayout layout = pointer_layout(app);
    // With the pointer outside the window the zoom is about the middle of the view. A pointer over
    // the bar fails the next test and nothing zooms.
    const WindowPoint at = app.win.pointer.value_or(view_centre(layout));
    if (!inside_view(layout, at)) return;
    zoom_view_at(app.game.view, factor, static_cast<float>(at.x), static_cast<float>(at.y), layout,
                 map_size(*app.game.scene));
}

} // namespace

WindowPoint menu_point(const WindowState& win, WindowPoint point) {
    const double w = win.window_px.width, h = win.window_px.height;
    // In a 1600 by 900 window s is min(2, 1.5) = 1.5 and the page is 1200 wide with a margin of
    // 200, so x 800 becomes (800 - 200) / 1.5 = 400. Points in the margins fall outside 0 to 800.
    const double s = std::min(w / 800.0, h / 600.0);
    // A window without width or height would mean dividing by zero, so the point comes back
    // unchanged.
    if (!(s > 0)) return point;
    return {(point.x - (w - 800.0 * s) / 2.0) / s, (point.y - (h - 600.0 * s) / 2.0) / s};
}

// The handlers get the new position as p; app.win.pointer holds the previous one until the last
// line.
void pointer_moved(App& app, WindowPoint p) {
    if (front_end(app))
        drag_menu_slider(app.front, app.game, app.win, app.game_data.get(), menu_point(app.win, p));
    follow_menu_presses(app.front, app.game, app.win, app.game_data.get(), menu_point(app.win, p));
    follow_settings_slider(app, p);
    // Only the modern mouse turns a held click into a drag. Otherwise the click stays deferred
    // however far the pointer goes.
    if (app.win.deferred_click && app.game.modern_mouse &&
        moved_past_click(app.win.deferred_click->x, app.win.deferred_click->y, p.x, p.y)) {
        // The drag starts where the button went down, not where the movement became large enough.
        app.win.drag_start = app.win.deferred_click;
        app.win.deferred_click.reset();
    }
    // Moved lasts until the release, so coming back to the starting point does not make a click
    // again.
    if (app.win.right_press_state == RightPress::Still && app.win.right_press &&
        moved_past_click(app.win.right_press->x, app.win.right_press->y, p.x, p.y))
        app.win.right_press_state = RightPress::Moved;
    if (app.game.scene) {
        const ScreenLayout layout = pointer_layout(app);
        if (app.win.pan_from) {
            // Old minus new: moving the pointer from 100 to 110 shifts the view by -10, and the
            // map follows the hand.
            pan_view(app.game.view, static_cast<float>(app.win.pan_from->x - p.x),
                     static_cast<float>(app.win.pan_from->y - p.y), layout,
                     map_size(*app.game.scene));
            // The anchor moves along, so each event pans by its own step and not by the whole
            // distance again.
            app.win.pan_from = p;
        } else if (app.win.overview_drag) {
            // The view follows the pointer over the overview map for as long
            // as the left button stays down.
            if (auto play = play_of(app)) overview_click(*play, p);
        }
        follow_radar(app, p, layout);
    }
    app.win.pointer = p;
}

// Only the position is forgotten; presses and drags under way wait for their release.
void pointer_left(WindowState& win) {
    win.pointer.reset();
}

void button_event(App& app, MouseButton button, bool pressed) {
    if (app.win.transition != nullptr) return;
    if (button == MouseButton::Left) {
        if (pressed)
            left_pressed(app);
        else
            left_released(app);
        return;
    }
    if (pressed) {
        // An open dropdown takes the press: the right button closes it, other buttons do nothing,
        // and neither a pan nor a right click begins.
        if (app.front.dropdown) {
            if (button == MouseButton::Right) close_popup(app.front, app.win);
            return;
        }
        // While the map is dragged the window's edges do not scroll it.
        app.win.pan_from = app.win.pointer;
        app.win.map_drag = app.win.pan_from.has_value();
        if (button == MouseButton::Right) {
            // The same press also started a pan above; whether it ends as a click depends on how
            // far the pointer moves before the release.
            app.win.right_press = app.win.pointer;
            app.win.right_press_state = app.win.pointer ? RightPress::Still : RightPress::None;
        }
        return;
    }
    app.win.pan_from.reset();
    app.win.map_drag = false;
    if (button == MouseButton::Right) right_released(app);
}

void wheel_lines(App& app, float lines) {
    if (front_end(app)) {
        scroll_front_end(app.front, app.game, app.win, app.game_data.get(), app.win.pointer,
                         wheel_list_steps(app.win.wheel_carry, lines));
        return;
    }
    // The same step as the zoom keys, once per line: 2 lines give 1.3225 and -1 gives about 0.87.
    zoom_at_pointer(app, std::pow(1.15F, lines));
}

// Pixel scrolling pans the map up and down where whole wheel lines zoom it. In the front end the
// pixels are converted to lines, so both kinds share one carry.
void wheel_pixels(App& app, double pixels) {
    if (front_end(app)) {
        scroll_front_end(app.front, app.game, app.win, app.game_data.get(), app.win.pointer,
                         wheel_list_steps(app.win.wheel_carry,
                                          static_cast<float>(pixels) / wheel_pixels_a_line));
        return;
    }
    if (!app.game.scene) return;
    const ScreenLayout layout = pointer_layout(app);
    const WindowPoint at = app.win.pointer.value_or(view_centre(layout));
    if (!inside_view(layout, at)) return;
    // The sign is turned round: 30 pixels shift the view by -30.
    pan_view(app.game.view, 0.0F, static_cast<float>(-pixels), layout, map_size(*app.game.scene));
}

// Has no meaning for the front end, so it is ignored off the game screen.
void pinch(App& app, double delta) {
    if (!app.front.screen.game()) return;
    zoom_at_pointer(app, static_cast<float>(pinch_zoom(delta)));
}

} // namespace saltmarch
