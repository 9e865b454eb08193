#include "game/scene/movement/sea_grid.hpp"

#include "game/scene/movement/walk_path.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace saltmarch {

namespace {

std::size_t cell_count(const SeaView& sea) {
    if (!sea.valid()) return 0;
    return static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height);
}

} // namespace

// The grids are built by index, without a branch per cell: every planner
// turn and every route builds several.
SeaGrid sea_grid(const SeaView& sea, bool clear_water) {
    SeaGrid grid(cell_count(sea), -1);
    const std::uint8_t* open = sea.open.data();
    const std::uint8_t* closed = sea.closed_to_large.data();
    if (clear_water) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            grid[i] = static_cast<std::int16_t>(
                -static_cast<std::int16_t>((open[i] == 0) | (closed[i] != 0)));
    } else {
        for (std::size_t i = 0; i < grid.size(); ++i)
            grid[i] = static_cast<std::int16_t>(-static_cast<std::int16_t>(open[i] == 0));
    }
    return grid;
}

SeaGrid collect_attack_cells(const SeaView& sea, bool clear_water) {
    return sea_grid(sea, clear_water);
}

SeaGrid sea_grid_alt(const SeaView& sea) {
    return sea_grid(sea, false);
}

SeaGrid collect_gather_cells(const SeaView& sea) {
    return sea_grid_alt(sea);
}

namespace {

// A reach depends on the sea's open and clear grids and its start alone, and
// the gatherers sent on to port and the planners ask for the same few starts
// step after step while the sea stays as it is. The last reaches are kept
// with a copy of the grids they were spread over; any change of those grids
// drops them all, so an answer from here is the one a new spread would give.
struct KeptReach {
    Cell start{};
    bool clear_water = false;
    std::int32_t range = 0;
    std::uint64_t used = 0;
    SeaGrid grid;
};

struct ReachMemo {
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::vector<std::uint8_t> open;
    std::vector<std::uint8_t> closed;
    std::vector<KeptReach> kept;
    std::uint64_t clock = 0;
};

constexpr std::size_t kept_reaches = 48;

bool same_cells(const std::vector<std::uint8_t>& kept, std::span<const std::uint8_t> now,
                std::size_t n) {
    return kept.size() == n && std::equal(kept.begin(), kept.end(), now.begin());
}

ReachMemo& reach_memo(const SeaView& sea) {
    thread_local ReachMemo memo;
    const std::size_t n = cell_count(sea);
    if (memo.width != sea.width || memo.height != sea.height ||
        !same_cells(memo.open, sea.open, n) || !same_cells(memo.closed, sea.closed_to_large, n)) {
        memo.width = sea.width;
        memo.height = sea.height;
        memo.open.assign(sea.open.begin(), sea.open.begin() + static_cast<std::ptrdiff_t>(n));
        memo.closed.assign(sea.closed_to_large.begin(),
                           sea.closed_to_large.begin() + static_cast<std::ptrdiff_t>(n));
        memo.kept.clear();
    }
    return memo;
}

SeaGrid spread_reach(const SeaView& sea, std::int32_t x, std::int32_t y, bool clear_water,
                     std::int32_t range) {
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
                    if (nx < 0 || ny < 0 || nx >= sea.width || ny >= sea.height || at(nx, ny) != 0)
                        continue;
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

} // namespace

std::optional<SeaGrid> water_reach(const SeaView& sea, std::int32_t x, std::int32_t y,
                                   bool clear_water, std::int32_t range) {
    if (!sea.inside(x, y)) return std::nullopt;
    if (range < 0 || range > 32767 / 6 - 1) return std::nullopt;
    ReachMemo& memo = reach_memo(sea);
    ++memo.clock;
    for (KeptReach& k : memo.kept)
        if (k.start == Cell{x, y} && k.clear_water == clear_water && k.range == range) {
            k.used = memo.clock;
            return k.grid;
        }
    SeaGrid grid = spread_reach(sea, x, y, clear_water, range);
    if (memo.kept.size() >= kept_reaches) {
        auto oldest = std::min_element(
            memo.kept.begin(), memo.kept.end(),
            [](const KeptReach& a, const KeptReach& b) { return a.used < b.used; });
        memo.kept.erase(oldest);
    }
    memo.kept.push_back({{x, y}, clear_water, range, memo.clock, grid});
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
