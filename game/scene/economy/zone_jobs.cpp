/*
 * Chooses what a ship of a gather zone does next: which deposit to work, which port to unload at,
 * or which gatherer to escort. assign_gather_job first tries to send the ship back to what it
 * gathered before, then has choose_gather_job weigh the zone's deposits. The choice becomes a Job,
 * which dispatch_gather_job either turns into an order in the scene's outbox or keeps in
 * zone.deferred. A ship with a deferred job is sent along the zone's route, and
 * release_deferred_job later issues the job. Escorts are kept in zone.escorts and are ordered to
 * follow their ward.
 */
#include "game/scene/economy/zone_jobs.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

// Orders stay in the sequence they are queued in, so in start_escort the Follow stands ahead of
// the BehaviourCommand.
void queue(Scene& scene, Order order) {
    scene.orders.outbox.push_back(std::move(order));
}

void note_zone_waypoint(Scene& scene, GatherZone& zone, std::size_t ship, Cell goal, bool end,
                        std::int8_t dir) {
    if (!zone.route || ship >= scene.objects.size()) return;
    const Object& s = scene.objects[ship];
    const ObjectId id = s.id;
    // The group hears of the cell just when set_ship_goal answers true; otherwise the goal is
    // noted silently.
    if (set_ship_goal(*zone.route, id, position_cell(s), goal, end, dir))
        notify_ship_group(scene, id, notice::reached_cell, cell_index(scene, goal));
}

// Grows in steps and then with the square, to steer ships away from crowded ports: 2 ships give
// 40, 3 give 600, 4 give 800 and 5 give 2500.
std::int64_t load_penalty(std::uint32_t n) {
    const std::int64_t v = n;
    if (n < 3) return 20 * v;
    if (n < 5) return 200 * v;
    return 100 * v * v;
}

// The heaviest entry met so far in a round of draws, with its place in the weights.
struct Drawn {
    std::size_t index = 0;
    std::int64_t weight = 0;
};

// The first entry whose running sum of weights exceeds the drawn value.
std::optional<std::size_t> weighted_pick(const std::vector<std::int64_t>& weights,
                                         std::int64_t total, std::uint32_t value) {
    // Also keeps the remainder below from dividing by zero.
    if (total == 0) return std::nullopt;
    // Weights 30, 0, 10 have a total of 40; a value of 75 leaves 35, and the running sums 30, 30,
    // 40 first pass it at index 2. A zero weight never moves the sum, so the loop cannot stop on
    // it.
    const std::int64_t r = std::int64_t{value} % total;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return i;
    }
    return std::nullopt;
}

// The kind of cargo alone does not count; some of it must be in the hold.
bool leviathan_aboard(const Object& ship) {
    return ship.ship && ship.ship->cargo_kind == Resource::Leviathan && ship.ship->cargo > 0.0F;
}

} // namespace

// The deposit goes into a and the port into b. If the deposit is gone or has no resource, the
// class stays 0, and dispatch_gather_job then sends no order for the job.
Job gather_job(const Scene& scene, ObjectId ship, ObjectId deposit, ObjectId port) {
    Job job{ship, deposit, 0, port, 25};
    if (const Object* d = object_by_id(scene.objects, deposit)) {
        if (auto r = deposit_resource(*d)) {
            job.class_ = 400 + static_cast<std::uint32_t>(*r);
            job.code = *r == Resource::Amber ? 26 : *r == Resource::Fish ? 25 : 29;
        }
    }
    return job;
}

std::optional<std::size_t> deferred_job_of(const GatherZone& zone, ObjectId ship) {
    for (std::size_t i = 0; i < zone.deferred.size(); ++i)
        if (zone.deferred[i].ship == ship) return i;
    return std::nullopt;
}

void dispatch_gather_job(Scene& scene, GatherZone& zone, const Job& job, bool defer) {
    if (defer) {
        // The ship's earlier deferred job is replaced, so a ship has at most one waiting.
        if (auto i = deferred_job_of(zone, job.ship))
            zone.deferred.erase(zone.deferred.begin() + static_cast<std::ptrdiff_t>(*i));
        zone.deferred.push_back(job);
        return;
    }
    // Unloading is told by the code, as unload jobs carry class 0; gathering is told by the class,
    // 400 to 402.
    if (job.code == unload_job) {
        queue(scene, Order{Order::Unload{job.ship, job.b, 90}});
    } else if (job.class_ >= 400 && job.class_ <= 402) {
        queue(scene, Order{Order::Gather{job.ship, job.a, job.b}});
    }
}

