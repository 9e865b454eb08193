#pragma once
// The three cell grids of the scene's sea map as the movement code reads
// them: a view, so the route planner and the sea grids take whatever grids
// the scene holds without copying them.

#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace saltmarch {

struct Scene;

struct SeaView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // One byte (0 or 1) per cell, row by row.
    std::span<const std::uint8_t> open{};
    std::span<const std::uint8_t> closed_to_large{};
    std::span<const std::uint8_t> route_end{};

    // A view whose grids are shorter than the map (or a negative side) has no
    // cells at all.
    bool valid() const {
        if (width < 0 || height < 0) return false;
        const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        return open.size() >= n && closed_to_large.size() >= n && route_end.size() >= n;
    }
    bool inside(std::int32_t x, std::int32_t y) const {
        return valid() && x >= 0 && y >= 0 && x < width && y < height;
    }
    bool inside(Cell c) const { return inside(c.x, c.y); }
    // Only for cells inside().
    std::size_t index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    bool is_open(std::int32_t x, std::int32_t y) const {
        return inside(x, y) && open[index(x, y)] != 0;
    }
    bool is_route_end(std::int32_t x, std::int32_t y) const {
        return inside(x, y) && route_end[index(x, y)] != 0;
    }
};

// The scene's sea map: its sea, shallow and clear masks are the open,
// closed-to-large and route-end grids.
SeaView sea_view(const Scene& scene);

// Royal ships, bombers and rammers need clear water.
constexpr bool needs_clear_water(std::uint8_t ship_kind) {
    return ship_kind == 2 || ship_kind == 3 || ship_kind == 5;
}

// The usable-cell test: inside the map, open, and for a ship that needs clear
// water not closed to large ships.
inline bool sea_cell_ok(const SeaView& sea, std::int32_t x, std::int32_t y, bool clear_water) {
    if (!sea.is_open(x, y)) return false;
    return !clear_water || sea.closed_to_large[sea.index(x, y)] == 0;
}

} // namespace saltmarch
