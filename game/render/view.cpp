/*
 * Builds the pictures and effects the screen keeps for a scene, then keeps them in step with it.
 * `make_view` draws everything once; after that `follow_scene` takes the tick's events, ages the
 * old smoke, applies the events in order and refreshes the fog edges last. Changed cells lead to
 * `redraw_cells` and shot trails to `puff`, while events not handled here go on to the plan marks.
 * The view's version counters tell the drawing code when its cached samples are out of date.
 */
#include "game/render/view.hpp"

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/scene/combat/shot_flight.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

void redraw_cells(SceneView& view, const Scene& scene, const std::vector<DugCell>& cells,
                  const GameData& data, SpriteTables& sprites) {
    if (cells.empty()) return;
    // The range starts inverted so that the first cell sets all four bounds, and both ends are
    // inclusive: cells (3, 7) and (5, 2) give x 3 to 5 and y 2 to 7. Without the check for an
    // empty list, the inverted range would reach the redraw.
    CellRange range{UINT32_MAX, UINT32_MAX, 0, 0};
    for (const DugCell& c : cells) {
        range.x0 = std::min(range.x0, c.x);
        range.y0 = std::min(range.y0, c.y);
        range.x1 = std::max(range.x1, c.x);
        range.y1 = std::max(range.y1, c.y);
    }
    const CellGrid& grid = scene.map.map_grid;
    // A picture that cannot be redrawn keeps what it showed.
    (void)redraw_terrain(view.terrain_picture, data, sprites, grid, range);
    ++view.terrain_version;
    // The small picture is rebuilt whole from the grid, and its version moves just when a new one
    // replaces the old.
    if (auto small = build_small_terrain(data, grid, sprites, view.colours)) {
        view.small_picture = std::move(*small);
        ++view.small_picture_version;
    }
}

void puff(SceneView& view, const Shot& shot, const GameData& data, SpriteTables& sprites) {
    const std::optional<PuffKind> kind = puff_kind(shot);
    if (!kind) return;
    const std::vector<Frame> frames =
        shot_frames(shot.letter, shot.variant, flight_heading(shot.from, shot.to), data, sprites);
    if (frames.empty()) return;
    // Whole animation steps the shot has lived. With 4 frames and n = 6, a volcanic shot holds its
    // last frame, 3, while another loops round to frame 2. The empty check above keeps both the
    // subtraction and the remainder valid.
    const auto n = saturating_floor<std::uint32_t>(shot.age / shot_step);
    const std::size_t shown =
        shot.volcanic ? std::min<std::size_t>(n, frames.size() - 1) : n % frames.size();
    float w = 0.0F;
    float h = 0.0F;
    if (!frames[shown].empty() && frames[shown].front().image) {
        w = static_cast<float>(frames[shown].front().image->width);
        h = static_cast<float>(frames[shown].front().image->height);
    }
    // The puff is placed from the shot's position less half the size of the frame's first image,
    // then shifted by the kind's size; without an image the half size is 0.
    const Point at = shot_position(shot);
    const TrailPuff made{.start = kind->scale,
                         .scale = kind->scale,
                         .x = at.x - w / 2.0F + kind->size,
                         .y = at.y - h / 2.0F + kind->size,
                         .counter = 0,
                         .visible = true,
                         .sprite = kind->sprite,
                         .spare = 0};
    view.trail_puffs.push_back(made);
    if (view.trail_sprites.contains(made.sprite)) return;
    auto loaded = load_animation(data, sprites, fmt::format("TRAKS{:02}", made.sprite));
    // A failed load is stored as an empty list, so it is not tried again for each puff, and
    // `age_trail_puffs` drops puffs of that sprite.
    view.trail_sprites[made.sprite] = loaded ? std::move(*loaded) : std::vector<Frame>{};
}

} // namespace

