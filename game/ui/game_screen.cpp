/*
 * Draws the map view from back to front: terrain, objects, fog, then selection marks, the order
 * marker, the drag rectangle and the site preview. The order is what layers them, so fog hides
 * objects but never the marks drawn after it. All of these share one shaken copy of the camera
 * except the drag rectangle, which takes no camera. Timed effects derive their picture from the
 * frame's clock, so nothing is counted between frames. The two functions at the end wrap the
 * drawings as callbacks for the frame renderer.
 */
#include "game/ui/game_screen.hpp"

#include "game/assets/fog_pictures.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/selection_frames.hpp"
#include "game/render/view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/object_layer.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

// The offset jumps between fixed steps: 49 ms gives 10, 50 ms gives -5, 100 ms gives 3, and from
// 140 ms on it is 0. A missing, negative or non-finite time means no shake.
float shake_offset(std::optional<float> shake_ms) {
    if (!shake_ms || !std::isfinite(*shake_ms) || *shake_ms < 0.0F) return 0.0F;
    const float t = *shake_ms;
    if (t < 50.0F) return 10.0F;
    if (t < 100.0F) return -5.0F;
    if (t < 140.0F) return 3.0F;
    return 0.0F;
}

void draw_game_view(const GameScreenInput& in, Canvas& canvas, const ViewRect& rect,
                    const View& camera, MapColours& colours) {
    View view = camera;
    view.y += shake_offset(in.scene_view.screen_shake);
    const Scene& scene = in.scene;
    const bool fog = in.fog_pictures != nullptr && scene.map.fog && scene.has_human();
    // Mask rows are added only when fog will be drawn, and the same cells then serve both the
    // terrain and the fog pass.
    const FogCells cells =
        fog ? with_mask_rows(view_fog_cells(in.scene_view, scene), *in.fog_pictures)
            : view_fog_cells(in.scene_view, scene);
    draw_terrain(canvas, rect, view, colours.palette, in.scene_view.terrain_picture,
                 fog ? &cells : nullptr,
                 KeptTerrain{&in.scene_view.terrain_sample, in.scene_view.terrain_version});
    // The pictures live in this optional until the function ends, because the object layer
    // receives only a pointer to them.
    std::optional<ShotPictures> shots;
    if (in.sprite_tables != nullptr) shots.emplace(ShotPictures{in.data, *in.sprite_tables});
    draw_object_layer(canvas, rect, scene, view, colours, in.now_ms, shots ? &*shots : nullptr,
                      &in.ui.colour_remap,
                      LayerSources{.view = &in.scene_view, .badges = in.order_markers});
    if (fog)
        draw_fog(canvas, rect, view, colours.palette, cells, *in.fog_pictures,
                 &in.scene_view.fog_layer);
    if (in.deselected_at != nullptr) {
        for (const auto& [id, time] : *in.deselected_at) {
            // The first test guards the unsigned subtraction, which would wrap for a time in the
            // future. The second ends the effect after 359 ms.
            if (time > in.now_ms || in.now_ms - time > 359) continue;
            const Object* o = object_by_id(scene.objects, id);
            if (o == nullptr) continue;
            // Counts down one step every 40 ms: age 0 gives 8, age 100 gives 6 and age 359 gives
            // 0. The limit above keeps it from going below 0.
            const auto n = static_cast<std::uint32_t>(8 - (in.now_ms - time) / 40);
            draw_selection_frame(canvas, rect, view, colours, in.sprites, in.data, *o, in.now_ms, n,
                                 false);
        }
    }
    const auto mark = [&](ObjectId id) {
        std::optional<std::uint64_t> age;
        if (in.selected_since != nullptr) {
            // The age is in steps of 40 ms, and a start later than now counts as 0. An id with no
            // recorded start passes no age at all.
            if (auto found = in.selected_since->find(id); found != in.selected_since->end())
                age = in.now_ms >= found->second ? (in.now_ms - found->second) / 40 : 0;
        }
        draw_selection_mark(canvas, rect, scene, view, colours, in.sprites, in.data, id, in.now_ms,
                            age);
    };
    if (in.selected) mark(*in.selected);
    for (const ObjectId id : in.selection)
        mark(id);
    const std::vector<Image>& takes = in.ui.take_buttons;
    if (in.order_marker && takes.size() >= 2) {
        const std::uint64_t a = in.order_marker->age_ms;
        // The last picture is left out: with five pictures the marker lasts 1000 ms, and an age of
        // 600 shows picture 2. At least two pictures are needed for any time to remain.
        if (a < (takes.size() - 1) * 250) {
            draw_sprite(canvas, rect, view, colours, takes[a / 250],
                        round_half_away<std::int32_t>(in.order_marker->point.x - 11.0F),
                        round_half_away<std::int32_t>(in.order_marker->point.y - 24.0F));
        }
    }
    if (in.drag_rect) {
        draw_drag_rectangle(canvas, rect, in.drag_rect->x0, in.drag_rect->y0, in.drag_rect->x1,
                            in.drag_rect->y1);
    }
    if (in.site_preview) {
        const SitePreview& site = *in.site_preview;
        const std::vector<Image>& veto = in.ui.veto_build;
        if (site.allowed && site.building != nullptr) {
            const Object& b = *site.building;
            for (const FramePart& part : animation_frame(b, in.now_ms)) {
                if (!part.image) continue;
                const float w = static_cast<float>(part.image->width);
                const float h = static_cast<float>(part.image->height);
                // A part's offset refers to its centre, so half the picture's size is taken off to
                // get the top left corner that is drawn.
                draw_sprite(
                    canvas, rect, view, colours, *part.image,
                    round_half_away<std::int32_t>(static_cast<float>(part.dx) + b.x - w / 2.0F),
                    round_half_away<std::int32_t>(static_cast<float>(part.dy) + b.y - h / 2.0F));
            }
        } else if (veto.empty() || site.allowed) {
            // The outline is the fallback both for a refused site without veto pictures and for an
            // allowed one without a preview building.
            draw_site_outline(canvas, rect, view, site.cell.x, site.cell.y, site.shape,
                              site.allowed);
        } else {
            // Larger shapes take the second veto picture if there is one, else the first serves
            // for all.
            const Image& picture = site.shape > 1 && veto.size() >= 2 ? veto[1] : veto[0];
            draw_sprite(canvas, rect, view, colours, picture,
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            std::int64_t{site.cell.x} * 64, INT32_MIN, INT32_MAX)),
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            std::int64_t{site.cell.y} * 64, INT32_MIN, INT32_MAX)));
        }
    }
}

GameViewDraw game_view_draw(const GameScreenInput& input) {
    return [&input](Canvas& canvas, const ViewRect& rect, const View& view, MapColours& colours) {
        draw_game_view(input, canvas, rect, view, colours);
    };
}

InterfaceDraw interface_draw(const GameScreenInput& input, const ScreenLayout& layout) {
    return [&input, &layout](Canvas& canvas, const InterfaceFrame& frame) {
        draw_interface(input, canvas, layout, frame);
    };
}

} // namespace saltmarch
