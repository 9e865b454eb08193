#pragma once
// Installing a route on a ship and the cell claims of ships under way: who
// holds or is about to enter every cell (the snapshot), whether a ship may
// step into a cell, and the standing ships that give way to a blocked one.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sail_lists.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace saltmarch {

struct Scene;
struct Ship;

// Built fresh for one use. The maps are only looked up, never iterated into
// game state, so their order cannot leak into the outcome.
struct ManoeuvreSnapshot {
    // Cell to the ship that holds it or is about to enter it; the first
    // holder is kept.
    std::map<Cell, ObjectId> reserved;
    // Ships without a route or stalled for two seconds and more.
    std::set<ObjectId> standing;
    std::set<ObjectId> stalled;
    // Ships bound in grappling, landing, loading or ramming, and the ships
    // being rammed.
    std::set<ObjectId> busy;
    // A ramming ship and the one object whose cell it may run into.
    std::map<ObjectId, ObjectId> charging;
    // Hazard cells; true where a ship with hero 0 aboard may pass.
    std::map<Cell, bool> hazard_cells;
    // Hazard cells entered by a ship with hero 0 aboard, in order.
    std::vector<Cell> noted;
    std::vector<Blockage> blockages;
};

ManoeuvreSnapshot manoeuvre_snapshot(const Scene& scene);

// True when the ship cannot enter the cell (then its waiting grows and a
// standing occupant is noted as a blockage); false when the cell has been
// claimed for it: reserved, `ahead` and `entering` set, `waited` 0.
bool step_blocked(ManoeuvreSnapshot& snapshot, ObjectId id, Ship& ship, Cell cell,
                  std::optional<Cell> goal);

// Each standing occupant that blocked a ship of its own side is asked to give
// way; the blocked ship's `waited` is lowered by what it had when listed if
// the occupant went.
void resolve_blockages(Scene& scene, const std::vector<Blockage>& blockages);

// The first hazard object on each noted cell that is not already vanishing
// goes to state 2 and is queued to be woken.
void wake_noted_hazards(Scene& scene, const std::vector<Cell>& noted);

// Replaces the ship's route and decides how it starts on it: straight on,
// turning in place, or, under way, by claiming its next cell or braking.
void set_route(Scene& scene, std::size_t index, const PlannedRoute& route);

// The direction 0 to 7 of a step between two cells, by the signs of the
// differences; none for the same cell.
std::optional<std::uint32_t> cell_direction(Cell from, Cell to);

} // namespace saltmarch
