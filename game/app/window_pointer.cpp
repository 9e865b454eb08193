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

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

constexpr std::uint8_t no_slider = 255;
constexpr std::uint8_t no_question = 255;
constexpr std::uint8_t no_answer = 2;
// The settings panel's track and knob, in game pixels.
constexpr std::int64_t slider_track = 141;
constexpr std::int64_t slider_knob = 20;

bool front_end(const App& app) {
    return !app.screen.game() && app.menus != nullptr;
}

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
    if (app.active_slider == no_slider || app.bar_hidden) return;
    const ScreenLayout layout = current_layout(app);
    const std::int64_t position =
        slider_position_at(p.x, layout.bar_x, layout.zoom, slider_track, slider_knob,
                           slider_positions(app.active_slider));
    PanelFields fields = panel_fields(app);
    const PanelEffects effects = drag_settings_slider(fields, static_cast<std::int32_t>(position));
    store_panel_fields(app, fields);
    carry_out_panel_effects(app, effects);
}

// Moving over the radar map brings the pointed cell to the view's middle.
void follow_radar(App& app, WindowPoint p, const ScreenLayout& layout) {
    if (!app.scene || !app.screen.game() || !app.radar_shown || app.bar_hidden) return;
    const std::optional<Point> point = map_point_at(app, window_point(p));
    if (!point) return;
    const Cell cell = cell_of_point(*point);
    centre_view_on(app.view, (static_cast<float>(cell.x) + 0.5F) * 64.0F,
                   (static_cast<float>(cell.y) + 0.5F) * 64.0F, layout, map_size(*app.scene));
}

void release_presses(App& app) {
    app.pressed_button.reset();
    app.pressed_seat.reset();
    app.pressed_control = 255;
    app.map_tick_armed = false;
    app.held_arrow = HeldArrow{};
    app.overview_drag = false;
    app.active_slider = no_slider;
    app.panel_pressed = BarHit{};
    *app.pressed_cargo_control = CargoControl{};
    app.group_panel_state->pressed = PanelControl{};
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
    const std::optional<std::size_t> slot = command_slot_at(play->app, point);
    if (!slot) return false;
    cancel_command_button(*play, *slot);
    return true;
}

void left_pressed(App& app) {
    if (app.playing_video != nullptr) {
        stop_video(app, false);
        return;
    }
    if (app.pending_confirm != no_question) {
        if (app.pointer) app.dialog_button = question_button_at(app);
        return;
    }
    if (app.screen.game() || app.menus == nullptr) {
        if (app.awaiting_begin) {
            app.awaiting_begin = false;
            return;
        }
        if (!app.pointer) return;
        auto play = play_of(app);
        if (play && press_may_drag(*play, *app.pointer))
            app.deferred_click = *app.pointer;
        else
            mouse_command(app, *app.pointer);
        return;
    }
    if (app.pointer) menu_press(app, menu_point(app, *app.pointer));
}

void left_released(App& app) {
    if (app.pending_confirm != no_question) {
        const std::uint8_t pressed = app.dialog_button;
        app.dialog_button = no_answer;
        if (pressed < no_answer && app.pointer && question_button_at(app) == pressed)
            answer_dialog(app, pressed == 1);
        return;
    }
    const bool front_end_press = app.pressed_button || app.pressed_seat || app.map_tick_armed ||
                                 app.pressed_control != 255 || app.dropdown.has_value();
    if (front_end_press && app.pointer) menu_release(app, menu_point(app, *app.pointer));
    release_presses(app);
    if (app.deferred_click) {
        const WindowPoint at = *app.deferred_click;
        app.deferred_click.reset();
        mouse_command(app, at);
    }
    if (app.drag_start) {
        const WindowPoint from = *app.drag_start;
        app.drag_start.reset();
        if (app.pointer)
            if (auto play = play_of(app)) end_drag(*play, from, *app.pointer);
    }
}

void right_released(App& app) {
    const bool click = app.right_press_state == 0 && app.pointer.has_value();
    app.right_press_state = 2;
    app.right_press.reset();
    if (!click) return;
    const WindowPoint at = *app.pointer;
    if (right_click_button(app, at)) return;
    auto play = play_of(app);
    if (!play) return;
    if (app.modern_mouse)
        order_at_point(*play, at);
    else
        count_right_clicks(*play, at);
}

