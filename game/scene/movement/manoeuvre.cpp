/*
 * Puts a ship on a new route and decides whether it may enter the next cell. A snapshot gathers
 * the cells ships hold or are heading for, the hazards and the marks of the ships; step_blocked
 * asks it about one cell and either claims that cell or lets the ship wait. Hazards to wake and
 * ships standing in the way are only noted during the question. They are acted on afterwards by
 * wake_noted_hazards and resolve_blockages, because giving way can set further routes.
 */
#include "game/scene/movement/manoeuvre.hpp"

#include "game/scene/kind_places.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/manoeuvre_walk.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <memory>
#include <span>

namespace saltmarch {

namespace {

bool is_waking_hazard(const Object& object) {
    const auto& kind = object.kind.value;
    if (std::holds_alternative<ObjectKind::Whirlpool>(kind)) return true;
    const auto* reef = std::get_if<ObjectKind::Reef>(&kind);
    return reef != nullptr && reef->type == 602;
}

std::int64_t centre_distance(std::int32_t pixel, std::int32_t cell) {
    return std::llabs(std::int64_t{pixel} - (std::int64_t{cell} * cell_size + cell_size / 2));
}

// The stop a new route asks for: the brake that bleeds `way` off over the
// distance to the cell's centre, one cell further when the ship is entering
// that cell.
void brake_for_route(Ship& ship, std::int32_t x, std::int32_t y, Cell cell) {
    ship.move_state = MoveState::Stopping;
    std::int64_t dx = centre_distance(x, cell.x);
    std::int64_t dy = centre_distance(y, cell.y);
    if (cell == ship.entering) {
        dx += 64;
        dy += 64;
    }
    const std::int64_t dist = std::max(dx, dy);
    // At the very centre there is no distance to brake over, and the division below would be by
    // zero.
    if (dist == 0) {
        ship.ahead.reset();
        return;
    }
    const std::int64_t way = ship.way;
    // The divisor is negative, so the brake slows the ship: a way of 12000 over 64 pixels gives
    // 144000000 / -384000 = -375.
    ship.brake = clamp_i32((way * way) / (-6000 * dist));
}

} // namespace

// Directions count from 0 at +x through 2 at -y, 4 at -x and 6 at +y, with the odd ones for the
// diagonals. Only the signs matter, so a cell 5 over and 1 down still gives 7. The same cell has
// no direction.
std::optional<std::uint32_t> cell_direction(Cell from, Cell to) {
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    if (dx > 0) return dy == 0 ? 0U : (dy < 0 ? 1U : 7U);
    if (dx < 0) return dy == 0 ? 4U : (dy < 0 ? 3U : 5U);
    if (dy < 0) return 2U;
    if (dy > 0) return 6U;
    return std::nullopt;
}

// Rebuilds the table at a power of two, at least 16, so that `mask_` can wrap the probe: 20
// becomes 32. The new mask must stand before any slot is placed again. `at_least` must cover the
// slots in use, or the probe would find no free place and not end.
void CellClaims::grow(std::size_t at_least) {
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(at_least, 16));
    std::unique_ptr<Slot[]> old_slots = std::move(slots_);
    std::vector<std::uint8_t> old_used = std::move(used_);
    slots_ = std::make_unique_for_overwrite<Slot[]>(capacity);
    used_.assign(capacity, 0);
    mask_ = capacity - 1;
    for (std::size_t k = 0; k < old_used.size(); ++k) {
        if (old_used[k] == 0) continue;
        std::size_t i = home(old_slots[k].cell);
        while (used_[i] != 0)
            i = (i + 1) & mask_;
        used_[i] = 1;
        slots_[i] = old_slots[k];
    }
}

bool ShipMarks::sparse_has(ObjectId id, std::uint8_t marks) const {
    if (sparse_.empty()) return false;
    // Sorting is put off until the first question, so this const call may reorder the list. One id
    // may have several entries with different marks, which is why the whole run of equal ids is
    // walked.
    if (!sorted_) {
        std::ranges::sort(sparse_);
        sorted_ = true;
    }
    auto at = std::ranges::lower_bound(sparse_, id, {}, &std::pair<ObjectId, std::uint8_t>::first);
    for (; at != sparse_.end() && at->first == id; ++at)
        if ((at->second & marks) != 0) return true;
    return false;
}

namespace {

// A whirlpool's or reef's cell unless its hazard is gone from the sea.
void note_hazard(const Scene& scene, const Object& o, std::vector<SailHazard>& cells) {
    // A hazard without a record here still counts; only one whose state comes after Vanishing is
    // left out.
    const auto hazard = scene.combat.hazards.find(o.id);
    if (hazard != scene.combat.hazards.end() && hazard->second.state > HazardState::Vanishing)
        return;
    const auto* reef = std::get_if<ObjectKind::Reef>(&o.kind.value);
    cells.push_back({o.cell, reef == nullptr || reef->type == 602});
}

// The last hazard of a cell stands, so after a stable sort by cell the last
// of each run is kept.
void keep_last_of_each_cell(std::vector<SailHazard>& hazards) {
    if (hazards.size() <= 1) return;
    std::ranges::stable_sort(hazards, {}, &SailHazard::cell);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < hazards.size(); ++k) {
        // Hazards at A, B and A again sort to A, A, B, and the second A overwrites the first. The
        // result holds each cell once and in order, as the binary search in step_blocked needs.
        if (kept > 0 && hazards[kept - 1].cell == hazards[k].cell)
            hazards[kept - 1] = hazards[k];
        else
            hazards[kept++] = hazards[k];
    }
    hazards.resize(kept);
}

} // namespace

