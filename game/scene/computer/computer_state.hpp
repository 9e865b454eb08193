#pragma once
// The scene's table of the computer players, which the scene holds whole.

#include "game/scene/computer/computers.hpp"
#include "game/scene/geometry.hpp"

#include <optional>

namespace saltmarch {

// The computer players.
struct ComputerState {
    std::optional<Point> last_attack;
    std::optional<Computers> computers;
};

} // namespace saltmarch
