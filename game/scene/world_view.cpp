/*
 * Turns the scene's state into flat lists of pictures and lines for a renderer, without keeping
 * anything between calls. Each function walks the objects, shots or landing parties, looks up the
 * frame that matches the current state and leaves out whatever has no frame to show. Entry
 * positions are worked out from the frame's first part, its size and its offsets where the sprite
 * hangs from a fixed point. List order follows scene order.
 */
#include "game/scene/world_view.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/grapple.hpp"
#include "game/scene/combat/shot.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/plank_ends.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

namespace saltmarch {

// Gives the hunting gear of one ship: line, haul and net are independent, so from none to three
// entries come back, in that order. Line and haul sit at the gear's own point, the net at its own.
std::vector<DrawEntry> object_overlays(const Scene& scene, const Object& object) {
    std::vector<DrawEntry> entries;
    if (!object.ship || !object.ship->hunt) return entries;
    const Hunt& hunt = *object.ship->hunt;
    auto gear = Point{static_cast<float>(hunt.gear.x), static_cast<float>(hunt.gear.y)};
    if (hunt.line)
        if (const Frame* f = frame_of(scene.sprites.pair_a[0], *hunt.line))
            entries.push_back({*f, gear.x, gear.y});
    if (hunt.haul)
        if (const Frame* f = frame_of(scene.sprites.pair_a[1], *hunt.haul))
            entries.push_back({*f, gear.x, gear.y});
    if (hunt.net)
        if (const Frame* f =
                frame_of(scene.sprites.grid_marks[hunt.net->facing & 3U], hunt.net->shown))
            entries.push_back(
                {*f, static_cast<float>(hunt.net->at.x), static_cast<float>(hunt.net->at.y)});
    return entries;
}

// Shot ropes come first, then those of ships. A rope whose other end names an object that is no
// longer found is left out, while a loading ship's hook is a plain point and needs no lookup.
std::vector<LineSegment> link_lines(const Scene& scene) {
    std::vector<LineSegment> lines;
    for (const Shot& shot : scene.combat.shots) {
        if (!shot.rope) continue;
        if (const Object* other = object_by_id(scene.objects, *shot.rope))
            lines.push_back({shot_position(shot), {other->x, other->y}});
    }
    for (const Object& object : scene.objects) {
        if (!object.ship) continue;
        const Ship& ship = *object.ship;
        Point at{object.x, object.y};
        if (ship.load_run && ship.load_run->rope) lines.push_back({at, ship.load_run->hook_at});
        if (ship.grapple && ship.grapple->rope)
            if (const Object* with = object_by_id(scene.objects, ship.grapple->with))
                lines.push_back({at, {with->x, with->y}});
    }
    return lines;
}

std::vector<DrawEntry> effect_sprites(const Scene& scene) {
    std::vector<DrawEntry> entries;
    for (const Party& party : scene.combat.parties) {
        auto [x, y] = party.point;
        // Fog hides parties only when a human plays. The map test must stay in front of sight_at,
        // so that a party's cell off the map is never looked up.
        if (scene.map.fog && scene.has_human()) {
            std::int32_t cx = x / cell_size;
            std::int32_t cy = y / cell_size;
            if (!in_map(scene, cx, cy) || sight_at(scene, cx, cy) != 2) continue;
        }
        const auto& set = scene.sprites.landing[party.dir & 7U][2];
        const Frame* f = frame_of(set, party.frame);
        if (f == nullptr) continue;
        const FramePart& first = f->front();
        float h = first.image ? static_cast<float>(first.image->height) : 0.0F;
        // The picture stands on the party's point, while the depth stays at the point itself. With
        // y 100, height 40 and dy 0 the centre is at 80 and the depth key is 100.
        float fy = static_cast<float>(y) - h / 2.0F - static_cast<float>(first.dy);
        entries.push_back({*f, static_cast<float>(x - first.dx), fy, static_cast<float>(y)});
    }
    return entries;
}

std::vector<DrawEntry> attached_sprites(const Scene& scene) {
    std::vector<DrawEntry> entries;
    for (const Object& object : scene.objects) {
        if (!object.ship || !object.ship->landing || !is_object_visible(scene, object)) continue;
        const Landing& landing = *object.ship->landing;
        // Adds one picture with its top left corner at plank_at less the part's offset, given as a
        // centre: plank_at.x 50, width 20 and dx 4 make x 56. The plank follows walk_dir and the
        // porters follow dir, so the two may face differently.
        auto add = [&](const SharedAnimation& set, std::optional<std::int32_t> index,
                       std::uint8_t layer) {
            if (!index) return;
            const Frame* f = frame_of(set, *index);
            if (f == nullptr || !f->front().image) return;
            const FramePart& first = f->front();
            float x = landing.plank_at.x + static_cast<float>(first.image->width) / 2.0F -
                      static_cast<float>(first.dx);
            float y = landing.plank_at.y + static_cast<float>(first.image->height) / 2.0F -
                      static_cast<float>(first.dy);
            entries.push_back({*f, x, y, 0.0F, object.id, layer});
        };
        add(scene.sprites.landing[landing.walk_dir & 7U][0], landing.plank, 0);
        add(scene.sprites.landing[landing.dir & 7U][1], landing.porters, 1);
    }
    return entries;
}

namespace {

// The plank frame a grappled ship shows by its stage; none while no plank is
// out.
std::optional<std::int64_t> grapple_plank_frame(const Grapple& grapple) {
    const std::int64_t ticks = grapple.ticks;
    switch (grapple.stage) {
    case GrappleStage::Plank:
        // The plank runs out one frame a tick and stays at 17, so tick 20 still shows 17. Retract
        // counts back from there: tick 5 shows 12.
        return std::min<std::int64_t>(ticks, 17);
    case GrappleStage::Fight:
        return 17;
    case GrappleStage::Retract:
        return 17 - ticks;
    default:
        return std::nullopt;
    }
}

} // namespace

std::vector<DrawEntry> grapple_sprites(const Scene& scene) {
    // Indexed by facing modulo 4: facing 5 gives entry 1, so a ship with heading 3 counts as
    // aligned and uses the first column of plank_ends.
    constexpr std::array<std::uint8_t, 4> aligned_heading{2, 3, 0, 1};
    std::vector<DrawEntry> entries;
    for (const Object& object : scene.objects) {
        if (!object.ship) continue;
        const Ship& ship = *object.ship;
        std::optional<std::int64_t> frame;
        std::uint8_t facing = 0;
        // A loading run takes precedence over a grapple, so a ship adds at most one plank.
        if (ship.load_run) {
            frame = ship.load_run->plank;
            facing = ship.load_run->facing;
        } else if (ship.grapple) {
            frame = grapple_plank_frame(*ship.grapple);
            facing = ship.grapple->facing;
        }
        if (!frame) continue;
        const std::uint8_t d = facing % 8;
        const Frame* picture = frame_of(scene.sprites.bridge_pieces[d], *frame);
        if (picture == nullptr || !picture->front().image) continue;
        const std::uint64_t cls = ship.kind % ship_class_count;
        const std::uint64_t group = std::min<std::uint64_t>(cls, 4);
        // Folds the classes into the four rows of plank_ends: 0 and 1 have their own, 2 and 3
        // share row 2, and 4 upward share row 3.
        const std::size_t row = group <= 1 ? group : group <= 3 ? 2 : 3;
        const bool aligned = ship.heading == aligned_heading[facing % 4];
        const auto [dx, dy] = plank_ends[row][aligned ? 0 : 1][d];
        const float half = static_cast<float>(class_facts(cls).size) / 2.0F;
        const Image& image = *picture->front().image;
        // The plank_ends offset counts from the top left corner of the ship's square, hence the
        // half size taken off. Size 64, dx 10 and a picture 20 wide put the centre 12 left of the
        // ship's.
        const float x =
            object.x - half + static_cast<float>(dx) + static_cast<float>(image.width) / 2.0F;
        const float y =
            object.y - half + static_cast<float>(dy) + static_cast<float>(image.height) / 2.0F;
        entries.push_back({*picture, x, y, 0.0F, object.id, 0});
    }
    return entries;
}

} // namespace saltmarch
