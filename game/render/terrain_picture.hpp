#pragma once
// The pictures drawn from a mission's map grid: the terrain picture of 64
// pixels a cell and the small picture of 8 pixels a cell, in the renderer's
// pixel encoding.

#include "formats/bytes.hpp"
#include "formats/map.hpp"

#include <array>
#include <cstddef>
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

// The terrain picture as the view keeps it. At 64 pixels a cell over the
// whole map it is far larger than the caches, and the map view reads a
// fresh stretch of it each frame; its tiles are palette pictures, so it
// holds few distinct values: each pixel is a byte naming one of `values`,
// and a frame resolves those through its palette once. A picture whose
// tiles bring more than 256 values keeps every pixel's value in `wide`
// instead (then `values` and `indices` are empty).
struct TerrainPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> values;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> wide;
    bool is_wide = false;

    // Pixels held, row-major (fewer than width × height for a short one).
    std::size_t size() const { return is_wide ? wide.size() : indices.size(); }
    // The stored value of pixel `at` (below `size()`).
    std::uint32_t value(std::size_t at) const { return is_wide ? wide[at] : values[indices[at]]; }
    std::uint32_t value(std::uint32_t x, std::uint32_t y) const {
        return value(x + std::size_t{y} * width);
    }
    // Same size and same value at every pixel, whatever the form.
    friend bool operator==(const TerrainPicture& a, const TerrainPicture& b);
};

// The picture in the terrain's form, pixel for pixel (a short one stays
// short).
TerrainPicture terrain_picture_of(const Picture& picture);

struct CellRange {
    std::uint32_t x0 = 0;
    std::uint32_t y0 = 0;
    std::uint32_t x1 = 0;
    std::uint32_t y1 = 0;
};

struct RenderedTerrain {
    TerrainPicture picture;
    std::vector<std::string> missing;
};

// Copies the present pixels of an image into a picture at (x, y).
void blit(Picture& picture, const Image& image, std::int64_t x, std::int64_t y);

Expected<RenderedTerrain> render_terrain(const GameData& data, SpriteTables& sprites,
                                         const CellGrid& map, CellRange rect);
// The whole map; the missing names sorted, without repeats.
Expected<RenderedTerrain> draw_terrain_picture(const GameData& data, SpriteTables& sprites,
                                               const CellGrid& map);
Expected<void> redraw_terrain(TerrainPicture& picture, const GameData& data, SpriteTables& sprites,
                              const CellGrid& map, CellRange rect);

// Entry i: 0x1000000 + i for a palette entry the palette animation changes,
// else the entry's colour as 0x00RRGGBB.
std::array<std::uint32_t, 256> colour_table(const GameData& data);

Expected<Picture> build_small_terrain(const GameData& data, const CellGrid& map,
                                      SpriteTables& sprites,
                                      const std::array<std::uint32_t, 256>& colours);
Picture small_terrain_fallback(const TerrainPicture& terrain,
                               const std::array<std::uint32_t, 256>& colours);

} // namespace saltmarch
