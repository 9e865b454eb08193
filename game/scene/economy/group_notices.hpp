#pragma once
// What the seven kinds of group command share: the events posted to whatever
// holds a ship (a human command, a mission-script fleet or a computer
// flotilla), and taking ships out of their commands before they join another.

#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct GatherZone;
struct HumanAttack;
struct FleetAttack;
struct WaypointMove;
struct HumanGuard;
struct HumanFound;
struct HumanGroup;

// The first record of the list, in list order, whose ships hold the ship.
std::optional<std::size_t> find_zone_of_ship(const std::vector<GatherZone>& list, ObjectId ship);
std::optional<std::size_t> find_attack_of_ship(const std::vector<HumanAttack>& list, ObjectId ship);
std::optional<std::size_t> find_fleet_attack_of_ship(const std::vector<FleetAttack>& list,
                                                     ObjectId ship);
std::optional<std::size_t> find_waypoint_move_of_ship(const std::vector<WaypointMove>& list,
                                                      ObjectId ship);
std::optional<std::size_t> find_guard_of_ship(const std::vector<HumanGuard>& list, ObjectId ship);
std::optional<std::size_t> find_found_of_ship(const std::vector<HumanFound>& list, ObjectId ship);
std::optional<std::size_t> find_group_of_ship(const std::vector<HumanGroup>& list, ObjectId ship);

// The ships of the first command, in the seven lists' order, that holds the
// ship.
std::optional<std::vector<ObjectId>> group_ships_of(const Scene& scene, ObjectId ship);
// Whether anything held the ship and so took (or swallowed) the notice.
bool notify_ship_group(Scene& scene, ObjectId ship, std::uint32_t code, std::uint32_t class_);
// A notice whose parameter names another object (the target given up, the
// ship boarded): the parameter word holds its id.
bool notify_ship_group(Scene& scene, ObjectId ship, std::uint32_t code, ObjectId about);

void release_ships(Scene& scene, const std::vector<ObjectId>& ships);
void release_found_ships(Scene& scene, const std::vector<ObjectId>& ships);
void drop_empty_groups(std::vector<HumanGroup>& groups);
void order_new_group(Scene& scene, const std::vector<ObjectId>& ships);
void order_join_group(Scene& scene, ObjectId member, ObjectId ship);

} // namespace saltmarch
