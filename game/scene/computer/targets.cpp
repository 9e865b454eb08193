#include "game/scene/computer/targets.hpp"

#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>

namespace saltmarch {

namespace {

bool is_lair(const Object& object) {
    return object.kind.class_id >= 70 && object.kind.class_id <= 72;
}

struct RectCorners {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
};

// The rect's part on the map.
RectCorners rect_corners(const Scene& scene, const CellRect& rect) {
    auto [x, y, w, h] = rect;
    return {std::max(x, 0), std::max(y, 0),
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + w, scene.width())),
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{y} + h, scene.height()))};
}

// The targets in the rect's part on the map, in the ranking's order.
std::vector<RectTarget> rect_targets(const Scene& scene, const CellRect& rect,
                                     TargetPlaces* places) {
    const RectCorners c = rect_corners(scene, rect);
    if (places != nullptr) return places->in_rect(scene, c.x0, c.y0, c.x1, c.y1);
    return targets_in_rect(scene, c.x0, c.y0, c.x1, c.y1);
}

bool enemy_of_choice(const Object& object, Side own, std::uint32_t players, std::uint32_t classes) {
    if (!object.owner || *object.owner == own) return false;
    if ((players & side_bit(*object.owner)) == 0) return false;
    const std::uint32_t bit = target_class_bit(object.kind.class_id, object.ship.has_value(),
                                               object.ship ? object.ship->kind : 0);
    return (bit & classes) != 0;
}

// Whether the object at an index is an enemy of the players and classes
// asked for. A predicate that captures only a reference to it keeps within
// std::function's own room, so an asking allocates nothing.
struct EnemiesAsked {
    const Scene& scene;
    Side own;
    std::uint32_t players;
    std::uint32_t classes;
    bool operator()(std::size_t index) const {
        return enemy_of_choice(scene.objects[index], own, players, classes);
    }
};

} // namespace

std::optional<std::size_t> strongest_target(const Scene& scene, Side own, std::uint32_t players,
                                            std::uint32_t classes, const CellRect& rect,
                                            TargetPlaces* places) {
    // Most zones asked hold no object of the players and classes asked
    // for: their places tell so without the ranking.
    if (places != nullptr) {
        const RectCorners c = rect_corners(scene, rect);
        const EnemiesAsked asked{scene, own, players, classes};
        if (!places->may_hold(scene, c.x0, c.y0, c.x1, c.y1,
                              [&asked](std::size_t index) { return asked(index); })) {
            assert(!self_check_due() ||
                   !strongest_target(scene, own, players, classes, rect, nullptr));
            return std::nullopt;
        }
    }
    // Equal values keep the earlier object ahead, so the head of the ranking
    // is the first object of the highest value; the ranking's later places
    // never change the answer.
    std::optional<std::size_t> best;
    std::int32_t best_value = 0;
    std::optional<std::size_t> lair;
    for (const RectTarget& t : rect_targets(scene, rect, places)) {
        const Object& object = scene.objects[t.index];
        if (!enemy_of_choice(object, own, players, classes)) continue;
        const std::int32_t value = threat_value(scene, t.index);
        if (!best || value > best_value) {
            best = t.index;
            best_value = value;
        }
        if (is_lair(object)) lair = t.index;
    }
    return lair ? lair : best;
}

bool any_target(const Scene& scene, Side own, std::uint32_t players, std::uint32_t classes,
                const CellRect& rect) {
    // Only whether one is there: the walk ends at the first, and the ranking
    // is never made.
    const RectCorners c = rect_corners(scene, rect);
    const EnemiesAsked asked{scene, own, players, classes};
    return any_target_in_rect(scene, c.x0, c.y0, c.x1, c.y1,
                              [&asked](std::size_t index) { return asked(index); });
}

} // namespace saltmarch
