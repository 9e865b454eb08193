#include "game/scene/movement/manoeuvre.hpp"

#include "game/scene/movement/giving_way.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

Cell point_cell(Point p) {
    return {cell_of(p.x), cell_of(p.y)};
}

bool is_waking_hazard(const Object& object) {
    const auto& kind = object.kind.value;
    if (std::holds_alternative<ObjectKind::Whirlpool>(kind)) return true;
    const auto* reef = std::get_if<ObjectKind::Reef>(&kind);
    return reef != nullptr && reef->type == 602;
}

std::int64_t centre_distance(std::int32_t pixel, std::int32_t cell) {
    return std::llabs(std::int64_t{pixel} - (std::int64_t{cell} * cell_size + cell_size / 2));
}

std::int32_t clamp_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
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
    if (dist == 0) {
        ship.ahead.reset();
        return;
    }
    const std::int64_t way = ship.way;
    ship.brake = clamp_i32((way * way) / (-6000 * dist));
}

} // namespace

std::optional<std::uint32_t> cell_direction(Cell from, Cell to) {
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    if (dx > 0) return dy == 0 ? 0U : (dy < 0 ? 1U : 7U);
    if (dx < 0) return dy == 0 ? 4U : (dy < 0 ? 3U : 5U);
    if (dy < 0) return 2U;
    if (dy > 0) return 6U;
    return std::nullopt;
}

std::optional<ObjectId> CellClaims::holder_other_than(Cell cell, ObjectId id) const {
    const std::uint32_t* held = index_.find(cell);
    if (held == nullptr || *held == id.value) return std::nullopt;
    return ObjectId{*held};
}

ManoeuvreSnapshot manoeuvre_snapshot(const Scene& scene) {
    ManoeuvreSnapshot snap;
    // An object is over two kilobytes, so the list is walked once for the
    // ships and the hazards, and after that only the ships are read.
    std::vector<std::size_t>& ships = snap.ships;
    ships.reserve(scene.objects.size());
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (o.ship) ships.push_back(i);
        const auto& kind = o.kind.value;
        const bool whirl = std::holds_alternative<ObjectKind::Whirlpool>(kind);
        const auto* reef = std::get_if<ObjectKind::Reef>(&kind);
        if (!whirl && reef == nullptr) continue;
        const auto hazard = scene.combat.hazards.find(o.id);
        if (hazard != scene.combat.hazards.end() && hazard->second.state > HazardState::Vanishing)
            continue;
        snap.hazard_cells[o.cell] = whirl || reef->type == 602;
    }
    // Every ship holds its own cell and the ships under way claim one or two
    // more, about as many cells again as there are ships.
    snap.reserved.reserve(2 * ships.size());
    // The ships with a route, in list order, for the claims after the first.
    std::vector<const Object*> routed;
    for (std::size_t i : ships) {
        const Object& o = scene.objects[i];
        snap.reserved.claim_if_free(position_cell(o), o.id);
        const Ship& s = *o.ship;
        if (!s.path.empty())
            routed.push_back(&o);
        else
            snap.no_route.add(o.id);
        if (s.path.empty() || s.stalled >= 2.0F) snap.standing.add(o.id);
        if (s.stalled > 0.0F) snap.stalled.add(o.id);
        const bool loading = s.load_run && s.load_run->stage != LoadRunStage::Hook;
        const bool ramming = s.ram_run && s.ram_run->stage != RamStage::Charge;
        if (s.grapple || s.landing || loading || s.ram_hit || ramming) snap.busy.add(o.id);
        if (s.ram_run && s.ram_run->stage == RamStage::Impact) snap.busy.add(s.ram_run->target);
        if (s.ram_run && s.ram_run->stage == RamStage::Charge)
            snap.charging[o.id] = s.ram_run->target;
    }
    for (const Object* r : routed) {
        const Object& o = *r;
        const Cell own = position_cell(o);
        const float ex = o.x - cell_centre(own.x);
        const float ey = o.y - cell_centre(own.y);
        if (std::sqrt(ex * ex + ey * ey) > 0.5F)
            snap.reserved.claim_if_free(point_cell(o.ship->path.front()), o.id);
    }
    for (const Object* r : routed) {
        const Object& o = *r;
        if (!o.ship->ahead) continue;
        const auto& path = o.ship->path;
        if (*o.ship->ahead == point_cell(path[0]) ||
            (path.size() > 1 && *o.ship->ahead == point_cell(path[1])))
            snap.reserved.claim_if_free(*o.ship->ahead, o.id);
    }
    return snap;
}

