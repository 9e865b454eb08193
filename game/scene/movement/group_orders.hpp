#pragma once
// The human player's plain and waypoint moves and patrols: the order
// handlers that make them and the per-tick steps that run them. They act on
// ships only by appending orders to the scene's outbox.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/formation.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/refusal.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
struct WaypointMove;
struct HumanGroup;

// ---- Plain moves ----

Refusal order_fleet_move(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                         std::int32_t y);
// Lays the kept group's plain move out again; the Move orders pushed.
std::size_t plain_move_step(Scene& scene, std::size_t group);
// One formation cell per ship and a Move order for each; the count pushed.
std::size_t plain_move_targets(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                               std::int32_t y, std::vector<std::pair<ObjectId, Cell>>& slots);
struct FormationUnit {
    Cell cell{};
    // Needs clear water (Royal Ship, Bomber, Rammer).
    bool big = false;
};
// The plain-move layout shared with the mission scripts' fleets: band 0 for
// every ship, the clear-water grid for the big ones.
std::expected<std::vector<Cell>, FormationFailure>
plain_move_formation(const FieldGrid* clear, const FieldGrid* plain, std::int32_t width,
                     std::int32_t height, Cell target, const std::vector<FormationUnit>& units);

// ---- Waypoint moves and patrols ----

Refusal order_shift_move(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                         std::int32_t y);
Refusal order_patrol(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                     std::int32_t y);

} // namespace saltmarch
