/*
 * Turns the window size, the screen's holes and the view settings into window-pixel rectangles,
 * and also places the radar window and sounds. screen_layout comes first: view_rect,
 * view_cell_bounds and radar_geometry all read the ScreenLayout it fills. view_cell_bounds then
 * moves a radar origin to follow the camera, and radar_geometry takes such an origin to place the
 * picture. Three units meet here: game pixels times the zoom are window pixels, a cell is 64 map
 * pixels, and it is 8 overview pixels. Nothing is kept between calls.
 */
#include "game/render/screen_layout.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::uint32_t kBarWidth = 208;
// The game width at which the view is as wide as its hole; any difference from it is added to the
// view.
constexpr std::uint32_t kDesignViewWidth = 592;
// These two floors, in game pixels, keep a very narrow window from giving a view of no width.
constexpr std::int64_t kLeastGameWidth = 200;
constexpr std::int64_t kLeastViewWidth = 16;

// A plain cast of a float outside the target's range is undefined in C++, hence the saturating one
// here and below.
std::uint32_t to_unsigned(float value) {
    return saturating_cast<std::uint32_t>(value);
}

std::int32_t to_signed(float value) {
    return saturating_cast<std::int32_t>(value);
}

// Game pixels to window pixels, to the nearest whole one.
std::uint32_t scaled(std::int64_t game_pixels, float zoom) {
    return round_half_away<std::uint32_t>(static_cast<float>(game_pixels) * zoom);
}

std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t saturate_unsigned(std::int64_t value) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// A top-left cell (0 for a negative one) in overview-picture pixels.
std::int64_t origin_pixels(std::int32_t cell) {
    // Widened before the multiplication, so the largest cell does not overflow. Cell 5 gives 40,
    // cell -3 gives 0.
    return std::int64_t{std::max(cell, 0)} * 8;
}

// The radar window's size in cells.
struct RadarCells {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
RadarCells radar_cells(const ScreenLayout& layout) {
    // The floor of 0.01 keeps the divisions below from dividing by zero when the overview box has
    // no width. At scale 1 a view 800 wide holds 100 cells.
    const float u = 8.0F * std::max(layout.overview_scale, 0.01F);
    return {to_signed(static_cast<float>(layout.view_width) / u),
            to_signed(static_cast<float>(layout.view_height) / u)};
}

// One axis of the radar window: the least move that brings the camera's
// cells [first, first + span) inside [origin, origin + size), kept on a map
// of `map_cells`.
std::int32_t follow_axis(std::int32_t origin, std::int32_t size, std::int32_t first,
                         std::int32_t span, std::int32_t map_cells) {
    // With origin 10, size 20 and camera cells 25 to 35, x starts at 10, ends short at 30 and
    // moves to 15. A camera starting at 4 pulls x to 4. If the camera spans more than the window,
    // the far edge wins.
    std::int64_t x = std::min(origin, first);
    if (x + size < std::int64_t{first} + span) x = std::int64_t{first} + span - size;
    // The last origin that still fits the map; on a map smaller than the window it is 0.
    const std::int64_t upper = std::max<std::int64_t>(std::int64_t{map_cells} - size, 0);
    if (x < 0) return 0;
    return saturate(std::min(x, upper));
}

} // namespace

float layout_zoom(const View& view, std::uint32_t window_height) {
    // Without a set scale, a window 600 high gives 1 and one 900 high gives 1.5.
    float s = view.scale ? *view.scale : static_cast<float>(window_height) / 600.0F;
    // Written so that NaN gives the least zoom too.
    s = s > 0.25F ? s : 0.25F;
    // Only from 1 up, since rounding a smaller zoom down would give 0, and screen_layout divides
    // by it.
    if (view.integer_scale && s >= 1.0F) s = std::floor(s);
    return s;
}

// The layout's zoom is already rounded when the view's own is applied, and the product is rounded
// again: 2 times 1.4 gives 2.8, then 2.
float camera_zoom(const View& view, std::uint32_t window_height) {
    float z = layout_zoom(view, window_height) * view.zoom;
    if (view.integer_scale && z >= 1.0F) z = std::floor(z);
    return z;
}

