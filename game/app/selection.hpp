#pragma once
// What a left click or drag on the map selects, the rectangles that some
// armed commands wait for, and the right clicks the original mouse counts.

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"

namespace saltmarch {

// The left button came up at `to` after going down at `from`.
void end_drag(Play& play, WindowPoint from, WindowPoint to);
// Whether a left press is held back until it shows itself a click or a drag.
bool press_may_drag(const Play& play, WindowPoint at);
// The original mouse's right press: drops an armed command, else counts the
// clicks on one target.
void count_right_clicks(Play& play, WindowPoint at);

// An object of the human side: owned by it, or without an owner and built
// for it.
bool is_human_held(const Scene& scene, const Object& object);

} // namespace saltmarch
