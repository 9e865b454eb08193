#pragma once
// Short lists built from the scene's lists by filtering, mapping or
// searching, each for one caller. The order of the input is kept.

#include "formats/bytes.hpp"
#include "formats/image.hpp"
#include "formats/mission.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;

// Whether the id is in the list.
inline bool holds(std::span<const ObjectId> ids, ObjectId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A ship's replanning timer advanced by dt: true, and the timer back to
// zero, when it has reached the limit with a path to follow, not held up
// and not grappled. Inline: the end of every step asks it of every ship,
// and out of line it was a call for a few instructions.
inline bool advance_ship_timer(Ship& ship, float dt, float limit) {
    ship.planned += dt;
    // The timer is asked first: it is short of the limit at nearly every
    // step, and the route, the hold and the grapple lie in lines of their
    // own, read only for the few ships whose timer is due.
    if (ship.planned < limit || ship.path.empty() || ship.blocked > 0.0F || ship.grapple)
        return false;
    ship.planned = 0.0F;
    return true;
}
std::vector<std::pair<Side, Levels>>
levels_from_descriptors(std::span<const MissionDescriptor> descriptors);
std::vector<Treasure> read_treasure_entries(const ObjectRecord& record, std::size_t start,
                                            std::size_t first, std::size_t end);
// Drops the planks whose ship (the first object of its id, found through the
// list's id index) is gone, collects no more or collects fish.
void retain_gathering_planks(std::vector<Plank>& planks, const ObjectList& objects);
std::vector<std::size_t> yard_indices(const std::vector<Object>& objects,
                                      std::span<const std::size_t> indices);

} // namespace saltmarch
