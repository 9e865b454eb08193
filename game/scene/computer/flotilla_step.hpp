#pragma once
// A computer flotilla's tick: its gather zone, its task by mode (move,
// guard, zone attack, founding, treasure hunt, docking), the ships that
// joined it, and for the flotilla of the land side the computer's land
// agenda. The computer is taken out of the scene's players for the step.

#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;
struct Computer;
struct Object;

// Flotilla f of computer j; nothing when either is gone.
void flotilla_step(Scene& scene, std::size_t computer, std::size_t flotilla);

// One tick of mode 200 for a flotilla of the detached computer that has a
// dock block: at most two ships in the dock at a time, the nearest first.
void flotilla_dock_step(Scene& scene, Computer& computer, std::size_t flotilla);

// Some ship stands on the cell; a ship landing for repair does not count.
bool cell_has_ship(const std::vector<Object>& objects, std::int32_t x, std::int32_t y);

} // namespace saltmarch
