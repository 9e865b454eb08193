#pragma once
// The frame pictures around selected ships and buildings, their health bars,
// and the corner blocks the interface draws where no frame picture exists.

#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct GameData;
struct Object;
struct SpriteCache;

// The frame picture's name for the object showing a picture of that size,
// in frame n; none: the object has no frame.
std::optional<std::string> selection_frame_name(const Object& object, std::uint32_t width,
                                                std::uint32_t height, std::uint32_t n);

// The palette entries of the health bar's upper and lower rows.
struct BarColours {
    std::uint8_t upper = 0;
    std::uint8_t lower = 0;
    bool operator==(const BarColours&) const = default;
};
BarColours health_bar_colours(float hull, float max_hull);

// Whether a frame picture was drawn (the caller draws corner marks when not).
bool draw_selection_frame(Canvas& canvas, const ViewRect& rect, const View& view,
                          MapColours& colours, SpriteCache& cache, const GameData& data,
                          const Object& object, std::uint64_t time, std::uint32_t n, bool with_bar);

// A box on the canvas in box units of `block` canvas pixels: four blocks
// plotted symmetrically in its corners, clipped.
struct CornerBlocks {
    Canvas& canvas;
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t block = 1;
    float scale = 1.0F;
    // The clip rectangle.
    std::int64_t clip_x = 0;
    std::int64_t clip_y = 0;
    std::int64_t clip_width = 0;
    std::int64_t clip_height = 0;

    void plot(std::int64_t a, std::int64_t b, std::uint32_t colour) const;
    // The one block at (a, b).
    void plot_one(std::int64_t a, std::int64_t b, std::uint32_t colour) const;
};

} // namespace saltmarch
