/*
 * Draws the frame picture around a selected object, lays a health bar across its upper edge and
 * paints square blocks in the corners of a box. The frame drawing measures the object's current
 * animation picture, turns kind and size into a picture name, fetches that picture through the
 * sprite cache and draws it. It gives up before touching the canvas when one of these steps yields
 * nothing. The bar and the corner blocks share one clipped fill, and positions are scaled to
 * canvas pixels just before it.
 */
#include "game/render/selection_frames.hpp"

#include "game/assets/image.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <variant>

namespace saltmarch {

namespace {

using Kind = ObjectKind;

// Paints the overlap of the block, the clip rectangle and the canvas; the right and lower bounds
// are exclusive, so a block wholly outside leaves the loops empty. Signed 64-bit coordinates let a
// block left of or above the canvas be negative and be cut off rather than wrap round.
void fill_block(Canvas& canvas, std::int64_t x, std::int64_t y, std::int64_t side,
                std::int64_t clip_x0, std::int64_t clip_y0, std::int64_t clip_x1,
                std::int64_t clip_y1, std::uint32_t colour) {
    const std::int64_t x0 = std::max({x, clip_x0, std::int64_t{0}});
    const std::int64_t y0 = std::max({y, clip_y0, std::int64_t{0}});
    const std::int64_t x1 = std::min({x + side, clip_x1, std::int64_t{canvas.width}});
    const std::int64_t y1 = std::min({y + side, clip_y1, std::int64_t{canvas.height}});
    for (std::int64_t yy = y0; yy < y1; ++yy) {
        for (std::int64_t xx = x0; xx < x1; ++xx) {
            canvas.pixels[static_cast<std::size_t>(yy * canvas.width + xx)] = colour;
        }
    }
}

} // namespace

std::optional<std::string> selection_frame_name(const Object& object, std::uint32_t width,
                                                std::uint32_t height, std::uint32_t n) {
    // Frame numbers stop at 9: n = 12 still names the picture ending in 09.
    const std::uint32_t frame = std::min<std::uint32_t>(n, 9);
    const auto& kind = object.kind.value;
    if (std::holds_alternative<Kind::Ship>(kind)) {
        // The zeros before the sizes are literal text, so a 64 by 72 picture in frame 3 gives
        // RAM_064X07203.
        return fmt::format("RAM_0{}X0{}{:02}", width, height, frame);
    }
    if (const auto* building = std::get_if<Kind::Building>(&kind)) {
        switch (building->type) {
        case 50:
        case 51:
            return fmt::format("RAM_128X128{:02}", frame);
        case 57:
        case 58:
        case 59:
            return fmt::format("RAM_064X078{:02}", frame);
        default:
            return fmt::format("RAM_064X072{:02}", frame);
        }
    }
    if (const auto* barbarian = std::get_if<Kind::Barbarian>(&kind);
        barbarian != nullptr && barbarian->type == 64) {
        return fmt::format("RAM_064X078{:02}", frame);
    }
    return std::nullopt;
}

BarColours health_bar_colours(float hull, float max_hull) {
    // Without a maximum there is no health to show.
    const float h = max_hull > 0.0F ? hull / max_hull : 0.0F;
    // Both limits belong to the better pair: a hull of 50 out of 100 still gives 200 and 199, and
    // 25 gives 203 and 157.
    if (h >= 0.5F) return {200, 199};
    if (h >= 0.25F) return {203, 157};
    return {65, 68};
}

bool draw_selection_frame(Canvas& canvas, const ViewRect& rect, const View& view,
                          MapColours& colours, SpriteCache& cache, const GameData& data,
                          const Object& object, std::uint64_t time, std::uint32_t n,
                          bool with_bar) {
    const Frame frame = animation_frame(object, time);
    // The first part that has an image stands for the whole object; its size and offset place the
    // frame.
    auto part = std::find_if(frame.begin(), frame.end(),
                             [](const FramePart& p) { return p.image != nullptr; });
    if (part == frame.end()) return false;
    const Image& shown = *part->image;
    auto name = selection_frame_name(object, shown.width, shown.height, n);
    if (!name) return false;
    auto found = cached_sprite(cache, data, *name);
    // A failed load, an unknown name and an empty pointer all count as no frame, so the caller
    // gets false and no error.
    if (!found || !*found || !**found) return false;
    const Image& picture = ***found;

    // The object's position plus the part's offset is the centre of the shown picture; taking off
    // half the size gives its top-left corner, where the frame of a building starts.
    float fx = object.x + static_cast<float>(part->dx) - static_cast<float>(shown.width) / 2.0F;
    float fy = object.y + static_cast<float>(part->dy) - static_cast<float>(shown.height) / 2.0F;
    if (object.ship || std::holds_alternative<Kind::Ship>(object.kind.value)) {
        // A ship's frame is centred on its picture instead: a shown width of 64 under a frame 80
        // wide moves the frame 8 pixels left.
        fx += (static_cast<float>(shown.width) - static_cast<float>(picture.width)) / 2.0F;
        fy += (static_cast<float>(shown.height) - static_cast<float>(picture.height)) / 2.0F;
    }
    const std::int32_t x = round_half_away<std::int32_t>(fx);
    const std::int32_t y = round_half_away<std::int32_t>(fy);
    draw_sprite(canvas, rect, view, colours, picture, x, y);

    const std::uint32_t w = picture.width;
    // The bar leaves 14 columns free at each end of the frame, so a frame of 28 or less has no
    // room for it. The frame is already drawn here, hence true.
    if (!with_bar || !object.combat || w <= 28) return true;
    const float s = view_scale(view, rect);
    const float hull = object.combat->hull;
    const float max_hull = object.combat->max_hull;
    const float h = max_hull > 0.0F ? std::clamp(hull / max_hull, 0.0F, 1.0F) : 0.0F;
    // A frame 64 wide has 36 bar columns, of which 34 can be coloured; at half health, columns 1
    // to 17 are.
    const std::int64_t fill = saturating_cast<std::int64_t>(static_cast<float>(w - 30) * h);
    const BarColours bar = health_bar_colours(hull, max_hull);
    // At least one canvas pixel, or the bar would vanish when the view is scaled far down.
    const std::int64_t side = std::max<std::int64_t>(1, round_half_away<std::int64_t>(s));
    const std::int64_t left =
        rect.x + saturating_cast<std::int64_t>((static_cast<float>(x) - view.x) * s);
    const std::int64_t top =
        rect.y + saturating_cast<std::int64_t>((static_cast<float>(y) - view.y) * s);
    const std::int64_t clip_x1 = std::int64_t{rect.x} + rect.width;
    const std::int64_t clip_y1 = std::int64_t{rect.y} + rect.height;
    // Rows 0 and 3 and the first and last columns keep the value 0 and form the bar's border; row
    // 1 takes the upper colour and row 2 the lower.
    for (std::int64_t k = 0; k < 4; ++k) {
        const std::uint32_t row_colour =
            k == 1 ? colours.palette[bar.upper] : colours.palette[bar.lower];
        const std::int64_t by = top + saturating_cast<std::int64_t>(static_cast<float>(k) * s);
        for (std::int64_t c = 0; c + 28 < w; ++c) {
            const bool coloured = (k == 1 || k == 2) && c >= 1 && c <= fill;
            // Scaled from the bar's left edge each time, not added up block by block, so rounding
            // doesn't build up: at scale 1.5 column 0 lies at left + 21 and column 2 at left + 24.
            const std::int64_t bx =
                left + saturating_cast<std::int64_t>(static_cast<float>(c + 14) * s);
            fill_block(canvas, bx, by, side, rect.x, rect.y, clip_x1, clip_y1,
                       coloured ? row_colour : 0U);
        }
    }
    return true;
}

void CornerBlocks::plot_one(std::int64_t a, std::int64_t b, std::uint32_t colour) const {
    const std::int64_t px = x0 + saturating_cast<std::int64_t>(scale * static_cast<float>(a));
    const std::int64_t py = y0 + saturating_cast<std::int64_t>(scale * static_cast<float>(b));
    fill_block(canvas, px, py, block, clip_x, clip_y, clip_x + clip_width, clip_y + clip_height,
               colour);
}

// Mirrors the point across both middles of the box: (1, 0) in a box of 10 by 6 also paints (8, 0),
// (1, 5) and (8, 5). The mirroring is done in box units before scaling.
void CornerBlocks::plot(std::int64_t a, std::int64_t b, std::uint32_t colour) const {
    const std::int64_t points[4][2] = {
        {a, b}, {width - 1 - a, b}, {a, height - 1 - b}, {width - 1 - a, height - 1 - b}};
    for (const auto& point : points) {
        const std::int64_t px =
            x0 + saturating_cast<std::int64_t>(scale * static_cast<float>(point[0]));
        const std::int64_t py =
            y0 + saturating_cast<std::int64_t>(scale * static_cast<float>(point[1]));
        fill_block(canvas, px, py, block, clip_x, clip_y, clip_x + clip_width, clip_y + clip_height,
                   colour);
    }
}

} // namespace saltmarch
