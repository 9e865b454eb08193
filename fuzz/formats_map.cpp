/*
 * Runs the map grid and tile set readers over the same bytes after the made-up size.
 */
#include "formats/map.hpp"

#include <cstddef>
#include <cstdint>

// The first four bytes stand in for the grid entry's width and height.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const auto width = static_cast<std::uint32_t>(data[0] | (data[1] << 8));
    const auto height = static_cast<std::uint32_t>(data[2] | (data[3] << 8));
    const saltmarch::Bytes bytes(data + 4, size - 4);
    if (auto grid = saltmarch::decode_map_grid(bytes, width, height)) {
        // Reads the far corner, the last cell in both directions.
        if (grid->layers > 0) (void)grid->at(grid->width - 1, grid->height - 1);
    }
    if (auto sets = saltmarch::decode_tile_sets(bytes)) {
        for (const auto& set : *sets)
            (void)saltmarch::numbered_name(set, 255);
    }
    return 0;
}
