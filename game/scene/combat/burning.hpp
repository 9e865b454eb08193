#pragma once
// Fires on buildings: the flames play once over the building, a plume of
// smoke starts near their end and plays once too; a building that has gone
// or can no longer be hit loses its fire.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The smoke starts this many frames before the fire's end.
inline constexpr std::uint64_t smoke_lead = 14;

void step_burning_buildings(Scene& scene);

// The burnt shape 1 to 19 of a layer-0 tile number; 0 for a tile that
// leaves no mark.
std::uint8_t burn_shape(std::uint8_t tile);

// Recomputes the terrain words of the changed cells from their tiles, then
// the passability grids, and reports the cells to the view.
void refresh_cell_terrain(Scene& scene, const std::vector<DugCell>& cells, const GameData& data);
// Scorches the footprint of a destroyed building with burnt overlays on
// layer 5, recorded in `dug` so a saved game keeps them.
void burn_ground(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
