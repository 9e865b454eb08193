#pragma once
// A map grid from its layers, each a row-by-row list of cell words.

#include "formats/map.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch::test {

inline CellGrid grid_of(std::uint32_t width, std::uint32_t height,
                        const std::vector<std::vector<std::uint16_t>>& layers) {
    CellGrid g{};
    g.width = width;
    g.height = height;
    g.layers = static_cast<std::uint32_t>(layers.size());
    for (const auto& layer : layers)
        g.cells.insert(g.cells.end(), layer.begin(), layer.end());
    return g;
}

} // namespace saltmarch::test
