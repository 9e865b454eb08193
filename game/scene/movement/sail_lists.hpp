#pragma once
// What the ships' moves of one tick call leave for the end of the tick: the
// hazard cells entered, the blockages, the cells reached and the ships held
// up. Live only: filled by the sailing and emptied by the step after it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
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