namespace snapshot_walk {

// Empties the snapshot for reuse and hands out the list that finish works through. That list is
// one per thread, so a second start on the same thread before finish would empty it.
std::vector<Further>& start(const Scene& scene, ManoeuvreSnapshot& snap, bool claims) {
    snap.reserved.clear();
    snap.charging.clear();
    snap.hazard_cells.clear();
    snap.noted.clear();
    snap.blockages.clear();
    const std::size_t n = scene.objects.size();
    snap.marks.size_for(n);
    // Every ship holds its own cell and the ships under way claim one or two
    // more, and half the list or more is not ships: about as many cells as
    // the list has objects.
    if (claims) snap.reserved.reserve(n);
    // Kept from one snapshot to the next; a snapshot makes no other.
    thread_local std::vector<Further> further;
    further.clear();
    if (claims) further.reserve(n / 2);
    return further;
}

void finish(const Scene& scene, ManoeuvreSnapshot& snap, bool claims,
            std::vector<Further>& further) {
    if (claims) {
        thread_local std::vector<std::size_t> hazards;
        kind_places(scene, PlacedKind::SailHazard, hazards);
        for (std::size_t at : hazards)
            note_hazard(scene, scene.objects[at], snap.hazard_cells);
    }
    keep_last_of_each_cell(snap.hazard_cells);
    // The cell ahead stands only while it is the next point's or the one
    // after.
    for (Further& f : further) {
        f.next = point_cell(*f.next_point);
        if (f.ahead && *f.ahead != f.next &&
            (f.second_point == nullptr || *f.ahead != point_cell(*f.second_point)))
            f.ahead.reset();
    }
    // Two passes set the priority: ships already off their cell's centre get their next cell
    // before any ship gets a cell it merely has ahead. A cell already claimed stays with its
    // holder, so swapping the passes would change who waits.
    for (const Further& f : further)
        if (f.off_centre) snap.reserved.claim_if_free(f.next, f.id);
    for (const Further& f : further)
        if (f.ahead) snap.reserved.claim_if_free(*f.ahead, f.id);
}

} // namespace snapshot_walk

void manoeuvre_snapshot(const Scene& scene, ManoeuvreSnapshot& snap, bool claims) {
    manoeuvre_snapshot_visiting(scene, snap, claims, [](std::size_t) {});
}

// Returns true if the ship must wait. On false the cell is already claimed in the snapshot and
// written into the ship, so later questions to the same snapshot see it as taken.
bool step_blocked(ManoeuvreSnapshot& snap, ObjectId id, Ship& ship, Cell cell,
                  std::optional<Cell> goal) {
    const std::optional<ObjectId> holder = snap.reserved.holder_other_than(cell, id);
    bool blocked = false;
    if (holder) {
        blocked = true;
        if (snap.marks.has(id, ShipMarks::charging)) {
            const auto& charging = snap.charging;
            // A charging ship may enter the cell of the ship it charges, but no other's. Searching
            // from the back makes its latest entry count.
            const auto last = std::find_if(charging.rbegin(), charging.rend(),
                                           [&](const auto& entry) { return entry.first == id; });
            blocked = last == charging.rend() || last->second != *holder;
        }
    }
    if (!blocked) {
        const auto& hazards = snap.hazard_cells;
        const auto h = std::ranges::lower_bound(hazards, cell, {}, &SailHazard::cell);
        if (h != hazards.end() && h->cell == cell) {
            // Only a ship with hero 0 passes, over a passable hazard in a cell nobody has claimed.
            // The hazard is noted for waking rather than changed here.
            const bool hero0 = std::ranges::find(ship.heroes, 0) != ship.heroes.end();
            if (h->passable && hero0 && !snap.reserved.contains(cell))
                snap.noted.push_back(cell);
            else
                blocked = true;
        }
    }
    if (!blocked) {
        snap.reserved.claim(cell, id);
        ship.ahead = cell;
        ship.entering = cell;
        // Cleared, not zeroed: the class's acceleration applies again.
        ship.accel.reset();
        ship.waited = 0.0F;
        ship.attack_step = false;
        return false;
    }
    if (holder) {
        if (snap.marks.has(*holder, ShipMarks::standing)) {
            // The blockage keeps the waiting time from before this call's additions. With 1.0 on
            // entry it records 1.0, while the ship goes on to 1.04 here and usually to 1.08 below.
            snap.blockages.push_back({*holder, id, ship.waited});
            ship.waited += 0.04F;
        } else if (snap.marks.has(*holder, ShipMarks::stalled | ShipMarks::busy)) {
            ship.waited += 0.04F;
        }
    }
    // This part of the wait is spared when the blocked cell is the ship's own goal and it is not
    // on an attack step.
    if (!(goal && *goal == cell && !ship.attack_step)) ship.waited += 0.04F;
    return true;
}

