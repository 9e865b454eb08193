#pragma once
// The human player's fleet commands that the computer players' fleet
// machinery carries out (attack zones, fleet attacks, guard zones, founding
// expeditions) and the navy step that runs them: the order handlers that make
// them and the per-tick steps. They act on ships only by appending orders to
// the scene's outbox.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/refusal.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

class TargetPlaces;

struct Scene;
struct HumanGuard;
struct HumanFound;

// ---- Attack zones ----

Refusal order_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b);
// The objects' places are read from `places` when given.
std::vector<HumanAttack::Target> collect_zone_targets(const Scene& scene, const CellRect& rect,
                                                      const std::optional<Side>& owner,
                                                      std::uint32_t mask,
                                                      TargetPlaces* places = nullptr);
void collect_attack_targets(Scene& scene, HumanAttack& attack);
void assign_attack_targets(Scene& scene, HumanAttack& attack);
std::int32_t plan_attack(Scene& scene, HumanAttack& attack);
struct FormationMove {
    Cell from{};
    Cell to{};
    ObjectId ship = no_object;
};
struct AttackFormation {
    std::vector<FormationMove> moves;
    std::int32_t spread = 0;
};
std::optional<AttackFormation> lay_out_attack_formation(Scene& scene,
                                                        const std::vector<HumanAttack::Slot>& slots,
                                                        Cell centre, std::int32_t band);
void send_to_formation(Scene& scene, HumanAttack& attack, const std::vector<FormationMove>& moves);
struct AttackWaypoint {
    // Far: the path's point 6; near: a path of at most 10 points.
    bool far = false;
    Cell cell{};
};
std::optional<AttackWaypoint> next_attack_waypoint(const Scene& scene, Cell from, Cell goal);
void step_human_attack(Scene& scene, HumanAttack& attack);
std::int32_t retarget_attack_ship(Scene& scene, HumanAttack& attack, ObjectId ship);

// ---- Fleet attacks ----

Refusal order_fleet_attack(Scene& scene, const std::vector<ObjectId>& ships, ObjectId target,
                           std::uint8_t command, std::uint8_t keys);
void plan_ship_attack(Scene& scene, FleetAttack& attack, ObjectId ship);
void issue_held_order(Scene& scene, const FleetAttack::Held& held);
void note_fleet_attack_goal(Scene& scene, FleetAttack& attack, std::size_t ship_index, Cell goal,
                            bool remove, std::int8_t dir);
bool advance_fleet_target(Scene& scene, FleetAttack& attack);
// Whether the target still stands: an object, a jam, or a sinking object
// whose sinking has not ended.
bool target_stands(const Scene& scene, ObjectId target);

// ---- Guard zones ----

Refusal order_guard_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b);
// The notice operations with which a guard zone and a founding expedition
// serve the computer players' tasks as their fleets.
std::vector<std::pair<ObjectId, std::uint32_t>> take_notices(HumanGuard& guard);
std::vector<std::tuple<ObjectId, std::uint32_t, std::uint32_t>> take_notices(HumanFound& found);
void post_notice(HumanFound& found, const Notice& notice);

// ---- The navy step ----

void navy_step(Scene& scene, std::uint32_t serial);

// The zone of two corner points in cells: x, y, width, height, computed in
// 64 bits and clipped to the map so that a scan over it never leaves it.
CellRect zone_of_corners(const Scene& scene, Point a, Point b);

} // namespace saltmarch
