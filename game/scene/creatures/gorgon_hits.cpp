// The blows a gorgon takes, apart from its own step: the battle code deals
// them, the gorgon's step only reads what they left.

#include "game/scene/creatures/gorgon_hits.hpp"

#include "game/scene/destruction.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

// Does nothing while the gorgon hides. A surviving gorgon takes a target only if it has none, so
// the first accepted attacker is kept until move drops it.
void take_gorgon_blow(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker,
                      bool take_target, std::optional<ObjectId> attacker_id) {
    auto it = scene.combat.gorgons.find(id);
    auto at = find_object(scene.objects, id);
    if (it == scene.combat.gorgons.end() || !at) return;
    Gorgon& g = it->second;
    if (g.state < GorgonState::Rising || g.state > GorgonState::Dying) return;
    const bool alive = g.hp > 0;
    // hp counts fifteenths of a hull point: 10.5 damage is 157.5, rounded to 158. Negative damage
    // counts as 0, and hp stops at 0.
    std::int64_t blow = round_half_away<std::int64_t>(std::max(damage, 0.0F) * 15.0F);
    g.hp = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{g.hp} - blow, 0));
    Object& object = scene.objects[*at];
    // The object's hull mirrors hp, so it has to be written after each change.
    if (object.combat) object.combat->hull = static_cast<float>(g.hp) / 15.0F;
    const Point position{object.x, object.y};
    if (g.hp == 0) {
        // Only the blow that kills counts the kill; later blows on a dying
        // gorgon do not count it again.
        if (alive) record_destruction(scene, *at, attacker);
    } else if (!g.target && take_target && attacker_id) {
        const Object* a = object_by_id(scene.objects, *attacker_id);
        std::uint32_t c = a != nullptr ? a->kind.class_id : 0;
        if (a != nullptr && ((c >= 200 && c <= 211) || (c >= 50 && c <= 74))) {
            g.target = *attacker_id;
            Cell ac = is_building_like(*a) && !a->ship ? a->cell : position_cell(*a);
            bool inside = g.area.between_corners(ac);
            if (!inside) {
                // move forgets a target outside the area, so the area is replaced by one around
                // the gorgon that takes the attacker in. With the gorgon at 10, 10 and the
                // attacker at 16, 12, v is 6 and the corners are 3, 3 and 17, 17, clamped to the
                // map.
                std::int32_t v = std::max(std::abs(ac.x - g.cell.x), std::abs(ac.y - g.cell.y));
                const std::int32_t last_x = static_cast<std::int32_t>(scene.width()) - 1;
                const std::int32_t last_y = static_cast<std::int32_t>(scene.height()) - 1;
                g.area = CellRect::from_corners(
                    std::max(g.cell.x - v - 1, 0), std::max(g.cell.y - v - 1, 0),
                    std::min(g.cell.x + v + 1, last_x), std::min(g.cell.y + v + 1, last_y));
            }
        }
    }
    scene.tick.sound_events.push_back({"hitmed", position.x, position.y});
}

// Without an attacker id the gorgon's target and area stay as they are.
void hit_gorgon(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker) {
    take_gorgon_blow(scene, id, damage, attacker, false, std::nullopt);
}

} // namespace saltmarch
