/*
 * Turns raw map bytes into layers of 16-bit cells and a tile set library into records, which can
 * then be looked up by id and used to name single tiles.
 */
#include "formats/map.hpp"

#include <fmt/format.h>

namespace saltmarch {

Expected<CellGrid> decode_map_grid(Bytes bytes, std::uint32_t width, std::uint32_t height) {
    const std::uint64_t plane = std::uint64_t{width} * height * 2;
    // The layer count comes from the size alone: a 4x3 grid takes 24 bytes a layer, so 72 bytes
    // give 3 layers. Empty input passes with zero layers, and the zero test also keeps the
    // remainder from dividing by zero.
    if (plane == 0 || bytes.size() % plane != 0) {
        return invalid("map grid",
                       fmt::format("{} bytes for a {}x{} grid", bytes.size(), width, height));
    }
    CellGrid out;
    out.width = width;
    out.height = height;
    out.layers = static_cast<std::uint32_t>(bytes.size() / plane);
    out.cells.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < out.cells.size(); ++i)
        out.cells[i] = le16(bytes.data() + 2 * i);
    return out;
}

Expected<std::vector<TileSet>> decode_tile_sets(Bytes bytes) {
    if (bytes.size() % kTileSetRecordSize != 0) {
        return invalid("tile set library", fmt::format("size {} is not a multiple of {}",
                                                       bytes.size(), kTileSetRecordSize));
    }
    std::vector<TileSet> out;
    out.reserve(bytes.size() / kTileSetRecordSize);
    for (std::size_t i = 0; i * kTileSetRecordSize < bytes.size(); ++i) {
        const Bytes record = bytes.subspan(i * kTileSetRecordSize, kTileSetRecordSize);
        // Each set keeps its own copy of the whole record beside the name from bytes 8 to 23, its
        // position in the library and the id from byte 0.
        out.push_back({latin1_until_nul(record.subspan(8, 16)),
                       std::vector<std::uint8_t>(record.begin(), record.end()), i, record[0]});
    }
    return out;
}

// With duplicate ids the first in library order wins. The pointer aims into `sets`, so it lasts
// only while that vector is alive and not reallocated.
const TileSet* tile_set_by_id(const std::vector<TileSet>& sets, std::uint8_t id) {
    for (const TileSet& set : sets) {
        if (set.id == id) return &set;
    }
    return nullptr;
}

std::string numbered_name(const TileSet& set, std::uint8_t tile) {
    // Padded to three digits, enough for any 8-bit tile: tile 7 of a set named "wall" gives
    // "wall007".
    return fmt::format("{}{:03}", set.name, tile);
}

} // namespace saltmarch
