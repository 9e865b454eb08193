#pragma once
// What the map view shows besides the objects: the terrain under them, the
// fog of war over them, the rubber band of a drag and the outline of a
// building site. Each is sampled like a sprite at the view's scale.

#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"

#include <cstdint>
#include <span>

namespace saltmarch {

struct TerrainPicture;
struct FogPictures;

// The map's colour where the view shows no map.
inline constexpr std::uint32_t kOffMapColour = 0x0B1A26;
inline constexpr std::uint32_t kDragColour = 0xF0E8A0;
inline constexpr std::uint32_t kSiteAllowedColour = 0x40D040;
inline constexpr std::uint32_t kSiteRefusedColour = 0xC03020;

// What the fog reads of the scene: the map size in cells and the dark and
// fog code of every cell (a cell beyond a grid reads 15).
struct FogCells {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> dark{};
    std::span<const std::uint8_t> fog{};
};

// Fills the whole view rectangle. Given the cells of the fog `draw_fog`
// lays over it afterwards, it leaves out the map pixels of cells never seen,
// which that fog paints over whole.
void draw_terrain(Canvas& canvas, const ViewRect& rect, const View& view,
                  const FramePalette& palette, const TerrainPicture& terrain,
                  const FogCells* fog_after = nullptr);

// The caller leaves it out when fog is off or there is no human side.
void draw_fog(Canvas& canvas, const ViewRect& rect, const View& view, const FramePalette& palette,
              const FogCells& cells, const FogPictures& pictures);

// The one-pixel outline between two corners in canvas pixels.
void draw_drag_rectangle(Canvas& canvas, const ViewRect& rect, float x0, float y0, float x1,
                         float y1);

// A square site of size × size cells with its top-left cell at (x, y).
void draw_site_outline(Canvas& canvas, const ViewRect& rect, const View& view, std::int32_t cell_x,
                       std::int32_t cell_y, std::int32_t size, bool allowed);

} // namespace saltmarch
