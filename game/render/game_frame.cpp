/*
 * Composes one in-game frame and, apart from it, one slot of the ship selection. The frame's
 * palette is settled first because the map view, the radar map and the interface are all handed it
 * through the shared colours; then one of the two maps is painted and the interface goes over it.
 * Map drawing and interface come in as callables, and an empty one is skipped.
 */
#include "game/render/game_frame.hpp"

#include "formats/image.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace saltmarch {

namespace {

// Canvas pixels [x0, x1) × [y0, y1), cut to the canvas.
void fill(Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
          std::uint32_t colour) {
    // Cutting first keeps each index inside the canvas; a box wholly outside leaves an empty range
    // and paints nothing.
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width);
    y1 = std::min<std::int64_t>(y1, canvas.height);
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = colour;
        }
    }
}

std::int64_t at(float origin, float units, float scale) {
    return saturating_cast<std::int64_t>(origin + units * scale);
}

} // namespace

FramePalette frame_palette(const Palette& palette, std::span<const PaletteCycle> cycles,
                           std::uint32_t clock) {
    FramePalette out{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = palette[i];
        out[i] = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    // Cycles come after the base colours and replace theirs; of two cycles on one index the later
    // wins.
    for (const PaletteCycle& cycle : cycles) {
        // The cycle gives red in the low byte.
        const std::uint32_t c = frame_at(cycle, clock);
        // Swaps red and blue: 0x102030 becomes 0x302010.
        out[cycle.palette_index] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return out;
}

OverviewRect radar_rect(float scale, const ViewRect& map_view, std::uint32_t map_width,
                        std::uint32_t map_height, Cell scroll) {
    const float h = scale;
    // Canvas pixels per map cell, 8 raster pixels each; the lower limit keeps a zero or negative
    // scale from reaching the divisions below.
    const float t = (h > 0.01F ? h : 0.01F) * 8.0F;
    const std::int64_t rows =
        saturating_floor<std::int64_t>(static_cast<float>(map_view.height) / t);
    const std::int64_t columns =
        saturating_floor<std::int64_t>(static_cast<float>(map_view.width) / t);
    // A view 800 wide at scale 1 holds 100 columns; a map of 72 shows all of them, and half the
    // spare 28, 14 cells or 112 pixels, goes to the left.
    const std::int64_t rows_shown = std::min<std::int64_t>(rows, map_height);
    const std::int64_t columns_shown = std::min<std::int64_t>(columns, map_width);
    auto pixels = [h](std::int64_t cells) {
        return saturating_cast<std::uint32_t>(static_cast<float>(cells) * 8.0F * h);
    };
    auto [scroll_x, scroll_y] = scroll;
    return OverviewRect{
        .first_column = 8 * static_cast<std::uint32_t>(std::max(scroll_x, 0)),
        .first_row = 8 * static_cast<std::uint32_t>(std::max(scroll_y, 0)),
        .x = map_view.x + pixels(std::max<std::int64_t>(columns - columns_shown, 0) / 2),
        .y = map_view.y + pixels(std::max<std::int64_t>(rows - rows_shown, 0) / 2),
        .width = pixels(columns_shown),
        .height = pixels(rows_shown),
        .scale = h,
    };
}

void draw_game_frame(Canvas& canvas, MapColours& colours, const GameFrame& frame,
                     const GameViewDraw& game_view, const InterfaceDraw& interface) {
    const GameFrameLayout& layout = frame.layout;
    // The nearest-colour memo holds while the palette does: most frames
    // show the palette of the frame before.
    const FramePalette palette = frame_palette(frame.data.palette, frame.data.cycles, frame.clock);
    if (palette != colours.palette || !colours.nearest.filled) {
        colours.palette = palette;
        colours.nearest = NearestCache{};
    }
    OverviewRect overview = layout.overview;
    const ViewRect& map_view = layout.map_view;
    if (!frame.radar) {
        if (game_view) game_view(canvas, map_view, frame.view, colours);
    } else {
        const ViewArea area = view_area(canvas, map_view);
        // Blackens the whole view first, since the centred map may leave margins.
        fill(canvas, map_view.x, map_view.y, std::int64_t{map_view.x} + area.width,
             std::int64_t{map_view.y} + area.height, 0);
        // Replaces the layout's overview, so the interface below learns the rectangle really
        // drawn.
        overview = radar_rect(layout.overview_scale, map_view, frame.scene.width(),
                              frame.scene.height(), frame.radar_scroll);
        draw_overview(canvas, overview, frame.scene, frame.overview, frame.view, map_view,
                      colours.palette);
    }
    const Object* focus = frame.focus ? object_by_id(frame.scene.objects, *frame.focus) : nullptr;
    const float base = base_scale(frame.view, map_view);
    // At least one canvas pixel, however small the scale.
    const auto pixel_size =
        static_cast<std::uint32_t>(std::max<std::int64_t>(1, round_half_away<std::int64_t>(base)));
    if (interface) {
        // The interface gets references and pointers into this frame's data, not copies.
        interface(canvas, InterfaceFrame{.layout = layout,
                                         .overview = overview,
                                         .palette = colours.palette,
                                         .colours = &colours,
                                         .game_view_drawn = !frame.radar,
                                         .focus = focus,
                                         .base_scale = base,
                                         .pixel_size = pixel_size});
    }
}

void draw_selection_slot(const InterfaceSet& set, Canvas& canvas, float x, float y, float scale,
                         const SelectionSlot& slot, std::span<const std::uint8_t> specials,
                         bool highlighted) {
    // A scale of infinity or NaN would spoil every coordinate below.
    const float s = std::isfinite(scale) ? scale : 1.0F;
    // The slot's size while there is no background picture.
    std::int64_t width = 45;
    std::int64_t height = 50;
    if (set.slot_background) {
        const Image& background = *set.slot_background;
        draw_image_rect(canvas, background, whole(background), x, y, s);
        // Two less than the background, so a full bar, which starts at column 1, leaves the first
        // and last columns free.
        width = std::int64_t{background.width} - 2;
        height = background.height;
    }
    if (set.picture) {
        if (SharedImage ship = set.picture(fmt::format("COBJ_SSLOT_{:02}", slot.picture))) {
            draw_image_rect(canvas, *ship, whole(*ship), x + s, y + s, s);
        }
    }
    if (slot.has_bar) {
        // Above 100 the bar is simply full.
        const std::int64_t percent = std::min<std::uint8_t>(slot.percent, 100);
        // At 45 wide and 50 percent the length is 22: the black box spans columns 1 to 22, the
        // coloured part 2 to 21.
        const std::int64_t length = std::max<std::int64_t>(width * percent / 100, 0);
        auto fs = [](std::int64_t v) { return static_cast<float>(v); };
        fill(canvas, at(x, 1.0F, s), at(y, fs(height - 5), s), at(x, fs(length + 1), s),
             at(y, fs(height - 1), s), 0);
        // From 300 on the length is at least 3, enough for one coloured column inside the black:
        // width 45 passes at 7 percent (315), not at 6 (270).
        if (width * percent > 299) {
            // Pair 0 from 50 percent up, pair 1 from 25 to 49, pair 2 below.
            const ColourPair& pair = set.bar_colours[percent >= 50 ? 0 : percent >= 25 ? 1 : 2];
            fill(canvas, at(x, 2.0F, s), at(y, fs(height - 4), s), at(x, fs(length), s),
                 at(y, fs(height - 3), s), pair.upper);
            fill(canvas, at(x, 2.0F, s), at(y, fs(height - 3), s), at(x, fs(length), s),
                 at(y, fs(height - 2), s), pair.lower);
        }
    }
    if (highlighted && set.highlight) {
        draw_image_rect(canvas, *set.highlight, whole(*set.highlight), x + s, y + s, s);
    }
    if (set.load) {
        // Specials share one position, so a later one is drawn over an earlier one.
        for (std::uint8_t n : specials) {
            if (SharedImage special = set.load(fmt::format("COBJ_SSPEC_{:02}", n))) {
                draw_image_rect(canvas, *special, whole(*special), x + s, y + s, s);
            }
        }
    }
    // A count of zero writes no number.
    if (slot.count != 0 && set.text) {
        set.text(canvas, std::to_string(slot.count), at(x, 3.0F, s), at(y, 3.0F, s),
                 static_cast<std::uint32_t>(
                     std::max<std::int64_t>(1, round_half_away<std::int64_t>(s))));
    }
}

} // namespace saltmarch
