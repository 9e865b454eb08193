#include "game/scene/computer/docking.hpp"

#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

bool open_at(const Scene& scene, std::int64_t x, std::int64_t y) {
    const std::int64_t w = scene.width();
    const std::size_t i = static_cast<std::size_t>(y * w + x);
    return x >= 0 && y >= 0 && x < w && y < std::int64_t{scene.height()} &&
           i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

} // namespace

std::int32_t first_open_cell_in(const Scene& scene, const CellRect& rect) {
    auto [x, y, w, h] = rect;
    const std::int64_t width = scene.width();
    const std::int64_t height = scene.height();
    // Halves and the cell of the index truncate toward zero, as the old
    // arithmetic did: −1 stands for cell (−1, 0).
    const std::int64_t c = (std::int64_t{x} + w / 2) + width * (std::int64_t{y} + h / 2);
    // Wraps to 32 bits as the old arithmetic did.
    const auto answer = static_cast<std::int32_t>(c);
    if (c >= 0 && c < width * height && open_at(scene, c % width, c / width)) return answer;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, height);
    if (x0 >= width || y0 >= height) return -1;
    for (std::int64_t row = y0; row < y1; ++row)
        for (std::int64_t column = x0; column < x1; ++column)
            if (open_at(scene, column, row)) return static_cast<std::int32_t>(row * width + column);
    return answer;
}

} // namespace saltmarch
