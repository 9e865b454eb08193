/*
 * Picks what a zone-keeping ship shoots at in one walk over the scene's objects. zone_fire_target
 * puts each object through zone_target_filter and keeps the passing one at the smallest distance,
 * without changing the scene. The filter's order matters: both owners are known to exist before
 * their sides are compared or looked up among the computer players.
 */
#include "game/scene/combat/zone_fire.hpp"

#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// A computer player of the shooter's side leaves the sides that fight its
// enemy alongside it alone.
bool spared(const Scene& scene, Side shooter, Side target) {
    // A nation of 5 or more is never spared, nor is any while the scene has no computer players,
    // which must be known before the list is read.
    if (target.nation >= 5 || !scene.computer.computers) return false;
    const std::uint32_t bit = side_bit(target);
    const auto& players = scene.computer.computers->players;
    return std::any_of(players.begin(), players.end(), [&](const Computer& c) {
        return c.owner == shooter && (c.spared & bit) != 0;
    });
}

bool within_rect(const Object& t, const std::array<float, 4>& rect) {
    return t.x >= rect[0] && t.x <= rect[2] && t.y >= rect[1] && t.y <= rect[3];
}

} // namespace

bool zone_target_filter(const Scene& scene, const Object& s, bool attack,
                        const std::array<float, 4>& rect, const Object& t) {
    if (!t.ship && (!attack || !t.combat)) return false;
    if (is_immune(s) || is_immune(t) || !s.owner || !t.owner) return false;
    if (side_index(*s.owner) == side_index(*t.owner)) return false;
    if (spared(scene, *s.owner, *t.owner)) return false;
    if (!within_rect(t, rect)) return false;
    return !t.combat || t.combat->phantom <= 0.0F;
}

std::optional<ObjectId> zone_fire_target(const Scene& scene, std::size_t ship,
                                         const std::array<float, 4>& rect, bool attack) {
    if (ship >= scene.objects.size()) return std::nullopt;
    const Object& s = scene.objects[ship];
    std::optional<ObjectId> best;
    float best_distance = 0.0F;
    for (const Object& t : scene.objects) {
        if (!zone_target_filter(scene, s, attack, rect, t)) continue;
        const float dx = t.x - s.x;
        const float dy = t.y - s.y;
        // The square orders distances as the root would: offsets 3, 4 and 5, 0 both give 25, and
        // the first found stays.
        const float d = dx * dx + dy * dy;
        // Not-a-number distances come after every number.
        if (!best || d < best_distance || (std::isnan(best_distance) && !std::isnan(d))) {
            best = t.id;
            best_distance = d;
        }
    }
    return best;
}

} // namespace saltmarch
