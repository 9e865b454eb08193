/*
 * Answers whether the strait is open by passing a sea view of the scene to another strait_open
 * overload, and makes computer players with only their owner set.
 */
#include "game/scene/tick/pending.hpp"

#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"

#include <string>

namespace saltmarch {

bool strait_open(const Scene& scene) {
    return strait_open(sea_view(scene));
}

// pending: computer players
Computer new_computer(const Scene&, SidePair side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

} // namespace saltmarch
