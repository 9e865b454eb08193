/*
 * Switches a flotilla to another task mode by wiping what the old task kept, then queues a
 * behaviour order for each ship in the scene's outbox.
 */
#include "game/scene/computer/flotilla_block.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

void set_flotilla_block(Scene& scene, std::vector<Flotilla>& flotillas, std::size_t index,
                        std::uint32_t mode) {
    Flotilla& flotilla = flotillas.at(index);
    // Without this return a repeated request would wipe the running task's notices and blocks.
    if (flotilla.block == mode) return;
    flotilla.block = mode;
    flotilla.joined.clear();
    flotilla.move_order.reset();
    flotilla.dock_block.reset();
    flotilla.guard.reset();
    flotilla.treasure.reset();
    flotilla.founding.reset();
    flotilla.target = no_object;
    flotilla.no_notices = false;
    // With no behaviour set, all three values go out as zero.
    const std::array<std::uint32_t, 3> behaviour =
        flotilla.behaviour.value_or(std::array<std::uint32_t, 3>{});
    // The order entry checks each id: a sunk ship's order is refused there.
    const std::vector<ObjectId> ships = flotilla.ships;
    for (const ObjectId ship : ships)
        scene.orders.outbox.push_back(
            Order{Order::BehaviourCommand{ship, 1, behaviour[0], behaviour[1], behaviour[2]}});
}

} // namespace saltmarch
