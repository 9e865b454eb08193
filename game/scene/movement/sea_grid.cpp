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
// turn and every route builds several. The cells from `first` on, as many as
// `out` holds.
void fill_sea_grid_row(const SeaView& sea, bool clear_water, std::size_t first,
                       std::span<std::int16_t> out) {
    const std::uint8_t* open = sea.open.data() + first;
    const std::uint8_t* closed = sea.closed_to_large.data() + first;
    std::int16_t* cells = out.data();
    if (clear_water) {
        for (std::size_t i = 0; i < out.size(); ++i)
            cells[i] = static_cast<std::int16_t>(
                -static_cast<std::int16_t>((open[i] == 0) | (closed[i] != 0)));
    } else {
        for (std::size_t i = 0; i < out.size(); ++i)
            cells[i] = static_cast<std::int16_t>(-static_cast<std::int16_t>(open[i] == 0));
    }
}

void fill_sea_grid(const SeaView& sea, bool clear_water, std::span<std::int16_t> grid) {
    fill_sea_grid_row(sea, clear_water, 0, grid);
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

// The spread runs over the grid with a border of blocked cells around it, so
// that no neighbour needs a check against the map's edge, and its frontiers
// hold the cells' places in that grid rather than their coordinates: every
// miss of the kept reaches floods the whole sea, cell by cell. A blocked
// border cell is never written, as a cell off the map is never reached, and
// the cells are taken and written in the same order, so the grid is the one a
// spread over the bare map leaves.
SeaGrid spread_reach(const SeaView& sea, std::int32_t x, std::int32_t y, bool clear_water,
                     std::int32_t range) {
    const std::size_t width = static_cast<std::size_t>(sea.width);
    const std::size_t height = static_cast<std::size_t>(sea.height);
    const std::size_t row = width + 2;
    const std::size_t padded = row * (height + 2);
    // Kept from one spread to the next and filled afresh: the border and
    // every cell are written below before they are read.
    thread_local std::vector<std::int16_t> buffer;
    thread_local std::vector<std::size_t> frontier;
    thread_local std::vector<std::size_t> next;
    if (buffer.size() < padded) buffer.resize(padded);
    // A cell joins a frontier only when it is written, once, so neither
    // frontier ever holds more cells than the grid.
    if (frontier.size() < padded) frontier.resize(padded);
    if (next.size() < padded) next.resize(padded);
    std::int16_t* cells = buffer.data();
    std::fill_n(cells, row, std::int16_t{-1});
    std::fill_n(cells + row * (height + 1), row, std::int16_t{-1});
    for (std::size_t r = 0; r < height; ++r) {
        std::int16_t* line = cells + row * (r + 1);
        line[0] = -1;
        line[width + 1] = -1;
        fill_sea_grid_row(sea, clear_water, r * width, std::span(line + 1, width));
    }
    const auto place = [&](std::size_t cx, std::size_t cy) { return (cy + 1) * row + cx + 1; };
    const std::size_t start = place(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
    cells[start] = static_cast<std::int16_t>((range + 1) * 6);
    // Straight neighbours east, north, west, south; then the diagonals
    // north-east, north-west, south-west, south-east.
    const auto w = static_cast<std::ptrdiff_t>(row);
    const std::array<std::ptrdiff_t, 4> straight{1, -w, -1, w};
    const std::array<std::ptrdiff_t, 4> diagonal{1 - w, -1 - w, -1 + w, 1 + w};
    std::size_t* from = frontier.data();
    std::size_t* to = next.data();
    from[0] = start;
    std::size_t count = 1;
    for (std::int32_t round = 0; round <= range && count != 0; ++round) {
        std::size_t made = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = from[k];
            const std::int16_t t = cells[at];
            if (t < 7) continue;
            const auto spread = [&](const std::array<std::ptrdiff_t, 4>& offsets,
                                    std::int16_t cost) {
                const auto value = static_cast<std::int16_t>(t - cost);
                for (const std::ptrdiff_t offset : offsets) {
                    const std::size_t n = at + static_cast<std::size_t>(offset);
                    std::int16_t& cell = cells[n];
                    if (cell != 0) continue;
                    cell = value;
                    to[made++] = n;
                }
            };
            spread(straight, 6);
            if (t >= 10) spread(diagonal, 9);
        }
        std::swap(from, to);
        count = made;
    }
    SeaGrid grid(width * height);
    for (std::size_t r = 0; r < height; ++r)
        std::copy_n(cells + row * (r + 1) + 1, width, grid.data() + r * width);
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
    // At most 16 MB of reaches: as many as the memo holds on a map of up to
    // 181 by 181 cells, and 128 on one of 256 by 256.
    constexpr std::size_t most_reach_cells = std::size_t{1} << 23;
    memos.reaches.keep(key, grid, most_reach_cells / std::max<std::size_t>(grid->size(), 1));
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
