#pragma once
// Installing a route on a ship and the cell claims of ships under way: who
// holds or is about to enter every cell (the snapshot), whether a ship may
// step into a cell, and the standing ships that give way to a blocked one.

#include "game/scene/cell_index.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sail_lists.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Ship;

// Cell to the ship that holds it or is about to enter it. Sailing builds
// this for every ship each tick and asks it at every step a ship takes, so
// it is a flat table rather than a tree.
class CellClaims {
public:
    // The holder of the cell unless it is `id`.
    std::optional<ObjectId> holder_other_than(Cell cell, ObjectId id) const;
    bool contains(Cell cell) const { return index_.find(cell) != nullptr; }
    // The first claim of a cell stands.
    void claim_if_free(Cell cell, ObjectId id) { index_.emplace(cell, id.value); }
    // The cell goes to the ship whoever held it.
    void claim(Cell cell, ObjectId id) { index_.emplace(cell, id.value).value = id.value; }
    void reserve(std::size_t n) { index_.reserve(n); }

private:
    CellIndex index_;
};

// Ids gathered in any order, then only asked. Sorted at the first question:
// most of a snapshot's sets are never asked about in a tick.
class IdSet {
public:
    void add(ObjectId id) {
        ids_.push_back(id);
        sorted_ = false;
    }
    bool contains(ObjectId id) const {
        if (!sorted_) {
            std::ranges::sort(ids_);
            sorted_ = true;
        }
        return std::ranges::binary_search(ids_, id);
    }

private:
    mutable std::vector<ObjectId> ids_;
    mutable bool sorted_ = true;
};

// Built fresh for one use. Its tables are only looked up, never iterated
// into game state, so their order cannot leak into the outcome.
struct ManoeuvreSnapshot {
    // The first holder is kept.
    CellClaims reserved;
    // Ships without a route or stalled for two seconds and more.
    IdSet standing;
    // Ships without a route.
    IdSet no_route;
    IdSet stalled;
    // Ships bound in grappling, landing, loading or ramming, and the ships
    // being rammed.
    IdSet busy;
    // A ramming ship and the one object whose cell it may run into.
    std::map<ObjectId, ObjectId> charging;
    // Hazard cells; true where a ship with hero 0 aboard may pass.
    std::map<Cell, bool> hazard_cells;
    // Hazard cells entered by a ship with hero 0 aboard, in order.
    std::vector<Cell> noted;
    std::vector<Blockage> blockages;
    // The indices of the ships in list order, good while no object is added
    // or removed.
    std::vector<std::size_t> ships;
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
