/*
 * Answers whether a walker can get from one map cell to another without leaving the land region of
 * the goal. land_walk_window cuts the region's cells into 4 x 4 sub-cells and marks those closed
 * by terrain or coast; walk_path_within_area runs the path search on that grid. Both take the
 * region from region_rect, so a cell the check accepts also lies in the window.
 */
#include "game/scene/movement/land_walk.hpp"

#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace saltmarch {
namespace {

constexpr std::int32_t sub_cells = 4;

// A rectangle in map cells; x + w and y + h are the first column and row outside it.
struct WalkRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// The region's rectangle, cut to the map: the bounds come from a search
// over the map, but a window is never allowed to reach past the cells the
// scene holds.
WalkRect region_rect(const Scene& scene, Cell cell) {
    const auto [x, y, w, h] = land_region_bounds(scene, cell.x, cell.y);
    const std::int64_t mw = scene.map.terrain.width;
    const std::int64_t mh = scene.map.terrain.height;
    // Both corners are clamped, not the size, so a part outside the map is cut off: x -2 with
    // width 5 leaves columns 0 to 2. A region wholly outside shrinks to size 0.
    const std::int64_t x0 = std::clamp<std::int64_t>(x, 0, mw);
    const std::int64_t y0 = std::clamp<std::int64_t>(y, 0, mh);
    const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t{x} + std::max(w, 0), 0, mw);
    const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t{y} + std::max(h, 0), 0, mh);
    return {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
            static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
}

bool in_rect(const WalkRect& r, Cell c) {
    return c.x >= r.x && c.y >= r.y && c.x < r.x + r.w && c.y < r.y + r.h;
}

// A cell without a terrain word reads as 0, which cell_blocks treats as fully blocked.
std::uint32_t walk_terrain_word(const Scene& scene, std::int32_t x, std::int32_t y) {
    const std::size_t i = static_cast<std::size_t>(x) +
                          static_cast<std::size_t>(y) * std::size_t{scene.map.terrain.width};
    return i < scene.map.terrain.words.size() ? scene.map.terrain.words[i] : 0;
}

// The 4 x 4 sub-cells of one map cell with its coast sides (bit 0 north, 1
// east, 2 south, 3 west), row by row; true is blocked.
std::array<bool, 16> cell_blocks(std::uint32_t terrain, std::uint8_t sides) {
    std::array<bool, 16> b{};
    // Walkers need exactly 8 in the lowest four bits; anything else closes the whole cell,
    // whatever its coast sides.
    if ((terrain & 0xFU) != 8) {
        b.fill(true);
        return b;
    }
    const bool n = (sides & 1U) != 0;
    const bool e = (sides & 2U) != 0;
    const bool s = (sides & 4U) != 0;
    const bool w = (sides & 8U) != 0;
    // These cells are walked round their rim: the four inner sub-cells are blocked whatever the
    // sides are.
    const bool special = ((terrain >> 20) & 0xFU) == 1 || (terrain >> 24) != 0;
    for (std::int32_t row = 0; row < sub_cells; ++row) {
        for (std::int32_t col = 0; col < sub_cells; ++col) {
            bool blocked = false;
            if (special) {
                const bool top = row == 0;
                const bool bottom = row == sub_cells - 1;
                const bool left = col == 0;
                const bool right = col == sub_cells - 1;
                const bool vertical_edge = top || bottom;
                const bool horizontal_edge = left || right;
                if (!vertical_edge && !horizontal_edge) {
                    blocked = true;
                } else if (vertical_edge && horizontal_edge) {
                    // A corner closes only if both sides that meet there are coast. With north
                    // alone the two middle sub-cells of the top row are blocked and both top
                    // corners stay open.
                    blocked = ((top && n) || (bottom && s)) && ((left && w) || (right && e));
                } else {
                    blocked = (top && n) || (bottom && s) || (left && w) || (right && e);
                }
            } else {
                // On other cells each coast side closes the half next to it: north alone blocks
                // rows 0 and 1, and north with south blocks the whole cell.
                blocked = (n && row < 2) || (s && row >= 2) || (w && col < 2) || (e && col >= 2);
            }
            b[static_cast<std::size_t>(row * sub_cells + col)] = blocked;
        }
    }
    return b;
}

// Opens all 16 sub-cells of a map cell. Those outside the window are skipped, so a cell beyond the
// region changes nothing.
void free_cell(LandWindow& window, Cell cell) {
    const std::int32_t bx = (cell.x - window.origin.x) * sub_cells;
    const std::int32_t by = (cell.y - window.origin.y) * sub_cells;
    for (std::int32_t dy = 0; dy < sub_cells; ++dy)
        for (std::int32_t dx = 0; dx < sub_cells; ++dx) {
            const std::int32_t x = bx + dx;
            const std::int32_t y = by + dy;
            if (x < 0 || y < 0 || x >= window.width || y >= window.height) continue;
            window.cells[static_cast<std::size_t>(x) +
                         static_cast<std::size_t>(y) * static_cast<std::size_t>(window.width)] = 0;
        }
}

} // namespace

// Builds the grid for the region around site, row by row, with -1 for blocked and 0 for free.
LandWindow land_walk_window(const Scene& scene, Cell site, Cell other) {
    const WalkRect r = region_rect(scene, site);
    LandWindow window;
    window.origin = {r.x, r.y};
    window.width = r.w * sub_cells;
    window.height = r.h * sub_cells;
    window.cells.assign(
        static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height), 0);
    for (std::int32_t cy = 0; cy < r.h; ++cy) {
        for (std::int32_t cx = 0; cx < r.w; ++cx) {
            const std::int32_t mx = r.x + cx;
            const std::int32_t my = r.y + cy;
            const auto blocks =
                cell_blocks(walk_terrain_word(scene, mx, my), shape_mask(scene, mx, my));
            for (std::int32_t dy = 0; dy < sub_cells; ++dy)
                for (std::int32_t dx = 0; dx < sub_cells; ++dx) {
                    const std::size_t i = static_cast<std::size_t>(cx * sub_cells + dx) +
                                          static_cast<std::size_t>(cy * sub_cells + dy) *
                                              static_cast<std::size_t>(window.width);
                    window.cells[i] =
                        blocks[static_cast<std::size_t>(dy * sub_cells + dx)] ? -1 : 0;
                }
        }
    }
    // The two ends are opened after the fill, which would otherwise overwrite them. A walk can
    // thus start or end on a cell whose terrain is closed.
    free_cell(window, other);
    free_cell(window, site);
    return window;
}

bool walk_path_within_area(const Scene& scene, Cell from, Cell to) {
    const WalkRect r = region_rect(scene, to);
    // The region belongs to the goal, so a start outside it fails before any window is built.
    if (!in_rect(r, from) || !in_rect(r, to)) return false;
    LandWindow window = land_walk_window(scene, to, from);
    const WalkGrid grid{window.width, window.height, window.cells};
    // Adding 2 aims near the middle of the cell: three cells from the origin is sub-cell 14, out
    // of 12 to 15.
    const Cell start{(from.x - window.origin.x) * sub_cells + 2,
                     (from.y - window.origin.y) * sub_cells + 2};
    const Cell goal{(to.x - window.origin.x) * sub_cells + 2,
                    (to.y - window.origin.y) * sub_cells + 2};
    // Only whether a path exists is reported; the path itself is dropped.
    return find_walk_path(grid, start, goal, 0).has_value();
}

} // namespace saltmarch
