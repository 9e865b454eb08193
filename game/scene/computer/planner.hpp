#pragma once
// The flotilla planner: one step of a flotilla's task on its planning turn,
// and the pieces of the tasks' phases that look at its order.

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Computer;
struct Scene;

void plan_flotilla(Scene& scene, Computer& computer, std::size_t flotilla, std::uint32_t tick);

// Gives the flotilla and each of its ships the computer's fire behaviour.
void set_flotilla_behaviour(Scene& scene, Computer& computer, std::size_t flotilla,
                            std::uint32_t third);

// Sends the flotilla to the centre of its zone with a plain move; ships the
// formation cannot place are sent to the centre itself.
void send_flotilla_home(Scene& scene, Computer& computer, std::size_t flotilla);

// The formation move again toward the move order's cell; the count sent, 0
// without a move order.
std::size_t flotilla_plain_move(Scene& scene, Computer& computer, std::size_t flotilla);

// Whether the flotilla's order has run its course.
bool fleet_order_done(const Scene& scene, const Computer& computer, std::size_t flotilla);

} // namespace saltmarch
