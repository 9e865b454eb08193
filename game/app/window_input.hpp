#pragma once
// The keys and mouse buttons of the window, turned into the commands of the
// game and front-end screens.

#include "game/platform/window.hpp"

namespace saltmarch {

struct App;
struct LoopControl;

// pending: keys and buttons of the window
void window_key(App& app, LoopControl& control, const WindowEvent::Key& key);
// pending: keys and buttons of the window
void window_button(App& app, LoopControl& control, const WindowEvent::Button& button);
// pending: keys and buttons of the window
void window_wheel(App& app, const WindowEvent::Wheel& wheel);
// pending: keys and buttons of the window
void window_text(App& app, const WindowEvent::Text& text);

} // namespace saltmarch
