#pragma once
// What the window-event handling decides from numbers alone: the settings
// panel's sliders, the wheel's carried fraction, the pinch's zoom, the
// pointer's 5-pixel rules, and the limits of the typed lines.

#include "game/settings/config.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// Game speed, mouse and key scrolling, chat speed and lines, then the music,
// effects, wave and master volumes.
inline constexpr std::uint8_t settings_slider_kinds = 9;

// How many positions the slider has; 0 for a kind beyond the nine.
std::int64_t slider_positions(std::uint8_t kind);

// The slider's position under the pointer's x: the bar's left edge and zoom
// of the screen layout, the track's and the knob's width in game pixels.
std::int64_t slider_position_at(double pointer_x, double bar_x, double zoom, std::int64_t track,
                                std::int64_t knob, std::int64_t positions);

// Whole steps of a front-end list for a wheel turn of `lines` (pixels / 60
// where the wheel gives pixels): the carried fraction is added, the whole
// part taken toward zero, the rest kept. Turning away from the user scrolls
// up: the steps are the negated whole part.
std::int64_t wheel_list_steps(float& carry, float lines);
inline constexpr float wheel_pixels_a_line = 60.0F;

// The zoom of a pinch of delta d.
double pinch_zoom(double delta);

// A press turns into a drag, and a right click into a pan, past 5 pixels.
bool moved_past_click(double from_x, double from_y, double to_x, double to_y);

// The file panel's save name takes more text while it holds at most 39
// characters.
bool save_name_takes(std::string_view name);
// The chat line takes more text while it holds at most 199 bytes.
bool chat_line_takes(std::string_view line);
// What the status line shows while the chat line is typed.
std::string chat_prompt(std::string_view line);
// The last character of a line typed in UTF-8 removed.
void remove_last_character(std::string& line);

} // namespace saltmarch
