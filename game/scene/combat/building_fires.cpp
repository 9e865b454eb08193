/*
 * Decides whether a hit at a map point sets a building alight and, if so, records the fire in the
 * scene. The point must fall on a set bit of the mask for the building's kind and damage stage,
 * the building must not be burning already, and a random draw must succeed. The new record holds
 * flames centred on the point and no smoke.
 */
#include "game/scene/combat/building_fires.hpp"

#include "formats/mask_bit.hpp"
#include "game/assets/image.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <climits>
#include <optional>
#include <variant>

namespace saltmarch {

namespace {

// The object must have a combat part, as its damage stage picks the mask. Lairs are known by their
// id in the combat state and are tested before the building type, so a lair never gets a plain
// building's mask.
std::optional<MaskImage> fire_mask(const Scene& scene, const Object& o) {
    const LoadedAnimations& animations = tick_animations(scene);
    const std::uint32_t stage = damage_stage(*o.combat);
    if (std::holds_alternative<ObjectKind::Castle>(o.kind.value))
        return castle_fire_mask(animations, o.kind.class_id, stage);
    if (scene.combat.lairs.contains(o.id))
        return lair_fire_mask(animations, o.kind.class_id, stage);
    return building_fire_mask(animations, building_type(o).value_or(o.kind.class_id), o.word(2),
                              o.word(10), stage);
}

// Whether the point falls on a set bit of the mask laid over the object's
// current picture.
bool on_mask(const Scene& scene, const Object& o, const MaskImage& mask, Pixel point) {
    const Frame& frame = object_frame(scene, o, 0);
    if (frame.empty() || !frame.front().image) return false;
    const FramePart& part = frame.front();
    // Map pixels become mask pixels by taking off the start of the first picture part, in 64 bits
    // so that the difference cannot overflow.
    const std::int64_t column = std::int64_t{point.x} - box_start(part.dx, o.x, part.image->width);
    const std::int64_t row = std::int64_t{point.y} - box_start(part.dy, o.y, part.image->height);
    return mask_bit(mask, mask.width, column, row);
}

// A record whose flames have burnt out does not count, so that building can catch fire again.
bool burning(const Scene& scene, ObjectId id) {
    return std::any_of(scene.combat.building_fires.begin(), scene.combat.building_fires.end(),
                       [id](const BuildingFire& fire) { return fire.building == id && fire.fire; });
}

} // namespace

void set_building_alight(Scene& scene, std::size_t index, std::uint8_t kind, Pixel point) {
    const Object& o = scene.objects[index];
    if (!o.combat) return;
    const std::optional<MaskImage> mask = fire_mask(scene, o);
    if (!mask || !on_mask(scene, o, *mask, point) || burning(scene, o.id)) return;
    const ObjectId id = o.id;
    // The draw comes after the other tests, so hits that could not start a fire use up no random
    // number. Kinds below 6 catch one time in five, the others one in three.
    if (next_object_random(scene, index) % (kind < 6 ? 5U : 3U) != 0) return;
    // Three kinds share a size: 0 to 2 give 0, 3 to 5 give 1, and everything from 6 up gives 2.
    const auto size = static_cast<std::uint8_t>(kind >= 9 ? 2 : kind / 3);
    const Animation& frames = fire_frames(scene, size);
    std::int64_t width = 0;
    if (!frames.empty() && !frames.front().empty() && frames.front().front().image)
        width = frames.front().front().image->width;
    // Centred across the point but with its top edge on it: a hit at x 500 with flames 40 wide
    // starts at 480. Without a picture the width is 0 and x stays at the point.
    const BurnPicture flames{.x = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                 std::int64_t{point.x} - width / 2, INT32_MIN, INT32_MAX)),
                             .y = point.y,
                             .frame = 0,
                             .tick = 0};
    const BuildingFire fire{.building = id, .size = size, .fire = flames, .smoke = {}};
    auto& fires = scene.combat.building_fires;
    auto entry = std::find_if(fires.begin(), fires.end(),
                              [id](const BuildingFire& f) { return f.building == id; });
    // Keeps one record for each building. An old one found here has no flames left, and replacing
    // it whole also ends its smoke.
    if (entry != fires.end())
        *entry = fire;
    else
        fires.push_back(fire);
}

} // namespace saltmarch
