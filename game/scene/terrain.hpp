#pragma once
// The terrain derived from a mission's map grid: the terrain word of every
// cell, the background and overview pictures, and the masks of cells fit
// for ships.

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

struct CellRange {
    std::uint32_t x0 = 0;
    std::uint32_t y0 = 0;
    std::uint32_t x1 = 0;
    std::uint32_t y1 = 0;
};

struct RenderedTerrain {
    Picture picture;
    std::vector<std::string> missing;
};

// The pair (tile index, tile set id) of layer l's cell (x, y); the caller
// keeps the cell inside the grid.
std::pair<std::uint8_t, std::uint8_t> grid_pair(const CellGrid& map, std::uint32_t layer,
                                                std::uint32_t x, std::uint32_t y);

// Copies the present pixels of an image into a picture at (x, y).
void blit(Picture& picture, const Image& image, std::int64_t x, std::int64_t y);

Expected<RenderedTerrain> render_terrain(const GameData& data, SpriteTables& sprites,
                                         const CellGrid& map, CellRange rect);
// The whole map; the missing names sorted, without repeats.
Expected<RenderedTerrain> draw_terrain_picture(const GameData& data, SpriteTables& sprites,
                                               const CellGrid& map);
Expected<void> redraw_terrain(Picture& picture, const GameData& data, SpriteTables& sprites,
                              const CellGrid& map, CellRange rect);

std::vector<std::uint32_t> terrain_words(const CellGrid& map,
                                         const std::vector<TileSet>& tile_sets);

// Entry i: 0x1000000 + i for a palette entry the palette animation changes,
// else the entry's colour as 0x00RRGGBB.
std::array<std::uint32_t, 256> colour_table(const GameData& data);

Expected<Picture> build_small_terrain(const GameData& data, const CellGrid& map,
                                      SpriteTables& sprites,
                                      const std::array<std::uint32_t, 256>& colours);
Picture small_terrain_fallback(const Picture& terrain,
                               const std::array<std::uint32_t, 256>& colours);

CellMasks cell_masks(std::uint32_t width, std::uint32_t height,
                     std::span<const std::uint32_t> words);

// Writes each change that lies inside the grid (layer, x and y checked each)
// into it and returns the changes kept; changes outside are refused.
std::vector<DugCell> apply_dug_cells(CellGrid& map, std::span<const DugCell> changes);

} // namespace saltmarch