void release_deferred_job(Scene& scene, GatherZone& zone, std::size_t position, std::size_t ship) {
    if (position >= zone.deferred.size() || ship >= scene.objects.size()) return;
    const Job job = zone.deferred[position];
    // The position and the ship come separately from the caller, so a job that belongs to another
    // ship is left alone.
    if (job.ship != scene.objects[ship].id) return;
    // An unload job whose port is no longer among the zone's ports stays deferred. When the zone
    // has no port list, the port is not checked.
    if (job.code == unload_job && zone.ports &&
        std::find(zone.ports->begin(), zone.ports->end(), job.b) == zone.ports->end())
        return;
    dispatch_gather_job(scene, zone, job, false);
    // The position still holds here, because a dispatch that does not defer leaves the list
    // untouched.
    zone.deferred.erase(zone.deferred.begin() + static_cast<std::ptrdiff_t>(position));
}

void issue_gather_job(Scene& scene, GatherZone& zone, ObjectId ship, ObjectId deposit,
                      ObjectId port, bool defer) {
    dispatch_gather_job(scene, zone, gather_job(scene, ship, deposit, port), defer);
}

bool assign_gather_job(Scene& scene, GatherZone& zone, std::size_t ship, bool skip_regather,
                       bool defer) {
    if (!skip_regather && regather_ship(scene, zone, ship, defer)) return true;
    const std::vector<DepositEntry> entries = zone_deposit_entries(scene, zone, true);
    if (entries.empty()) return false;
    // A ship sent off as an escort also counts as 0, so the answer is false although an order was
    // queued for it.
    return choose_gather_job(scene, zone, ship, entries, true, defer) != 0;
}

bool regather_ship(Scene& scene, GatherZone& zone, std::size_t ship, bool defer) {
    if (ship >= scene.objects.size()) return false;
    const Object& s = scene.objects[ship];
    // A ship that cannot gather, or has no room left, goes to unload at once, even when the caller
    // asked to defer. Without a port it falls through to its last gathering place.
    if (!is_gatherer(s) || free_holds(s) == 0) {
        if (auto port = choose_port(scene, zone, ship)) {
            dispatch_gather_job(scene, zone,
                                {scene.objects[ship].id, no_object, 0, *port, unload_job}, false);
            return true;
        }
    }
    const Object& o = scene.objects[ship];
    if (!o.ship || !o.ship->gathered) return false;
    const Gathered g = *o.ship->gathered;
    std::optional<std::size_t> found;
    // Amber goes back to the very same cell while a deposit of kind index 7 is still there, and
    // otherwise searches the remembered rectangle. Fish and leviathan always search it, fish with
    // a drawn number from 0 to 999.
    switch (g.class_) {
    case Resource::Amber:
        if (auto d = deposit_at(scene, g.cell); d && kind_index(scene.objects[*d]) == 7)
            found = d;
        else
            found = pick_gather_cell(scene, ship, g.rect.x, g.rect.y, g.rect.last_x(),
                                     g.rect.last_y(), Resource::Amber, 0, 0);
        break;
    case Resource::Fish: {
        const auto n = static_cast<std::int32_t>(navy_draw(scene) % 1000);
        found = pick_gather_cell(scene, ship, g.rect.x, g.rect.y, g.rect.last_x(), g.rect.last_y(),
                                 Resource::Fish, 2, n);
        break;
    }
    case Resource::Leviathan:
        found = pick_gather_cell(scene, ship, g.rect.x, g.rect.y, g.rect.last_x(), g.rect.last_y(),
                                 Resource::Leviathan, 0, 0);
        break;
    }
    if (!found) return false;
    const ObjectId deposit = scene.objects[*found].id;
    // The search may find a deposit the zone does not list yet; it is added once.
    if (std::find(zone.deposits.begin(), zone.deposits.end(), deposit) == zone.deposits.end())
        zone.deposits.push_back(deposit);
    const ObjectId id = scene.objects[ship].id;
    dispatch_gather_job(scene, zone, gather_job(scene, id, deposit, no_object), defer);
    if (defer) start_along_route(scene, zone, ship, deposit, no_object);
    return true;
}

