/*
 * Keeps groups of ships gathering one resource inside a rectangle of cells. An order builds or
 * resets a zone through make_gather_zone and new_gather_zone, which hands out the first jobs. From
 * then on gather_zone_step runs the zone: it refreshes the ship list, works off the waiting
 * notices and, when the counter has passed 85 and no notice gave out a job, makes a periodic pass
 * that finds work for idle ships or marks the zone done. Ships are kept by id and looked up anew,
 * since their places in the object list can change.
 */
#include "game/scene/economy/gather_zones.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/zone_jobs.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace saltmarch {

namespace {

void push_unique(std::vector<ObjectId>& ids, ObjectId id) {
    if (!holds(ids, id)) ids.push_back(id);
}

// The zone's list becomes the owner's ships without repeats. Most steps it
// already is, and then nothing is copied.
void take_unique(std::vector<ObjectId>& into, const std::vector<ObjectId>& from) {
    // Ships join a list as they are made, so most lists rise with the ids:
    // such a list has no repeats and is its own list without them, found in
    // one pass rather than a search before each ship. Most steps find the
    // zone holding that list already: one pass over both tells so.
    const std::size_t count = from.size();
    if (into.size() == count) {
        std::size_t k = 0;
        while (k < count && into[k] == from[k] && (k == 0 || from[k - 1] < from[k]))
            ++k;
        if (k == count) return;
    }
    // Looks for a neighbour pair that does not rise. In 3, 5, 5 the second pair is such a one, so
    // that list goes on to the slower way below.
    if (std::adjacent_find(from.begin(), from.end(),
                           [](ObjectId a, ObjectId b) { return !(a < b); }) == from.end()) {
        if (into != from) into = from;
        return;
    }
    // Compares the zone's list with the repeat-free one without building it. From 5, 3, 5, 9 the
    // second 5 is skipped, so a zone holding 5, 3, 9 matches with kept at 3 and stays untouched.
    std::size_t kept = 0;
    bool same = true;
    for (auto it = from.begin(); same && it != from.end(); ++it) {
        if (std::find(from.begin(), it, *it) != it) continue;
        same = kept < into.size() && into[kept] == *it;
        ++kept;
    }
    // The count is checked too: a zone list with extra ships at its end matches in the loop and is
    // still too long.
    if (same && kept == into.size()) return;
    std::vector<ObjectId> unique;
    for (ObjectId id : from)
        push_unique(unique, id);
    into = std::move(unique);
}

// Cells are 64 pixels wide, so pixel 200 lies in cell 3. The cast saturates because a float can
// lie outside the range of 32 bits.
std::int32_t to_cell(float pixel) {
    return saturating_cast<std::int32_t>(pixel / 64.0F);
}

// The rectangle cut to the map, its sides worked out in 64 bits.
CellRect clipped_rect(const Scene& scene, std::int64_t x, std::int64_t y, std::int64_t w,
                      std::int64_t h) {
    // Both edges are clamped on their own, so a rectangle hanging over the border loses only the
    // part outside: x = -2 with width 5 becomes 0 with width 3. One wholly off the map ends with a
    // side of 0.
    const std::int64_t x0 = std::clamp<std::int64_t>(x, 0, scene.width());
    const std::int64_t y0 = std::clamp<std::int64_t>(y, 0, scene.height());
    const std::int64_t x1 = std::clamp<std::int64_t>(x + w, 0, scene.width());
    const std::int64_t y1 = std::clamp<std::int64_t>(y + h, 0, scene.height());
    auto narrow = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX));
    };
    return CellRect::from_size(narrow(x0), narrow(y0), narrow(std::max<std::int64_t>(x1 - x0, 0)),
                               narrow(std::max<std::int64_t>(y1 - y0, 0)));
}

// Gives a place rather than a reference, since a place outlasts the list's growth. It does not
// outlast the ending of an earlier zone.
std::optional<std::size_t> zone_of_group(const Scene& scene, const ZoneGroup& group) {
    for (std::size_t i = 0; i < scene.groups.gather_zones.size(); ++i)
        if (scene.groups.gather_zones[i].group == group) return i;
    return std::nullopt;
}

// Ids of objects that are gone and ships without an owner are passed over, so one such ship at the
// front does not hide the side of the rest.
std::optional<Side> first_owner(const Scene& scene, const std::vector<ObjectId>& ships) {
    for (ObjectId id : ships)
        if (const Object* o = object_by_id(scene.objects, id); o != nullptr && o->owner)
            return o->owner;
    return std::nullopt;
}

