/*
 * Moves each construction on by one step per call of raise_buildings, then completes the ones that
 * reached their last frame. advance paces the frames and sets picture and hull from the progress;
 * announce gives full hull, reloads the frames, records standing pictures, tells the owner's
 * gather zones about a new port and queues the human side's sound. Records point at their building
 * by id, and one whose building is gone is passed over.
 */
#include "game/scene/economy/going_up.hpp"

#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace saltmarch {

namespace {

constexpr std::array<std::string_view, 4> completion_sounds{"bi_c1a", "bi_c2a", "bi_c4a", "bi_c5a"};

// Nations above 3 are treated as 3, so sounds exist for nation 1 and for 3 upwards; 0 and 2 get an
// empty span.
std::span<const std::string_view> completion_sounds_of(std::uint32_t nation) {
    std::uint32_t index = std::min<std::uint32_t>(nation, 3);
    if (index == 0 || index == 2) return {};
    return completion_sounds;
}

std::uint32_t construction_frames(const Object& object) {
    // At least 1, because advance divides by this number.
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(object.frames.size()), 1);
}

// One step of one construction; true when it showed its last frame.
bool advance(Construction& work, Object& object) {
    std::uint32_t n = construction_frames(object);
    work.frames = n;
    if (work.started) {
        ++work.wait;
        // The first step shows a new frame at once; later ones are held for 200 / n steps. With 8
        // frames that is 25 steps each, so a work starting at frame 0 ends on step 176.
        if (work.wait < 200 / n) return false;
    }
    work.started = true;
    work.wait = 0;
    ++work.frame;
    if (work.frame >= n) return true;
    object.fixed_frame = (static_cast<float>(work.frame) + 0.5F) / static_cast<float>(n);
    if (object.combat) {
        // Hull is counted in whole fifteenths and set outright, not added to. At frame 3 of 8 with
        // max_hull 40, p is 37, r is 600, h is 222 and the hull becomes 14.8.
        std::uint64_t p = std::uint64_t{100} * work.frame / n;
        auto r = round_half_away<std::uint32_t>(object.combat->max_hull * 15.0F);
        std::uint64_t h = p * r / 100;
        object.combat->hull = static_cast<float>(h) / 15.0F;
    }
    return false;
}

void announce(Scene& scene, ObjectId id, std::uint32_t stage, const GameData&, SpriteTables&) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    if (object->combat) object->combat->hull = object->combat->max_hull;
    reload_building_frames(scene.objects, id, tick_animations(scene));
    object = object_by_id(scene.objects, id);
    if (is_building_of(*object, BuildingType::Settlement) ||
        is_building_of(*object, BuildingType::Shipyard)) {
        auto n = static_cast<std::uint32_t>(object->frames.size());
        Construction standing;
        standing.site = id;
        // The reload may have changed the number of frames, so a stage past the new end starts
        // again at 0.
        standing.frame = stage < n ? stage : 0;
        standing.frames = n;
        scene.economy.standing_frames[id] = standing;
    }
    if (is_building_of(*object, BuildingType::Port) && object->built && object->owner) {
        std::uint32_t cell =
            wrapping_add(wrapping_mul(scene.width(), static_cast<std::uint32_t>(object->cell.y)),
                         static_cast<std::uint32_t>(object->cell.x));
        for (GatherZone& zone : scene.groups.gather_zones)
            if (zone.owner && *zone.owner == *object->owner)
                zone.notices.push_back(Notice{notice::building_done, scene.tick.ticks, id, cell});
    }
    if (scene.is_human(object->owner))
        queue_acknowledgement(scene, completion_sounds_of(object->owner->nation),
                              {object->x, object->y}, object->owner);
}

} // namespace

void raise_buildings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    auto& works = scene.economy.constructions;
    // Site and frame are copied out so that announcing, which runs after the pruning, does not
    // depend on the construction records.
    std::vector<std::pair<ObjectId, std::uint32_t>> finished;
    std::size_t count = works.size();
    for (std::size_t i = 0; i < count && i < works.size(); ++i) {
        Object* object = object_by_id(scene.objects, works[i].site);
        if (object == nullptr) continue;
        if (advance(works[i], *object)) finished.emplace_back(works[i].site, works[i].frame);
    }
    prune_constructions(works, scene.objects);
    for (auto [id, stage] : finished)
        announce(scene, id, stage, data, sprites);
}

} // namespace saltmarch