ScreenLayout screen_layout(const ScreenHoles& holes, std::uint32_t window_width,
                           std::uint32_t window_height, const View& view, const MapExtent& map,
                           bool bar_left, bool bar_hidden) {
    ScreenLayout layout;
    const float zoom = layout_zoom(view, window_height);
    layout.zoom = zoom;
    layout.window_height = window_height;
    layout.bar_hidden = bar_hidden;
    // Window width in game pixels. A 1600 by 1200 window without a set scale has zoom 2 and w =
    // 800; less the bar that leaves 592, so the view is as wide as its hole.
    const std::uint32_t w = to_unsigned(static_cast<float>(window_width) / zoom);
    const HoleRect& hole = holes.view_hole;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    if (bar_hidden) {
        layout.game_width = std::max<std::uint32_t>(w, kLeastGameWidth);
        layout.field_offset = 0;
        // The hidden bar starts at the window's right end, and the overview box, placed from
        // bar_x, moves with it.
        layout.bar_x = static_cast<float>(w) * zoom;
        x = 16;
        y = 8;
        width = std::max<std::int64_t>(std::int64_t{layout.game_width} - 32, kLeastViewWidth);
    } else {
        // The test comes first because the unsigned difference would wrap round in a window
        // narrower than the bar.
        const std::uint32_t beside = w < kBarWidth ? 0 : w - kBarWidth;
        layout.game_width = std::max<std::uint32_t>(beside, kLeastGameWidth);
        layout.field_offset = bar_left ? kBarWidth : 0;
        layout.bar_x = bar_left ? 0.0F : static_cast<float>(layout.game_width) * zoom;
        x = std::int64_t{hole.x} + layout.field_offset;
        y = hole.y;
        // A hole 560 wide in a game 792 wide gives 560 - 592 + 792 = 760.
        width = std::max<std::int64_t>(
            std::int64_t{hole.width} - kDesignViewWidth + layout.game_width, kLeastViewWidth);
    }
    layout.view_x = scaled(x, zoom);
    layout.view_y = scaled(y, zoom);
    layout.view_width = scaled(width, zoom);
    layout.view_height = scaled(hole.height, zoom);

    const HoleRect& box = holes.overview_hole;
    // bar_x is already in window pixels, so it is added after the scaling.
    layout.overview_x =
        to_unsigned(static_cast<float>(std::int64_t{box.x} + 4) * zoom + layout.bar_x);
    layout.overview_y = scaled(std::int64_t{box.y} + 4, zoom);
    const std::uint32_t box_width = scaled(box.width, zoom);
    const std::uint32_t box_height = scaled(box.height, zoom);
    // Taken from the rounded box width, so that 192 overview pixels span the box as drawn: a box
    // 384 wide gives 2.
    layout.overview_scale = static_cast<float>(box_width) / 192.0F;
    // A small map does not fill the box: 100 overview pixels at scale 2 take 200 of 384.
    layout.overview_width = std::min(
        box_width, to_unsigned(static_cast<float>(map.overview_width) * layout.overview_scale));
    layout.overview_height = std::min(
        box_height, to_unsigned(static_cast<float>(map.overview_height) * layout.overview_scale));
    layout.overview_origin = {saturate(origin_pixels(map.overview_origin.x)),
                              saturate(origin_pixels(map.overview_origin.y))};
    return layout;
}

ViewRect view_rect(const ScreenLayout& layout) {
    return {layout.view_x, layout.view_y, layout.view_width, layout.view_height,
            layout.window_height};
}

Cell view_cell_bounds(const ScreenLayout& layout, const MapExtent& map, const View& view,
                      Cell radar_origin) {
    const RadarCells n = radar_cells(layout);
    const float z = camera_zoom(view, layout.window_height);
    // The camera's first cell and, below, its span rounded up: view.x = 640 is cell 10, and 1280
    // window pixels at zoom 2 span 10 cells.
    const std::int32_t cx = to_signed(std::floor(view.x / 64.0F));
    const std::int32_t cy = to_signed(std::floor(view.y / 64.0F));
    const std::int32_t wx = to_signed(std::ceil(static_cast<float>(layout.view_width) / z / 64.0F));
    const std::int32_t wy =
        to_signed(std::ceil(static_cast<float>(layout.view_height) / z / 64.0F));
    const auto mw = static_cast<std::int32_t>(map.map_width / 64);
    const auto mh = static_cast<std::int32_t>(map.map_height / 64);
    return {follow_axis(radar_origin.x, n.x, cx, wx, mw),
            follow_axis(radar_origin.y, n.y, cy, wy, mh)};
}