// Left undivided, so the limits it is compared with are doubled as well: offsets 3 and 1 give 7,
// and a limit of 5 means about two and a half cells.
std::int64_t doubled_octagonal_distance(Cell a, Cell b) {
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

// The pointer reaches into the ship's own task and holds only until that task is replaced.
const Task::Gather* gather_task_of(const Object& o) {
    if (!o.ship || !o.ship->task) return nullptr;
    return std::get_if<Task::Gather>(&o.ship->task->value);
}

bool heading_home(const Object& o) {
    const Task::Gather* g = gather_task_of(o);
    return g != nullptr && (std::holds_alternative<GatherPhase::ToPort>(g->phase.value) ||
                            std::holds_alternative<GatherPhase::Unloading>(g->phase.value));
}

// The load kind as a resource of the zone, for the comparisons of the step.
bool load_is(const Object& o, Resource r) {
    // Compares the kind alone and says nothing of the amount, so callers test cargo beside it. A
    // ship without a load kind matches no resource.
    return o.ship && o.ship->cargo_kind == r;
}

bool member_ship(const Scene& scene, const GatherZone& zone, ObjectId id) {
    const Object* o = object_by_id(scene.objects, id);
    return o != nullptr && o->ship && holds(zone.ships, id);
}

// The owners must match first. After that the barbarian side takes only its own objects of type
// 64, and every other side only port buildings that are not busy.
bool port_for_ship(const Object& ship, const Object& port) {
    if (port.owner != ship.owner) return false;
    if (const auto* b = std::get_if<ObjectKind::Building>(&port.kind.value))
        return is_type(b->type, BuildingType::Port) && !building_busy(port) &&
               port.owner != barbarian_side;
    if (const auto* b = std::get_if<ObjectKind::Barbarian>(&port.kind.value))
        return b->type == 64 && port.owner == barbarian_side;
    return false;
}

void send_to_port(Scene& scene, GatherZone& zone, std::size_t ship, bool& job_given) {
    const bool route = zone.route.has_value();
    const Object& s = scene.objects[ship];
    std::optional<ObjectId> port;
    // The home port is preferred, but only while it still exists, still serves this ship and is
    // among the zone's ports. Failing any of these, choose_port decides.
    if (s.ship->home_port != no_object) {
        const Object* p = object_by_id(scene.objects, s.ship->home_port);
        if (p != nullptr && port_for_ship(s, *p)) {
            const std::vector<ObjectId> ports = zone_ports(scene, zone);
            if (holds(ports, s.ship->home_port)) port = s.ship->home_port;
        }
    }
    if (!port) port = choose_port(scene, zone, ship);
    // Being sent to unload does not count as a job given, so the periodic pass may still run in
    // the same step. With no port found the ship gets no order here.
    job_given = false;
    if (!port) return;
    // The job names no deposit, only the port. In a zone with a route the ship is also started
    // along that route towards the port.
    dispatch_gather_job(scene, zone, {scene.objects[ship].id, no_object, 0, *port, unload_job},
                        route);
    if (route) start_along_route(scene, zone, ship, no_object, *port);
}

void stopped_gathering(Scene& scene, GatherZone& zone, std::size_t ship, bool& job_given) {
    const Object& s = scene.objects[ship];
    const float load = s.ship->cargo;
    // Room in the free holds at 100 units each; a ship that can't gather counts as having none.
    const std::int64_t b = is_gatherer(s) ? 100 * std::int64_t{free_holds(s)} : 0;
    // job_given stays true only if assign_gather_job finds work. Otherwise send_to_port sets it
    // back to false.
    auto try_job = [&] {
        job_given = true;
        if (!assign_gather_job(scene, zone, ship, false, false))
            send_to_port(scene, zone, ship, job_given);
    };
    // Any leviathan load at all goes to port at once; a part load is not topped up as it is for
    // the other resources.
    if (zone.class_ == Resource::Leviathan && load_is(s, Resource::Leviathan)) {
        if (load > 0.0F || b == 0)
            send_to_port(scene, zone, ship, job_given);
        else
            try_job();
        return;
    }
    std::int64_t a = 0;
    // What the last hold in use lacks, as a negative number. A load of 250 uses three holds, and
    // 250 - 200 - 100 = -50. A load of 300 gives 0, and so does 299.7, because the result is
    // rounded.
    if (load_is(s, zone.class_) && load > 0.0F) {
        const std::int64_t used = saturating_cast<std::int64_t>(std::ceil(load / 100.0F));
        a = round_half_away<std::int64_t>(load - 100.0F * static_cast<float>(used - 1)) - 100;
    }
    // The two agree at 0 when the last hold is full and no other is free, and the ship goes to
    // unload. With -50 against 0 there is still room, so it looks for more work first.
    if (a != b)
        try_job();
    else
        send_to_port(scene, zone, ship, job_given);
}

// Moves a ship on along the zone's route, or gives it work at the route's end. Only a ship with a
// goal and no task is handled; one already at work is left to it. The notice carries a cell index
// in class_.
void reached_route_cell(Scene& scene, GatherZone& zone, const Notice& notice, bool& job_given) {
    if (!zone.route || !holds(zone.ships, notice.ship)) return;
    auto index = find_object(scene.objects, notice.ship);
    if (!index) return;
    const Object& s = scene.objects[*index];
    if (!s.ship || s.ship->task || !s.ship->goal) return;
    const Progress* p = progress_of(*zone.route, s.id);
    const std::int32_t dir = p != nullptr ? p->dir : 0;
    const Cell reached = index_cell(scene, notice.class_);
    const RouteCell next = next_route_cell(*zone.route, reached.x, reached.y, dir, scene.width());
    const std::int64_t cells = std::int64_t{scene.width()} * scene.height();
    // Index 0 counts as no next cell, like anything outside the map.
    if (next.index > 0 && next.index < cells) {
        const Cell cell = index_cell(scene, static_cast<std::uint32_t>(next.index));
        queue_move_to_cell(scene, s.id, cell.x, cell.y);
        // When set_ship_goal returns true, a reached_cell notice for the new cell goes to the
        // ship's group, so the advance goes on from there through this same handler.
        if (set_ship_goal(*zone.route, s.id, position_cell(s), cell, next.end,
                          static_cast<std::int8_t>(dir)))
            notify_ship_group(scene, s.id, notice::reached_cell, cell_index(scene, cell));
        return;
    }
    if (!next.end) return;
    // At the end of the route the goal becomes cell -1, -1. The job put off while the ship was
    // under way is released now; without one, a new job is sought.
    set_ship_goal(*zone.route, s.id, position_cell(s), {-1, -1}, true,
                  static_cast<std::int8_t>(dir));
    if (auto d = deferred_job_of(zone, s.id))
        release_deferred_job(scene, zone, *d, *index);
    else
        job_given = assign_gather_job(scene, zone, *index, true, false);
}

// For this notice the ship field holds the building's id and class_ its cell index. A building
// that is gone or stands on another cell is ignored, so a stale notice adds no port.
void building_completed(Scene& scene, GatherZone& zone, const Notice& notice) {
    const Object* b = object_by_id(scene.objects, notice.ship);
    if (b == nullptr || !std::holds_alternative<ObjectKind::Building>(b->kind.value)) return;
    const Cell cell = b->cell;
    if (cell_index(scene, cell) != notice.class_) return;
    if (!zone.ports) zone.ports.emplace();
    push_unique(*zone.ports, b->id);
    // Zones without an owner and those of seated sides always let their ships choose again. For
    // the rest, the new building must stand near another port that has more than two ships based
    // there.
    bool again = !zone.owner || (seated_side(scene, zone.owner) && *zone.owner != barbarian_side);
    if (!again) {
        for (ObjectId id : *zone.ports) {
            const Object* p = object_by_id(scene.objects, id);
            if (p == nullptr || id == b->id) continue;
            const auto* pb = std::get_if<ObjectKind::Building>(&p->kind.value);
            if (pb == nullptr || !is_type(pb->type, BuildingType::Port)) continue;
            // The limit is in doubled units: 8 cells across and 5 down give 16 + 5 = 21, which is
            // just near enough.
            if (doubled_octagonal_distance(p->cell, cell) <= 21 &&
                ships_based_at(scene, zone.owner, id) > 2) {
                again = true;
                break;
            }
        }
    }
    if (!again) return;
    // Works on a copy, so the loop does not depend on the zone's list staying as it is while jobs
    // are dispatched. Only gatherers already heading home get a new port; the rest keep their
    // jobs.
    const std::vector<ObjectId> ships = zone.ships;
    for (ObjectId id : ships) {
        auto index = find_object(scene.objects, id);
        if (!index || !is_gatherer(scene.objects[*index]) || !heading_home(scene.objects[*index]))
            continue;
        if (auto port = choose_port(scene, zone, *index))
            dispatch_gather_job(scene, zone, {id, no_object, 0, *port, unload_job}, false);
    }
}

void handle_notice(Scene& scene, GatherZone& zone, const Notice& notice, bool& job_given) {
    const bool route = zone.route.has_value();
    switch (notice.code) {
    case notice::joined:
    case notice::gathering_ended:
    case notice::left_quay: {
        // A notice may name a ship that has since left the zone or the scene, and is then dropped.
        if (!holds(zone.ships, notice.ship)) return;
        auto index = find_object(scene.objects, notice.ship);
        if (!index) return;
        if (notice.code == notice::joined) {
            // A job put off for this ship goes before any new choice, and releasing it leaves
            // job_given as it was.
            if (auto d = deferred_job_of(zone, notice.ship))
                release_deferred_job(scene, zone, *d, *index);
            else
                job_given = assign_gather_job(scene, zone, *index, false, route);
            // The order is sent even when the group has no behaviour; it then carries a default
            // filter.
            const TargetFilter b = group_behaviour(scene, zone).value_or(TargetFilter{});
            scene.orders.outbox.push_back(
                Order{Order::BehaviourCommand{notice.ship, 1, b.players, b.classes, b.third}});
        } else if (notice.code == notice::left_quay) {
            job_given = assign_gather_job(scene, zone, *index, false, route);
        } else if (scene.objects[*index].ship) {
            stopped_gathering(scene, zone, *index, job_given);
        }
        return;
    }
    case notice::struck:
        // Here class_ is the index of the cell, kept for the Remember orders of the periodic pass.
        zone.wrecks.push_back(notice.class_);
        return;
    case notice::reached_cell:
        reached_route_cell(scene, zone, notice, job_given);
        return;
    case notice::taken_away: {
        auto it = std::find_if(zone.escorts.begin(), zone.escorts.end(),
                               [&](const GatherZone::Escort& e) { return e.ship == notice.ship; });
        if (it != zone.escorts.end()) zone.escorts.erase(it);
        return;
    }
    case notice::building_done:
        building_completed(scene, zone, notice);
        return;
    default:
        return;
    }
}

void escort_pass(Scene& scene, GatherZone& zone, ObjectId id) {
    auto it = std::find_if(zone.escorts.begin(), zone.escorts.end(),
                           [id](const GatherZone::Escort& e) { return e.ship == id; });
    if (it == zone.escorts.end()) return;
    // An escort no longer in the zone loses its entry. One whose ward is missing keeps it, and the
    // pass leaves it alone.
    if (!member_ship(scene, zone, id)) {
        zone.escorts.erase(it);
        return;
    }
    if (!member_ship(scene, zone, it->ward)) return;
    const Object& escort = *object_by_id(scene.objects, id);
    const Object& ward = *object_by_id(scene.objects, it->ward);
    // Tested before the ward's attacker, so an escort that strayed too far turns back even while
    // the ward is still under attack. Two cells ahead and one aside give 5 and are allowed; three
    // straight ahead give 6 and are not.
    if (it->state == EscortState::Attacking &&
        doubled_octagonal_distance(position_cell(escort), position_cell(ward)) > 5) {
        it->state = EscortState::Following;
        it->target = no_object;
        scene.orders.outbox.push_back(Order{Order::Follow{id, it->ward, 2}});
        return;
    }
    // With nobody attacking the ward, only an escort lying still needs a new order; a moving one
    // carries on.
    if (!ward.ship->blow) {
        if (escort.ship->move_state == MoveState::Still)
            resume_escort(scene, zone, static_cast<std::size_t>(it - zone.escorts.begin()));
        return;
    }
    it->state = EscortState::Attacking;
    it->target = ObjectId{*ward.ship->blow};
    scene.orders.outbox.push_back(Order{Order::Attack{id, it->target}});
}

// The route part of the periodic pass: true when the ship is done with.
bool route_pass(Scene& scene, GatherZone& zone, const Object& s, bool& moving) {
    // False hands the ship on to the job part of periodic_pass, true ends its turn. A ship without
    // progress on the route is treated like one in a zone that has no route.
    if (!zone.route) return false;
    const Progress* p = progress_of(*zone.route, s.id);
    if (p == nullptr) return false;
    if (s.ship->move_state != MoveState::Still) {
        moving = true;
        return true;
    }
    // A progress cell of -1 is lifted to 0 before the waypoint is looked up. If no waypoint stands
    // there, the ship gets no order in this pass.
    const Cell at{std::max(p->at.x, 0), std::max(p->at.y, 0)};
    auto i = waypoint_index(*zone.route, at);
    if (!i) return true;
    auto next = next_waypoint(*zone.route, s.id, *i, false);
    // Having no further waypoint returns false, so a ship at the end of its route can be given
    // work in the same pass.
    if (!next) return false;
    const Cell cell = zone.route->waypoints[next->index];
    const std::int64_t index = std::int64_t{cell.x} + std::int64_t{cell.y} * scene.width();
    if (index > 0 && index < std::int64_t{scene.width()} * scene.height())
        send_move(scene, s.id, cell);
    return true;
}

void periodic_pass(Scene& scene, GatherZone& zone) {
    zone.elapsed = 0;
    const std::vector<DepositEntry> entries = zone_deposit_entries(scene, zone, true);
    const bool route = zone.route.has_value();
    bool moving = false;
    bool loaded = false;
    bool unloading = false;
    // The ships are gone through in a copy because the calls below get the whole zone and may
    // change it.
    const std::vector<ObjectId> ships = zone.ships;
    for (ObjectId id : ships) {
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        if (route_pass(scene, zone, scene.objects[*index], moving)) continue;
        const Object& s = scene.objects[*index];
        if (!entries.empty()) {
            // The order only joins the outbox here, so escort_pass can still read the ward's
            // attacker later in this pass.
            if (s.ship->blow) scene.orders.outbox.push_back(Order{Order::ClearBlow{id}});
            if (gather_task_of(s) != nullptr) continue;
            if (is_gatherer(s)) {
                // First tries to set the ship back to its former work, and only if that fails
                // chooses among the listed deposits. Ships that can't gather are handled as
                // escorts instead.
                if (!regather_ship(scene, zone, *index, route))
                    choose_gather_job(scene, zone, *index, entries, true, route);
            } else {
                escort_pass(scene, zone, id);
            }
            continue;
        }
        const bool has_load = s.ship->cargo > 0.0F;
        // From here on the zone has no deposits left, and the pass only finds out whether some
        // ship still has something to bring in. An empty ship heading home counts as unloading
        // when its load kind is unset or the zone's own.
        if (heading_home(s)) {
            if (!s.ship->cargo_kind || *s.ship->cargo_kind == zone.class_)
                unloading = true;
            else if (has_load)
                loaded = true;
            continue;
        }
        if (!has_load) continue;
        loaded = true;
        // Only zones with the lowest flag bit send loaded ships home by themselves. Neither 65536
        // nor 256, the flags given by the two order functions below, has that bit.
        if ((zone.flags & 1U) != 0) {
            if (auto port = choose_port(scene, zone, *index)) {
                dispatch_gather_job(scene, zone, {id, no_object, 0, *port, unload_job}, moving);
                unloading = true;
            }
        }
    }
    if (!entries.empty()) {
        // The list is kept afterwards, so ships that join later hear of the cells at the next
        // pass.
        for (std::uint32_t wreck : zone.wrecks)
            for (ObjectId id : zone.ships)
                scene.orders.outbox.push_back(Order{Order::Remember{id, index_cell(scene, wreck)}});
        return;
    }
    if (loaded || unloading || moving) return;
    // Shifted down by 16, human_gather_flags gives 1 and keeps the zone open, while the 256 of
    // order_gather_at gives 0 and lets it end. A zone whose owner has no seat is not marked done
    // here either.
    if ((!zone.owner || (seated_side(scene, zone.owner) && *zone.owner != barbarian_side)) &&
        (zone.flags >> 16) != 1)
        zone.done = true;
}

} // namespace

