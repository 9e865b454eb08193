#pragma once
// The pointer half of the window-event handling: motion, the pointer
// leaving, the buttons, the wheel and the pinch, turned into camera moves,
// drags, clicks, slider changes and list scrolling.

#include "game/platform/window_events.hpp"

namespace saltmarch {

struct App;
struct WindowPoint;
struct WindowState;

void pointer_moved(App& app, WindowPoint point);
void pointer_left(WindowState& win);
void button_event(App& app, MouseButton button, bool pressed);
void wheel_lines(App& app, float lines);
void wheel_pixels(App& app, double pixels);
void pinch(App& app, double delta);

// The front-end page's point of a window point: the 800 × 600 page scaled by
// min(W / 800, H / 600) and centred.
WindowPoint menu_point(const WindowState& win, WindowPoint point);

} // namespace saltmarch
