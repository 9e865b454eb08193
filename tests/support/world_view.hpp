#pragma once
// The map view of a running mission composed from the renderer's parts, as
// the game view lays them: terrain, the objects in depth order, the fog.
// For the tests and benchmarks of the renderer, which have no interface.

#include "game/assets/fog_pictures.hpp"
#include "game/render/draw_order.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/map_view.hpp"
#include "game/render/overview.hpp"
#include "game/render/view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace saltmarch::test {

// Where a frame part's top-left pixel lies on the map.
inline std::int32_t part_start(std::int32_t offset, float position, std::uint32_t size) {
    return saturating_floor<std::int32_t>(static_cast<float>(offset) + position -
                                          static_cast<float>(size) / 2.0F + 0.5F);
}

inline void draw_world_view(Canvas& canvas, const ViewRect& rect, const View& view,
                            MapColours& colours, const Scene& scene, SceneView& scene_view,
                            const FogPictures* pictures, std::uint64_t time) {
    const bool fog = pictures != nullptr && scene.map.fog && scene.has_human();
    const FogCells cells = view_fog_cells(scene_view, scene);
    draw_terrain(canvas, rect, view, colours.palette, scene_view.terrain_picture,
                 fog ? &cells : nullptr,
                 KeptTerrain{&scene_view.terrain_sample, scene_view.terrain_version});
    struct Entry {
        std::int32_t depth = 0;
        std::size_t index = 0;
        Frame frame;
    };
    thread_local std::vector<Entry> entries;
    entries.clear();
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (!is_object_visible(scene, o)) continue;
        Frame frame = object_frame(scene, o, time);
        if (frame.empty()) continue;
        const std::int32_t depth = draw_depth(o, &frame.front());
        entries.push_back({depth, i, std::move(frame)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    for (const Entry& entry : entries) {
        const Object& o = scene.objects[entry.index];
        for (const FramePart& part : entry.frame) {
            if (!part.image) continue;
            draw_sprite(canvas, rect, view, colours, *part.image,
                        part_start(part.dx, o.x, part.image->width),
                        part_start(part.dy, o.y, part.image->height));
        }
    }
    if (fog) draw_fog(canvas, rect, view, colours.palette, cells, *pictures, &scene_view.fog_layer);
}

// The synthetic world's large mission with its view record, fog pictures
// and the colours of frame 0, made once per process.
struct LargeWorld {
    SyntheticGame game;
    SpriteTables sprites;
    Scene scene = world_scene(game, sprites, "large");
    SceneView view = *make_view(scene, game.data, sprites);
    // The ones the view loaded with it.
    const FogPictures& pictures = [this]() -> const FogPictures& {
        if (!view.pictures.fog) throw std::runtime_error("the large mission has no fog pictures");
        return *view.pictures.fog;
    }();
    MapColours colours{.palette = frame_palette(game.data.palette, game.data.cycles, 0),
                       .shades = make_shade_tables(game.data.palette),
                       .lighting = true,
                       .nearest = {}};

    // What the overview reads, with these pictures or others.
    OverviewSources overview(const FogPictures* with = nullptr) {
        OverviewSources sources = overview_of(view);
        sources.cells = view_fog_cells(view, scene);
        sources.pictures = with != nullptr ? with : &pictures;
        return sources;
    }
};

inline LargeWorld& large_world() {
    static LargeWorld world;
    return world;
}

} // namespace saltmarch::test
