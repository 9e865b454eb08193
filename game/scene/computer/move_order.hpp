#pragma once
// The current move of a mission fleet or a computer flotilla.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace saltmarch {

struct MoveOrder {
    Cell to{};
    // Each ship's formation cell; empty until the formation is laid out.
    std::vector<std::pair<ObjectId, Cell>> slots;
    // How near its slot a ship must come to count as arrived.
    std::int32_t tol = 0;
    bool operator==(const MoveOrder&) const = default;
};

} // namespace saltmarch
