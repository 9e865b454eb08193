#pragma once
// The terrain derived from a mission's map grid: the terrain word of every
// cell and the masks of cells fit for ships. The pictures drawn from the
// grid are the view's.

#include "formats/bytes.hpp"
#include "formats/map.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The largest map, as the pixels of its terrain picture. A map's size comes
// from its file; a crafted one could ask the view for a picture, and the
// scene for grids, far beyond the machine's memory.
inline constexpr std::uint64_t max_picture_pixels = std::uint64_t{1} << 27;

// Whether the grid holds every cell of every layer its size says.
bool valid_grid(const CellGrid& map);

// The names of the tiles the map's layers ask for that the data set does not
// have ("tile set N" for a set it does not know), sorted, without repeats.
// Fails as drawing would: a tile that does not decode, a grid shorter than
// its size, a map too large to draw.
Expected<std::vector<std::string>>
missing_terrain_tiles(const GameData& data, SpriteTables& sprites, const CellGrid& map);

// The pair (tile index, tile set id) of layer l's cell (x, y); the caller
// keeps the cell inside the grid.
std::pair<std::uint8_t, std::uint8_t> grid_pair(const CellGrid& map, std::uint32_t layer,
                                                std::uint32_t x, std::uint32_t y);

std::vector<std::uint32_t> terrain_words(const CellGrid& map,
                                         const std::vector<TileSet>& tile_sets);

CellMasks cell_masks(std::uint32_t width, std::uint32_t height,
                     std::span<const std::uint32_t> words);

// Puts the masks in the map, with a new generation when they differ from the
// ones there: the one way the simulation changes them.
void set_cell_masks(MapState& map, CellMasks masks);

// Writes each change that lies inside the grid (layer, x and y checked each)
// into it and returns the changes kept; changes outside are refused.
std::vector<DugCell> apply_dug_cells(CellGrid& map, std::span<const DugCell> changes);

} // namespace saltmarch
