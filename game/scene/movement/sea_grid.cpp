#include "game/scene/movement/sea_grid.hpp"

#include "game/scene/movement/walk_path.hpp"

#include <array>

namespace saltmarch {

namespace {

std::size_t cell_count(const SeaView& sea) {
    if (!sea.valid()) return 0;
    return static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height);
}

template <class Free>
SeaGrid build(const SeaView& sea, Free free) {
    SeaGrid grid(cell_count(sea), -1);
    for (std::int32_t y = 0; y < (grid.empty() ? 0 : sea.height); ++y)
        for (std::int32_t x = 0; x < sea.width; ++x)
            if (free(x, y)) grid[sea.index(x, y)] = 0;
    return grid;
}

} // namespace

SeaGrid sea_grid(const SeaView& sea, bool clear_water) {
    return build(
        sea, [&](std::int32_t x, std::int32_t y) { return sea_cell_ok(sea, x, y, clear_water); });
}

SeaGrid collect_attack_cells(const SeaView& sea, bool clear_water) {
    return sea_grid(sea, clear_water);
}

SeaGrid sea_grid_alt(const SeaView& sea) {
    return build(sea, [&](std::int32_t x, std::int32_t y) { return sea.is_open(x, y); });
}

SeaGrid collect_gather_cells(const SeaView& sea) {
    return sea_grid_alt(sea);
}

std::optional<SeaGrid> water_reach(const SeaView& sea, std::int32_t x, std::int32_t y,
                                   bool clear_water, std::int32_t range) {
    if (!sea.inside(x, y)) return std::nullopt;
    if (range < 0 || range > 32767 / 6 - 1) return std::nullopt;
    SeaGrid grid = sea_grid(sea, clear_water);
    auto at = [&](std::int32_t cx, std::int32_t cy) -> std::int16_t& {
        return grid[sea.index(cx, cy)];
    };
    at(x, y) = static_cast<std::int16_t>((range + 1) * 6);
    // Straight neighbours east, north, west, south; then the diagonals
    // north-east, north-west, south-west, south-east.
    static constexpr std::array<Cell, 4> straight{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
    static constexpr std::array<Cell, 4> diagonal{{{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
    std::vector<Cell> frontier{{x, y}};
    std::vector<Cell> next;
    for (std::int32_t round = 0; round <= range && !frontier.empty(); ++round) {
        next.clear();
        for (const Cell& c : frontier) {
            const std::int16_t t = at(c.x, c.y);
            if (t < 7) continue;
            auto spread = [&](const std::array<Cell, 4>& steps, std::int32_t cost) {
                for (const Cell& s : steps) {
                    const std::int32_t nx = c.x + s.x;
                    const std::int32_t ny = c.y + s.y;
                    if (!sea.inside(nx, ny) || at(nx, ny) != 0) continue;
                    at(nx, ny) = static_cast<std::int16_t>(t - cost);
                    next.push_back({nx, ny});
                }
            };
            spread(straight, 6);
            if (t >= 10) spread(diagonal, 9);
        }
        frontier.swap(next);
    }
    return grid;
}

std::optional<std::vector<Cell>> find_cell_path(const SeaView& sea, std::int32_t start_x,
                                                std::int32_t start_y, std::int32_t goal_x,
                                                std::int32_t goal_y, bool clear_water) {
    SeaGrid grid = sea_grid(sea, clear_water);
    const WalkGrid walk{sea.valid() ? sea.width : 0, sea.valid() ? sea.height : 0, grid};
    const auto path = find_walk_path(walk, {start_x, start_y}, {goal_x, goal_y}, 0);
    if (!path) return std::nullopt;
    std::vector<Cell> cells;
    if (path->size() == 2 && path->front() == path->back()) return cells;
    for (std::size_t i = 1; i < path->size(); ++i)
        cells.push_back({(*path)[i].x, (*path)[i].y});
    return cells;
}

bool strait_open(const Scene& scene) {
    return strait_open(sea_view(scene));
}

bool strait_open(const SeaView& sea) {
    if (!sea.valid() || sea.width < 56 || sea.height < 11) return false;
    if (!sea.is_open(55, 10)) return false;
    return find_cell_path(sea, 55, 10, 60, 0, false).has_value();
}

} // namespace saltmarch