namespace {

std::uint32_t finish_job(Scene& scene, GatherZone& zone, std::size_t ship, const Job& job,
                         bool defer) {
    dispatch_gather_job(scene, zone, job, defer);
    // start_along_route wants exactly one of deposit and port, so the one that does not apply is
    // passed as no_object.
    if (defer) {
        if (job.code == unload_job)
            start_along_route(scene, zone, ship, no_object, job.b);
        else
            start_along_route(scene, zone, ship, job.a, no_object);
    }
    return job.code;
}

Job unload_to(ObjectId ship, ObjectId port) {
    return {ship, no_object, 0, port, unload_job};
}

// Draws in two rounds. Each deposit first gets a port, drawn with a weight that falls as the
// distance and the crowding at the port rise; that weight becomes the deposit's score. A deposit
// is then drawn by score plus amount. Returns the code of the job given, or 0 when none was. The
// caller must have checked the ship's index.
std::uint32_t scored_choice(Scene& scene, GatherZone& zone, std::size_t ship,
                            const std::vector<DepositEntry>& entries, bool with_port, bool defer) {
    struct DepositChoice {
        Cell cell;
        ObjectId deposit;
        std::int32_t amount;
        ObjectId port = no_object;
        std::int64_t score = 0;
        bool handled = false;
    };
    std::vector<DepositChoice> candidates;
    for (const DepositEntry& e : entries)
        candidates.push_back({{e.x, e.y}, e.id, e.amount});
    const std::vector<ObjectId> ports = zone_ports(scene, zone);
    if (ports.size() > 100) return 0;
    struct PortFlood {
        bool takes_part = false;
        Cell water{};
        SeaGrid flood;
        std::int64_t penalty = 0;
    };
    // Runs parallel to ports: index j means the same port in both, and later in costs and weights.
    std::vector<PortFlood> floods(ports.size());
    const SeaGrid gather_grid = collect_gather_cells(sea_view(scene));
    for (std::size_t j = 0; j < ports.size(); ++j) {
        const Object* p = object_by_id(scene.objects, ports[j]);
        if (p == nullptr) continue;
        const auto* b = std::get_if<ObjectKind::Building>(&p->kind.value);
        if (b == nullptr || !is_type(b->type, BuildingType::Port)) continue;
        auto cell = port_water_cell(*p);
        if (!cell) continue;
        const std::int32_t wx = cell->x;
        const std::int32_t wy = cell->y;
        // Both coordinates are checked before they are joined into an index; a negative one would
        // turn into a huge unsigned value.
        if (wx < 0 || wy < 0 || static_cast<std::uint32_t>(wx) >= scene.width() ||
            static_cast<std::uint32_t>(wy) >= scene.height())
            continue;
        const std::size_t i = static_cast<std::size_t>(wx) +
                              static_cast<std::size_t>(wy) * std::size_t{scene.width()};
        if (i >= scene.map.masks.sea.size() || scene.map.masks.sea[i] == 0) continue;
        floods[j].takes_part = true;
        floods[j].water = *cell;
        floods[j].flood = walk_flood(scene, gather_grid, *cell);
        floods[j].penalty = load_penalty(ships_based_at(scene, zone.owner, ports[j]));
    }
    std::optional<std::int64_t> smallest;
    std::optional<std::int64_t> largest;
    bool any = false;
    for (DepositChoice& c : candidates) {
        auto d = deposit_at(scene, c.cell);
        // The deposit must still be the object on its cell, or it gets no port.
        if (!d || scene.objects[*d].id != c.deposit) continue;
        c.handled = true;
        any = true;
        // With a single port there is nothing to draw. The score of 1 is the same for each
        // deposit, so their amounts decide.
        if (ports.size() == 1) {
            c.port = ports.front();
            c.score = 1;
            continue;
        }
        std::vector<std::optional<std::int64_t>> costs(ports.size());
        std::int64_t number = 0;
        std::int64_t sum = 0;
        for (std::size_t j = 0; j < ports.size(); ++j) {
            if (!floods[j].takes_part) continue;
            if (zone.class_ == Resource::Amber) {
                auto beside = best_adjacent_water(scene, floods[j].flood, c.cell.x, c.cell.y);
                if (!beside) {
                    c.port = no_object;
                    c.score = 0;
                    continue;
                }
                c.cell = *beside;
            }
            // A port with 2 ships and flood values of 12 at the deposit and 2 at its own water
            // costs 40 + 10 * 10 = 140.
            const std::int64_t cost =
                floods[j].penalty +
                10 * (std::int64_t{flood_at(scene, floods[j].flood, c.cell.x, c.cell.y)} -
                      flood_at(scene, floods[j].flood, floods[j].water.x, floods[j].water.y));
            costs[j] = cost;
            smallest = smallest ? std::min(*smallest, cost) : cost;
            largest = largest ? std::max(*largest, cost) : cost;
            ++number;
            sum += cost;
        }
        if (number == 0) continue;
        // Turns costs into weights, cheap ports weighing most. If the first deposit has costs 100
        // and 300, the bound is 400, the total 2 * 400 - 400 = 400 and the weights 300 and 100, so
        // one draw takes the nearer port for 300 of the 400 remainders.
        const std::int64_t bound = *smallest + *largest;
        const std::int64_t total = number * bound - sum;
        if (total < 1) {
            c.port = no_object;
            c.score = 0;
            continue;
        }
        std::vector<std::int64_t> weights(ports.size(), 0);
        for (std::size_t j = 0; j < ports.size(); ++j)
            if (costs[j]) weights[j] = *costs[j] < 1 ? 0 : bound - *costs[j];
        std::optional<Drawn> best;
        // Of three draws the heaviest is kept, which favours good ports further without ruling out
        // the others. On equal weights the earlier draw stays.
        for (int k = 0; k < 3; ++k) {
            const std::size_t pick = weighted_pick(weights, total, navy_draw(scene)).value_or(0);
            const std::int64_t w = weights[pick];
            if (!best) {
                best = w < 1 ? Drawn{0, 0} : Drawn{pick, w};
            } else if (w > best->weight) {
                best = Drawn{pick, w};
            }
        }
        c.port = ports[best->index];
        c.score = best->weight;
    }
    if (!any) return 0;
    std::vector<std::int64_t> weights;
    std::int64_t total = 0;
    for (const DepositChoice& c : candidates) {
        weights.push_back(c.score + c.amount);
        total += weights.back();
    }
    if (total == 0) return 0;
    std::optional<Drawn> best;
    for (int k = 0; k < 3; ++k) {
        auto pick = weighted_pick(weights, total, navy_draw(scene));
        if (!pick) continue;
        const std::int64_t w = weights[*pick];
        if (!best) {
            if (w >= 0) best = Drawn{*pick, w};
        } else if (w > best->weight) {
            best = Drawn{*pick, w};
        }
    }
    if (!best) return 0;
    const DepositChoice& chosen = candidates[best->index];
    const Object& s = scene.objects[ship];
    const ObjectId id = s.id;
    // The deposit draw still serves a ship that cannot take more: it unloads at the port chosen
    // for that deposit.
    if (!is_gatherer(s) || free_holds(s) == 0)
        return finish_job(scene, zone, ship, unload_to(id, chosen.port), defer);
    Job job = gather_job(scene, id, chosen.deposit, with_port ? chosen.port : no_object);
    return finish_job(scene, zone, ship, job, defer);
}

// Takes the deposit with the lowest flood value from the ship, without drawing. Unlike
// scored_choice it also handles ships that do not gather, by giving them a gatherer to escort.
std::uint32_t simple_choice(Scene& scene, GatherZone& zone, std::size_t ship,
                            const std::vector<DepositEntry>& entries, bool with_port, bool defer) {
    auto flood = ship_wave(scene, ship);
    if (!flood) return 0;
    std::size_t taken = 0;
    // A single entry is taken without being measured.
    if (entries.size() > 1) {
        std::optional<std::int32_t> best;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Cell cell{entries[i].x, entries[i].y};
            if (zone.class_ == Resource::Amber) {
                auto beside = best_adjacent_water(scene, *flood, cell.x, cell.y);
                if (!beside) return 0;
                cell = *beside;
            }
            const std::int32_t v = flood_at(scene, *flood, cell.x, cell.y);
            // Strictly less, so the earlier entry wins a tie.
            if (!best || v < *best) {
                best = v;
                taken = i;
            }
        }
    }
    auto d = deposit_at(scene, {entries[taken].x, entries[taken].y});
    if (!d) return 0;
    const ObjectId deposit = scene.objects[*d].id;
    const ObjectId id = scene.objects[ship].id;
    if (kind_index(scene.objects[*d]) == 9) {
        auto port = choose_port(scene, zone, std::nullopt);
        const Object& s = scene.objects[ship];
        // Here any leviathan aboard is enough to go and unload, even with holds free, provided
        // that a port was found. Otherwise the ship gathers, with or without a port.
        if (port && (leviathan_aboard(s) || free_holds(s) == 0))
            return finish_job(scene, zone, ship, unload_to(id, *port), defer);
        finish_job(scene, zone, ship, gather_job(scene, id, deposit, port.value_or(no_object)),
                   defer);
        return 25;
    }
    if (!is_gatherer(scene.objects[ship])) {
        const ZoneShips split = split_zone_ships(scene, zone);
        if (!split.gatherers.empty()) {
            std::uint32_t v = navy_draw(scene);
            // Not zero, as the list was just found not to be empty, so the remainder below is
            // defined and v ends up as a valid index.
            const auto n = static_cast<std::uint32_t>(split.gatherers.size());
            if (v >= n) v %= n;
            start_escort(scene, zone, id, split.gatherers[v].first);
        }
        // No gather job was given, whether or not an escort started.
        return 0;
    }
    const bool full = free_holds(scene.objects[ship]) == 0;
    if (with_port) {
        if (auto port = choose_port(scene, zone, ship)) {
            if (full) return finish_job(scene, zone, ship, unload_to(id, *port), defer);
            finish_job(scene, zone, ship, gather_job(scene, id, deposit, *port), defer);
            return 25;
        }
    }
    // Reached when no port was wanted or none was found for this ship; a full ship then asks again
    // without naming itself, and gets no job if that fails too.
    if (full) {
        auto port = choose_port(scene, zone, std::nullopt);
        if (!port) return 0;
        return finish_job(scene, zone, ship, unload_to(id, *port), defer);
    }
    finish_job(scene, zone, ship, gather_job(scene, id, deposit, no_object), defer);
    return 25;
}

} // namespace