// No side gives false, so callers for whom a missing owner is acceptable test for that first.
bool seated_side(const Scene& scene, const std::optional<Side>& side) {
    if (!side) return false;
    if (scene.is_human(side)) return true;
    return std::any_of(scene.sides.seats.begin(), scene.sides.seats.end(), [&](const Seat& seat) {
        return Side{seat.descriptor.nation, seat.descriptor.player} == *side;
    });
}

void queue_move_to_cell(Scene& scene, ObjectId ship, std::int32_t x, std::int32_t y) {
    send_move(scene, ship, {x, y});
}

Refusal order_gather_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b,
                          Resource resource) {
    const std::int64_t x1 = to_cell(a.x);
    const std::int64_t y1 = to_cell(a.y);
    const std::int64_t x2 = to_cell(b.x);
    const std::int64_t y2 = to_cell(b.y);
    // The points may be any two opposite corners. Both corner cells belong to the area, hence the
    // added 1: cells 3 and 7 make a width of 5.
    const CellRect rect = clipped_rect(scene, std::min(x1, x2), std::min(y1, y2),
                                       std::llabs(x1 - x2) + 1, std::llabs(y1 - y2) + 1);
    return make_gather_zone(scene, ships, rect, resource, human_gather_flags, 0);
}

Refusal order_gather_at(Scene& scene, const std::vector<ObjectId>& ships, ObjectId deposit,
                        std::uint8_t keys) {
    const Object* d = object_by_id(scene.objects, deposit);
    if (d == nullptr) return refuse("No such deposit");
    auto resource = deposit_resource(*d);
    if (!resource) return refuse("Nothing to gather there");
    const Cell cell = deposit_cell(*d);
    // With this bit set, ships that already share a gathering zone keep it and only its deposit
    // list may grow. A deposit that does not fit changes nothing, yet the order is not refused.
    const bool add = (keys & 4U) != 0;
    if (add) {
        if (auto z = find_gather_zone(scene, ships)) {
            GatherZone& zone = scene.groups.gather_zones[*z];
            const bool fits = *resource == Resource::Amber ? zone.class_ == Resource::Amber
                                                           : zone.class_ == Resource::Fish;
            if (fits) push_unique(zone.deposits, deposit);
            return std::nullopt;
        }
    }
    const std::int64_t cx = cell.x;
    const std::int64_t cy = cell.y;
    // Without the bit the new zone covers the 3 x 3 cells around the deposit, cut at the map's
    // edge: at cell 0 the columns are 0 and 1. With the bit set but no zone found, it is the
    // deposit's cell alone.
    const std::int64_t grow = add ? 0 : 1;
    const std::int64_t x0 = std::max<std::int64_t>(cx - grow, 0);
    const std::int64_t y0 = std::max<std::int64_t>(cy - grow, 0);
    const std::int64_t x1 = std::min<std::int64_t>(scene.width(), cx + grow + 1);
    const std::int64_t y1 = std::min<std::int64_t>(scene.height(), cy + grow + 1);
    const CellRect rect = clipped_rect(scene, x0, y0, x1 - x0, y1 - y0);
    return make_gather_zone(scene, ships, rect, *resource, 256, keys);
}