OverviewGeometry radar_geometry(const ScreenLayout& layout, const MapExtent& map,
                                Cell radar_origin) {
    OverviewGeometry g;
    const float scale = layout.overview_scale;
    const std::uint32_t side = round_half_away<std::uint32_t>(192.0F * scale);
    g.box_x = layout.overview_x;
    g.box_y = layout.overview_y;
    g.box_width = side;
    g.box_height = side;
    g.window_height = layout.window_height;
    const RadarCells n = radar_cells(layout);
    // No more cells are drawn than the map has, even where the radar window holds more.
    const std::int32_t cw = std::min<std::int32_t>(n.x, saturate(map.overview_width / 8));
    const std::int32_t ch = std::min<std::int32_t>(n.y, saturate(map.overview_height / 8));
    // Centres a map smaller than the radar window: 100 cells with 60 drawn leave 20 on each side,
    // 160 pixels at scale 1. An odd spare cell is dropped by the halving.
    auto margin = [scale](std::int32_t cells, std::int32_t drawn) {
        const std::int64_t spare = std::max<std::int64_t>(std::int64_t{cells} - drawn, 0) / 2;
        return to_unsigned(static_cast<float>(spare) * 8.0F * scale);
    };
    // The drawn rectangle is measured from the map view's corner, while the box above stays at the
    // overview's place.
    g.drawn_x = saturate_unsigned(std::int64_t{margin(n.x, cw)} + layout.view_x);
    g.drawn_y = saturate_unsigned(std::int64_t{margin(n.y, ch)} + layout.view_y);
    g.drawn_width = to_unsigned(static_cast<float>(cw) * 8.0F * scale);
    g.drawn_height = to_unsigned(static_cast<float>(ch) * 8.0F * scale);
    g.origin_x = saturate_unsigned(origin_pixels(radar_origin.x));
    g.origin_y = saturate_unsigned(origin_pixels(radar_origin.y));
    g.scale = scale;
    return g;
}

std::optional<SoundPlacement> sound_placement(std::int32_t level, Cell listener, Cell source) {
    // A source with a negative coordinate has no place on the map: it plays at its full level,
    // centred.
    if (source.x < 0 || source.y < 0) return SoundPlacement{level, 0};
    // Two i32 differences may not fit an i32.
    const std::int64_t dx = std::int64_t{source.x} - listener.x;
    const std::int64_t dy = std::int64_t{source.y} - listener.y;
    // Squared as doubles, because the square of such a difference may not fit 64 bits either.
    const double distance = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                      static_cast<double>(dy) * static_cast<double>(dy));
    if (distance >= 20.0) return std::nullopt;
    const auto d = static_cast<std::int64_t>(distance);
    std::int64_t placed = level;
    // Whole cells choose the band: up to 5 the level stays, 6 to 12 it falls, 13 to 19 it is
    // -2000. From level 0, 6 cells give -2000 * 6 / 12 = -1000.
    if (d >= 13) {
        placed = -2000;
    } else if (d >= 6) {
        placed = std::int64_t{level} - (std::int64_t{level} + 2000) * d / 12;
    }
    // The fall toward -2000 would raise a level already below it: a far
    // sound never plays louder than a near one.
    placed = std::min<std::int64_t>(placed, level);
    const std::int64_t side = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    // 50 for each cell sideways, signed by direction: dx = -7 gives -350.
    const std::int64_t pan = side * std::min<std::int64_t>(dx < 0 ? -dx : dx, 20) * 50;
    return SoundPlacement{saturate(placed), saturate(pan)};
}

} // namespace saltmarch
