#pragma once
// The guard-zone task: a fleet keeps watch over a rectangle. Its ships hold
// posts, are sent out against attackers and intruders and brought back, and
// in the patrolling mode sail round the zone's corners. Written once for the
// computer players' flotillas and the human player's guard command, through
// the GuardingFleet view.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

class TargetPlaces;

struct Scene;

// The computer players' clock, which every guard stamp counts on; 0 while the
// scene has none.
std::uint32_t guard_clock(const Scene& scene);

// ---- Roles ----

enum class GuardList : std::uint8_t { Posts, Engaged, Patrol };

// A ship's role in a block: the list of its entry (post, engaged or patrol)
// and the index there; no role is none.
struct GuardRole {
    GuardList list{};
    std::size_t index = 0;
    bool operator==(const GuardRole&) const = default;
};

// The ship's last entry found, searching posts, engaged, patrol in turn.
std::optional<GuardRole> guard_role_of(const GuardBlock& block, ObjectId ship);
// Takes the ship out of all three lists; the first list it stood in, with
// the index it had there.
std::optional<GuardRole> drop_guard_role(GuardBlock& block, ObjectId ship);

// ---- Posts and formation moves ----

// Appends up to n open-water cells, ring by ring from the zone's centre:
// first inside the zone (where the mask allows), then beyond it to the edge
// of the map.
void sweep_guard_spots(const Scene& scene, const CellRect& rect,
                       const std::optional<std::vector<std::int16_t>>& mask, std::size_t n,
                       std::vector<Cell>& spots);
void take_guard_post(Scene& scene, GuardingFleet& fleet, ObjectId ship, bool forced);
// Lays the fleet out around an open cell of the rectangle; a joining ship
// moves only itself and the posted ships.
void guard_formation_move(Scene& scene, GuardingFleet& fleet, const CellRect& rect, bool joining,
                          ObjectId ship);
void move_patrol(Scene& scene, GuardingFleet& fleet, Cell to);

// ---- Review ----

std::int32_t estimate_enemy_strength(Scene& scene, Side owner, const std::vector<ObjectId>& enemies,
                                     std::int32_t own);
void engage_guard_ship(Scene& scene, GuardingFleet& fleet, ObjectId ship, ObjectId target,
                       Cell back);
void commit_guard_ships(Scene& scene, GuardingFleet& fleet, GuardList which,
                        const std::vector<ObjectId>& targets, bool at_random);
// The number of struck posted and patrolling ships plus the targets in the
// zone.
std::uint32_t review_guard(Scene& scene, GuardingFleet& fleet, TargetPlaces* places = nullptr);

// ---- Patrol and close combat ----

// g, g + 1, ... round past e − 1 to 0, at most min(k, e) of them, largest
// first.
std::vector<std::size_t> rotating_indices(std::size_t e, std::size_t g, std::size_t k);
// The patrol size for a fleet of n ships.
std::size_t patrol_size(std::size_t n);
void advance_patrol(Scene& scene, GuardingFleet& fleet);
void form_patrol(Scene& scene, GuardingFleet& fleet, std::size_t k);
void guard_close_combat(Scene& scene, GuardingFleet& fleet, TargetPlaces* places = nullptr);

// ---- The task ----

void start_guard(Scene& scene, GuardingFleet& fleet, const CellRect& rect, const CellRect& rect2,
                 std::uint32_t flags, std::uint16_t mode);
// The objects' places are read from `places` when given.
void fleet_guard_step(Scene& scene, GuardingFleet& fleet, TargetPlaces* places = nullptr);
// Whether the fleet's step would only count it: no notices to take, and no
// review due (its time not come, no guard block or no ships to review with).
// The computers' fleet tick asks it to count such steps in place.
bool guard_step_only_counts(GuardingFleet& fleet);

} // namespace saltmarch
