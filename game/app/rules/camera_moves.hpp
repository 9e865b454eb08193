#pragma once
// The map view's camera moved by keys, the wheel, drags and pinches: each
// move works in window pixels through the layout and ends on the map.

#include "game/render/map_view.hpp"
#include "game/render/screen_layout.hpp"

#include <cstdint>

namespace saltmarch {

// The map's size in map pixels.
struct MapSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Moves the camera by a distance in window pixels.
void pan_view(View& view, float dx, float dy, const ScreenLayout& layout, MapSize map);

// Multiplies the view's zoom factor (kept in 0.25 to 4), keeping the map
// point under the window point (px, py) where it is. A factor that is not a
// finite number leaves the view as it is.
void zoom_view_at(View& view, float factor, float px, float py, const ScreenLayout& layout,
                  MapSize map);

// Brings the map point (mx, my) to the middle of the view, as far as the
// map's edges allow.
void centre_view_on(View& view, float mx, float my, const ScreenLayout& layout, MapSize map);

// The size of the shown part of the map in map pixels.
Point view_extent(const View& view, const ScreenLayout& layout);

} // namespace saltmarch
