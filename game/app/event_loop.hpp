#pragma once
// The program's one loop: the window made when the loop first resumes, its
// events handed on, a redraw asked for whenever the queue is empty and the
// loop put to sleep until 16 ms from then.

#include "game/platform/window.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

struct App;

// What the loop tells its handler.
struct LoopEvent {
    struct Resumed {};
    struct AboutToWait {};
    struct Other {};
    std::variant<Resumed, WindowEvent, AboutToWait, Other> value;
};

// The handler's say over the loop.
struct LoopControl {
    bool exit = false;
    // Sleep until this monotonic time (nanoseconds), unless an event comes.
    std::optional<std::uint64_t> wait_until_ns{};
    // The handler asked for a redraw of the window.
    bool redraw_requested = false;
};

inline constexpr std::uint64_t kFramePeriodNs = 16'000'000;

void on_loop_event(App& app, LoopControl& control, const LoopEvent& event);

// The window event handler: a resize lays the screen out anew, a close
// request ends the loop, a redraw runs the frame, focus and pointer moves are
// kept, keys and buttons go to their commands.
void window_event(App& app, LoopControl& control, const WindowEvent& event);

// Runs the loop on the window layer until it exits; the error that ended
// it, if any, is left in `loop_error`.
void run_event_loop(App& app);

// Sets the window's title from the running mission; nothing without one.
void update_window_title(App& app);

} // namespace saltmarch
