#include "game/app/event_loop.hpp"

#include "game/app/app.hpp"
#include "game/app/frame.hpp"
#include "game/app/game_start.hpp"
#include "game/app/window_input.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/cursor.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace saltmarch {

namespace {

void resume(App& app, LoopControl& control) {
    if (app.window) return;
    const StartOptions& options = app.start_options;
    const WindowOptions attributes{
        .title = "Saltmarch",
        .width = options.window_size.width,
        .height = options.window_size.height,
        .mode = options.fullscreen ? WindowMode::Fullscreen : WindowMode::Windowed,
        .min_width = 400,
        .min_height = 300,
    };
    auto window = app.services.open_window(attributes);
    if (!window) {
        app.loop_error = window.error();
        control.exit = true;
        return;
    }
    if (has_standard_cursor(*app.cursor, *app.game_data)) (*window)->hide_pointer(true);
    app.window = std::move(*window);
    update_window_title(app);
}

} // namespace

void update_window_title(App& app) {
    if (!app.window) return;
    app.window->set_title(fmt::format(
        "Saltmarch — {} ({}x{}) — PgUp/PgDn: mission · Tab: radar map · F11: fullscreen",
        app.scene->mission.mission, app.scene->width(), app.scene->height()));
}

void window_event(App& app, LoopControl& control, const WindowEvent& event) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, WindowEvent::Redraw>) {
                if (auto drawn = run_frame(app); !drawn) {
                    app.loop_error = drawn.error();
                    control.exit = true;
                }
            } else if constexpr (std::is_same_v<E, WindowEvent::CloseRequested>) {
                control.exit = true;
            } else if constexpr (std::is_same_v<E, WindowEvent::Resized>) {
                // The frame lays the screen out for the size it finds.
                app.window_px = WindowSize{std::max<std::uint32_t>(e.size.width, 1),
                                           std::max<std::uint32_t>(e.size.height, 1)};
            } else if constexpr (std::is_same_v<E, WindowEvent::Focus>) {
                app.focused = e.gained;
            } else if constexpr (std::is_same_v<E, WindowEvent::PointerMoved>) {
                app.pointer = WindowPoint{e.x, e.y};
            } else if constexpr (std::is_same_v<E, WindowEvent::PointerLeft>) {
                app.pointer.reset();
            } else if constexpr (std::is_same_v<E, WindowEvent::Button>) {
                window_button(app, control, e);
            } else if constexpr (std::is_same_v<E, WindowEvent::Key>) {
                window_key(app, control, e);
            } else if constexpr (std::is_same_v<E, WindowEvent::Wheel>) {
                window_wheel(app, e);
            } else if constexpr (std::is_same_v<E, WindowEvent::Text>) {
                window_text(app, e);
            }
        },
        event.value);
}

void on_loop_event(App& app, LoopControl& control, const LoopEvent& event) {
    if (const auto* e = std::get_if<WindowEvent>(&event.value)) {
        window_event(app, control, *e);
    } else if (std::holds_alternative<LoopEvent::Resumed>(event.value)) {
        resume(app, control);
    } else if (std::holds_alternative<LoopEvent::AboutToWait>(event.value)) {
        if (app.quit_requested) {
            control.exit = true;
        } else if (app.window) {
            control.redraw_requested = true;
        }
        control.wait_until_ns = app.monotonic_ns() + kFramePeriodNs;
    }
}

void run_event_loop(App& app) {
    LoopControl control;
    on_loop_event(app, control, LoopEvent{LoopEvent::Resumed{}});
    while (!control.exit) {
        while (!control.exit && app.window) {
            auto event = app.window->poll_event();
            if (!event) break;
            on_loop_event(app, control, LoopEvent{std::move(*event)});
        }
        if (control.exit) break;
        on_loop_event(app, control, LoopEvent{LoopEvent::AboutToWait{}});
        if (control.exit) break;
        if (std::exchange(control.redraw_requested, false))
            on_loop_event(app, control, LoopEvent{WindowEvent{WindowEvent::Redraw{}}});
        if (control.exit || !app.window) continue;
        if (control.wait_until_ns) {
            const std::uint64_t now = app.monotonic_ns();
            const std::uint64_t until = *control.wait_until_ns;
            if (until > now)
                app.window->wait_event(
                    static_cast<std::uint32_t>((until - now + 999'999) / 1'000'000));
        }
    }
}

} // namespace saltmarch
