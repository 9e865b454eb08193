#include "game/app/window_input.hpp"

namespace saltmarch {

// pending: keys and buttons of the window
void window_key(App&, LoopControl&, const WindowEvent::Key&) {}
// pending: keys and buttons of the window
void window_button(App&, LoopControl&, const WindowEvent::Button&) {}
// pending: keys and buttons of the window
void window_wheel(App&, const WindowEvent::Wheel&) {}
// pending: keys and buttons of the window
void window_text(App&, const WindowEvent::Text&) {}

} // namespace saltmarch
