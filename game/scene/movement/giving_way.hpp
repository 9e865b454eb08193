#pragma once
// Ships stepping aside for each other: the cells around a ship, which of them
// it may move onto, the cell it picks (from its own generator), and how a
// waiting ship's patience grows; sending a ship aside, giving way and
// clearing the yards' launch cells.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct NeighbourCell {
    Cell cell{};
    // 0 to 7, 255 for a cell two away at the map's left or top edge.
    std::uint8_t direction = 255;
};

std::vector<NeighbourCell> neighbour_cells(const Scene& scene, std::size_t ship);
bool cell_free_for_ship(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                        std::uint8_t direction);
std::optional<Cell> pick_aside_cell(Scene& scene, std::size_t ship, std::uint8_t priority);

// Sends the ship to the cell's centre with the priority; its old route
// carries on from there when it had one and a task. 0 (and nothing changed)
// for a ship that takes no move order now.
std::uint8_t sail_to_cell(Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                          std::uint8_t priority);
// Moves the ship to a neighbouring cell; true when it was sent.
bool step_aside(Scene& scene, std::size_t ship, std::uint8_t priority);
// The blocking ship steps aside for the waiting one (both given by their
// places in the list); true when it was sent. The callers have found both
// already, and the step aside adds, removes and reorders no object.
bool give_way(Scene& scene, std::size_t blocking, std::size_t waiting);
// Moves ships off the launch cells of the yards; a ship coming in for repair
// at that yard stays, a ship still being built moves once it is finished.
void clear_yard_fronts(Scene& scene, std::optional<Side> side, const std::vector<ObjectId>& yards);

// A waiting ship that had another move waits three times as long before it
// asks again, while its patience is below 200; the byte saturates at 255.
std::uint8_t grown_patience(std::uint8_t patience);

} // namespace saltmarch
