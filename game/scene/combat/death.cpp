/*
 * Takes a dead object out of play step by step. object_dies settles what it held, its settlement,
 * fires, ship orders and constructions, and then the path splits. A ship leaves a sinking entry,
 * possibly a drop and an animation, and is erased; anything else becomes ruins under the same id,
 * or is erased when no ruin pictures are found. Several steps get the whole scene and may change
 * the object list, so the index is looked up again by id after them.
 */
#include "game/scene/combat/death.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

std::optional<std::string_view> death_sound(const Scene& scene, const Object& object) {
    if (std::holds_alternative<ObjectKind::Monster>(object.kind.value)) {
        auto type = monster_type(object);
        if (type == 505U) return "dedr2";
        if (type == 504U) return "deadga1";
        return "deamons";
    }
    if (std::holds_alternative<ObjectKind::Castle>(object.kind.value)) return std::nullopt;
    if (object.ship) return scene.is_human(object.owner) ? "deadsh" : "deny";
    return "razru2";
}

void erase_object(Scene& scene, ObjectId id) {
    if (auto index = find_object(scene.objects, id))
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
}

std::vector<Treasure> take_all_held(Scene& scene, ObjectId id) {
    std::vector<Treasure> taken;
    auto& held = scene.script.held;
    // stable_partition keeps the other entries in order and leaves the matching ones whole at the
    // end, ready to be copied out; remove_if would leave unspecified values there.
    auto kept = std::stable_partition(held.begin(), held.end(),
                                      [id](const auto& entry) { return entry.first != id; });
    for (auto it = kept; it != held.end(); ++it)
        taken.push_back(it->second);
    held.erase(kept, held.end());
    return taken;
}

} // namespace

std::string sinking_animation_name(std::uint32_t ship_class, std::uint32_t n) {
    std::string name = "SHIP_";
    // Class 0 with n 3 gives "SHIP_A3001". Classes above 25 are held at Z, so the character stays
    // a letter.
    name += static_cast<char>('A' + std::min<std::uint32_t>(ship_class, 25));
    name += std::to_string(n);
    name += "001";
    return name;
}

// The id leaves the settlement's list and, if asked, pending; its entry in towns.of stays. An id
// without such an entry returns early, so pending is then left alone too.
void remove_from_settlement(Scene& scene, ObjectId id, bool also_pending) {
    Towns& towns = scene.economy.towns;
    auto of = towns.of.find(id);
    if (of == towns.of.end()) return;
    if (auto list = towns.lists.find(of->second); list != towns.lists.end())
        std::erase(list->second, id);
    if (also_pending) towns.pending.erase(id);
}

void uncount_fort(Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    auto type = building_type(*object);
    if (!type || !is_fortress(*type)) return;
    if (!std::holds_alternative<ObjectKind::Building>(object->kind.value)) return;
    auto of = scene.economy.towns.of.find(id);
    if (of == scene.economy.towns.of.end()) return;
    const auto& works = scene.economy.constructions;
    auto work = std::find_if(works.begin(), works.end(),
                             [id](const Construction& c) { return c.site == id; });
    // Only a fort under first construction lowers the count: a finished one has no work entry, and
    // an upgrade is passed over.
    if (work == works.end() || work->upgrade) return;
    std::uint32_t& count = scene.economy.towns.going_up[of->second][*type - 52];
    if (count > 0) --count;
}

