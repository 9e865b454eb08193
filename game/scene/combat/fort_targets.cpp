#include "game/scene/combat/fort_targets.hpp"

#include "game/scene/combat/aim.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace saltmarch {

namespace {

constexpr Side creatures_side{99, 0};

float distance_between(const Object& a, const Object& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The total order of floats as integers: -0 before +0, NaN after numbers.
std::int32_t total_key(float f) {
    const auto bits = std::bit_cast<std::int32_t>(f);
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

} // namespace

bool fort_target_filter(const Object& s, const Object& t, float reach) {
    if (!t.ship) return false;
    if (is_immune(s) || is_immune(t) || !s.owner || !t.owner) return false;
    if (side_index(*s.owner) == side_index(*t.owner)) return false;
    // Written so that a distance that is not a number fails.
    if (!(distance_between(s, t) <= reach)) return false;
    if (t.combat && !(t.combat->phantom <= 0.0F)) return false;
    if (*s.owner == creatures_side &&
        std::find(t.ship->heroes.begin(), t.ship->heroes.end(), 2) != t.ship->heroes.end())
        return false;
    return true;
}

std::strong_ordering distance_order(const Object& reference, const Object& a, const Object& b) {
    return total_key(distance_between(reference, a)) <=> total_key(distance_between(reference, b));
}

std::optional<std::size_t> nearest_fort_target(const Scene& scene, std::size_t fortress,
                                               float reach) {
    if (fortress >= scene.objects.size()) return std::nullopt;
    const Object& s = scene.objects[fortress];
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& t = scene.objects[i];
        if (!fort_target_filter(s, t, reach)) continue;
        if (!best || distance_order(s, t, scene.objects[*best]) < 0) best = i;
    }
    return best;
}

bool plain_object_class(const Object& object) {
    if (object.ship) return false;
    const std::uint32_t c = object.kind.class_id;
    return !((c >= 50 && c <= 74) || (c >= 200 && c <= 211) || (c >= 500 && c <= 502) ||
             (c >= 504 && c <= 507));
}

} // namespace saltmarch
