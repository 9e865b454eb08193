/*
 * Drives the program from one loop that polls the window, paces the frames and sleeps in between.
 * run_event_loop feeds everything through on_loop_event, which opens the window, passes window
 * events to window_event, or decides whether a frame is due. The two sides talk through
 * LoopControl: the handler sets the exit, the redraw request and the wake time, and the loop
 * reports back whether its sleep ran out. Errors are stored in the window state before the exit
 * flag is set, so they outlive the loop.
 */
#include "game/app/event_loop.hpp"

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/app/game_start.hpp"
#include "game/app/window_keys.hpp"
#include "game/app/window_pointer.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/cursor.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace saltmarch {

namespace {

void resume(App& app, LoopControl& control) {
    // A later resume keeps the window already open.
    if (app.win.window) return;
    const StartOptions& options = app.start_options;
    const WindowOptions attributes{
        .title = "Saltmarch",
        .width = options.window_size.width,
        .height = options.window_size.height,
        .mode = options.fullscreen ? WindowMode::Fullscreen : WindowMode::Windowed,
        .min_width = 400,
        .min_height = 300,
        .within_display = !options.window_given,
    };
    auto window = app.services.open_window(attributes);
    if (!window) {
        app.win.loop_error = window.error();
        control.exit = true;
        return;
    }
    if (has_standard_cursor(*app.win.cursor, *app.game_data)) (*window)->hide_pointer(true);
    app.win.window = std::move(*window);
    update_window_title(app.win, app.game);
}

} // namespace

// The size in the title is the scene's, not the window's.
void update_window_title(WindowState& win, const GameSession& game) {
    if (!win.window) return;
    win.window->set_title(fmt::format(
        "Saltmarch — {} ({}x{}) — PgUp/PgDn: mission · Tab: radar map · F11: fullscreen",
        game.scene->mission.mission, game.scene->width(), game.scene->height()));
}

void window_event(App& app, LoopControl& control, const WindowEvent& event) {
    // The branches are chosen at compile time with no final else, so an event type without a
    // branch here is silently ignored.
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, window_events::RedrawRequested>) {
                if (auto drawn = run_frame(app); !drawn) {
                    app.win.loop_error = drawn.error();
                    control.exit = true;
                }
            } else if constexpr (std::is_same_v<E, window_events::CloseRequested>) {
                control.exit = true;
            } else if constexpr (std::is_same_v<E, window_events::Resized>) {
                // The frame lays the screen out for the size it finds.
                app.win.window_px = WindowSize{std::max<std::uint32_t>(e.width, 1),
                                               std::max<std::uint32_t>(e.height, 1)};
            } else if constexpr (std::is_same_v<E, window_events::FocusChanged>) {
                focus_changed(app.win, e.focused);
            } else if constexpr (std::is_same_v<E, window_events::ModifiersChanged>) {
                modifiers_changed(app.win, e.modifiers);
            } else if constexpr (std::is_same_v<E, window_events::PointerMoved>) {
                pointer_moved(app, WindowPoint{e.x, e.y});
            } else if constexpr (std::is_same_v<E, window_events::PointerLeft>) {
                pointer_left(app.win);
            } else if constexpr (std::is_same_v<E, window_events::Button>) {
                // Set for a release as well as a press, so that both bring the next frame forward.
                control.pressed = true;
                button_event(app, e.button, e.pressed);
            } else if constexpr (std::is_same_v<E, window_events::Key>) {
                control.pressed = true;
                key_event(app, e);
            } else if constexpr (std::is_same_v<E, window_events::WheelLines>) {
                wheel_lines(app, e.lines);
            } else if constexpr (std::is_same_v<E, window_events::WheelPixels>) {
                wheel_pixels(app, e.pixels);
            } else if constexpr (std::is_same_v<E, window_events::Pinch>) {
                pinch(app, e.delta);
            }
        },
        event);
}

void on_loop_event(App& app, LoopControl& control, const LoopEvent& event) {
    if (const auto* e = std::get_if<WindowEvent>(&event.value)) {
        window_event(app, control, *e);
    } else if (std::holds_alternative<LoopEvent::Resumed>(event.value)) {
        resume(app, control);
    } else if (std::holds_alternative<LoopEvent::AboutToWait>(event.value)) {
        const std::uint64_t now = app.monotonic_ns();
        // Checked before the frame is scheduled, so a quit asked for during one frame ends the
        // loop without drawing another.
        if (app.win.quit_requested) {
            control.exit = true;
        } else if (app.win.window && (!control.frame_due_ns || now >= *control.frame_due_ns ||
                                      control.pressed || control.slept_out)) {
            // Any one of four things makes a frame due: none drawn yet, its time reached, a key or
            // button, or a sleep that ran out. With a frame begun at 100 ms the next is due at
            // 116, so a pointer move at 105 draws nothing while a key at 105 draws at once.
            control.redraw_requested = true;
            control.pressed = false;
            // Counted from now and not from the old due time, so a late frame is not followed by a
            // burst of frames catching up.
            control.frame_due_ns = now + kFramePeriodNs;
        }
        control.wait_until_ns = control.frame_due_ns.value_or(now + kFramePeriodNs);
    }
}

void run_event_loop(App& app) {
    LoopControl control;
    on_loop_event(app, control, LoopEvent{LoopEvent::Resumed{}});
    while (!control.exit) {
        if (app.win.window) {
            for (WindowEvent& event : app.win.window->poll_events()) {
                // Events left in the batch after an exit are dropped.
                if (control.exit) break;
                on_loop_event(app, control, LoopEvent{std::move(event)});
            }
        }
        if (control.exit) break;
        on_loop_event(app, control, LoopEvent{LoopEvent::AboutToWait{}});
        if (control.exit) break;
        // The request is cleared before the frame runs, so each request draws once.
        if (std::exchange(control.redraw_requested, false))
            on_loop_event(app, control, LoopEvent{WindowEvent{window_events::RedrawRequested{}}});
        // The flag has served the frame decision above; left set, it would make every later pass
        // draw.
        control.slept_out = false;
        if (control.exit || !app.win.window) continue;
        if (control.wait_until_ns) {
            const std::uint64_t now = app.monotonic_ns();
            const std::uint64_t until = *control.wait_until_ns;
            // The time left is rounded up to whole milliseconds: 15,200,000 ns waits 16 ms and 1
            // ns waits 1 ms. Rounding down would turn the last fraction into a wait of zero and
            // wake the loop before the frame is due. A due time already past counts as a sleep
            // that ran out.
            control.slept_out =
                until <= now || !app.win.window->wait_event(static_cast<std::uint32_t>(
                                    (until - now + 999'999) / 1'000'000));
        }
    }
}

} // namespace saltmarch