void resolve_blockages(Scene& scene, const std::vector<Blockage>& blockages) {
    for (const Blockage& b : blockages) {
        const std::optional<std::size_t> ship = find_object(scene.objects, b.ship);
        if (!ship || !scene.objects[*ship].ship) continue;
        Ship& waiting = *scene.objects[*ship].ship;
        const float old = waiting.waited;
        // give_way runs with the waiting time as it was when the ship was blocked. If the occupant
        // gives way, only the time gathered since remains, 1.08 - 1.0 = 0.08; if not, the full
        // time is put back.
        waiting.waited = b.waited;
        // give_way moves routes alone, never an object of the list: the
        // places found stay good through it.
        const std::optional<std::size_t> occupant = find_object(scene.objects, b.occupant);
        const bool gave = occupant && give_way(scene, *occupant, *ship);
        scene.objects[*ship].ship->waited = gave ? old - b.waited : old;
    }
}

void wake_noted_hazards(Scene& scene, const std::vector<Cell>& noted) {
    for (Cell cell : noted) {
        for (const Object& o : scene.objects) {
            if (!is_waking_hazard(o) || o.cell != cell) continue;
            auto hazard = scene.combat.hazards.find(o.id);
            // A hazard already vanishing is passed over, so a cell noted twice wakes its hazard
            // once.
            if (hazard != scene.combat.hazards.end() &&
                hazard->second.state != HazardState::Vanishing &&
                hazard->second.state != HazardState::Gone) {
                hazard->second.state = HazardState::Vanishing;
                scene.tick.hazard_wakes.push_back(o.id);
            }
            break;
        }
    }
}

// Installs the route, then picks the move state from the old state and the turn to the first cell
// beyond the present one. A ship between cells just enters with the new route. Only a slowing ship
// that must turn by two or more eighths needs a snapshot.
void set_route(Scene& scene, std::size_t index, PlannedRoute route) {
    if (index >= scene.objects.size()) return;
    Object& object = scene.objects[index];
    if (!object.ship) return;
    const Cell here = position_cell(object);
    Ship& ship = *object.ship;
    ship.path.swap(route);
    // The old path's storage is handed back for a later route to use.
    scene.memos.routes.route_room().swap(route);
    if (!ship.path.empty()) ship.goal = point_cell(ship.path.back());
    const MoveState state = ship.move_state;
    if ((state == MoveState::Halting || state == MoveState::Stopping ||
         state == MoveState::Entering) &&
        ship.between) {
        ship.move_state = MoveState::Entering;
        return;
    }
    std::optional<Cell> next;
    for (const Point& p : ship.path) {
        if (point_cell(p) != here) {
            next = point_cell(p);
            break;
        }
    }
    // A route that is empty or stays within this cell leaves the move state as it was.
    if (!next) return;
    const std::int64_t d = *cell_direction(here, *next);
    const std::int64_t h =
        ship.rotation ? *ship.rotation / 3 : static_cast<std::int64_t>(ship.heading % 8);
    const std::int64_t diff = std::llabs(h - d);
    // The shorter way round the eight headings: 7 to 0 differ by 7, which makes a turn of 1, and
    // the largest turn is 4.
    const std::int64_t turn = diff < 5 ? diff : 8 - diff;
    switch (state) {
    case MoveState::Still:
    case MoveState::UnderWay:
        if (turn == 0) {
            ship.move_state = MoveState::UnderWay;
            ship.between = true;
        } else {
            ship.move_state = MoveState::Turning;
        }
        return;
    case MoveState::Turning:
        ship.move_state = turn == 0 ? MoveState::UnderWay : MoveState::Turning;
        return;
    case MoveState::Halting:
    case MoveState::Stopping:
    case MoveState::Entering:
        if (turn < 2) {
            ship.move_state = MoveState::Entering;
            return;
        }
        break;
    default:
        return;
    }
    const Cell goal = point_cell(ship.path.back());
    // Its own: giving way may set another ship's route before this call
    // has read its snapshot's blockages.
    ManoeuvreSnapshot snap;
    manoeuvre_snapshot(scene, snap);
    Ship& s = *scene.objects[index].ship;
    s.ahead.reset();
    if (!step_blocked(snap, object.id, s, *next, goal)) {
        // A blocked ship that is already stopping keeps its brake; one that is not gets a brake
        // from its present spot.
        s.move_state = MoveState::Entering;
    } else if (s.move_state != MoveState::Stopping) {
        brake_for_route(s, round_half_away<std::int32_t>(object.x),
                        round_half_away<std::int32_t>(object.y), here);
    }
    wake_noted_hazards(scene, snap.noted);
    // Comes last, after this ship's own state is settled, because giving way may change the routes
    // of others.
    resolve_blockages(scene, snap.blockages);
}

} // namespace saltmarch
