#pragma once
// An animation that plays once where something happened (a ship going
// down), drawn by the map view and dropped when it has played.

#include "game/scene/geometry.hpp"
#include "game/scene/object.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct OneShot {
    std::vector<Frame> frames;
    PointXY at{};
    std::uint8_t mode = 2;
    std::uint8_t end_mode = 2;
    float start = 0.0F;
    float span = 120.0F;

    bool operator==(const OneShot&) const = default;
};

} // namespace saltmarch
