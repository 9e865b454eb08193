/*
 * Finds the port where a ship can bring its catch, sends it there, and measures how near to a site
 * a cell must lie. A player's order names the port, while a ship sent on by head_for_port gets the
 * one that costs least to sail to among the listed candidates. Either way a route is planned to
 * the port's water point first, and only when one exists does the ship get a Gather task in its
 * ToPort phase, an entry in the port_bound memo and the route. Apart from that, site_reach
 * measures a site's ring once and within_reach tests cells against it.
 */
#include "game/scene/economy/unload.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace saltmarch {

namespace {

constexpr std::string_view choose_port_text = "Choose one of your ports";
constexpr std::string_view nothing_to_unload = "The ship has nothing to unload";
constexpr std::string_view cannot_reach = "The ship cannot reach it";

// Cells off the map or past the end of the mask read as 0, so callers may probe neighbours of an
// edge cell without a test of their own.
std::uint8_t water_at(const Scene& scene, Cell c) {
    if (!in_map(scene, c)) return 0;
    std::size_t i =
        static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * std::size_t{scene.width()};
    return i < scene.map.masks.sea.size() ? scene.map.masks.sea[i] : 0;
}

// A cell is 64 units wide, so cell (2, 0) has its centre at (160, 32).
Point centre_point(Cell c) {
    return {static_cast<float>(c.x) * 64.0F + 32.0F, static_cast<float>(c.y) * 64.0F + 32.0F};
}

Cell moved(Cell c, Cell step) {
    return {c.x + step.x, c.y + step.y};
}

} // namespace

bool building_busy(const Object& object) {
    return object.asleep.has_value();
}

std::optional<std::uint32_t> facing_word(const Object& object) {
    if (object.record.fields.size() < 11) return std::nullopt;
    return object.record.fields[10];
}

std::optional<Cell> quay_cell(const Object& object) {
    if (!is_building_like(object)) return std::nullopt;
    auto facing = facing_word(object);
    // facing_steps has nine entries, so a larger word must be turned away before it indexes the
    // table. The sea mask is not consulted here, unlike in dock_water_cell.
    if (!facing || *facing > 8) return std::nullopt;
    return moved(object.cell, facing_steps[*facing]);
}

bool serves_as_port(const std::vector<Object>& objects, std::size_t ship, std::size_t port) {
    if (ship >= objects.size() || port >= objects.size()) return false;
    const Object& s = objects[ship];
    const Object& p = objects[port];
    if (s.owner != p.owner) return false;
    // Number 64 serves the barbarian side alone and number 57 the others; only the latter is also
    // tested for being busy.
    if (barbarian_number(p) == 64u && p.owner == barbarian_side) return true;
    return building_number(p) == 57u && p.owner != barbarian_side && !building_busy(p);
}

std::optional<Cell> dock_water_cell(const Scene& scene, std::size_t building) {
    if (building >= scene.objects.size()) return std::nullopt;
    const Object& o = scene.objects[building];
    auto type = building_number(o);
    if (!type || !is_waterside(*type)) return std::nullopt;
    auto facing = facing_word(o);
    // Only the four straight facings give a dock cell. The diagonals, which are the odd words, and
    // 8, the building's own cell, give none.
    if (!facing || (*facing != 0 && *facing != 2 && *facing != 4 && *facing != 6))
        return std::nullopt;
    Cell c = moved(o.cell, facing_steps[*facing]);
    // The mask must be exactly 1 here, whereas site_reach takes any value but 0 as water.
    if (water_at(scene, c) != 1) return std::nullopt;
    return c;
}

// The index must be valid, as it is not tested here. Where neither a quay nor a dock cell can be
// had, the object's own position is the answer, so a caller still gets a point and learns from the
// route search whether it can be reached.
Point port_water_point(const Scene& scene, std::size_t object) {
    const Object& o = scene.objects[object];
    if (barbarian_number(o) == 64u) {
        if (auto quay = quay_cell(o)) return centre_point(*quay);
    }
    if (auto c = dock_water_cell(scene, object)) return centre_point(*c);
    return {o.x, o.y};
}

std::vector<PortCandidate> port_candidates(const Scene& scene) {
    std::vector<PortCandidate> ports;
    port_candidates(scene, ports);
    return ports;
}

