/*
 * Pans, zooms and centres the map view; each move changes the view's top-left map point and then
 * clamps it to the map, so callers always get a clamped view back.
 */
#include "game/app/rules/camera_moves.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// These bounds hold for the stored view.zoom, not for the drawn zoom that zoom_of derives from it
// and the window height.
constexpr float kLeastZoom = 0.25F;
constexpr float kMostZoom = 4.0F;

float zoom_of(const View& view, const ScreenLayout& layout) {
    return camera_zoom(view, layout.window_height);
}

void clamp(View& view, const ScreenLayout& layout, MapSize map) {
    clamp_camera(view, view_rect(layout), map.width, map.height);
}

} // namespace

void pan_view(View& view, float dx, float dy, const ScreenLayout& layout, MapSize map) {
    const float z = zoom_of(view, layout);
    // Offsets are in window pixels: 30 at a drawn zoom of 2 moves the view by 15 map pixels.
    view.x += dx / z;
    view.y += dy / z;
    clamp(view, layout, map);
}

void zoom_view_at(View& view, float factor, float px, float py, const ScreenLayout& layout,
                  MapSize map) {
    // Pinch deltas come from the system: a NaN would stick in the factor.
    if (!std::isfinite(factor) || !std::isfinite(view.zoom)) return;
    const float z_old = zoom_of(view, layout);
    view.zoom = std::clamp(factor * view.zoom, kLeastZoom, kMostZoom);
    const float z_new = zoom_of(view, layout);
    const float vx = px - static_cast<float>(layout.view_x);
    const float vy = py - static_cast<float>(layout.view_y);
    // Keeps the map point under (px, py) in place. With view.x 100, vx 200 and zoom going from 1
    // to 2, view.x becomes 100 + 200 - 100 = 200, and the point is 300 before and after. Both
    // zooms must be read around the change above, and the final clamp may still shift the point at
    // the map's edge.
    view.x += vx / z_old - vx / z_new;
    view.y += vy / z_old - vy / z_new;
    clamp(view, layout, map);
}

void centre_view_on(View& view, float mx, float my, const ScreenLayout& layout, MapSize map) {
    const Point extent = view_extent(view, layout);
    view.x = mx - extent.x * 0.5F;
    view.y = my - extent.y * 0.5F;
    clamp(view, layout, map);
}

Point view_extent(const View& view, const ScreenLayout& layout) {
    const float z = zoom_of(view, layout);
    return {static_cast<float>(layout.view_width) / z, static_cast<float>(layout.view_height) / z};
}

} // namespace saltmarch
