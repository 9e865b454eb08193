#include "game/scene/tick/pending.hpp"

#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"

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

// pending: hazards
void wake_hazard(Scene&, ObjectId, const GameData&, SpriteTables&) {}

// pending: sinkings
void chest_set_state(Scene&, ObjectId, Chest& chest, std::uint8_t state, const GameData&,
                     SpriteTables&) {
    chest.passes = 0;
    chest.state = state;
}

// pending: treasure hunts
void treasure_step(Scene&, std::size_t, std::size_t, const GameData&, SpriteTables&) {}

} // namespace saltmarch
