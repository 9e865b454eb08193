#pragma once
// The edge tiles the view draws around the fog of war: around the cells seen
// at all and around the cells seen now, redrawn from the scene's sight grid.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

struct FogEdges {
    std::vector<std::uint8_t> seen;
    std::vector<std::uint8_t> now;
    // The sight both grids were drawn from: the grids follow from it alone,
    // so while it stays they do.
    std::vector<std::uint8_t> sight;
};

// The fog-edge tile numbers around the cells whose source byte qualifies
// (seen at all, or seen now), written over `tiles`.
void fog_edge_grid(std::span<const std::uint8_t> sight, std::uint32_t width, std::uint32_t height,
                   bool seen_now, bool skipping, std::vector<std::uint8_t>& tiles);

// Both grids from the human side's sight as it stands, drawn again only
// when it changed; unchanged while the scene keeps no sight (fog off, no
// human side).
void refresh_fog_edges(FogEdges& edges, const Scene& scene);

} // namespace saltmarch
