#include "game/scene/computer/pending.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

// pending: computer players
Computer new_computer(const Scene&, Side side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

} // namespace saltmarch
