#pragma once
// A rectangle of map cells: columns x to x + w - 1, rows y to y + h - 1.

#include <array>
#include <cstdint>

namespace saltmarch {

using CellRect = std::array<std::int32_t, 4>;

} // namespace saltmarch
