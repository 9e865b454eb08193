#include "game/scene/movement/cell_tests.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

bool coast_tile(const CellGrid& grid, std::int32_t x, std::int32_t y) {
    if (static_cast<std::uint32_t>(x) >= grid.width || static_cast<std::uint32_t>(y) >= grid.height)
        return false;
    const std::size_t i =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t{grid.width};
    if (i >= grid.cells.size()) return false;
    const std::uint32_t tile = grid.cells[i] & 0xFFU;
    return tile < 45 && ((tile >= 2 && tile <= 21) || (tile >= 30 && tile <= 41));
}

// The inclusive range [lo, hi] cut to [0, size − 1].
std::pair<std::int64_t, std::int64_t> cut(std::int64_t lo, std::int64_t hi, std::int32_t size) {
    return {std::max<std::int64_t>(lo, 0), std::min<std::int64_t>(hi, std::int64_t{size} - 1)};
}

std::optional<Cell> first_open(const SeaView& sea, std::int64_t x0, std::int64_t y0,
                               std::int64_t x1, std::int64_t y1) {
    if (!sea.valid()) return std::nullopt;
    const auto [ya, yb] = cut(y0, y1, sea.height);
    const auto [xa, xb] = cut(x0, x1, sea.width);
    for (std::int64_t y = ya; y <= yb; ++y)
        for (std::int64_t x = xa; x <= xb; ++x)
            if (sea.is_open(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)))
                return Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    return std::nullopt;
}

} // namespace

bool probe_site_cell(std::int32_t y, std::int32_t x, std::int32_t ys, const Scene& scene) {
    const SeaView sea = sea_view(scene);
    std::vector<std::int64_t> columns{std::int64_t{x} - 1};
    if (y == ys - 1 || y == ys + 2) {
        columns.push_back(x);
        columns.push_back(std::int64_t{x} + 1);
    }
    columns.push_back(std::int64_t{x} + 2);
    for (const std::int64_t cx : columns) {
        if (cx < 0 || y < 0 || cx > 0x7FFFFFFF) continue;
        const auto c = static_cast<std::int32_t>(cx);
        if (sea.is_open(c, y)) continue;
        if (coast_tile(scene.map.map_grid, c, y)) return true;
    }
    return false;
}

bool ring_has_water(std::int32_t a, std::int32_t x0, std::int32_t y0, std::int32_t s,
                    const Scene& scene) {
    return first_open(sea_view(scene), std::int64_t{x0} - a, std::int64_t{y0} - a,
                      std::int64_t{x0} + s + a - 1, std::int64_t{y0} + s + a - 1)
        .has_value();
}

std::string_view face_water_message() {
    return "Moorages and shipyards must face the water";
}

std::vector<MarkedCell> collect_marked_neighbours(Cell centre, std::span<const Cell> offsets,
                                                  std::int32_t first, std::int32_t k,
                                                  const SeaView& sea) {
    std::vector<MarkedCell> cells;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::int64_t number = std::int64_t{first} + static_cast<std::int64_t>(i);
        const std::int64_t x = std::int64_t{centre.x} + offsets[i].x;
        const std::int64_t y = std::int64_t{centre.y} + offsets[i].y;
        if (x < 0 || y < 0 || x >= sea.width || y >= sea.height) continue;
        const auto cx = static_cast<std::int32_t>(x);
        const auto cy = static_cast<std::int32_t>(y);
        if (!sea.is_open(cx, cy)) continue;
        cells.push_back({cx, cy, std::abs(number - k) < 2 ? 3 : 2});
    }
    return cells;
}

std::optional<Cell> find_free_ring_cell(Cell centre, std::int32_t r, const SeaView& sea,
                                        bool clear_water, const CellSet& taken) {
    if (r < 0 || !sea.valid()) return std::nullopt;
    const auto [cx, cy] = centre;
    auto accept = [&](std::int64_t x, std::int64_t y) {
        if (x < 0 || y < 0 || x >= sea.width || y >= sea.height) return false;
        const Cell c{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        return sea_cell_ok(sea, c.x, c.y, clear_water) && taken.count(c) == 0;
    };
    // Column by column; inner columns hold only their top and bottom cells of
    // the ring. Columns outside the map hold nothing.
    const auto [xa, xb] = cut(std::int64_t{cx} - r, std::int64_t{cx} + r, sea.width);
    for (std::int64_t x = xa; x <= xb; ++x) {
        const bool edge = x == std::int64_t{cx} - r || x == std::int64_t{cx} + r;
        if (edge) {
            const auto [ya, yb] = cut(std::int64_t{cy} - r, std::int64_t{cy} + r, sea.height);
            for (std::int64_t y = ya; y <= yb; ++y)
                if (accept(x, y))
                    return Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        } else {
            for (const std::int64_t y : {std::int64_t{cy} - r, std::int64_t{cy} + r})
                if (accept(x, y))
                    return Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        }
    }
    return std::nullopt;
}

std::optional<Cell> first_open_in_row(const SeaView& sea, std::int32_t y, std::int32_t x1,
                                      std::int32_t x2) {
    return first_open(sea, x1, y, x2, y);
}

std::optional<Cell> first_open_in_square(const SeaView& sea, std::int32_t x0, std::int32_t y0,
                                         std::int32_t s, std::int32_t a) {
    return first_open(sea, std::int64_t{x0} - a, std::int64_t{y0} - a, std::int64_t{x0} + s + a - 1,
                      std::int64_t{y0} + s + a - 1);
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

std::vector<std::size_t> collect_human_objects(const Scene& scene) {
    std::vector<std::size_t> found;
    if (!scene.has_human()) return found;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.objects[i].ship && scene.is_human(scene.objects[i].owner)) found.push_back(i);
    return found;
}

std::vector<ObjectId> collect_skirmish_ships(const Scene& scene,
                                             std::span<const std::size_t> objects, std::size_t n) {
    std::vector<ObjectId> ids;
    for (std::size_t i = 0; i < objects.size() && i < n; ++i)
        if (objects[i] < scene.objects.size()) ids.push_back(scene.objects[objects[i]].id);
    return ids;
}

std::pair<std::int64_t, std::optional<std::size_t>> nearest_own_town(const Scene& scene, Cell cell,
                                                                     std::int64_t bound) {
    std::pair<std::int64_t, std::optional<std::size_t>> best{bound, std::nullopt};
    if (!scene.has_human()) return best;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        const auto* building = std::get_if<ObjectKind::Building>(&o.kind.value);
        if (building == nullptr || !is_settlement(building->type)) continue;
        if (!scene.is_human(o.owner)) continue;
        const std::int64_t dx = std::int64_t{o.cell.x} - cell.x;
        const std::int64_t dy = std::int64_t{o.cell.y} - cell.y;
        const std::int64_t d = dx * dx + dy * dy;
        if (d < best.first) best = {d, i};
    }
    return best;
}

} // namespace saltmarch
