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

// The codes of what a group command is told about one of its ships; the
// parameter each carries is given beside it.
namespace notice {
inline constexpr std::uint32_t joined = 300;
// Parameter: the landing cell's index | the founded class × 2^24.
inline constexpr std::uint32_t party_landed = 304;
// Caught by a waterspout or struck by lightning; parameter: its cell index.
inline constexpr std::uint32_t struck = 307;
inline constexpr std::uint32_t left_berth = 308;
// Parameter: the cell's index (y × map width + x).
inline constexpr std::uint32_t reached_cell = 310;
inline constexpr std::uint32_t taken_away = 311;
// Parameter: 0, or 400 or 401 for why.
inline constexpr std::uint32_t gathering_ended = 312;
inline constexpr std::uint32_t left_quay = 313;
// 314 to 317: the ship's target is finished; parameter: the target's id.
inline constexpr std::uint32_t target_taken = 314;
// In the range that is answered, though nothing posts it.
inline constexpr std::uint32_t target_unposted = 315;
inline constexpr std::uint32_t target_closed = 316;
inline constexpr std::uint32_t target_rammed = 317;
// The porters have finished at a quay; parameter: the quay's id, or 0.
inline constexpr std::uint32_t porters_done = 319;
inline constexpr std::uint32_t cargo_taken = 321;
inline constexpr std::uint32_t treasure_used = 322;
inline constexpr std::uint32_t cannot_repair = 323;
inline constexpr std::uint32_t sold = 324;
// A building of the zone's side is complete; parameter: its cell index.
inline constexpr std::uint32_t building_done = 325;
} // namespace notice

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
// Each record holding one of the ships is told (311) and loses it; records
// left without ships go.
void release_fleet_attack_ships(Scene& scene, const std::vector<ObjectId>& ships);
void release_guard_ships(Scene& scene, const std::vector<ObjectId>& ships);
void drop_empty_groups(std::vector<HumanGroup>& groups);
void order_new_group(Scene& scene, const std::vector<ObjectId>& ships);
void order_join_group(Scene& scene, ObjectId member, ObjectId ship);

} // namespace saltmarch
