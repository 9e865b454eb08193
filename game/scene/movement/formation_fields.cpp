#include "game/scene/movement/formation_fields.hpp"

#include "game/scene/movement/grid_cells.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <array>
#include <cstddef>

namespace saltmarch {

namespace {

bool fits(const FieldGrid& field, std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 &&
           field.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::size_t index_of(std::int32_t x, std::int32_t y, std::int32_t width) {
    return static_cast<std::size_t>(x) +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
}

// Opens every blocked cell joined to the start through the eight neighbours.
void open_blocked_stretch(FieldGrid& field, std::int32_t width, std::int32_t height, Cell start) {
    std::vector<Cell> stack{start};
    field[index_of(start.x, start.y, width)] = 0;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        for (std::uint8_t dir = 0; dir < 8; ++dir) {
            const Cell step = direction_step(dir);
            const Cell n{c.x + step.x, c.y + step.y};
            if (!grid_inside(n, width, height)) continue;
            std::int16_t& v = field[index_of(n.x, n.y, width)];
            if (v != -1) continue;
            v = 0;
            stack.push_back(n);
        }
    }
}

} // namespace

std::int32_t distance_wave(FieldGrid& field, std::int32_t width, std::int32_t height, Cell start,
                           std::int32_t sweeps) {
    if (!fits(field, width, height)) return 0;
    const WalkGrid grid{width, height,
                        std::span<std::int16_t>(field.data(), index_of(0, height, width))};
    return walk_search(grid, CellRect::from_corners(0, 0, width - 1, height - 1), start, {-1, -1},
                       sweeps, no_direction, 0);
}

std::optional<FieldGrid> reach_field(const FieldGrid& grid, std::int32_t width, std::int32_t height,
                                     Cell target, std::int32_t sweeps) {
    if (!fits(grid, width, height) || !grid_inside(target, width, height)) return std::nullopt;
    FieldGrid field = grid;
    if (field[index_of(target.x, target.y, width)] == -1)
        open_blocked_stretch(field, width, height, target);
    if (distance_wave(field, width, height, target, sweeps) == 0) return std::nullopt;
    return field;
}

bool reach_spreads(const FieldGrid& grid, std::int32_t width, std::int32_t height, Cell target) {
    if (!fits(grid, width, height) || !grid_inside(target, width, height)) return false;
    // A blocked target's stretch takes in every blocked neighbour.
    const bool opens = grid[index_of(target.x, target.y, width)] == -1;
    for (std::uint8_t dir = 0; dir < 8; ++dir) {
        const Cell step = direction_step(dir);
        const Cell n{target.x + step.x, target.y + step.y};
        if (!grid_inside(n, width, height)) continue;
        const std::int16_t v = grid[index_of(n.x, n.y, width)];
        if (v == 0 || (opens && v == -1)) return true;
    }
    return false;
}

std::optional<FieldGrid> centre_field(const FieldGrid& grid, std::int32_t width,
                                      std::int32_t height, Cell centre, std::int32_t sweeps) {
    if (!fits(grid, width, height) || !grid_inside(centre, width, height)) return std::nullopt;
    FieldGrid field = grid;
    if (distance_wave(field, width, height, centre, sweeps) == 0) return std::nullopt;
    const std::size_t at = index_of(centre.x, centre.y, width);
    if (grid[at] < 0) field[at] = grid[at];
    return field;
}

} // namespace saltmarch
