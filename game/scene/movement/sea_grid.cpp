#include "game/scene/movement/sea_grid.hpp"

#include "game/scene/movement/walk_path.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <tuple>

namespace saltmarch {

namespace {

std::size_t cell_count(const SeaView& sea) {
    if (!sea.valid()) return 0;
    return static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height);
}

// The grids are built by index, without a branch per cell: every planner
// turn and every route builds several.
void fill_sea_grid(const SeaView& sea, bool clear_water, std::span<std::int16_t> grid) {
    const std::uint8_t* open = sea.open.data();
    const std::uint8_t* closed = sea.closed_to_large.data();
    std::int16_t* cells = grid.data();
    if (clear_water) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            cells[i] = static_cast<std::int16_t>(
                -static_cast<std::int16_t>((open[i] == 0) | (closed[i] != 0)));
    } else {
        for (std::size_t i = 0; i < grid.size(); ++i)
            cells[i] = static_cast<std::int16_t>(-static_cast<std::int16_t>(open[i] == 0));
    }
}

} // namespace

SeaGrid sea_grid(const SeaView& sea, bool clear_water) {
    SeaGrid grid(cell_count(sea));
    fill_sea_grid(sea, clear_water, grid);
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

SeaGrid spread_reach(const SeaView& sea, std::int32_t x, std::int32_t y, bool clear_water,
                     std::int32_t range) {
    SeaGrid grid = sea_grid(sea, clear_water);
    std::int16_t* cells = grid.data();
    const std::ptrdiff_t width = sea.width;
    cells[sea.index(x, y)] = static_cast<std::int16_t>((range + 1) * 6);
    // Straight neighbours east, north, west, south; then the diagonals
    // north-east, north-west, south-west, south-east.
    static constexpr std::array<Cell, 4> straight{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};
    static constexpr std::array<Cell, 4> diagonal{{{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
    const std::array<std::ptrdiff_t, 4> straight_at{1, -width, -1, width};
    const std::array<std::ptrdiff_t, 4> diagonal_at{1 - width, -1 - width, -1 + width, 1 + width};
    // A cell joins a frontier only when it is written, once, so neither
    // frontier ever holds more cells than the map: both are sized to it
    // once and kept from one spread to the next, and filled without a check
    // per cell.
    thread_local std::vector<Cell> frontier;
    thread_local std::vector<Cell> next;
    if (frontier.size() < grid.size()) frontier.resize(grid.size());
    if (next.size() < grid.size()) next.resize(grid.size());
    Cell* from = frontier.data();
    Cell* to = next.data();
    from[0] = Cell{x, y};
    std::size_t count = 1;
    for (std::int32_t round = 0; round <= range && count != 0; ++round) {
        std::size_t made = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Cell c = from[k];
            const std::ptrdiff_t at = c.x + c.y * width;
            const std::int16_t t = cells[at];
            if (t < 7) continue;
            // Away from the map's edge every neighbour is on the map, and is
            // read by its offset.
            const bool inner = c.x > 0 && c.y > 0 && c.x < sea.width - 1 && c.y < sea.height - 1;
            auto spread = [&](const std::array<Cell, 4>& steps,
                              const std::array<std::ptrdiff_t, 4>& offsets, std::int32_t cost) {
                const auto value = static_cast<std::int16_t>(t - cost);
                for (std::size_t i = 0; i < 4; ++i) {
                    const Cell n{c.x + steps[i].x, c.y + steps[i].y};
                    if (!inner && (n.x < 0 || n.y < 0 || n.x >= sea.width || n.y >= sea.height))
                        continue;
                    std::int16_t& cell = cells[at + offsets[i]];
                    if (cell != 0) continue;
                    cell = value;
                    to[made++] = n;
                }
            };
            spread(straight, straight_at, 6);
            if (t >= 10) spread(diagonal, diagonal_at, 9);
        }
        std::swap(from, to);
        count = made;
    }
    return grid;
}

bool reach_asked(const SeaView& sea, std::int32_t x, std::int32_t y, std::int32_t range) {
    return sea.inside(x, y) && range >= 0 && range <= 32767 / 6 - 1;
}

std::shared_ptr<const SeaGrid> kept_reach(SceneMemos& memos, const SeaView& sea, std::int32_t x,
                                          std::int32_t y, bool clear_water, std::int32_t range) {
    const std::tuple<Cell, bool, std::int32_t> key{Cell{x, y}, clear_water, range};
    if (const auto* grid = memos.reaches.find(key)) return *grid;
    auto grid = std::make_shared<const SeaGrid>(spread_reach(sea, x, y, clear_water, range));
    memos.reaches.keep(key, grid);
    return grid;
}

} // namespace

// A reach depends on the sea's open and clear grids and its start alone, so
// one kept over the same grids is the one a new spread would give.
std::optional<SeaGrid> water_reach(SceneMemos& memos, const SeaView& sea, std::int32_t x,
                                   std::int32_t y, bool clear_water, std::int32_t range) {
    if (!reach_asked(sea, x, y, range)) return std::nullopt;
    const std::size_t n = cell_count(sea);
    const std::array<std::int32_t, 2> size{sea.width, sea.height};
    memos.reaches.over({std::as_bytes(std::span(size)), std::as_bytes(sea.open.first(n)),
                        std::as_bytes(sea.closed_to_large.first(n))});
    return *kept_reach(memos, sea, x, y, clear_water, range);
}

// Over the scene's own sea the masks' generation tells whether they changed.
std::shared_ptr<const SeaGrid> water_reach(const Scene& scene, std::int32_t x, std::int32_t y,
                                           bool clear_water, std::int32_t range) {
    const SeaView sea = sea_view(scene);
    if (!reach_asked(sea, x, y, range)) return nullptr;
    keep_over_sea(scene.memos.reaches, scene.map.masks_generation, sea);
    return kept_reach(scene.memos, sea, x, y, clear_water, range);
}

std::optional<std::vector<Cell>> find_cell_path(const SeaView& sea, std::int32_t start_x,
                                                std::int32_t start_y, std::int32_t goal_x,
                                                std::int32_t goal_y, bool clear_water) {
    // The search writes its wave over the whole grid, so one buffer, filled
    // afresh, serves every path instead of a new grid each.
    thread_local SeaGrid buffer;
    const std::size_t n = cell_count(sea);
    if (buffer.size() < n) buffer.resize(n);
    const std::span<std::int16_t> grid(buffer.data(), n);
    fill_sea_grid(sea, clear_water, grid);
    const WalkGrid walk{sea.valid() ? sea.width : 0, sea.valid() ? sea.height : 0, grid};
    const auto path = find_walk_path(walk, {start_x, start_y}, {goal_x, goal_y}, 0);
    if (!path) return std::nullopt;
    std::vector<Cell> cells;
    if (path->size() == 2 && path->front() == path->back()) return cells;
    for (std::size_t i = 1; i < path->size(); ++i)
        cells.push_back({(*path)[i].x, (*path)[i].y});
    return cells;
}

// A path depends on the sea's size and its open and clear grids alone.
std::optional<std::vector<Cell>> find_cell_path(const Scene& scene, Cell start, Cell goal,
                                                bool clear_water) {
    const SeaView sea = sea_view(scene);
    auto& kept = scene.memos.cell_paths;
    keep_over_sea(kept, scene.map.masks_generation, sea);
    const std::tuple<Cell, Cell, bool> key{start, goal, clear_water};
    if (const auto* path = kept.find(key)) return *path;
    auto path = find_cell_path(sea, start.x, start.y, goal.x, goal.y, clear_water);
    kept.keep(key, path);
    return path;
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
