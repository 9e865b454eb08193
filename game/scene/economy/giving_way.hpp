#pragma once
// Ships stepping aside for each other: the cells around a ship, which of them
// it may move onto, the cell it picks (from its own generator), and how a
// waiting ship's patience grows.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct NeighbourCell {
    CellXY cell{};
    // 0 to 7, 255 for a cell two away at the map's left or top edge.
    std::uint8_t direction = 255;
};

std::vector<NeighbourCell> neighbour_cells(const Scene& scene, std::size_t ship);
bool cell_free_for_ship(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                        std::uint8_t direction);
std::optional<CellXY> pick_aside_cell(Scene& scene, std::size_t ship, std::uint8_t priority);

// A waiting ship that had another move waits three times as long before it
// asks again, while its patience is below 200; the byte saturates at 255.
std::uint8_t grown_patience(std::uint8_t patience);

} // namespace saltmarch
