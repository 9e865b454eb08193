#pragma once
// Ships under way: right of way from the task, turning in sub-heading steps,
// way gathered and shed by speed, wind and condition, and the pixel and cell
// steps along the route while the cells ahead are free. What happens on the
// way is left in the scene's `sailed` lists for the end of the tick.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

struct Scene;

// The share of a ship's top speed, in percent, that the wind leaves it: by
// strength (capped at 10) and the angle 0 (from astern) to 4 (head-on)
// between the wind's direction and the ship's heading.
std::int32_t wind_factor(std::uint32_t strength, std::uint32_t direction, std::uint8_t heading);

// The eighth 0 to 7 from one point toward another, anticlockwise from east.
std::uint8_t direction_toward(Point from, Point to);

// Whether the pixel point is a cell's centre (within half a pixel).
bool is_cell_centre(Point p);

// One call's sailing; dt turns the ships, `steps` fixed steps move them.
void sail_ships(Scene& scene, float dt, std::uint32_t steps);

} // namespace saltmarch