Refusal order_zone_waypoint(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                            std::int32_t y) {
    auto z = find_gather_zone(scene, ships);
    if (!z) return refuse("No such group");
    // A waypoint off the map could never be reached nor drawn.
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= scene.width() ||
        static_cast<std::uint32_t>(y) >= scene.height())
        return refuse(texts::cannot_go);
    GatherZone& zone = scene.groups.gather_zones[*z];
    // The first waypoint gives the zone its route. From then on the handlers see that a route
    // exists and pass this on when they give out jobs.
    if (!zone.route) zone.route.emplace();
    insert_shown_waypoint(scene, *zone.route, zone.ships, {x, y});
    return std::nullopt;
}

Refusal make_gather_zone(Scene& scene, const std::vector<ObjectId>& ships, const CellRect& rect,
                         Resource resource, std::uint32_t flags, std::uint8_t keys) {
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return refuse(texts::no_such_ship);
    ZoneGroup group;
    std::optional<Route> kept;
    // Three cases: the ships share a gathering zone, whose group is reused; they are under another
    // group command, whose serial is taken over; or they are released from what they belong to and
    // get a new serial.
    if (auto z = find_gather_zone(scene, living)) {
        group = scene.groups.gather_zones[*z].group;
    } else if (auto taken = take_group_command(scene, living)) {
        group = ZoneGroup{ZoneGroup::Human{taken->serial}};
        // The zone is stored before new_gather_zone runs, which then finds it by its group and
        // resets it. That way the behaviour and the elapsed count survive, as new_gather_zone sets
        // neither.
        GatherZone zone;
        zone.group = group;
        zone.ships = living;
        zone.behaviour = taken->behaviour;
        zone.elapsed = taken->elapsed;
        zone.rect = rect;
        zone.class_ = resource;
        zone.flags = flags;
        zone.owner = first_owner(scene, living);
        scene.groups.gather_zones.push_back(std::move(zone));
        if ((keys & 4U) != 0) kept = taken->route;
    } else {
        release_ships(scene, living);
        group = ZoneGroup{ZoneGroup::Human{next_zone_serial(scene)}};
    }
    // Any key makes the zone work one deposit at a time. With a route taken over, no jobs are
    // given out yet, since the route is only put in place afterwards.
    new_gather_zone(scene, group, living, rect, resource, flags, keys != 0, {}, {},
                    kept.has_value());
    if (kept) {
        if (auto z = zone_of_group(scene, group)) scene.groups.gather_zones[*z].route = *kept;
    }
    return std::nullopt;
}