bool step_blocked(ManoeuvreSnapshot& snap, ObjectId id, Ship& ship, Cell cell,
                  std::optional<Cell> goal) {
    const std::optional<ObjectId> holder = snap.reserved.holder_other_than(cell, id);
    bool blocked = false;
    if (holder) {
        auto charge = snap.charging.find(id);
        blocked = charge == snap.charging.end() || charge->second != *holder;
    }
    if (!blocked) {
        if (auto h = snap.hazard_cells.find(cell); h != snap.hazard_cells.end()) {
            const bool hero0 = std::ranges::find(ship.heroes, 0) != ship.heroes.end();
            if (h->second && hero0 && !snap.reserved.contains(cell))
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
        if (snap.standing.contains(*holder)) {
            snap.blockages.push_back({*holder, id, ship.waited});
            ship.waited += 0.04F;
        } else if (snap.stalled.contains(*holder) || snap.busy.contains(*holder)) {
            ship.waited += 0.04F;
        }
    }
    if (!(goal && *goal == cell && !ship.attack_step)) ship.waited += 0.04F;
    return true;
}

void resolve_blockages(Scene& scene, const std::vector<Blockage>& blockages) {
    for (const Blockage& b : blockages) {
        Object* object = object_by_id(scene.objects, b.ship);
        if (object == nullptr || !object->ship) continue;
        const float old = object->ship->waited;
        object->ship->waited = b.waited;
        const bool gave = give_way(scene, b.occupant, b.ship);
        // give_way may have moved objects' routes, never the list itself.
        Object* again = object_by_id(scene.objects, b.ship);
        if (again == nullptr || !again->ship) continue;
        again->ship->waited = gave ? old - b.waited : old;
    }
}

void wake_noted_hazards(Scene& scene, const std::vector<Cell>& noted) {
    for (Cell cell : noted) {
        for (const Object& o : scene.objects) {
            if (!is_waking_hazard(o) || o.cell != cell) continue;
            auto hazard = scene.combat.hazards.find(o.id);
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

void set_route(Scene& scene, std::size_t index, const PlannedRoute& route) {
    if (index >= scene.objects.size()) return;
    Object& object = scene.objects[index];
    if (!object.ship) return;
    const Cell here = position_cell(object);
    Ship& ship = *object.ship;
    ship.path = route;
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
    if (!next) return;
    const std::int64_t d = *cell_direction(here, *next);
    const std::int64_t h =
        ship.rotation ? *ship.rotation / 3 : static_cast<std::int64_t>(ship.heading % 8);
    const std::int64_t diff = std::llabs(h - d);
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
    ManoeuvreSnapshot snap = manoeuvre_snapshot(scene);
    Ship& s = *scene.objects[index].ship;
    s.ahead.reset();
    if (!step_blocked(snap, object.id, s, *next, goal)) {
        s.move_state = MoveState::Entering;
    } else if (s.move_state != MoveState::Stopping) {
        brake_for_route(s, round_half_away<std::int32_t>(object.x),
                        round_half_away<std::int32_t>(object.y), here);
    }
    wake_noted_hazards(scene, snap.noted);
    resolve_blockages(scene, snap.blockages);
}

} // namespace saltmarch
