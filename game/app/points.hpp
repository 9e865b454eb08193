#pragma once
// What the game screen's commands read under a window point beyond the
// pointer queries: the map cell, the order marker and the control bar's
// element.

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"
#include "game/ui/bar_hit.hpp"

#include <optional>

namespace saltmarch {

// The cell of the map point under a window point (`map_point_at`).
std::optional<Cell> map_cell_at(const Play& play, WindowPoint at);
// The last order's marker at the map point under the window point.
void mark_order_point(Play& play, WindowPoint at);

Cell cell_of_point(Point point);

// The element of the tab row or of an open page under a window point, with
// the point in bar pixels (`bar_point`); none where the bar is hidden or
// the point lies off it. The hit test reads the loaded panel pictures when
// there are some.
struct BarPointHit {
    BarHit hit;
    Pixel point{};
};
std::optional<BarPointHit> bar_hit_at(const Play& play, WindowPoint at);

} // namespace saltmarch
