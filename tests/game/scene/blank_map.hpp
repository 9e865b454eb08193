#pragma once
// The map grids of a hand-drawn test scene, sized and cleared: every mask,
// terrain word and tile is 0 until the drawing fills them in.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch::test {

// A map cell's word: its tile set in the high byte, its tile in the low.
inline std::uint16_t cell(std::uint8_t set, std::uint8_t tile) {
    return static_cast<std::uint16_t>(set << 8 | tile);
}

inline void blank_map(Scene& scene, std::uint32_t w, std::uint32_t h) {
    const std::size_t n = std::size_t{w} * h;
    scene.map.masks.width = w;
    scene.map.masks.height = h;
    scene.map.masks.sea.assign(n, 0);
    scene.map.masks.shallow.assign(n, 0);
    scene.map.masks.clear.assign(n, 0);
    scene.map.terrain.width = w;
    scene.map.terrain.height = h;
    scene.map.terrain.words.assign(n, 0);
    scene.map.map_grid.width = w;
    scene.map.map_grid.height = h;
    scene.map.map_grid.layers = 1;
    scene.map.map_grid.cells.assign(n, 0);
}

} // namespace saltmarch::test