void record_sinking(Scene& scene, std::size_t index, std::size_t frame_count,
                    std::vector<Treasure> treasures) {
    const Object& object = scene.objects[index];
    Cell cell = position_cell(object);
    // A frame count that does not fit the tick arithmetic is as long as it can be.
    auto frames = static_cast<std::uint32_t>(
        std::min<std::size_t>(frame_count, std::numeric_limits<std::uint32_t>::max() / 3));
    std::uint32_t now = scene.tick.ticks;
    // With 20 frames at tick 1000 the sinking carries tick 1060 and the drop 1054, two frames
    // earlier. With fewer than 3 frames no drop is made and the treasures passed in are discarded.
    scene.combat.sinkings.push_back(
        Sinking{object.id, cell, wrapping_add(std::max<std::uint32_t>(frames, 1) * 3, now)});
    scene.tick.view_events.push_back({ViewEvent::SinkingStarted{object.id}});
    if (frames < 3 || !object.ship) return;
    // The worth is computed from the ship's place in the list, so the caller may erase the ship
    // only after this function returns.
    ShipWorth worth = ship_value(scene.objects, index);
    auto value = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(worth.amber / 2, std::numeric_limits<std::uint32_t>::max()));
    scene.combat.sink_drops.push_back(SinkDrop{wrapping_sub(wrapping_add(frames * 3, now), 6), cell,
                                               value, object.ship->kind, std::move(treasures)});
}

void object_dies(Scene& scene, ObjectId id, Point at, std::optional<Side> attacker, bool record,
                 const GameData& data, SpriteTables& sprites) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return;
    if (record) record_destruction(scene, *index, attacker);

    std::vector<Treasure> chest;
    if (scene.objects[*index].ship)
        chest = take_all_held(scene, id);
    else
        release_held_treasures(scene, id, data, sprites);

    // This has to come before drop_constructions_of, because uncount_fort searches the
    // constructions for the entry of this site.
    uncount_fort(scene, id);
    remove_from_settlement(scene, id, false);

    index = find_object(scene.objects, id);
    if (!index) return;
    const bool building =
        std::holds_alternative<ObjectKind::Building>(scene.objects[*index].kind.value);
    if (is_settlement_object(scene.objects[*index])) {
        dissolve_settlement(scene, id, data, sprites);
        index = find_object(scene.objects, id);
        if (!index) return;
    }
    if (building) {
        std::erase_if(scene.combat.building_fires,
                      [id](const BuildingFire& fire) { return fire.building == id; });
        burn_ground(scene, *index, data, sprites);
        index = find_object(scene.objects, id);
        if (!index) return;
    }

    if (auto sound = death_sound(scene, scene.objects[*index])) queue_sound(scene, *sound, at);
    std::erase_if(scene.economy.ship_orders, [id](const ShipOrder& o) { return o.site == id; });
    drop_constructions_of(scene.economy.constructions, id);

    // The reference is taken only here, after the calls that may shift the list, and must not be
    // used once erase_object has run.
    Object& object = scene.objects[*index];
    if (object.ship) {
        std::uint32_t n = object.record.fields.size() >= 6 ? object.record.fields[5] : 1;
        std::vector<Frame> frames;
        if (auto loaded = load_animation(tick_animations(scene),
                                         sinking_animation_name(object.ship->kind, n)))
            frames = std::move(*loaded);
        // The frames are counted here, before they are moved into the effect. If the animation did
        // not load, the count is 0: the sinking is still recorded, for 3 ticks, but nothing plays
        // and no drop follows.
        record_sinking(scene, *index, frames.size(), std::move(chest));
        if (!frames.empty())
            add_effect_animation(scene, std::move(frames), at, std::nullopt, 120.0F,
                                 EffectMode::Once);
        erase_object(scene, id);
        return;
    }

    std::optional<std::vector<Frame>> ruin =
        building_frames(tick_animations(scene), object.record, object.word(2), 2);
    if (!ruin || ruin->empty()) {
        erase_object(scene, id);
        return;
    }
    // The owner is copied before it is cleared, since the ruins entry keeps it. owner_changed is
    // called once the field has its new value.
    std::optional<Side> former = object.owner;
    auto count = static_cast<std::uint32_t>(ruin->size());
    object.frames = std::move(*ruin);
    object.combat.reset();
    object.owner.reset();
    scene.objects.owner_changed();
    object.fixed_frame = 0.0F;
    object.label = "Ruins (" + object.label + ")";
    Construction ruins{};
    ruins.site = id;
    ruins.frames = count;
    ruins.owner = former;
    scene.economy.ruins[id] = ruins;
}

} // namespace saltmarch
