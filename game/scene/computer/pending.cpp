#include "game/scene/computer/pending.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

// pending: computer players
Computer new_computer(const Scene&, Side side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

// pending: mission-script land agendas
TownAnswer brain_fleet_town_orders(Scene&, std::uint64_t, std::span<const ObjectId>, bool,
                                   std::optional<std::uint64_t>, const OrderStep&) {
    return {9};
}

} // namespace saltmarch
