/*
 * Turns the view's camera and zoom into a scale, and samples pictures onto the canvas with it. The
 * camera clamp, the visibility test and the drawing all take their scale from `view_scale`, so
 * they agree on where a map pixel lands. Drawing a sprite first asks whether it may show, then
 * clips it to the part of the view on the canvas, works out the source columns once and reuses
 * them for each row. Only `clamp_camera` changes the view.
 */
#include "game/render/map_view.hpp"

#include "game/assets/image.hpp"
#include "game/scene/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace saltmarch {

namespace {

// A NaN or infinite scale or zoom counts as 1, so it never reaches the products and floors below.
float finite_or_one(float value) {
    return std::isfinite(value) ? value : 1.0F;
}

// The first canvas column (or row) whose centre lies at or right of map
// coordinate `edge`.
std::int64_t first_covered(float edge, float camera, float s) {
    // Column d has its centre at map (d + 0.5) / s + camera, solved here for d. Edge 10, camera 0,
    // scale 2: ceil(19.5) = 20, whose centre is 10.25, while column 19 lies at 9.75. The same call
    // gives a picture's exclusive end, so two pictures sharing an edge neither overlap nor leave a
    // gap.
    return saturating_cast<std::int64_t>(std::ceil((edge - camera) * s - 0.5F));
}

// Source index under destination centre `d`, clamped to the picture.
std::uint32_t source_index(std::int64_t d, float s, float camera, std::int32_t origin,
                           std::uint32_t n) {
    std::int32_t map = saturating_floor<std::int32_t>((static_cast<float>(d) + 0.5F) / s + camera);
    std::int64_t i = std::int64_t{map} - origin;
    // Rounding at the picture's edges can land one pixel outside, which the clamp takes back. `n`
    // must be at least 1; `sprite_shows` has refused empty pictures by then.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(i, 0, std::int64_t{n} - 1));
}

} // namespace

float base_scale(const View& view, const ViewRect& rect) {
    // A window 600 high gives 1, one 900 high 1.5, which `integer_scale` floors to 1. Scales below
    // 1 are not floored, as they would become 0.
    float base =
        view.scale ? finite_or_one(*view.scale) : static_cast<float>(rect.window_height) / 600.0F;
    base = std::max(base, 0.25F);
    if (view.integer_scale && base >= 1.0F) base = std::floor(base);
    return base;
}

float view_scale(const View& view, const ViewRect& rect) {
    float s = base_scale(view, rect) * finite_or_one(view.zoom);
    // Floored again after the zoom: base 2 at zoom 1.6 is 3.2 and becomes 3.
    if (view.integer_scale && s >= 1.0F) s = std::floor(s);
    return s;
}

void clamp_camera(View& view, const ViewRect& rect, std::uint32_t map_width,
                  std::uint32_t map_height) {
    float s = view_scale(view, rect);
    auto clamp_axis = [s](float& camera, std::uint32_t size, std::uint32_t map) {
        float extent = static_cast<float>(size) / s;
        float slack = static_cast<float>(map) - extent;
        if (extent >= static_cast<float>(map)) {
            // Slack is zero or negative here, so the camera sits left of the map: 300 pixels at
            // scale 2 show 150, a map of 100 leaves -50, and the camera goes to -25.
            camera = slack / 2.0F;
        } else {
            camera = std::min(std::max(camera, 0.0F), slack);
        }
    };
    clamp_axis(view.x, rect.width, map_width);
    clamp_axis(view.y, rect.height, map_height);
}

ViewArea view_area(const Canvas& canvas, const ViewRect& rect) {
    // The comparison comes before the unsigned subtraction: a rectangle starting beyond the canvas
    // gets size 0 instead of a huge one.
    return ViewArea{
        .width = std::min(rect.width, canvas.width > rect.x ? canvas.width - rect.x : 0U),
        .height = std::min(rect.height, canvas.height > rect.y ? canvas.height - rect.y : 0U),
    };
}

bool sprite_shows(const ViewRect& rect, const View& view, const Image& image, std::int32_t x,
                  std::int32_t y) {
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    // "0 … w − 1" has no meaning for an empty picture.
    if (w == 0 || h == 0 || image.pixels.size() < std::size_t{w} * h) return false;
    const float s = view_scale(view, rect);
    // Widened to 64 bits so that x + w cannot overflow. A yes is not final: a picture may still
    // cover no pixel centre, which `draw_sprite` finds as an empty range.
    return !(view.x >= static_cast<float>(std::int64_t{x} + w) ||
             view.y >= static_cast<float>(std::int64_t{y} + h) ||
             static_cast<float>(x) >= view.x + static_cast<float>(rect.width) / s ||
             static_cast<float>(y) >= view.y + static_cast<float>(rect.height) / s);
}

void draw_sprite(Canvas& canvas, const ViewRect& rect, const View& view, MapColours& colours,
                 const Image& image, std::int32_t x, std::int32_t y, const SpriteOptions& options) {
    if (!sprite_shows(rect, view, image, x, y)) return;
    if (options.shadow && !colours.lighting) return;
    const std::uint32_t w = image.width;
    const std::uint32_t h = image.height;
    const float s = view_scale(view, rect);
    const float cx = view.x;
    const float cy = view.y;

    const ViewArea area = view_area(canvas, rect);
    const std::int64_t first_column =
        std::max<std::int64_t>(first_covered(static_cast<float>(x), cx, s), 0);
    // Held to at least the first column, so the count below is never negative.
    const std::int64_t end_column =
        std::max(first_column,
                 std::min<std::int64_t>(
                     first_covered(static_cast<float>(std::int64_t{x} + w), cx, s), area.width));
    const std::int64_t first_row =
        std::max<std::int64_t>(first_covered(static_cast<float>(y), cy, s), 0);
    const std::int64_t end_row = std::max(
        first_row, std::min<std::int64_t>(
                       first_covered(static_cast<float>(std::int64_t{y} + h), cy, s), area.height));
    if (first_column == end_column || first_row == end_row) return;

    // Kept per thread so that its memory serves the next sprite too.
    thread_local std::vector<std::uint32_t> columns;
    columns.resize(static_cast<std::size_t>(end_column - first_column));
    for (std::int64_t c = first_column; c < end_column; ++c) {
        columns[static_cast<std::size_t>(c - first_column)] = source_index(c, s, cx, x, w);
    }
    const bool plain = !options.shadow && !options.stipple &&
                       (options.recolour == nullptr || options.recolour->empty());
    for (std::int64_t r = first_row; r < end_row; ++r) {
        const std::uint32_t source_row = source_index(r, s, cy, y, h);
        const StoredPixel* row = image.pixels.data() + std::size_t{source_row} * w;
        std::uint32_t* out = canvas.pixels.data() +
                             static_cast<std::size_t>(rect.y + r) * canvas.width + rect.x +
                             first_column;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::uint32_t value = row[columns[k]].raw();
            // Plain colours first: most of a picture is them or transparent.
            // A transparent pixel is not written at all: the frame is drawn
            // in the memory the window sends from, and a store of what was
            // there costs as much as a new colour.
            if (plain && (value >> 24) == 0) {
                out[k] = value;
            } else if (value == StoredPixel::transparent) {
                continue;
            } else if (plain && (value & (kShadow | kShadeLevel)) == 0) {
                // Neither shadow nor shade bits are set: a palette entry is looked up by its low
                // byte, any other value is written as it is.
                out[k] = (value & kPaletteEntry) != 0 ? colours.palette[value & 0xFF] : value;
            } else {
                map_pixel(colours, options, value, source_row, columns[k], out[k]);
            }
        }
    }
}

} // namespace saltmarch
