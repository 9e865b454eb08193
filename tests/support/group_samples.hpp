#pragma once
// Fully populated group-command records: every field away from its default,
// optional values present, lists holding more than one element, negative
// numbers where the type allows, so that a writer or reader that drops or
// swaps a field shows up in a round trip. The guard and founding commands
// carry the computer players' sample blocks.

#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/waypoint_move.hpp"

namespace saltmarch::test {

// Without waypoint flags, which are never saved.
Route sample_route();
std::vector<Notice> sample_notices();
HumanAttack sample_human_attack();
FleetAttack sample_fleet_attack();
GatherZone sample_gather_zone();
HumanGuard sample_human_guard();
HumanFound sample_human_found();
PlainMove sample_plain_move();
HumanGroup sample_human_group();
WaypointMove sample_waypoint_move();

} // namespace saltmarch::test
