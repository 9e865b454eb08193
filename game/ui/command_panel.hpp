#pragma once
// The command panel's twelve buttons at the foot of the control bar: the
// area's background, the default-arming switch, and each button's face, its
// marks, caption, progress clock and count.

#include "game/render/canvas.hpp"
#include "game/ui/interface_parts.hpp"

#include <cstdint>
#include <map>

namespace saltmarch {

struct GameScreenInput;
struct Object;

// The face frame a button shows: the last one while disabled; under the
// pointer, with the animation on and more than two frames, the clock's frame
// of all but the last.
std::size_t button_face_frame(std::size_t frames, bool enabled, bool hovered, bool animating,
                              std::uint64_t now_ms);

// Recolours the part of the 49 × 49 button at (x, y) (window pixels, before
// rounding) not yet done: the pixels whose angle, clockwise from twelve,
// is at or past progress × 360 degrees. A progress of 1 or more draws nothing.
void draw_progress_clock(Canvas& canvas, const std::map<std::uint32_t, std::uint32_t>& remap,
                         float x, float y, float zoom, float progress);

void draw_command_panel(const GameScreenInput& input, Canvas& canvas, const PanelOrigin& bar,
                        const Object& focus, bool group_mode);

} // namespace saltmarch
