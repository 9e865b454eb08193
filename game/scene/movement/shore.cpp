/*
 * Reads a ground cell's shore from the map grid, answering with an unusable Shore where there is
 * none.
 */
#include "game/scene/movement/shore.hpp"

#include <cstddef>

namespace saltmarch {

Shore shore_at(const CellGrid& grid, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= grid.width ||
        static_cast<std::uint32_t>(y) >= grid.height)
        return {};
    const std::size_t index =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t{grid.width};
    if (index >= grid.cells.size()) return {};
    const std::uint16_t cell = grid.cells[index];
    // The high byte is the tile set, the low byte the tile: 0x0806 is set 8, tile 6, shore class
    // 1.
    const std::uint8_t set = static_cast<std::uint8_t>(cell >> 8);
    const std::uint8_t tile = static_cast<std::uint8_t>(cell & 0xFFU);
    if (set != 7 && set != 8 && set != 9) return {};
    if (tile >= beach_shores.size()) return {};
    return beach_shores[tile];
}

} // namespace saltmarch
