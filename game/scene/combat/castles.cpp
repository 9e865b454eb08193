/*
 * Gives each castle without a record its first one and keeps its picture in step with its state
 * and damage. The level comes from the hull, the picture's name from state and level, and the
 * record remembers which pair was last asked for.
 */
#include "game/scene/combat/castles.hpp"

#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

namespace saltmarch {

std::uint32_t castle_interval(const Object& castle) {
    if (castle.record.fields.size() < 23) return 1250;
    // Above level 10 the interval would fall below nothing; the level table
    // ends there.
    std::uint32_t level = std::min<std::uint32_t>(castle.record.fields[22], 10);
    // Level 4 gives 750 ticks and level 10 gives 0.
    return 1250 - 125 * level;
}

std::uint8_t castle_level(const Object& castle) {
    std::uint32_t p = 200;
    if (castle.combat) {
        float most = std::max(castle.combat->max_hull, 1.0F);
        p = 2 * saturating_floor<std::uint32_t>(castle.combat->hull / most * 100.0F);
    }
    // In doubled percent: 68 gives 202 / 67 = 3, 67 gives 200 / 67 = 2, 33 gives 132 / 67 = 1. A
    // castle without combat data counts as whole.
    std::uint32_t k = (p + 66) / 67;
    return k == 0 ? 1 : static_cast<std::uint8_t>(std::min<std::uint32_t>(k, 3));
}

std::vector<ObjectId> castles_without_record(const ObjectList& objects, const Castles& castles) {
    std::vector<ObjectId> ids;
    for (const std::size_t at : objects.kind_places<ObjectKind::Castle>()) {
        const Object& object = objects[at];
        if (!castles.contains(object.id)) ids.push_back(object.id);
    }
    return ids;
}

void refresh_castles(Scene& scene) {
    for (ObjectId id : castles_without_record(scene.objects, scene.combat.castles)) {
        std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index) continue;
        std::uint32_t now = scene.tick.ticks;
        std::uint32_t interval = castle_interval(scene.objects[*index]);
        Castle castle{};
        // The first spell waits 80 to 100 percent of the interval: 750 ticks and a remainder of 10
        // make 675. This draw must stay ahead of the one for the sound, which falls 225 to 375
        // ticks from now.
        castle.next = now + interval * (next_object_random(scene, *index) % 21 + 80) / 100;
        castle.sound = now + (((next_object_random(scene, *index) % 41) * 375 + 22500) / 4) / 25;
        castle.level = castle_level(scene.objects[*index]);
        castle.state = CastleState::Waiting;
        // State and level must be set by now, as they name the picture.
        castle_sprite(scene.objects, *index, castle, tick_animations(scene));
        const Object& object = scene.objects[*index];
        if (castle.frame < 0 || static_cast<std::size_t>(castle.frame) >= object.frames.size())
            castle.frame = 0;
        scene.combat.castles[id] = castle;
    }
}

void castle_sprite(std::vector<Object>& objects, std::size_t index, Castle& castle,
                   const LoadedAnimations& animations) {
    std::pair<CastleState, std::uint8_t> wanted{castle.state, castle.level};
    if (castle.loaded_for == wanted) return;
    Object& object = objects[index];
    if (const auto* kind = std::get_if<ObjectKind::Castle>(&object.kind.value)) {
        // A waiting castle of type 66 at level 3 loads "CSTLSEASPR_13".
        std::string name = std::string(kind->type == 66 ? "CSTLSEA" : "CSTLWAR") + "SPR_" +
                           std::to_string(static_cast<unsigned>(castle.state)) +
                           std::to_string(castle.level);
        auto frames = load_animation(animations, name);
        if (frames && !frames->empty()) object.frames = std::move(*frames);
    }
    // Set even when loading failed, so the old frames stay and no new try is made until state or
    // level changes.
    castle.loaded_for = wanted;
}

} // namespace saltmarch