void new_gather_zone(Scene& scene, const ZoneGroup& group, const std::vector<ObjectId>& ships,
                     const CellRect& rect, Resource resource, std::uint32_t flags, bool first_only,
                     std::vector<ObjectId> ports, const std::vector<DepositCandidate>& candidates,
                     bool skip_assignment) {
    std::vector<ObjectId> unique;
    for (ObjectId p : ports)
        push_unique(unique, p);
    std::optional<std::vector<ObjectId>> port_list;
    if (!unique.empty()) port_list = unique;
    const std::optional<Side> owner = first_owner(scene, ships);
    std::size_t index = 0;
    // A zone already known under the group is reset in place. Its route, waiting notices and
    // behaviour are not touched, and neither is the elapsed count.
    if (auto z = zone_of_group(scene, group)) {
        index = *z;
        GatherZone& zone = scene.groups.gather_zones[index];
        zone.deposits.clear();
        zone.escorts.clear();
        zone.wrecks.clear();
        zone.deferred.clear();
        zone.ports = port_list;
        zone.rect = rect;
        zone.class_ = resource;
        zone.flags = flags;
        zone.ships = ships;
        // Ships without an owner leave the former owner standing, and first_only, once set, is
        // never taken back here.
        if (owner) zone.owner = owner;
        zone.first_only = zone.first_only || first_only;
    } else {
        GatherZone zone;
        zone.group = group;
        zone.owner = owner;
        zone.rect = rect;
        zone.class_ = resource;
        zone.flags = flags;
        zone.first_only = first_only;
        zone.ports = port_list;
        zone.ships = ships;
        index = scene.groups.gather_zones.size();
        scene.groups.gather_zones.push_back(std::move(zone));
    }
    GatherZone& zone = scene.groups.gather_zones[index];
    if (!candidates.empty()) {
        // Reachability is worked out only when ports are listed and there are fewer than 100.
        // Otherwise a candidate just has to be still at its cell.
        const std::vector<ObjectId> found =
            zone.ports && zone.ports->size() < 100
                ? deposits_reachable_from_ports(scene, zone, candidates)
                : deposits_still_at_cells(scene, candidates);
        for (ObjectId id : found)
            push_unique(zone.deposits, id);
    }
    const std::vector<DepositEntry> entries = zone_deposit_entries(scene, zone, false);
    if (skip_assignment || entries.empty()) return;
    const ZoneShips split = split_zone_ships(scene, zone);
    // Returning here also keeps the escort loop at the end from dividing by a gatherer count of 0.
    if (split.gatherers.empty()) return;
    if (!zone.ports) zone_ports(scene, zone);
    const bool defer = zone.route.has_value();
    // Up to five gatherers each choose for themselves. A larger fleet is dealt over the deposits
    // in turn, so that it spreads out: with three entries, the ship at n = 4 gets entry 1.
    if (split.gatherers.size() <= 5) {
        for (const auto& gatherer : split.gatherers)
            if (auto i = find_object(scene.objects, gatherer.first))
                choose_gather_job(scene, zone, *i, entries, false, defer);
    } else {
        for (std::size_t n = 0; n < split.gatherers.size(); ++n) {
            const ObjectId id = split.gatherers[n].first;
            auto i = find_object(scene.objects, id);
            if (!i) continue;
            const Object& s = scene.objects[*i];
            // Short of room means that fewer than half the holds are free. With 10 holds, 4 free
            // give 8 < 10 and count as short, while 5 free do not.
            const std::uint32_t capacity = s.ship->kind == 0 ? 4 : s.ship->kind == 1 ? 10 : 0;
            const bool short_of_room = capacity == 0 || free_holds(s) * 2 < capacity;
            const bool leviathan =
                s.ship->cargo_kind == Resource::Leviathan && s.ship->cargo > 0.0F;
            // Only ships of sides that have no seat and are not barbarian unload before they
            // gather. If no port is found, the ship goes on to its share of the deposits.
            if (s.owner && *s.owner != barbarian_side && !seated_side(scene, s.owner) &&
                (short_of_room || leviathan)) {
                if (auto port = choose_port(scene, zone, *i)) {
                    dispatch_gather_job(scene, zone, {id, no_object, 0, *port, unload_job}, false);
                    continue;
                }
            }
            const DepositEntry& e = entries[n % entries.size()];
            // The entry gives only a cell, so the deposit is looked up there again. If it is gone
            // or of another resource, this ship gets no job in the round.
            auto d = deposit_at(scene, {e.x, e.y});
            if (!d || deposit_resource(scene.objects[*d]) != zone.class_) continue;
            issue_gather_job(scene, zone, id, scene.objects[*d].id, no_object, defer);
        }
    }
    // Escorts are dealt over the gatherers in turn, so with more escorts than gatherers some wards
    // get several.
    for (std::size_t i = 0; i < split.escorts.size(); ++i)
        start_escort(scene, zone, split.escorts[i],
                     split.gatherers[i % split.gatherers.size()].first);
}