std::uint32_t choose_gather_job(Scene& scene, GatherZone& zone, std::size_t ship,
                                const std::vector<DepositEntry>& entries, bool with_port,
                                bool defer) {
    // Both helpers rely on this: they index the objects by ship without a check, and simple_choice
    // reads the first entry.
    if (entries.empty() || ship >= scene.objects.size() || !scene.objects[ship].ship) return 0;
    if (entries.size() >= 2 && is_gatherer(scene.objects[ship]) &&
        zone.class_ != Resource::Leviathan)
        return scored_choice(scene, zone, ship, entries, with_port, defer);
    return simple_choice(scene, zone, ship, entries, with_port, defer);
}

void start_along_route(Scene& scene, GatherZone& zone, std::size_t ship, ObjectId deposit,
                       ObjectId port) {
    if (!zone.route || zone.route->waypoints.empty() || ship >= scene.objects.size()) return;
    if ((deposit == no_object) == (port == no_object)) return;
    // A copy, since the zone is handed on for writing while the waypoints are still in use.
    const std::vector<Cell> waypoints = zone.route->waypoints;
    std::size_t start = 0;
    std::int8_t dir = deposit != no_object ? 1 : -1;
    if (waypoints.size() >= 2) {
        const Object* target = object_by_id(scene.objects, deposit != no_object ? deposit : port);
        if (target == nullptr) return;
        Cell from{};
        if (deposit != no_object) {
            from = deposit_cell(*target);
        } else {
            if (!is_building_like(*target)) return;
            from = target->cell;
        }
        const Object& s = scene.objects[ship];
        const bool deep = s.ship && needs_clear_water(s.ship->kind);
        const auto flood = water_reach(scene, from.x, from.y, deep, 5000);
        if (!flood) return;
        const std::int32_t first =
            flood_at(scene, *flood, waypoints.front().x, waypoints.front().y);
        const std::int32_t last = flood_at(scene, *flood, waypoints.back().x, waypoints.back().y);
        // The flood starts at the target. With 40 at the front and 25 at the back the ship starts
        // at the back and runs the list in reverse; a tie starts at the front.
        if (last < first) {
            start = waypoints.size() - 1;
            dir = -1;
        } else {
            start = 0;
            dir = 1;
        }
    }
    const Object& s = scene.objects[ship];
    const Cell at = position_cell(s);
    const Cell begin = waypoints[start];
    // One cell off on either axis still counts as being there. The subtraction is done in 64 bits
    // so that it cannot overflow.
    const bool far =
        std::abs(std::int64_t{at.x} - begin.x) > 1 || std::abs(std::int64_t{at.y} - begin.y) > 1;
    if (waypoints.size() == 1 || far) {
        send_move(scene, s.id, begin);
        note_zone_waypoint(scene, zone, ship, {-1, -1}, false, dir);
        return;
    }
    // In range either way: there are at least two waypoints here, and the start is the first with
    // a positive dir or the last with a negative one.
    const std::size_t next = dir > 0 ? start + 1 : start - 1;
    send_move(scene, s.id, waypoints[next]);
    note_zone_waypoint(scene, zone, ship, waypoints[next], false, dir);
}