Expected<SceneView> make_view(const Scene& scene, const GameData& data, SpriteTables& sprites) {
    SceneView view;
    auto drawn = draw_terrain_picture(data, sprites, scene.map.map_grid);
    // The large terrain picture is the one part whose failure fails the view; the small picture
    // has a fallback made from it, so it must be drawn first.
    if (!drawn) return std::unexpected(drawn.error());
    view.terrain_picture = std::move(drawn->picture);
    view.colours = colour_table(data);
    auto small = build_small_terrain(data, scene.map.map_grid, sprites, view.colours);
    view.small_picture =
        small ? std::move(*small) : small_terrain_fallback(view.terrain_picture, view.colours);
    view.graphic_trails = scene.combat.graphic_trails;
    // Ageing counts from the scene's present tick; otherwise a restored game's first puffs would
    // be measured from 0.
    view.puff_ticks = scene.tick.ticks;
    refresh_fog_edges(view.fog_edges, scene);
    if (auto mission = open_mission(data, scene.mission.mission)) {
        view.pictures = load_view_pictures(data, *mission);
    } else {
        view.pictures.order_markers =
            std::make_shared<const std::vector<OrderMarker>>(load_order_markers(data));
    }
    return view;
}

// The result points at the view's shrunk copy, so the view must outlive it.
OverviewSources overview_of(SceneView& view) {
    return OverviewSources{.raster = view.small_picture,
                           .cells = {},
                           .pictures = nullptr,
                           .shrunk = &view.shrunk_overview,
                           .raster_version = view.small_picture_version};
}

FogCells view_fog_cells(const SceneView& view, const Scene& scene) {
    return FogCells{scene.width(), scene.height(), view.fog_edges.seen, view.fog_edges.now};
}

void apply_view_events(SceneView& view, const Scene& scene, std::span<const ViewEvent> events,
                       const GameData& data, SpriteTables& sprites) {
    for (const ViewEvent& event : events) {
        if (const auto* changed = std::get_if<ViewEvent::CellsChanged>(&event.value)) {
            redraw_cells(view, scene, changed->cells, data, sprites);
        } else if (const auto* trail = std::get_if<ViewEvent::ShotTrail>(&event.value)) {
            if (view.graphic_trails) puff(view, trail->shot, data, sprites);
        } else if (std::holds_alternative<ViewEvent::ScreenShake>(event.value)) {
            // Zero is the elapsed time, not an off state: a further bolt during a shake starts it
            // over.
            view.screen_shake = 0.0F;
        } else {
            follow_plan(view.plan, event);
        }
        // Fires and sinkings are drawn from the scene's own tables; the
        // view keeps nothing of them yet.
    }
}

void follow_scene(SceneView& view, Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Taking the list leaves the scene's own empty, so no event is applied twice.
    const std::vector<ViewEvent> events = std::exchange(scene.tick.view_events, {});
    // Ageing comes before the events, so a new puff starts at counter 0 and is not charged for
    // steps that passed before it was made.
    age_trail_puffs(view, scene.tick.ticks);
    apply_view_events(view, scene, events, data, sprites);
    refresh_fog_edges(view.fog_edges, scene);
}

void age_trail_puffs(SceneView& view, std::uint32_t ticks) {
    const std::uint32_t steps = ticks >= view.puff_ticks ? ticks - view.puff_ticks : 0;
    view.puff_ticks = ticks;
    std::erase_if(view.trail_puffs, [&](TrailPuff& puff) {
        // The sum is made in 64 bits and capped, since a wrapped counter would restart the
        // animation. A puff at 6 that ages 3 steps reaches 9 and goes if its sprite has 8 frames.
        puff.counter = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{puff.counter} + steps, UINT32_MAX));
        const auto frames = view.trail_sprites.find(puff.sprite);
        return frames == view.trail_sprites.end() || puff.counter >= frames->second.size();
    });
}

// Both flags change together because the view checks its own before making a puff. Puffs already
// made stay until they have played.
void set_graphic_trails(SceneView& view, Scene& scene, bool on) {
    view.graphic_trails = on;
    scene.combat.graphic_trails = on;
}

} // namespace saltmarch
