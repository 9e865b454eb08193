#include "game/scene/orders/phases.hpp"

#include "game/scene/orders/order_checks.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/seats.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace saltmarch {

void run_queued_orders(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // The first fixed step leaves the queue: its orders run with the second.
    if (scene.tick.ticks < 2) return;
    scene.orders.tick_orders.clear();
    // Taken whole: what these orders queue runs at the next step. The
    // outbox takes the storage of the orders run at the step before (left
    // empty by the end of that run), so that it fills without growing anew
    // every step.
    thread_local std::vector<Order> queued;
    thread_local std::vector<std::pair<std::size_t, std::size_t>> seats;
    queued.swap(scene.orders.outbox);
    seats.swap(scene.orders.outbox_seats);
    auto seat = seats.begin();
    for (std::size_t k = 0; k < queued.size(); ++k) {
        while (seat != seats.end() && seat->first < k)
            ++seat;
        const std::size_t acting = scene.sides.acting_seat;
        // A seat the list no longer holds cannot be acted for: the order is
        // judged as the simulation's own.
        const bool other = seat != seats.end() && seat->first == k && seat->second != acting &&
                           seat->second < scene.sides.seats.size();
        if (other) switch_seat(scene, seat->second);
        (void)check_ship_order(scene, queued[k], data, sprites);
        if (other) switch_seat(scene, acting);
    }
    // The orders and their seats go now; their storage stays for the next
    // step's outbox.
    queued.clear();
    seats.clear();
}

} // namespace saltmarch
