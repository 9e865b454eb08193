#pragma once
// Installing a route on a ship and the cell claims of ships under way: who
// holds or is about to enter every cell (the snapshot), whether a ship may
// step into a cell, and the standing ships that give way to a blocked one.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sail_lists.hpp"
#include "game/scene/ship.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

// Cell to the ship that holds it or is about to enter it. Sailing builds
// this for every ship each tick and asks it at every step a ship takes, so
// it is a flat table probed in place, sized once for the call and asked
// without a call out of line. It is only looked up, never walked, so the
// placing of its cells cannot reach game state.
class CellClaims {
public:
    // The holder of the cell unless it is `id`.
    std::optional<ObjectId> holder_other_than(Cell cell, ObjectId id) const {
        const std::uint32_t* held = find(cell);
        if (held == nullptr || *held == id.value) return std::nullopt;
        return ObjectId{*held};
    }
    bool contains(Cell cell) const { return find(cell) != nullptr; }
    // The first claim of a cell stands.
    void claim_if_free(Cell cell, ObjectId id) { place(cell, id.value); }
    // The cell goes to the ship whoever held it.
    void claim(Cell cell, ObjectId id) { *place(cell, id.value) = id.value; }
    // No cell claimed, the table's room kept for the next snapshot.
    void clear() {
        if (size_ != 0) std::ranges::fill(used_, std::uint8_t{0});
        size_ = 0;
    }
    // Room for n cells without growing.
    void reserve(std::size_t n) {
        if (2 * n > used_.size()) grow(2 * n);
    }

private:
    // Scratch slots: only those `used_` marks are ever read, so they are
    // left unset when the table is made.
    struct Slot {
        Cell cell;
        std::uint32_t holder;
    };

    std::size_t home(Cell cell) const {
        std::uint32_t h = static_cast<std::uint32_t>(cell.x) * 0x9E3779B1U ^
                          static_cast<std::uint32_t>(cell.y) * 0x85EBCA77U;
        h ^= h >> 15;
        return static_cast<std::size_t>(h) & mask_;
    }
    const std::uint32_t* find(Cell cell) const {
        if (used_.empty()) return nullptr;
        for (std::size_t i = home(cell);; i = (i + 1) & mask_) {
            if (used_[i] == 0) return nullptr;
            if (slots_[i].cell == cell) return &slots_[i].holder;
        }
    }
    // The holder kept for the cell, `holder` when the cell is new.
    std::uint32_t* place(Cell cell, std::uint32_t holder) {
        // At most half full, so that probes stay short and always end.
        if (2 * (size_ + 1) > used_.size()) grow(2 * (size_ + 1));
        for (std::size_t i = home(cell);; i = (i + 1) & mask_) {
            if (used_[i] == 0) {
                used_[i] = 1;
                slots_[i] = Slot{cell, holder};
                ++size_;
                return &slots_[i].holder;
            }
            if (slots_[i].cell == cell) return &slots_[i].holder;
        }
    }
    void grow(std::size_t at_least);

    std::unique_ptr<Slot[]> slots_;
    std::vector<std::uint8_t> used_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// What a ship is known for in one snapshot, by id. Ids that the game gives
// lie close together, so they index a table of their own; an id beyond what
// the list's length bounds is kept in a list searched by id instead.
class ShipMarks {
public:
    static constexpr std::uint8_t standing = 1;
    static constexpr std::uint8_t no_route = 2;
    static constexpr std::uint8_t stalled = 4;
    static constexpr std::uint8_t busy = 8;
    static constexpr std::uint8_t charging = 16;

    // No marks, the ids a list of `objects` objects makes dense going to
    // the table.
    void size_for(std::size_t objects) {
        dense_.assign(2 * objects + 64, 0);
        sparse_.clear();
        sorted_ = true;
    }
    void add(ObjectId id, std::uint8_t marks) {
        if (id.value < dense_.size()) {
            dense_[id.value] |= marks;
        } else {
            sparse_.push_back({id, marks});
            sorted_ = false;
        }
    }
    // Whether the id has any of the marks.
    bool has(ObjectId id, std::uint8_t marks) const {
        if (id.value < dense_.size()) return (dense_[id.value] & marks) != 0;
        return sparse_has(id, marks);
    }

private:
    bool sparse_has(ObjectId id, std::uint8_t marks) const;

    std::vector<std::uint8_t> dense_;
    mutable std::vector<std::pair<ObjectId, std::uint8_t>> sparse_;
    mutable bool sorted_ = true;
};

// A hazard's cell; true where a ship with hero 0 aboard may pass.
struct SailHazard {
    Cell cell{};
    bool passable = false;
};

// Made anew for each use, into storage a caller may keep from one use to
// the next. Its tables are only looked up, never iterated into game state,
// so their order and their room cannot leak into the outcome.
struct ManoeuvreSnapshot {
    // The first holder is kept.
    CellClaims reserved;
    // Standing: ships without a route or stalled for two seconds and more.
    // No route, stalled. Busy: ships with a route bound in place (a ship
    // without one is standing, and its bonds are not asked), and the ships
    // being rammed. Charging: in `charging`.
    ShipMarks marks;
    // A ramming ship and the one object whose cell it may run into; the
    // last entry of a ship stands.
    std::vector<std::pair<ObjectId, ObjectId>> charging;
    // By cell, one per cell: the last hazard on it in list order.
    std::vector<SailHazard> hazard_cells;
    // Hazard cells entered by a ship with hero 0 aboard, in order.
    std::vector<Cell> noted;
    std::vector<Blockage> blockages;
};

// Without `claims` only the ships and their marks, all that sailing asks in
// a call that takes no fixed step: no cell is claimed and no hazard listed.
// Written over `snap`, whose storage it keeps: sailing makes one every step.
// A caller that reads every ship on the same walk has
// manoeuvre_snapshot_visiting (manoeuvre_walk.hpp).
void manoeuvre_snapshot(const Scene& scene, ManoeuvreSnapshot& snap, bool claims = true);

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
// The ship takes the route's storage and leaves that of its old route in
// the route memo's room for the next plan: a route planned and moved in
// here takes none from the heap, where a copy took some for most routes.
void set_route(Scene& scene, std::size_t index, PlannedRoute route);

// Whether the ship is held where it is by grappling, landing, loading or
// ramming. Inline: the snapshot asks it of every ship with a route.
inline bool bound_in_place(const Ship& s) {
    const bool loading = s.load_run && s.load_run->stage != LoadRunStage::Hook;
    const bool ramming = s.ram_run && s.ram_run->stage != RamStage::Charge;
    return s.grapple || s.landing || loading || s.ram_hit || ramming;
}

// The direction 0 to 7 of a step between two cells, by the signs of the
// differences; none for the same cell.
std::optional<std::uint32_t> cell_direction(Cell from, Cell to);

} // namespace saltmarch
