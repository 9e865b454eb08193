#pragma once
// A ship being sold: it slides to the centre of its cell, turns and is taken
// apart. The record is held by the ship's `Sell` task.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

// A sale is Unstarted until its first step, then Starting once; it slides and
// turns, then the ship is taken apart.
enum class SaleState : std::uint8_t { Unstarted = 0, Starting = 1, Sliding = 2, TakingApart = 3 };

struct Sale {
    SaleState state{};
    Point from{};
    Point to{};
    std::int32_t count = 0;
    std::int32_t at = 0;
    std::uint8_t face = 0;
    std::int8_t turn = 0;
    std::int32_t frame = 0;

    bool operator==(const Sale&) const = default;
};

} // namespace saltmarch
