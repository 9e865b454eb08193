#pragma once
// The pictures drawn from a mission's map grid: the terrain picture of 64
// pixels a cell and the small picture of 8 pixels a cell, in the renderer's
// pixel encoding.

#include "formats/bytes.hpp"
#include "formats/map.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct Image;
struct SpriteTables;

// A picture of 32-bit pixel values in the renderer's encoding; 0 is nothing.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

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

// Copies the present pixels of an image into a picture at (x, y).
void blit(Picture& picture, const Image& image, std::int64_t x, std::int64_t y);

Expected<RenderedTerrain> render_terrain(const GameData& data, SpriteTables& sprites,
                                         const CellGrid& map, CellRange rect);
// The whole map; the missing names sorted, without repeats.
Expected<RenderedTerrain> draw_terrain_picture(const GameData& data, SpriteTables& sprites,
                                               const CellGrid& map);
Expected<void> redraw_terrain(Picture& picture, const GameData& data, SpriteTables& sprites,
                              const CellGrid& map, CellRange rect);

// Entry i: 0x1000000 + i for a palette entry the palette animation changes,
// else the entry's colour as 0x00RRGGBB.
std::array<std::uint32_t, 256> colour_table(const GameData& data);

Expected<Picture> build_small_terrain(const GameData& data, const CellGrid& map,
                                      SpriteTables& sprites,
                                      const std::array<std::uint32_t, 256>& colours);
Picture small_terrain_fallback(const Picture& terrain,
                               const std::array<std::uint32_t, 256>& colours);

} // namespace saltmarch
