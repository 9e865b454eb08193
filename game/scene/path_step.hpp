#pragma once
// One step of a walk or flight: a place and the facing (0 to 7) of the step
// that reaches it. Walkers count places in half-cells of their walking area,
// flyers in map cells and landing parties in map pixels.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

struct PathStep {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t dir = 0;

    bool operator==(const PathStep&) const = default;
};

} // namespace saltmarch
