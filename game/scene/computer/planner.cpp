/*
 * Dispatches a flotilla's planning turn by its task number and gives the tasks shared means to
 * set, send and check orders. Sending a flotilla home stores the fleet order and the move order
 * first, then runs the formation move, which reads its target from that move order. The completion
 * check later works from the stored order and the current condition of the ships. Flotillas are
 * passed by index, and one outside the list throws from at().
 */
#include "game/scene/computer/planner.hpp"

#include "game/scene/computer/base_manager.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/flotilla_block.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::uint8_t base_manager_task = 2;
constexpr std::uint8_t first_other_task = 4;
constexpr std::uint8_t last_task = 13;
constexpr std::uint32_t all_classes = 0xFFFFFFFFU;
constexpr std::uint32_t plain_move_block = 100;

// A saved zone may hold any words: the centre saturates instead of wrapping.
std::int32_t centre_word(std::int32_t start, std::int32_t half) {
    // The sum is taken in 64 bits so that it cannot overflow before the clamp: start 2147483640
    // with half 20 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{start} + half, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

bool live_ship(const Scene& scene, ObjectId id) {
    const Object* o = object_by_id(scene.objects, id);
    return o != nullptr && o->ship.has_value();
}

} // namespace

void plan_flotilla(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick) {
    const std::uint8_t task = computer.flotillas.at(flotilla).task;
    // Tasks 0, 1, 3 and those above 13 match neither branch, so their turn passes with nothing
    // done.
    if (task == base_manager_task)
        base_manager_step(scene, computer, flotilla, tick);
    else if (task >= first_other_task && task <= last_task)
        plan_flotilla_task(scene, computer, flotilla, tick);
}

void set_flotilla_behaviour(Scene& scene, Computer& computer, std::size_t flotilla,
                            std::uint32_t third) {
    Flotilla& f = computer.flotillas.at(flotilla);
    // A bit set in spared is cleared in the first mask. The flotilla keeps the three words because
    // the attack check in fleet_order_done reads them from there, not from the ships.
    const std::array<std::uint32_t, 3> behaviour{~computer.spared, all_classes, third};
    f.behaviour = behaviour;
    for (const ObjectId ship : f.ships)
        scene.orders.outbox.push_back(
            Order{Order::BehaviourCommand{ship, 1, behaviour[0], behaviour[1], behaviour[2]}});
}

void send_flotilla_home(Scene& scene, Computer& computer, std::size_t flotilla) {
    const auto [x, y, w, h] = computer.flotillas.at(flotilla).zone;
    const std::int32_t half_x = w / 2;
    const Cell centre{centre_word(x, half_x), centre_word(y, h / 2)};
    computer.flotillas[flotilla].order = FleetOrder{FleetOrder::Move{centre}};
    set_flotilla_block(scene, computer.flotillas, flotilla, plain_move_block);
    end_gather_zone_of(scene, ZoneGroup{ZoneGroup::Computer{side_code(computer.owner), flotilla}});
    Flotilla& f = computer.flotillas[flotilla];
    // A move order already present keeps its slots, which the formation move below is given to
    // work from.
    if (!f.move_order) f.move_order = MoveOrder{};
    f.move_order->to = centre;
    // Half the zone's width, but at least 1: width 9 gives 4, and widths of 3 or less give 1.
    f.move_order->tol = half_x < 2 ? 1 : half_x;
    // A single ship sent by the formation is enough to stop here; the loop runs only for a count
    // of 0.
    if (flotilla_plain_move(scene, computer, flotilla) != 0) return;
    for (ObjectId id : std::vector<ObjectId>(computer.flotillas[flotilla].ships))
        if (object_by_id(scene.objects, id) != nullptr)
            send_order(scene,
                       Order{Order::MoveKeep{id, cell_centre(centre.x), cell_centre(centre.y)}});
}

std::size_t flotilla_plain_move(Scene& scene, Computer& computer, std::size_t flotilla) {
    Flotilla& f = computer.flotillas.at(flotilla);
    if (!f.move_order) return 0;
    // The slots are moved out for the call and put back afterwards; clear() is needed because a
    // moved-from vector has no guaranteed content.
    std::vector<std::pair<ObjectId, Cell>> slots = std::move(f.move_order->slots);
    f.move_order->slots.clear();
    const Cell to = f.move_order->to;
    const std::vector<ObjectId> ships = f.ships;
    const std::size_t sent = plain_move_targets(scene, ships, to.x, to.y, slots);
    // The flotilla list is not touched by the move; the record still stands.
    computer.flotillas.at(flotilla).move_order->slots = std::move(slots);
    return sent;
}

bool fleet_order_done(const Scene& scene, const Computer& computer, std::size_t flotilla) {
    const Flotilla& f = computer.flotillas.at(flotilla);
    const auto& order = f.order.value;
    if (std::holds_alternative<FleetOrder::None>(order)) return true;
    if (std::holds_alternative<FleetOrder::Gather>(order) ||
        std::holds_alternative<FleetOrder::Guard>(order))
        return false;
    if (const auto* attack = std::get_if<FleetOrder::Attack>(&order))
        return attack_order_status(scene, f.ships, computer.owner, f.behaviour, attack->area.cells)
                   .code != status_go_on;
    // Only empty paths count here, not slots or tolerance. Ids without a ship are passed over, so
    // an empty flotilla is done.
    if (std::holds_alternative<FleetOrder::Move>(order))
        return std::none_of(f.ships.begin(), f.ships.end(), [&](ObjectId id) {
            const Object* o = object_by_id(scene.objects, id);
            return o != nullptr && o->ship && !o->ship->path.empty();
        });
    if (std::holds_alternative<FleetOrder::Found>(order))
        return (f.founding && f.founding->done) || f.ships.empty() ||
               std::none_of(f.ships.begin(), f.ships.end(),
                            [&](ObjectId id) { return live_ship(scene, id); });
    if (std::holds_alternative<FleetOrder::Treasure>(order)) {
        const bool any = std::any_of(f.ships.begin(), f.ships.end(), [&](ObjectId id) {
            return object_by_id(scene.objects, id) != nullptr;
        });
        // While an object of the list remains, a missing treasure record keeps the order going.
        return !any || (f.treasure && (f.treasure->status == HuntStatus::TakenUndelivered ||
                                       f.treasure->status == HuntStatus::NoneFound));
    }
    // Reached by the order kinds not tested above: done once no ships or no dock are left.
    return f.ships.empty() || !f.dock_block || f.dock_block->dock == no_object;
}

} // namespace saltmarch
