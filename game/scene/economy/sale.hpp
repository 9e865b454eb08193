#pragma once
// A ship being sold: it slides to the centre of its cell, turns and is taken
// apart. The record is held by the ship's `Sell` task.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

struct Sale {
    // 1 when it starts, 2 while sliding and turning, 3 while taken apart.
    std::uint8_t state = 0;
    PointXY from{};
    PointXY to{};
    std::int32_t count = 0;
    std::int32_t at = 0;
    std::uint8_t face = 0;
    std::int8_t turn = 0;
    std::int32_t frame = 0;

    bool operator==(const Sale&) const = default;
};

} // namespace saltmarch
