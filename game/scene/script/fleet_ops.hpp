#pragma once
// What the script runner, the fleet tick and the missions' closures do to
// one script fleet. A fleet is named by its index; an index with no fleet
// (or a scene without a brain) does nothing and answers the empty value.
// Orders to ships are queued, never carried out here.

#include "game/scene/cell_rect.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/script/records.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Fleet;
struct Scene;
struct ZoneGroup;

// The fleet, or none.
Fleet* brain_fleet(Scene& scene, std::size_t fleet);

void set_brain_fleet_mode(Scene& scene, std::size_t fleet, std::uint32_t mode);
void brain_fleet_move_to(Scene& scene, std::size_t fleet, std::int32_t x, std::int32_t y,
                         std::uint32_t tolerance);
void set_brain_fleet_state(Scene& scene, std::size_t fleet, std::uint32_t state);
void set_fleet_behaviour(Scene& scene, std::size_t fleet, std::uint32_t players,
                         std::uint32_t classes, std::uint32_t third);
void set_fleet_area(Scene& scene, std::size_t fleet, const CellRect& area);
// Fleet `from`'s ships go to fleet `into`, which keeps its own first.
void merge_brain_fleets(Scene& scene, std::size_t into, std::size_t from);
std::vector<ObjectId> fleet_ships(const Scene& scene, std::size_t fleet);
// Tells fleet's task of a ship already added to its list.
void brain_fleet_take_ship(Scene& scene, std::size_t fleet, ObjectId ship);
// Whether one of the fleet's ships is listed among the brain's buildings.
bool fleet_ship_listed(const Scene& scene, std::size_t fleet);
// The state of the first trigger that fires; t is the time in state.
std::optional<std::uint32_t> brain_fleet_triggers(Scene& scene, std::size_t fleet,
                                                  const Triggers& triggers, std::uint32_t t);
// (501, 11) arrived, (501, 1) failed, (500, 0) under way; none without a move.
std::optional<std::pair<std::uint32_t, std::uint32_t>> move_order_status(const Scene& scene,
                                                                         std::size_t fleet);
// Lays the fleet out toward its move's target; the Move orders queued.
std::size_t brain_fleet_formation(Scene& scene, std::size_t fleet);
// One tick of a fleet under way: ships that joined are placed, drifted
// ships sent back about every 101 ticks.
void brain_fleet_move_step(Scene& scene, std::size_t fleet);

} // namespace saltmarch
