#pragma once
// One frame of the in-game screen: the frame palette, then the map view or
// the full-size radar map, then the interface on top; and one ship's slot
// of the selection panel. The layout, the game view and the interface come
// from the layers above, which pass them in.

#include "game/assets/image.hpp"
#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"
#include "game/render/overview.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace saltmarch {

struct GameData;
struct Scene;
struct Object;
struct PaletteCycle;

// The game palette in 0RGB with every colour cycle at the clock.
FramePalette frame_palette(const Palette& palette, std::span<const PaletteCycle> cycles,
                           std::uint32_t clock);

// The full-size overview centred in the map view, at `scale` canvas pixels
// per raster pixel, scrolled to the given cell.
OverviewRect radar_rect(float scale, const ViewRect& map_view, std::uint32_t map_width,
                        std::uint32_t map_height, Cell scroll);

// What the frame needs of the screen layout.
struct GameFrameLayout {
    ViewRect map_view{};
    OverviewRect overview{};
    // Canvas pixels per raster pixel of the overview.
    float overview_scale = 1.0F;
};

// What the interface is drawn with.
struct InterfaceFrame {
    const GameFrameLayout& layout;
    OverviewRect overview{};
    const FramePalette& palette;
    // The frame's map colours, for a game view the interface draws itself.
    MapColours* colours = nullptr;
    bool game_view_drawn = false;
    const Object* focus = nullptr;
    float base_scale = 1.0F;
    std::uint32_t pixel_size = 1;
};

struct GameFrame {
    const GameData& data;
    const Scene& scene;
    const View& view;
    const GameFrameLayout& layout;
    OverviewSources overview;
    bool radar = false;
    Cell radar_scroll{};
    std::uint32_t clock = 0;
    std::optional<ObjectId> focus{};
};

using GameViewDraw = std::function<void(Canvas&, const ViewRect&, const View&, MapColours&)>;
using InterfaceDraw = std::function<void(Canvas&, const InterfaceFrame&)>;

// `colours` keeps its shade rows and lighting switch; its palette and
// nearest-colour memo are the frame's.
void draw_game_frame(Canvas& canvas, MapColours& colours, const GameFrame& frame,
                     const GameViewDraw& game_view, const InterfaceDraw& interface);

struct ColourPair {
    std::uint32_t upper = 0;
    std::uint32_t lower = 0;
};

// What the interface lends the selection slots.
struct InterfaceSet {
    SharedImage slot_background{};
    SharedImage highlight{};
    // Good, medium, low.
    std::array<ColourPair, 3> bar_colours{};
    // The interface's picture cache, and pictures of the interface archive;
    // null when missing.
    std::function<SharedImage(std::string_view)> picture{};
    std::function<SharedImage(std::string_view)> load{};
    // The small font: text at a canvas position and size.
    std::function<void(Canvas&, std::string_view, std::int64_t, std::int64_t, std::uint32_t)>
        text{};
};

struct SelectionSlot {
    std::uint32_t count = 0;
    std::uint8_t picture = 0;
    bool has_bar = false;
    std::uint8_t percent = 0;
};

void draw_selection_slot(const InterfaceSet& set, Canvas& canvas, float x, float y, float scale,
                         const SelectionSlot& slot, std::span<const std::uint8_t> specials,
                         bool highlighted);

} // namespace saltmarch
