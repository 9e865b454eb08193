#include "game/scene/movement/nav.hpp"

#include "game/scene/movement/walk_path.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

// Free where usable, off the hazards, and off the caller's blocked cells but
// for the start and, when freed, the goal.
std::vector<std::int16_t> route_grid(const SeaView& sea, CellXY start, CellXY goal,
                                     bool clear_water, const CellSet& blocked,
                                     const CellSet& hazards, bool free_goal) {
    if (!sea.valid()) return {};
    std::vector<std::int16_t> grid(
        static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height), -1);
    for (std::int32_t y = 0; y < sea.height; ++y)
        for (std::int32_t x = 0; x < sea.width; ++x)
            if (sea_cell_ok(sea, x, y, clear_water)) grid[sea.index(x, y)] = 0;
    for (const CellXY& c : hazards)
        if (sea.inside(c)) grid[sea.index(c.first, c.second)] = -1;
    for (const CellXY& c : blocked) {
        if (!sea.inside(c) || c == start || (free_goal && c == goal)) continue;
        grid[sea.index(c.first, c.second)] = -1;
    }
    return grid;
}

std::optional<std::vector<CellXY>> cells_after_start(const std::optional<WalkPath>& path) {
    if (!path) return std::nullopt;
    std::vector<CellXY> cells;
    if (path->size() == 2 && path->front() == path->back()) return cells;
    for (std::size_t i = 1; i < path->size(); ++i)
        cells.push_back({(*path)[i].x, (*path)[i].y});
    return cells;
}

std::optional<std::vector<CellXY>> near_search(const SeaView& sea, CellXY start, CellXY goal,
                                               bool clear_water, const CellSet& blocked,
                                               const CellSet& hazards, std::int32_t near,
                                               bool free_goal) {
    auto grid = route_grid(sea, start, goal, clear_water, blocked, hazards, free_goal);
    const WalkGrid walk{grid.empty() ? 0 : sea.width, grid.empty() ? 0 : sea.height, grid};
    const auto found = find_walk_path_near(walk, start, goal, 0, near);
    if (!found) return std::nullopt;
    return cells_after_start(found->path);
}

} // namespace

std::optional<CellXY> nearest_open_cell(const SeaView& sea, CellXY cell) {
    if (!sea.valid()) return std::nullopt;
    const auto [cx, cy] = cell;
    const std::int32_t last = std::max(sea.width, sea.height) - 1;
    for (std::int32_t r = 0; r <= last; ++r) {
        std::optional<CellXY> best;
        std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
        auto examine = [&](std::int64_t x, std::int64_t y) {
            if (x < 0 || y < 0 || x >= sea.width || y >= sea.height) return;
            const auto ix = static_cast<std::int32_t>(x);
            const auto iy = static_cast<std::int32_t>(y);
            if (!sea.is_open(ix, iy)) return;
            const std::int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best_d) {
                best_d = d;
                best = CellXY{ix, iy};
            }
        };
        for (std::int64_t y = std::int64_t{cy} - r; y <= std::int64_t{cy} + r; ++y) {
            if (y < 0 || y >= sea.height) continue;
            if (r == 0 || y == std::int64_t{cy} - r || y == std::int64_t{cy} + r) {
                // Whole rows of the ring, cut to the map.
                const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{cx} - r, 0);
                const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{cx} + r, sea.width - 1);
                for (std::int64_t x = x0; x <= x1; ++x)
                    examine(x, y);
            } else {
                examine(std::int64_t{cx} - r, y);
                examine(std::int64_t{cx} + r, y);
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::optional<std::vector<CellXY>> route_path_exact(const SeaView& sea, CellXY start, CellXY goal,
                                                    bool clear_water, const CellSet& blocked,
                                                    const CellSet& hazards, std::int32_t) {
    auto grid = route_grid(sea, start, goal, clear_water, blocked, hazards, true);
    const WalkGrid walk{grid.empty() ? 0 : sea.width, grid.empty() ? 0 : sea.height, grid};
    return cells_after_start(find_walk_path(walk, start, goal, 0));
}

std::optional<std::vector<CellXY>> route_path_near(const SeaView& sea, CellXY start, CellXY goal,
                                                   bool clear_water, const CellSet& blocked,
                                                   const CellSet& hazards, std::int32_t near) {
    return near_search(sea, start, goal, clear_water, blocked, hazards, near, true);
}

std::optional<std::vector<CellXY>> route_path_approach(const SeaView& sea, CellXY start,
                                                       CellXY goal, bool clear_water,
                                                       const CellSet& blocked,
                                                       const CellSet& hazards, std::int32_t near) {
    return near_search(sea, start, goal, clear_water, blocked, hazards, near, false);
}

} // namespace saltmarch
