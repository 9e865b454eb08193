#pragma once
// A computer flotilla sent to a dock: the dock it chooses, and the open cell
// of a rectangle where its docking ships gather in formation.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;
struct Computer;
struct Flotilla;

// The rectangle's centre when it is open water, else the first open cell
// row by row, else the centre all the same (which may lie off the map, or
// be negative); −1 when the rectangle starts right of or below the map.
std::int32_t first_open_cell_in(const Scene& scene, const CellRect& rect);

// Chooses the flotilla's dock afresh (a vanished choice is kept four times in
// five): 0 when there is no dock at all, else the number of docks weighed.
// The flotilla must have a dock block.
std::uint32_t flotilla_pick_target(Scene& scene, Computer& computer, std::size_t flotilla);

// Lays the docking ships out in formation around the cell and sends them to
// their slots, all but the ship of the first record; 1 only when a lone ship
// was sent.
std::uint32_t flotilla_move_to(Scene& scene, std::vector<Flotilla>& flotillas, std::size_t flotilla,
                               Cell to);

} // namespace saltmarch
