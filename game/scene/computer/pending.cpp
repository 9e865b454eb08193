#include "game/scene/computer/pending.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

// pending: computer players
Computer new_computer(const Scene&, Side side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

// pending: computer flotilla tasks
void plan_flotilla_task(Scene&, Computer&, std::size_t, std::uint32_t) {}

} // namespace saltmarch
