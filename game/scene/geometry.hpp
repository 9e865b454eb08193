#pragma once
// The coordinate pairs the ship and object records keep: map cells as two
// signed 32-bit numbers and pixel points as two 32-bit floats.

#include <array>
#include <cstdint>
#include <utility>

namespace saltmarch {

using CellXY = std::pair<std::int32_t, std::int32_t>;
using PointXY = std::pair<float, float>;
// A side as (nation, player).
using SidePair = std::pair<std::uint32_t, std::uint32_t>;
// A timed effect: start tick and length in ticks.
using TickSpan = std::pair<std::uint32_t, std::uint32_t>;

// The cell step of each of the eight headings, 0 east and counter-clockwise
// (y grows southwards).
inline constexpr std::array<CellXY, 8> heading_steps{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

} // namespace saltmarch
