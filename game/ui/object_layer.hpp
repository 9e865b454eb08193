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
struct OrderMarker;
struct Scene;
struct SceneView;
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
    Figure,
    Shield,
    Numbers,
    Light,
    Glow,
    Record,
    Layered,
    CellPicture,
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

// What the layer draws beside the scene: the view record's smoke puffs and
// the selected group's plan, and the number badges the plan's marks are
// drawn with. Without them no puff, no badge and no waypoint is drawn.
struct LayerSources {
    const SceneView* view = nullptr;
    const std::vector<OrderMarker>* badges = nullptr;
};

// The items of the scene in the order they are appended. A phantom is drawn
// stippled for its own side; without `stone` a stone object keeps its
// colours. Given the target they are drawn on, an object's body, fire and
// flag that would draw nothing on it are left out.
std::vector<DrawItem> object_draw_list(const Scene& scene, std::uint64_t clock_ms,
                                       const ShotPictures* shots,
                                       const StoneColours* stone = nullptr,
                                       const LayerSources& sources = {},
                                       const DrawTarget* drawn_on = nullptr);

// Largest depth first; of equal depths the one appended last comes first.
void order_draw_list(std::vector<DrawItem>& items);

// The effects drawn after the ordered list and over all of it, in the
// scene's order: those of layer type 0.
std::vector<DrawItem> top_draw_list(const Scene& scene);

void draw_object_layer(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                       MapColours& colours, std::uint64_t clock_ms, const ShotPictures* shots,
                       const StoneColours* stone = nullptr, const LayerSources& sources = {});

// The badge parts a number shows: the background always, the two digits of
// 1 to 99; 0 and 100 or more show the background alone.
bool badge_part_shown(std::uint64_t position, std::uint32_t number);

// A selected object's frame picture at its age in frames (none: grown),
// else corner brackets and a health bar; nothing for an object not in the
// scene or without a picture.
void draw_selection_mark(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                         MapColours& colours, SpriteCache& cache, const GameData& data, ObjectId id,
                         std::uint64_t time, std::optional<std::uint64_t> age);

} // namespace saltmarch
