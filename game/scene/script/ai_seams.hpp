#pragma once
// What the script runner calls of the computer players' fleet tasks and land
// agendas that are not built yet, each with the least answer: no job known,
// no hunt started, no target in a zone.

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/fleet/land_fleet.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
class TreasureFleet;
class ZoneFleet;

// The state of the first ask in the queue equal to `ask` (5 when there is
// none); a finished ask (3 or 4) leaves the queue.
// pending: computer players
inline std::uint8_t job_state(std::vector<AgendaEntry>&, const computer::AskKey&) {
    return 5;
}

// pending: computer players
inline void start_treasure_hunt(Scene&, TreasureFleet&, const CellRect&, std::uint32_t,
                                std::optional<std::uint64_t>) {}

// (500, 0) while the zone holds a target for the fleet, (501, 10) once it is
// cleared, (501, 1) without a fighting ship.
// pending: computer players
inline std::pair<std::uint32_t, std::uint32_t> attack_order_status(Scene&, ZoneFleet&) {
    return {501, 1};
}

} // namespace saltmarch
