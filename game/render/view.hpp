#pragma once
// What only the screen needs of a running mission: the pictures drawn from
// the map grid, the palette's colours, the fog edges, the smoke of shots and
// the mission's fog pictures and order markers. A view follows its scene
// through the events the tick reports; the scene never knows it, and runs
// and hashes alike without one.

#include "formats/bytes.hpp"
#include "game/render/fog_edges.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/overview.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/terrain_picture.hpp"
#include "game/render/view_pictures.hpp"
#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// One puff of smoke behind a shot; the drawing code ages and fades it.
struct TrailPuff {
    float start = 0.0F;
    float scale = 0.0F;
    float x = 0.0F;
    float y = 0.0F;
    std::uint32_t counter = 0;
    bool visible = true;
    std::uint8_t sprite = 0;
    std::uint8_t spare = 0;

    bool operator==(const TrailPuff&) const = default;
};

struct SceneView {
    TerrainPicture terrain_picture{};
    // Counts the redrawings of the terrain picture, so the map view knows
    // when its kept sample is out of date.
    std::uint64_t terrain_version = 0;
    // The map view's sample of the terrain, kept between frames: drawing
    // the view fills it, so it draws from a writable view.
    TerrainSample terrain_sample;
    // The map view's fog as last worked out, kept in the same way.
    FogLayer fog_layer;
    Picture small_picture{};
    // Counts the small pictures drawn, so the overview knows when its
    // shrunk copy is out of date.
    std::uint64_t small_picture_version = 0;
    // The overview's shrunk copy of the small picture, kept between frames:
    // drawing the overview fills it, so it draws from a writable view.
    ShrunkRaster shrunk_overview;
    // The colour table of the palette. Shade pixels are drawn through the
    // renderer's shade rows (`make_shade_tables`), its one shade table.
    std::array<std::uint32_t, 256> colours{};
    FogEdges fog_edges{};
    bool graphic_trails = false;
    std::vector<TrailPuff> trail_puffs;
    // Smoke pictures by sprite number; an empty list for one that is missing.
    std::map<std::uint8_t, std::vector<Frame>> trail_sprites;
    // The scene's fixed step the puffs have aged up to.
    std::uint32_t puff_ticks = 0;
    // The screen shake the world view plays: on with its time.
    std::optional<float> screen_shake;
    // The selected group and what of its plan shows (`plan_marks`).
    PlanView plan;
    // The fog pictures and order markers of the scene's mission.
    ViewPictures pictures;
};

// The view of a scene as it stands: a new mission's, or a restored game's
// (its map grid already holds the dug cells). The pictures come from the
// mission the scene names; a mission that does not open leaves it without
// fog pictures.
Expected<SceneView> make_view(const Scene& scene, const GameData& data, SpriteTables& sprites);

// What the overview reads of the view: the small picture with its shrunk
// copy, which the drawing brings up to date; the caller adds the fog cells
// and pictures.
OverviewSources overview_of(SceneView& view);

// The view's fog edge grids as the cells of the scene's map, for the map
// view's fog and the overview's.
FogCells view_fog_cells(const SceneView& view, const Scene& scene);

// Brings the view up to the scene: takes the events the tick reported since
// the last call and redraws the fog edges.
void follow_scene(SceneView& view, Scene& scene, const GameData& data, SpriteTables& sprites);

// The events in order: changed cells are drawn again (a picture that cannot
// be redrawn keeps what it showed), shot trails leave puffs while trails
// are on, a bolt starts the screen shake, the selected group's new targets
// and waypoints show.
void apply_view_events(SceneView& view, const Scene& scene, std::span<const ViewEvent> events,
                       const GameData& data, SpriteTables& sprites);

// The puffs age one frame of their animation with each fixed step of the
// game since the last call (none when the scene's count went back, as after
// a restore) and go once it has played; a puff whose pictures are missing
// goes at once. `follow_scene` calls it before it takes the new puffs.
void age_trail_puffs(SceneView& view, std::uint32_t ticks);

// Trails on or off for the view and for what the scene's tick reports.
void set_graphic_trails(SceneView& view, Scene& scene, bool on);

} // namespace saltmarch