// An empty result means that the group has no behaviour set or that its fleet or flotilla cannot
// be found; start_escort treats both alike.
std::optional<TargetFilter> group_behaviour(const Scene& scene, const GatherZone& zone) {
    if (std::holds_alternative<ZoneGroup::Human>(zone.group.value)) return zone.behaviour;
    auto filter =
        [](const std::optional<std::array<std::uint32_t, 3>>& b) -> std::optional<TargetFilter> {
        if (!b) return std::nullopt;
        return TargetFilter{(*b)[0], (*b)[1], (*b)[2]};
    };
    if (const auto* brain = std::get_if<ZoneGroup::Brain>(&zone.group.value)) {
        if (!scene.script.brain || brain->fleet >= scene.script.brain->fleets.size())
            return std::nullopt;
        return filter(scene.script.brain->fleets[brain->fleet].behaviour);
    }
    // Human and Brain groups have returned by now. std::get throws on anything but a Computer, so
    // a new kind of group needs its own branch above.
    const auto& computer = std::get<ZoneGroup::Computer>(zone.group.value);
    if (!scene.computer.computers) return std::nullopt;
    for (const Computer& player : scene.computer.computers->players) {
        if (side_code(player.owner) != computer.side) continue;
        if (computer.flotilla >= player.flotillas.size()) return std::nullopt;
        return filter(player.flotillas[computer.flotilla].behaviour);
    }
    return std::nullopt;
}

