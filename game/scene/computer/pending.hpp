#pragma once
// What the scene's upkeep calls of the computer players, which are not built
// yet: the least answer its caller needs.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/town_orders.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace saltmarch {

struct Scene;

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, Side side);

// A mission fleet's towns and yards asked for a part of its land agenda.
// pending: mission-script land agendas
TownAnswer brain_fleet_town_orders(Scene& scene, std::uint64_t fleet,
                                   std::span<const ObjectId> allowed, bool record,
                                   std::optional<std::uint64_t> target, const OrderStep& ask);

} // namespace saltmarch
