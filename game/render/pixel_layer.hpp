#pragma once
// A drawing kept as what it does to each pixel, to be laid again over later
// canvases of its size for the cost of a copy. It holds for drawings made of
// rectangle blits: each pixel ends either as a value of its own or as the
// pixel that lay under it darkened some number of times (the blit's shadow).

#include "game/render/canvas.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace saltmarch {

struct PixelLayer {
    // A stretch of one row: `darkenings` 0 writes `length` values from
    // `value` on; more darkens the pixels under it that many times.
    struct Run {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        std::uint32_t darkenings = 0;
        std::uint32_t value = 0;
    };
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Run> runs;
    std::vector<std::uint32_t> values;
};

// The drawing made on two canvases of that size, one white and one black,
// and read back pixel by pixel. None when a pixel shows something else than
// a value or a darkening of what lay under it: such a drawing cannot be kept.
std::optional<PixelLayer> record_layer(std::uint32_t width, std::uint32_t height,
                                       const std::function<void(Canvas&)>& draw);

// Canvas pixels [x0, x1) × [y0, y1).
struct PixelBox {
    std::uint32_t x0 = 0;
    std::uint32_t y0 = 0;
    std::uint32_t x1 = 0;
    std::uint32_t y1 = 0;
};

// What the drawing would have done to the canvas, but in `left_out`, which
// the caller draws over whole afterwards; nothing on a canvas of another
// size.
void lay(const PixelLayer& layer, Canvas& canvas, std::optional<PixelBox> left_out = {});

} // namespace saltmarch
