#pragma once
// The map objects and everything that belongs to them, drawn in one pass
// ordered by depth so that what stands lower on the map covers what stands
// higher; and the mark of a selected object, drawn after the fog.

#include "game/render/canvas.hpp"
#include "game/render/map_view.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct Scene;
struct SpriteTables;
struct SpriteCache;

// Where an item comes from; it plays no part in the order.
enum class DrawLayer : std::uint8_t {
    Body,
    Fire,
    Banner,
    Attached,
    Effect,
    Line,
    Shot,
    FreeAnimation,
};

struct DrawTarget {
    Canvas& canvas;
    const ViewRect& rect;
    const View& view;
    MapColours& colours;
};

struct DrawItem {
    DrawLayer layer = DrawLayer::Body;
    // The object's id or the record's index.
    std::uint32_t key = 0;
    std::int32_t depth = 0;
    std::function<void(DrawTarget&)> draw;
};

// What the layer loads pictures with; without it no shot in flight is drawn.
struct ShotPictures {
    const GameData& data;
    SpriteTables& sprites;
};

// Colour to colour: how an object turned to stone is drawn.
using StoneColours = std::map<std::uint32_t, std::uint32_t>;

// The items of the scene in the order they are appended. A phantom is drawn
// stippled for its own side; without `stone` a stone object keeps its
// colours.
std::vector<DrawItem> object_draw_list(const Scene& scene, std::uint64_t clock_ms,
                                       const ShotPictures* shots,
                                       const StoneColours* stone = nullptr);

// Largest depth first; of equal depths the one appended last comes first.
void order_draw_list(std::vector<DrawItem>& items);

void draw_object_layer(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                       MapColours& colours, std::uint64_t clock_ms, const ShotPictures* shots,
                       const StoneColours* stone = nullptr);

// A selected object's frame picture at its age in frames (none: grown),
// else corner brackets and a health bar; nothing for an object not in the
// scene or without a picture.
void draw_selection_mark(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                         MapColours& colours, SpriteCache& cache, const GameData& data, ObjectId id,
                         std::uint64_t time, std::optional<std::uint64_t> age);

} // namespace saltmarch
