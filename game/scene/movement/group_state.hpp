#pragma once
// The scene's table of the human player's group commands: the movement's
// own state, which the scene holds whole.

#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/movement/waypoint_move.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

// The human player's group commands.
struct GroupState {
    std::vector<GatherZone> gather_zones;
    std::vector<HumanAttack> human_attacks;
    std::vector<FleetAttack> fleet_attacks;
    std::vector<WaypointMove> waypoint_moves;
    std::vector<HumanGuard> human_guards;
    std::vector<HumanFound> human_founds;
    std::vector<HumanGroup> human_groups;
    std::uint32_t zone_serial = 0;
};

} // namespace saltmarch
