#pragma once
// The map view's camera and the one way every picture reaches the map: the
// view scale, keeping the camera on the map, and sprites sampled at pixel
// centres through the map's pixel rules.

#include "game/render/canvas.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Image;

struct View {
    // Screen pixels per map pixel from the command line; none: from the
    // window height.
    std::optional<float> scale{};
    bool integer_scale = false;
    // The map pixel at the view's top-left corner.
    float x = 0.0F;
    float y = 0.0F;
    float zoom = 1.0F;
};

// The map view's rectangle on the canvas, and the canvas height.
struct ViewRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t window_height = 0;
};

// Screen pixels per map pixel of the interface.
float base_scale(const View& view, const ViewRect& rect);
// Screen pixels per map pixel of the map.
float view_scale(const View& view, const ViewRect& rect);

// Keeps the view on a map of that many map pixels; a map smaller than the
// view is centred in it.
void clamp_camera(View& view, const ViewRect& rect, std::uint32_t map_width,
                  std::uint32_t map_height);

// Whether any of the image with its top-left pixel at map position (x, y)
// may show in the view; one that cannot is not drawn, and an empty one never
// shows.
bool sprite_shows(const ViewRect& rect, const View& view, const Image& image, std::int32_t x,
                  std::int32_t y);

// The image with its top-left pixel at map position (x, y).
void draw_sprite(Canvas& canvas, const ViewRect& rect, const View& view, MapColours& colours,
                 const Image& image, std::int32_t x, std::int32_t y,
                 const SpriteOptions& options = {});

// The part of the view rectangle that lies on the canvas.
struct ViewArea {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
ViewArea view_area(const Canvas& canvas, const ViewRect& rect);

} // namespace saltmarch
