#pragma once
// The game screen for a window of any size: its pictures are made for a map
// view 592 game pixels wide beside a control bar 208 wide, 600 high. The
// layout scales that design to the window, widens the map view by whatever
// lies beyond 592, and places the bar's overview box, the radar map over the
// map view and a sound relative to the view.

#include "game/render/map_view.hpp"
#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// A rectangle of the interface's pictures in game pixels.
struct HoleRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The see-through rectangles of the frame picture and of the overview
// background, as the interface found them.
struct ScreenHoles {
    HoleRect view_hole{};
    HoleRect overview_hole{};
};

// What the layout reads of a mission: the map in map pixels (64 a cell), the
// overview picture in picture pixels (8 a cell) and the top-left cell the
// bar's overview box shows.
struct MapExtent {
    std::uint32_t map_width = 0;
    std::uint32_t map_height = 0;
    std::uint32_t overview_width = 0;
    std::uint32_t overview_height = 0;
    Cell overview_origin{};
};

struct ScreenLayout {
    // Window pixels per game pixel.
    float zoom = 1.0F;
    std::uint32_t view_x = 0;
    std::uint32_t view_y = 0;
    std::uint32_t view_width = 0;
    std::uint32_t view_height = 0;
    std::uint32_t window_height = 0;
    // In overview-picture pixels.
    Pixel overview_origin{};
    std::uint32_t overview_x = 0;
    std::uint32_t overview_y = 0;
    std::uint32_t overview_width = 0;
    std::uint32_t overview_height = 0;
    // Window pixels per overview-picture pixel.
    float overview_scale = 1.0F;
    // The map view area in game pixels.
    std::uint32_t game_width = 0;
    std::uint32_t field_offset = 0;
    // Not brought to a whole pixel.
    float bar_x = 0.0F;
    bool bar_hidden = false;
};

// Where a drawing of the overview picture goes: the box, the first picture
// pixel shown and the drawn rectangle, all in window pixels but the origin.
struct OverviewGeometry {
    std::uint32_t box_x = 0;
    std::uint32_t box_y = 0;
    std::uint32_t box_width = 0;
    std::uint32_t box_height = 0;
    std::uint32_t window_height = 0;
    std::uint32_t origin_x = 0;
    std::uint32_t origin_y = 0;
    std::uint32_t drawn_x = 0;
    std::uint32_t drawn_y = 0;
    std::uint32_t drawn_width = 0;
    std::uint32_t drawn_height = 0;
    float scale = 1.0F;
};

// Window pixels per game pixel for the interface.
float layout_zoom(const View& view, std::uint32_t window_height);
// Window pixels per map pixel of the map view: the layout zoom times the
// view's own zoom factor.
float camera_zoom(const View& view, std::uint32_t window_height);

ScreenLayout screen_layout(const ScreenHoles& holes, std::uint32_t window_width,
                           std::uint32_t window_height, const View& view, const MapExtent& map,
                           bool bar_left, bool bar_hidden);

// The map view's rectangle as the map drawing takes it.
ViewRect view_rect(const ScreenLayout& layout);

// The radar window's top-left cell moved by the least amount that keeps the
// camera's cells inside it.
Cell view_cell_bounds(const ScreenLayout& layout, const MapExtent& map, const View& view,
                      Cell radar_origin);

OverviewGeometry radar_geometry(const ScreenLayout& layout, const MapExtent& map,
                                Cell radar_origin);

// A sound's level (hundredths of a decibel, 0 full) and pan (-1000 left to
// 1000 right).
struct SoundPlacement {
    std::int32_t level = 0;
    std::int32_t pan = 0;
    bool operator==(const SoundPlacement&) const = default;
};

// None: too far to be heard. A source cell with a negative coordinate has no
// position and plays unplaced.
std::optional<SoundPlacement> sound_placement(std::int32_t level, Cell listener, Cell source);

} // namespace saltmarch