void port_candidates(const Scene& scene, std::vector<PortCandidate>& ports) {
    ports.clear();
    // Only a building or a barbarian camp serves as a port: the walk reads
    // those two kinds' kept places, in list order, and leaves the ships and
    // the rest unread.
    const std::size_t buildings = kind_number<ObjectKind::Building>();
    const std::size_t camps = kind_number<ObjectKind::Barbarian>();
    visit_kinds(scene.objects, buildings, camps, [&](const Object& o) {
        std::optional<Cell> cell;
        bool barbarian = false;
        if (barbarian_number(o) == 64u) {
            cell = o.cell;
            barbarian = true;
        } else if (building_number(o) == 57u && !building_busy(o)) {
            cell = quay_cell(o);
        }
        // Dropping cells off the map here lets nearest_own_port turn a candidate's cell into an
        // index without meeting negative coordinates.
        if (!cell || !in_map(scene, *cell)) return;
        ports.push_back({o.id, o.owner, *cell, barbarian});
    });
}

std::optional<ObjectId> nearest_own_port(const Scene& scene, std::size_t ship,
                                         std::span<const PortCandidate> ports) {
    if (ship >= scene.objects.size()) return std::nullopt;
    const Object& s = scene.objects[ship];
    if (!s.owner || !s.ship) return std::nullopt;
    const bool barbarian = *s.owner == barbarian_side;
    // The owner alone is not enough: a barbarian ship takes only barbarian ports, and another
    // side's ship only the ordinary kind, as serves_as_port also demands.
    const auto own = [&](const PortCandidate& p) {
        return p.owner == s.owner && p.barbarian == barbarian;
    };
    const auto first = std::find_if(ports.begin(), ports.end(), own);
    if (first == ports.end()) return std::nullopt;
    Cell at = position_cell(s);
    // A lone port is the nearest however far it lies: the flood over the
    // whole sea is only needed to weigh two or more, and to refuse a ship
    // off the sea, as the flood would.
    if (std::none_of(first + 1, ports.end(), own))
        return sea_view(scene).inside(at) ? std::optional<ObjectId>{first->id} : std::nullopt;
    const auto wave = water_reach(scene, at.x, at.y, needs_clear_water(s.ship->kind), 5000);
    if (!wave) return std::nullopt;
    auto value = [&](Cell c) -> std::int32_t {
        std::size_t i = static_cast<std::size_t>(c.x) +
                        static_cast<std::size_t>(c.y) * std::size_t{scene.width()};
        // A cell past the end of the wave reads 0, which makes its cost the whole value at the
        // ship.
        return i < wave->size() ? (*wave)[i] : 0;
    };
    std::int32_t here = in_map(scene, at) ? value(at) : 0;
    std::optional<ObjectId> best;
    std::int32_t best_cost = 0;
    for (auto p = first; p != ports.end(); ++p) {
        if (!own(*p)) continue;
        // The cost is the drop in the wave's value from the ship's cell to the port's: 5000 here
        // and 4960 there would cost 40.
        std::int32_t cost = here - value(p->cell);
        // The comparison is strict, so of two ports at equal cost the one earlier in the list
        // wins.
        if (!best || cost < best_cost) {
            best = p->id;
            best_cost = cost;
        }
    }
    return best;
}

std::optional<ObjectId> nearest_own_port(const Scene& scene, std::size_t ship) {
    return nearest_own_port(scene, ship, port_candidates(scene));
}

Refusal order_unload(Scene& scene, ObjectId ship, ObjectId port, std::uint8_t prio) {
    auto s = find_object(scene.objects, ship);
    if (!s) return refuse(texts::no_such_ship);
    auto p = find_object(scene.objects, port);
    if (!p) return refuse(choose_port_text);
    const Object& so = scene.objects[*s];
    if (!so.ship) return refuse(nothing_to_unload);
    // Less than one whole unit of cargo counts as empty, but a single treasure or hero aboard is
    // enough to unload.
    if (so.ship->cargo < 1.0F && so.ship->treasures.empty() && so.ship->heroes.empty())
        return refuse(nothing_to_unload);
    const Object& po = scene.objects[*p];
    if (building_number(po) && !po.combat && !po.owner) return refuse("");
    return route_to_port(scene, *s, *p, prio);
}