void start_escort(Scene& scene, GatherZone& zone, ObjectId warship, ObjectId ward) {
    queue(scene, Order{Order::Follow{warship, ward, 2}});
    auto it = std::find_if(zone.escorts.begin(), zone.escorts.end(),
                           [warship](const GatherZone::Escort& e) { return e.ship == warship; });
    // A ship that is already an escort changes its ward and keeps its state and target, so no ship
    // gets a second record here.
    if (it != zone.escorts.end())
        it->ward = ward;
    else
        zone.escorts.push_back({warship, ward, EscortState::New, no_object});
    if (std::holds_alternative<ZoneGroup::Computer>(zone.group.value)) return;
    // A behaviour set for the group is left to stand; just a warship without one gets this
    // command.
    if (!group_behaviour(scene, zone))
        queue(scene,
              Order{Order::BehaviourCommand{warship, 1, 0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU}});
}

void resume_escort(Scene& scene, GatherZone& zone, std::size_t escort) {
    if (escort >= zone.escorts.size()) return;
    GatherZone::Escort& e = zone.escorts[escort];
    // The target is dropped together with the change of state, and the ward is kept, so the ship
    // returns to the one it was guarding.
    e.state = EscortState::Following;
    e.target = no_object;
    queue(scene, Order{Order::Follow{e.ship, e.ward, 2}});
}

} // namespace saltmarch
