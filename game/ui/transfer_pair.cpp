/*
 * Looks for the first load link that names the object on either side and turns both parties into
 * holders, the asked object's first. If one of them has no holder the result is empty, and later
 * links are not tried.
 */
#include "game/ui/transfer_pair.hpp"

#include "game/scene/kind_types.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

namespace {

// The holder the panel shows for a party of the transfer.
std::optional<ObjectId> panel_holder(const Scene& scene, ObjectId id) {
    const auto index = find_object(scene.objects, id);
    if (!index) return std::nullopt;
    const Object& object = scene.objects[*index];
    if (object.ship) return id;
    const auto type = building_type(object);
    if (!type) return std::nullopt;
    if (*type >= 50 && *type <= 54) return id;
    // These types are shown as their settlement, and both the building and the town must have an
    // owner. Types 50 to 54 and ships stand for themselves; anything else has no holder.
    if (*type >= 57 && *type <= 59 && object.owner) {
        const auto settlement = settlement_of(scene, *index);
        if (!settlement) return std::nullopt;
        const Object* town = object_by_id(scene.objects, *settlement);
        if (town == nullptr || !town->owner) return std::nullopt;
        return *settlement;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<ObjectId, ObjectId>> transfer_pair(const Scene& scene, ObjectId id) {
    for (const LoadLink& link : scene.orders.loads) {
        if (link.ship != id && link.other != id) continue;
        const ObjectId partner = link.ship == id ? link.other : link.ship;
        const auto holder = panel_holder(scene, id);
        const auto other = panel_holder(scene, partner);
        if (!holder || !other) return std::nullopt;
        return std::pair{*holder, *other};
    }
    return std::nullopt;
}

} // namespace saltmarch
