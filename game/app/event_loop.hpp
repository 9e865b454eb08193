#pragma once
// The program's one loop: the window made when the loop first resumes, its
// events handed on, a redraw asked for when the queue is empty and 16 ms have
// passed since the last one began, and the loop put to sleep until the next
// is due. Pointer moves and wheel turns that come sooner are handled at once
// and drawn with the next frame, so that moving the mouse does not draw
// faster than the loop's pace; a key or a button draws at once, since the
// menus read the keys held when their frame runs and a tap shorter than a
// frame would be missed.

#include "game/platform/window.hpp"

#include <cstdint>
#include <optional>
#include <variant>

namespace saltmarch {

struct App;
struct GameSession;
struct WindowState;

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
    // When the next frame is due (monotonic nanoseconds); none before the
    // first.
    std::optional<std::uint64_t> frame_due_ns{};
    // A key or a button came since the last frame: the next one runs now.
    bool pressed = false;
    // The loop's last sleep ran to its end with no event: the frame is due
    // whatever the application's clock says (a clock held still included).
    bool slept_out = false;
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
void update_window_title(WindowState& win, const GameSession& game);

} // namespace saltmarch
