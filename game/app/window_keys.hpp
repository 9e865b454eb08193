#pragma once
// The keyboard half of the window-event handling: the held keys, the
// repetitions and the modifiers the frame reads, and each press routed to
// the screen shown: a film, a question, the chat line, the text fields, the
// front-end screens, the game screen's keys.

#include "game/platform/window_events.hpp"

#include <cstdint>

namespace saltmarch {

struct App;
struct WindowState;

void focus_changed(WindowState& win, bool focused);
void modifiers_changed(WindowState& win, std::uint32_t modifiers);
void key_event(App& app, const window_events::Key& key);

// The Escape cascade of the game screen, first step that applies.
void escape_cascade(App& app);

} // namespace saltmarch