// The object at `ship` must have its ship part: order_unload tests for it beforehand, while
// serves_as_port compares only owners and the port's kind.
Refusal route_to_port(Scene& scene, std::size_t ship, std::size_t port, std::uint8_t prio) {
    if (!serves_as_port(scene.objects, ship, port)) return refuse(choose_port_text);
    Object& s = scene.objects[ship];
    ObjectId deposit = s.ship->last_deposit;
    if (s.ship->task) {
        // The deposit of a running Gather task takes precedence over last_deposit, so the new task
        // carries on the place the ship was working.
        if (const auto* g = std::get_if<Task::Gather>(&s.ship->task->value)) deposit = g->deposit;
    }
    Point target = port_water_point(scene, port);
    // The route is found before the ship is changed, so a refusal leaves its old task, port and
    // priority as they were.
    auto route = route_near_cell(scene, ship, target.x, target.y);
    if (!route) return refuse(cannot_reach);
    ObjectId port_id = scene.objects[port].id;
    Ship& sh = *scene.objects[ship].ship;
    sh.task = Task{Task::Gather{deposit, GatherPhase{GatherPhase::ToPort{port_id}}}};
    sh.order_tag = 1;
    // The right of way is one byte: 255 wraps to 0.
    sh.priority = static_cast<std::uint8_t>(prio + 1U);
    sh.home_port = port_id;
    sh.berth_wait = 0;
    scene.memos.port_bound.sent(scene.objects[ship].id);
    set_route(scene, ship, std::move(*route));
    return std::nullopt;
}

void head_for_port(Scene& scene, std::size_t ship, ObjectId deposit,
                   std::span<const PortCandidate> ports, std::optional<RouteHazards>& hazards) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return;
    if (auto port = nearest_own_port(scene, ship, ports)) {
        if (auto p = find_object(scene.objects, *port)) {
            Point target = port_water_point(scene, *p);
            // Hazards are gathered at the first ship that has a port to sail to, and later calls
            // with the same optional reuse them.
            if (!hazards) hazards = route_hazards(scene);
            const Object& s = scene.objects[ship];
            auto route = plan_route(scene, ship, s.x, s.y, target.x, target.y, {},
                                    RouteMode::NearestOpen, 0, *hazards);
            if (route) {
                // Unlike route_to_port, this leaves order_tag, priority, home_port and berth_wait
                // as they are.
                scene.objects[ship].ship->task =
                    Task{Task::Gather{deposit, GatherPhase{GatherPhase::ToPort{*port}}}};
                scene.memos.port_bound.sent(scene.objects[ship].id);
                set_route(scene, ship, std::move(*route));
                return;
            }
        }
    }
    // Reached when no port was chosen, its id is no longer in the list, or no route was found.
    scene.objects[ship].ship->task.reset();
}

void head_for_port(Scene& scene, std::size_t ship, ObjectId deposit) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return;
    std::optional<RouteHazards> hazards;
    head_for_port(scene, ship, deposit, port_candidates(scene), hazards);
}

SiteReach site_reach(const Scene& scene, std::size_t object) {
    const Object& o = scene.objects[object];
    SiteReach r;
    if (!o.ship && is_building_like(o)) {
        r.x = o.cell.x;
        r.y = o.cell.y;
        auto type = building_number(o);
        // Numbers 50 and 51 cover two cells each way from their own cell; anything else covers
        // one.
        r.size = (type == 50u || type == 51u) ? 2 : 1;
    } else {
        Cell c = position_cell(o);
        r.x = c.x;
        r.y = c.y;
        r.size = 1;
    }
    // This value stands when no water lies within four cells.
    r.ring = 1;
    // The search widens square by square and stops at the first that touches water. For a site of
    // size 2 at (10, 10), distance 1 runs from 9 to 12 on both axes.
    for (std::int32_t d = 1; d <= 4; ++d) {
        std::int32_t x0 = r.x - d;
        std::int32_t y0 = r.y - d;
        std::int32_t x1 = r.x + r.size - 1 + d;
        std::int32_t y1 = r.y + r.size - 1 + d;
        bool water = false;
        for (std::int32_t y = y0; y <= y1 && !water; ++y)
            for (std::int32_t x = x0; x <= x1 && !water; ++x) {
                // Only the edge of the square is read: what lies inside is the footprint or was
                // covered by a smaller distance.
                if (x != x0 && x != x1 && y != y0 && y != y1) continue;
                water = water_at(scene, {x, y}) != 0;
            }
        if (water) {
            r.ring = d;
            break;
        }
    }
    return r;
}

// The distance is the larger of the two axis gaps, so diagonals count as one step, and the
// footprint itself is at 0. With x 10, size 2 and ring 1, column 12 is within reach and 13 is not.
// The 64-bit arithmetic keeps extreme coordinates from overflowing.
bool within_reach(const SiteReach& reach, Cell cell) {
    auto outside = [](std::int64_t v, std::int64_t lo, std::int64_t hi) -> std::int64_t {
        if (v < lo) return lo - v;
        if (v > hi) return v - hi;
        return 0;
    };
    std::int64_t dx = outside(cell.x, reach.x, std::int64_t{reach.x} + reach.size - 1);
    std::int64_t dy = outside(cell.y, reach.y, std::int64_t{reach.y} + reach.size - 1);
    return std::max(dx, dy) <= reach.ring;
}

} // namespace saltmarch
