#pragma once
// The whole map small: the terrain at 8 raster pixels a cell, a marker for
// each ship, building, creature, deposit and hazard, the fog of war and a
// dashed rectangle around what the map view shows.

#include "game/render/canvas.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/map_view.hpp"
#include "game/render/pixel_layer.hpp"
#include "game/scene/geometry.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct Picture;
struct FogPictures;

// The raster pixel at the top-left corner, the rectangle on the canvas and
// canvas pixels per raster pixel.
struct OverviewRect {
    std::uint32_t first_column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1.0F;
};

inline constexpr std::uint32_t kCameraRectColour = 0xE60706;

// The raster shrunk to the overview's box, palette entries unresolved,
// kept from frame to frame: reading the whole raster each frame costs more
// than the rest of the overview. It is made again when the raster's
// version, its size or the box changes.
struct ShrunkRaster {
    // What the copy was made from; none before the first.
    struct Key {
        std::uint64_t version = 0;
        const std::uint32_t* source = nullptr;
        std::uint32_t raster_width = 0;
        std::uint32_t raster_height = 0;
        std::uint32_t first_column = 0;
        std::uint32_t first_row = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        float scale = 0.0F;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> made;
    std::vector<std::uint32_t> pixels;
    // The copy with the fog of war laid over it, palette entries still
    // unresolved, and which of its pixels the fog leaves clear: the markers
    // show only there. The fog changes only where sight does, far less often
    // than frames come, so it is worked out again only when the copy, the
    // cell codes or the fog pictures it was made from changed.
    struct Fogged {
        bool made = false;
        KeptFogCells<std::uint8_t> cells;
        std::uint32_t cloud_width = 0;
        std::uint32_t cloud_height = 0;
        std::vector<std::uint32_t> cloud;
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint8_t> clear;
    };
    Fogged fogged;
    // Where the copy the box shows holds palette entries, worked out when
    // that copy changes: a box row is then written as copies of its stored
    // colours and fills of its entries' colours, which costs less than
    // resolving every pixel of it with each frame's palette.
    struct Entries {
        // Consecutive pixels of one row holding palette entry `entry`.
        struct Span {
            std::uint32_t at = 0;
            std::uint32_t length = 0;
            std::uint32_t entry = 0;
        };
        bool made = false;
        // Whether they are the fogged copy's or the plain one's.
        bool fogged = false;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // None kept where there are so many that resolving every pixel
        // costs less.
        bool kept = false;
        std::vector<Span> spans;
    };
    Entries entries;
};

// What the overview reads beside the scene: the small terrain raster, the
// cell codes and the fog pictures (none: no markers and no fog). With a
// shrunk copy, `raster_version` must change whenever the raster does;
// without one the raster is shrunk on each call.
struct OverviewSources {
    const Picture& raster;
    FogCells cells{};
    const FogPictures* pictures = nullptr;
    ShrunkRaster* shrunk = nullptr;
    std::uint64_t raster_version = 0;
};

// The canvas pixels the overview writes, every one of them, in a frame:
// its rectangle cut to the canvas. None when it draws nothing (no raster,
// or a scale it cannot draw at).
std::optional<PixelBox> overview_box(const Canvas& canvas, const OverviewRect& rect,
                                     const Picture& raster);

void draw_overview(Canvas& canvas, const OverviewRect& rect, const Scene& scene,
                   const OverviewSources& sources, const View& view, const ViewRect& view_rect,
                   const FramePalette& palette);

// Which sheet and row mark an object; none: no marker.
struct MarkerRow {
    bool town = false;
    std::uint32_t row = 0;
    bool operator==(const MarkerRow&) const = default;
};
// The marker rows of objects without a side, by class.
struct ClassMarker {
    std::uint32_t class_id = 0;
    MarkerRow marker{};
};
extern const std::array<ClassMarker, 25> class_markers;
std::optional<MarkerRow> marker_row(const Object& object, const std::optional<Side>& side);

} // namespace saltmarch
