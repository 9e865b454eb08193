/*
 * Tells plain objects apart by a ship check and then closed class ranges; class 503 lies between
 * two ranges and passes.
 */
#include "game/scene/combat/fort_targets.hpp"

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

bool plain_object_class(const Object& object) {
    if (object.ship) return false;
    const std::uint32_t c = object.kind.class_id;
    return !((c >= 50 && c <= 74) || (c >= 200 && c <= 211) || (c >= 500 && c <= 502) ||
             (c >= 504 && c <= 507));
}

} // namespace saltmarch
