/*
 * Walks cells around a centre and tests them against the map. One search gathers the neighbours
 * open in a sea view and weighs them by how near their number is to a wanted one; the other
 * returns the first cell the founding rules accept. Both keep no state and compute coordinates in
 * 64 bits, so a centre near the integer limits cannot overflow.
 */
#include "game/scene/movement/cell_tests.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

std::vector<MarkedCell> collect_marked_neighbours(Cell centre, std::span<const Cell> offsets,
                                                  std::int32_t first, std::int32_t k,
                                                  const SeaView& sea) {
    std::vector<MarkedCell> cells;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // The number follows the place in the offsets, so skipped cells still use theirs up and
        // later weights do not shift.
        const std::int64_t number = std::int64_t{first} + static_cast<std::int64_t>(i);
        const std::int64_t x = std::int64_t{centre.x} + offsets[i].x;
        const std::int64_t y = std::int64_t{centre.y} + offsets[i].y;
        if (x < 0 || y < 0 || x >= sea.width || y >= sea.height) continue;
        const auto cx = static_cast<std::int32_t>(x);
        const auto cy = static_cast<std::int32_t>(y);
        if (!sea.is_open(cx, cy)) continue;
        // With k = 4, numbers 3, 4 and 5 weigh 3. Numbers do not wrap: with eight offsets from 0
        // and k = 0, number 7 weighs 2.
        cells.push_back({cx, cy, std::abs(number - k) < 2 ? 3 : 2});
    }
    return cells;
}

std::optional<Cell> first_workshop_site(const Scene& scene, Cell centre, std::int32_t a,
                                        std::int32_t row_begin, std::int32_t row_end,
                                        ObjectId founder) {
    const auto [cx, cy] = centre;
    const std::int64_t width = scene.width();
    const std::int64_t height = scene.height();
    // The walk is bounded by the map, whatever range was asked for.
    const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{cy} + row_begin, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{cy} + row_end, height);
    // Unlike the row end, the last column is included, hence width - 1.
    const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{cx} - a, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{cx} + a, width - 1);
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x) {
            const auto cell = Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            const auto [sx, sy] = cell;
            if (check_found_site(scene, founder, 55, sx, sy)) return cell;
        }
    return std::nullopt;
}

} // namespace saltmarch
