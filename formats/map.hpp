#pragma once
// A mission's map grid of 16-bit cells (low byte a tile number, high byte a
// tile set id; 0 empty) and the tile-set library the tiles are named from.

#include "formats/bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

struct CellGrid {
    std::vector<std::uint16_t> cells; // stored order; plane after plane
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 0;

    // Cell (x, y) of the first plane; an entry of no bytes has no plane at all.
    std::uint16_t at(std::uint32_t x, std::uint32_t y) const {
        return cells[x + std::size_t{y} * width];
    }
};

inline constexpr std::size_t kTileSetRecordSize = 211;

struct TileSet {
    std::string name;
    std::vector<std::uint8_t> record; // the whole 211 bytes, for its other readers
    std::size_t index = 0;
    std::uint8_t id = 0;
};

Expected<CellGrid> decode_map_grid(Bytes bytes, std::uint32_t width, std::uint32_t height);
Expected<std::vector<TileSet>> decode_tile_sets(Bytes bytes);
// The first tile set with that id, or null.
const TileSet* tile_set_by_id(const std::vector<TileSet>& sets, std::uint8_t id);
// The tile's sprite name: the set's name and the number with at least three digits.
std::string numbered_name(const TileSet& set, std::uint8_t tile);

} // namespace saltmarch
