/*
 * Adds one destroyed object to the human player's counters, as a loss if the human owned it and as
 * a kill if the human destroyed it. The object is read by index, so the call must come before it
 * leaves the list.
 */
#include "game/scene/destruction.hpp"

#include <algorithm>

namespace saltmarch {

void record_destruction(Scene& scene, std::size_t index, std::optional<Side> by) {
    if (index >= scene.objects.size()) return;
    const Object& object = scene.objects[index];
    bool own = scene.is_human(object.owner);
    // A side that destroys its own object changes no counter, not even the losses.
    if (by && by == object.owner) return;
    bool credit = false;
    if (scene.is_human(by)) {
        std::uint64_t rank = std::uint64_t{by->nation} * 4 + by->player;
        credit = rank >= 1 && rank <= 19;
    }
    Stats& stats = scene.sides.stats;
    if (object.ship) {
        std::size_t c = std::min<std::size_t>(object.ship->kind, 11);
        if (own) stats.ships_lost[c] += 1;
        if (credit) stats.ships_destroyed[c] += 1;
        return;
    }
    std::uint32_t k = object.kind.class_id;
    // Classes 66 and 67 count as buildings when lost but as lairs when destroyed.
    if (k >= 50 && k <= 74) {
        if (own && k < 68) stats.buildings_lost += 1;
        if (credit && k <= 65) stats.buildings_destroyed += 1;
        if (credit && k >= 66 && k <= 73) stats.lairs_destroyed += 1;
    } else if (k >= 500 && k <= 509) {
        if (credit) stats.monsters_killed[k - 500] += 1;
    }
}

} // namespace saltmarch
