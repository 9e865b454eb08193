#pragma once
// What the ships' moves of one tick call leave for the end of the tick: the
// hazard cells entered, the blockages, the cells reached and the ships held
// up. Live only: filled by the sailing and emptied by the step after it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object_list.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Blockage {
    ObjectId occupant = no_object;
    ObjectId ship = no_object;
    // The blocked ship's `waited` when the blockage was noted.
    float waited = 0.0F;
    bool operator==(const Blockage&) const = default;
};

struct ShipCell {
    ObjectId ship = no_object;
    Cell cell{};
    bool operator==(const ShipCell&) const = default;
};

struct BlockedShip {
    ObjectId ship = no_object;
    Cell cell{};
    bool blocker_still = false;
    bool blocker_without_route = false;
    // 0 for a cell barred by a hazard.
    ObjectId blocker = no_object;
    bool operator==(const BlockedShip&) const = default;
};

struct SailLists {
    std::vector<Cell> hazard_cells;
    std::vector<Blockage> blockages;
    std::vector<ShipCell> arrivals;
    std::vector<ShipCell> goal_notices;
    std::vector<BlockedShip> blocked;
    bool ships_moved = false;
    bool operator==(const SailLists&) const = default;
};

// The whirlpools and reefs of the object list, in list order as they were
// found, with the list's roster (departures, unseen) and length then: while
// the list keeps all three no object has joined or left, and no object is
// made a whirlpool or a reef in place, so these are all the list's hazards
// and the ships' snapshot need not look at the other objects. Their places,
// cells and states are read anew at each use. Live only; a scene's copy or
// a restored list has a roster of its own, so nothing kept matches there.
struct KeptSailHazards {
    // None while nothing is kept.
    std::optional<ObjectList::Mark> kept;
    std::vector<ObjectId> ids;
};

// Empties the lists, keeping their storage: sailing fills them at every
// step and the step after it empties them.
inline void clear_sail_lists(SailLists& lists) {
    lists.hazard_cells.clear();
    lists.blockages.clear();
    lists.arrivals.clear();
    lists.goal_notices.clear();
    lists.blocked.clear();
    lists.ships_moved = false;
}

} // namespace saltmarch