// The game screen's zoom about the pointer, or the view's middle, when that
// lies on the map view.
void zoom_at_pointer(App& app, float factor) {
    if (!app.scene) return;
    const ScreenLayout layout = current_layout(app);
    const WindowPoint at = app.pointer.value_or(view_centre(layout));
    if (!inside_view(layout, at)) return;
    zoom_view_at(app.view, factor, static_cast<float>(at.x), static_cast<float>(at.y), layout,
                 map_size(*app.scene));
}

} // namespace

WindowPoint menu_point(const App& app, WindowPoint point) {
    const double w = app.window_px.width, h = app.window_px.height;
    const double s = std::min(w / 800.0, h / 600.0);
    if (!(s > 0)) return point;
    return {(point.x - (w - 800.0 * s) / 2.0) / s, (point.y - (h - 600.0 * s) / 2.0) / s};
}

void pointer_moved(App& app, WindowPoint p) {
    if (front_end(app)) drag_menu_slider(app, menu_point(app, p));
    follow_menu_presses(app, menu_point(app, p));
    follow_settings_slider(app, p);
    if (app.deferred_click && app.modern_mouse &&
        moved_past_click(app.deferred_click->x, app.deferred_click->y, p.x, p.y)) {
        app.drag_start = app.deferred_click;
        app.deferred_click.reset();
    }
    if (app.right_press_state == 0 && app.right_press &&
        moved_past_click(app.right_press->x, app.right_press->y, p.x, p.y))
        app.right_press_state = 1;
    if (app.scene) {
        const ScreenLayout layout = current_layout(app);
        if (app.pan_from) {
            pan_view(app.view, static_cast<float>(app.pan_from->x - p.x),
                     static_cast<float>(app.pan_from->y - p.y), layout, map_size(*app.scene));
            app.pan_from = p;
        } else if (app.overview_drag) {
            // The view follows the pointer over the overview map for as long
            // as the left button stays down.
            if (auto play = play_of(app)) overview_click(*play, p);
        }
        follow_radar(app, p, layout);
    }
    app.pointer = p;
}

void pointer_left(App& app) {
    app.pointer.reset();
}

void button_event(App& app, MouseButton button, bool pressed) {
    if (app.transition != nullptr) return;
    if (button == MouseButton::Left) {
        if (pressed)
            left_pressed(app);
        else
            left_released(app);
        return;
    }
    if (pressed) {
        if (app.dropdown) {
            if (button == MouseButton::Right) close_popup(app);
            return;
        }
        // While the map is dragged the window's edges do not scroll it.
        app.pan_from = app.pointer;
        app.map_drag = app.pan_from.has_value();
        if (button == MouseButton::Right) {
            app.right_press = app.pointer;
            app.right_press_state = app.pointer ? 0 : 2;
        }
        return;
    }
    app.pan_from.reset();
    app.map_drag = false;
    if (button == MouseButton::Right) right_released(app);
}

void wheel_lines(App& app, float lines) {
    if (front_end(app)) {
        scroll_front_end(app, app.pointer, wheel_list_steps(app.wheel_carry, lines));
        return;
    }
    zoom_at_pointer(app, std::pow(1.15F, lines));
}

void wheel_pixels(App& app, double pixels) {
    if (front_end(app)) {
        scroll_front_end(
            app, app.pointer,
            wheel_list_steps(app.wheel_carry, static_cast<float>(pixels) / wheel_pixels_a_line));
        return;
    }
    if (!app.scene) return;
    const ScreenLayout layout = current_layout(app);
    const WindowPoint at = app.pointer.value_or(view_centre(layout));
    if (!inside_view(layout, at)) return;
    pan_view(app.view, 0.0F, static_cast<float>(-pixels), layout, map_size(*app.scene));
}

void pinch(App& app, double delta) {
    if (!app.screen.game()) return;
    zoom_at_pointer(app, static_cast<float>(pinch_zoom(delta)));
}

} // namespace saltmarch