void gather_zone_step(Scene& scene, std::size_t index) {
    if (index >= scene.groups.gather_zones.size()) return;
    // This reference is used to the end of the step, so nothing called from here may add or end a
    // gathering zone.
    GatherZone& zone = scene.groups.gather_zones[index];
    const std::vector<ObjectId>* owned = nullptr;
    // Zones of script fleets and computer flotillas take their ships from the fleet's list, which
    // leads. A human zone, or one whose fleet is not found, keeps its own list.
    if (const auto* brain = std::get_if<ZoneGroup::Brain>(&zone.group.value)) {
        if (scene.script.brain && brain->fleet < scene.script.brain->fleets.size())
            owned = &scene.script.brain->fleets[brain->fleet].ships;
    } else if (const auto* computer = std::get_if<ZoneGroup::Computer>(&zone.group.value)) {
        if (scene.computer.computers)
            for (const Computer& player : scene.computer.computers->players)
                if (side_code(player.owner) == computer->side) {
                    if (computer->flotilla < player.flotillas.size())
                        owned = &player.flotillas[computer->flotilla].ships;
                    break;
                }
    }
    if (owned != nullptr) take_unique(zone.ships, *owned);
    // No object has joined or left the list, nor changed hands, since the
    // last step found these ships all there: they all are, and the first
    // owner is the one it found.
    std::vector<SteppedZone>& stepped = scene.memos.stepped_zones;
    // Memos go by the zone's place, and after a zone ends a place may belong to another one.
    // Comparing the ships as well as the mark keeps a memo from serving the wrong zone.
    if (stepped.size() <= index) stepped.resize(index + 1);
    SteppedZone& last = stepped[index];
    const ObjectList::Mark mark = scene.objects.mark();
    if (last.marked == mark && last.same_ships(zone.ships)) {
        assert(!self_check_due() ||
               std::all_of(zone.ships.begin(), zone.ships.end(), [&](ObjectId id) {
                   return object_by_id(scene.objects, id) != nullptr;
               }));
        assert(!self_check_due() || first_owner(scene, zone.ships) == last.owner);
        if (last.owner) zone.owner = last.owner;
    } else {
        // The first kept ship with an owner is found by the same lookups
        // that keep the ships.
        std::optional<Side> owner;
        std::size_t kept = 0;
        // Drops missing ships in place and keeps the order of the rest. The write position never
        // runs ahead of the read position, so no unread id is overwritten.
        for (std::size_t k = 0; k < zone.ships.size(); ++k) {
            const Object* o = object_by_id(scene.objects, zone.ships[k]);
            if (o == nullptr) continue;
            if (!owner) owner = o->owner;
            zone.ships[kept++] = zone.ships[k];
        }
        zone.ships.resize(kept);
        if (owner) zone.owner = owner;
        last.keep(mark, zone.ships, owner);
    }
    bool job_given = false;
    while (!zone.notices.empty()) {
        // The newest notice comes first. It is copied and removed before it is handled, so a
        // handler may add notices to the zone; those are worked off in this same loop.
        const Notice notice = zone.notices.back();
        zone.notices.pop_back();
        handle_notice(scene, zone, notice, job_given);
    }
    // The pass sets the counter to 0 and the line below makes it 1, so passes come at least 86
    // steps apart. A job given in this step only puts the pass off, as the counter keeps rising.
    if (!job_given && zone.elapsed > 85 && !zone.ships.empty()) periodic_pass(scene, zone);
    zone.elapsed = wrapping_add(zone.elapsed, 1);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> gather_zone_status(Scene& scene,
                                                                          const ZoneGroup& group) {
    auto z = zone_of_group(scene, group);
    if (!z) return std::nullopt;
    GatherZone& zone = scene.groups.gather_zones[*z];
    bool any = false;
    bool gatherer = false;
    for (ObjectId id : zone.ships) {
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr) continue;
        any = true;
        gatherer = gatherer || is_gatherer(*o);
    }
    // The checks run from the broadest failure to the narrowest, and the first that applies
    // decides the answer: no ships left, nobody able to gather, no deposits, no ports. A leviathan
    // zone needs no gatherer.
    if (!any) return std::pair{501U, 1U};
    if (!gatherer && zone.class_ != Resource::Leviathan) return std::pair{501U, 1U};
    if (zone_deposit_entries(scene, zone, true).empty()) return std::pair{501U, 10U};
    if (zone.ports && !zone.ports->empty()) return std::pair{500U, 0U};
    return std::pair{501U, 11U};
}

// Later zones move up when one is erased, so places and references into the list taken before this
// call must not be used after it.
void end_gather_zone_of(Scene& scene, const ZoneGroup& group) {
    // The view works its marks out from the zones there are, so ending one
    // takes its marks with it.
    std::erase_if(scene.groups.gather_zones,
                  [&](const GatherZone& zone) { return zone.group == group; });
}

} // namespace saltmarch
