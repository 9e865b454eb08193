/*
 * Keeps the records of the group commands in scene.groups, where a command is found only by its
 * exact set of ships. A new command starts in take_or_release: it either takes over the state of
 * the record its ships form or detaches them and draws a fresh serial. The finders hand out
 * positions in the record lists, which hold only until a record is erased from that list. Routes
 * keep each cell once, with a progress entry per ship that next_waypoint reads and set_ship_goal
 * writes. Orders are only queued in the scene's outbox.
 */
#include "game/scene/movement/group_commands.hpp"

#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

// Takes a copy, so the caller's order stays. The sort must come first because std::unique drops
// only adjacent repeats: 7, 3, 7 becomes 3, 7.
std::vector<ObjectId> sorted_unique(std::vector<ObjectId> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The accessor picks the ship list out of a record, so one search serves all record kinds. The
// first match in list order wins.
template <typename List, typename Ships>
std::optional<std::size_t> find_in(const List& list, const std::vector<ObjectId>& ids,
                                   Ships ships) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (same_ships(ships(list[i]), ids)) return i;
    return std::nullopt;
}

// Notice 311 for each of the record's ships among the ids, then those ships
// go.
template <typename Record>
void take_away(Record& record, const std::vector<ObjectId>& ids, std::uint32_t tick) {
    // The notices are written before the erase, which would lose the ids they carry.
    for (ObjectId ship : record.ships)
        if (holds(ids, ship)) record.notices.push_back({notice::taken_away, tick, ship, 0});
    std::erase_if(record.ships, [&](ObjectId ship) { return holds(ids, ship); });
}

// A record without ships could never be found again, since same_ships matches no empty set.
// Erasing shifts the records behind it, so positions found earlier no longer hold.
template <typename List>
void drop_empty(List& list) {
    std::erase_if(list, [](const auto& record) { return record.ships.empty(); });
}

} // namespace

std::vector<ObjectId> living_ids(const Scene& scene, const std::vector<ObjectId>& ids) {
    std::vector<ObjectId> living;
    for (ObjectId id : ids) {
        const Object* object = object_by_id(scene.objects, id);
        if (object != nullptr && object->ship) living.push_back(id);
    }
    return living;
}

// Objects that are not ships count here too, unlike in living_ids. Skipped ids leave no gap, so a
// cell's position need not match that of its id.
std::vector<Cell> collect_patrol_members(const Scene& scene, const std::vector<ObjectId>& ids) {
    std::vector<Cell> cells;
    for (ObjectId id : ids)
        if (const Object* object = object_by_id(scene.objects, id))
            cells.push_back(position_cell(*object));
    return cells;
}

// Ids 5, 3, 5 match a record of 3, 5 in either order. An empty selection matches nothing, not even
// an empty record.
bool same_ships(const std::vector<ObjectId>& record, const std::vector<ObjectId>& ids) {
    const std::vector<ObjectId> wanted = sorted_unique(ids);
    if (wanted.empty()) return false;
    std::vector<ObjectId> have = record;
    std::sort(have.begin(), have.end());
    return have == wanted;
}

// Looks at all gather zones, whereas take_group_command accepts only those that pass human_zone.
std::optional<std::size_t> find_gather_zone(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.gather_zones, ids, [](const GatherZone& r) { return r.ships; });
}
std::optional<std::size_t> find_human_attack(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.human_attacks, ids, [](const HumanAttack& r) { return r.ships; });
}
std::optional<std::size_t> find_fleet_attack(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.fleet_attacks, ids, [](const FleetAttack& r) { return r.ships; });
}
std::optional<std::size_t> find_waypoint_move(const Scene& scene,
                                              const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.waypoint_moves, ids, [](const WaypointMove& r) { return r.ships; });
}
std::optional<std::size_t> find_human_guard(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.human_guards, ids, [](const HumanGuard& r) { return r.ships; });
}
std::optional<std::size_t> find_human_found(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.human_founds, ids, [](const HumanFound& r) { return r.ships; });
}
std::optional<std::size_t> find_human_group(const Scene& scene, const std::vector<ObjectId>& ids) {
    return find_in(scene.groups.human_groups, ids, [](const HumanGroup& r) { return r.ships; });
}

// The pointer leads into the scene's record and holds only while that list is unchanged. The first
// matching kind decides: if its record has no route the result is null, and later kinds are not
// asked.
const Route* group_route(const Scene& scene, const std::vector<ObjectId>& ids) {
    const auto& g = scene.groups;
    const auto of = [](const std::optional<Route>& route) { return route ? &*route : nullptr; };
    if (auto i = find_gather_zone(scene, ids)) return of(g.gather_zones[*i].route);
    if (auto i = find_fleet_attack(scene, ids)) return of(g.fleet_attacks[*i].route);
    if (auto i = find_human_attack(scene, ids)) return of(g.human_attacks[*i].route);
    if (auto i = find_waypoint_move(scene, ids)) return &g.waypoint_moves[*i].route;
    return nullptr;
}

std::optional<TakenCommand> take_group_command(Scene& scene, const std::vector<ObjectId>& ids) {
    auto& g = scene.groups;
    // The state arrives by value, copied before the erase; the callers' references into the list
    // are invalid after it.
    const auto take = [](auto& list, std::size_t i, TakenCommand taken) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return taken;
    };
    // Searched by hand instead of with find_gather_zone, so that a zone failing human_zone is
    // passed over and a later one with the same ships can still match. The check also has to
    // precede std::get, which throws for any other kind of group.
    for (std::size_t i = 0; i < g.gather_zones.size(); ++i) {
        const GatherZone& z = g.gather_zones[i];
        if (!human_zone(z) || !same_ships(z.ships, ids)) continue;
        return take(
            g.gather_zones, i,
            {std::get<ZoneGroup::Human>(z.group.value).serial, z.elapsed, z.behaviour, z.route});
    }
    // An attack zone hands over no behaviour, and a kept group at the end no route; the new
    // command gets those fields empty.
    if (auto i = find_human_attack(scene, ids)) {
        const HumanAttack& r = g.human_attacks[*i];
        return take(g.human_attacks, *i, {r.serial, r.elapsed, std::nullopt, r.route});
    }
    if (auto i = find_fleet_attack(scene, ids)) {
        const FleetAttack& r = g.fleet_attacks[*i];
        return take(g.fleet_attacks, *i, {r.serial, r.elapsed, r.behaviour, r.route});
    }
    if (auto i = find_waypoint_move(scene, ids)) {
        const WaypointMove& r = g.waypoint_moves[*i];
        return take(g.waypoint_moves, *i, {r.serial, r.elapsed, r.behaviour, r.route});
    }
    if (auto i = find_human_guard(scene, ids)) {
        const HumanGuard& r = g.human_guards[*i];
        return take(g.human_guards, *i, {r.serial, r.elapsed, r.behaviour, r.route});
    }
    if (auto i = find_human_found(scene, ids)) {
        const HumanFound& r = g.human_founds[*i];
        return take(g.human_founds, *i, {r.serial, r.elapsed, r.behaviour, r.route});
    }
    if (auto i = find_human_group(scene, ids)) {
        const HumanGroup& r = g.human_groups[*i];
        return take(g.human_groups, *i, {r.serial, r.elapsed, r.behaviour, std::nullopt});
    }
    return std::nullopt;
}

void order_keep_group(Scene& scene, const std::vector<ObjectId>& ships) {
    const std::vector<ObjectId> living = living_ids(scene, ships);
    // This check must come before take_or_release, which would otherwise take out the very group
    // that is to stay.
    if (living.empty() || find_human_group(scene, living)) return;
    const TakenCommand taken = take_or_release(scene, living);
    scene.groups.human_groups.push_back(
        {taken.serial, living, taken.elapsed, taken.behaviour, std::nullopt});
}

// The counter is raised before it is read, so the serial returned equals the stored one: 41 stored
// gives 42.
std::uint32_t next_zone_serial(Scene& scene) {
    scene.groups.zone_serial = wrapping_add(scene.groups.zone_serial, 1);
    return scene.groups.zone_serial;
}

// Ships that formed a command are not passed to release_ships, and no serial is used up. Otherwise
// the counter starts at 0, with neither behaviour nor route.
TakenCommand take_or_release(Scene& scene, const std::vector<ObjectId>& ids) {
    if (auto taken = take_group_command(scene, ids)) return *taken;
    release_ships(scene, ids);
    return {next_zone_serial(scene), 0, std::nullopt, std::nullopt};
}

// Empty records go only after the loop, as erasing inside it would invalidate the iteration. A
// record that loses its last ship goes together with the notices just added to it.
void drop_from_human_attacks(Scene& scene, const std::vector<ObjectId>& ids) {
    for (HumanAttack& a : scene.groups.human_attacks)
        take_away(a, ids, scene.tick.ticks);
    drop_empty(scene.groups.human_attacks);
}

// The same two steps as for the attack zones. Positions from find_waypoint_move must be looked up
// again afterwards.
void drop_from_waypoint_moves(Scene& scene, const std::vector<ObjectId>& ids) {
    for (WaypointMove& m : scene.groups.waypoint_moves)
        take_away(m, ids, scene.tick.ticks);
    drop_empty(scene.groups.waypoint_moves);
}

RouteInsert insert_route_cell(Route& route, Cell cell, std::optional<std::size_t> at) {
    // A cell occurs at most once among the waypoints added here, so waypoint_index can name a
    // waypoint by its cell alone.
    if (auto i = waypoint_index(route, cell)) return {false, *i};
    // Routes read back from a save may lack their numbers.
    route.numbers.resize(route.waypoints.size(), 0);
    // A position past the end appends: 9 on a route of three becomes 3.
    const std::size_t p = std::min(at.value_or(route.waypoints.size()), route.waypoints.size());
    // The number follows the order of adding, not the place: inserting at 1 into numbers 0, 1, 2
    // gives 0, 3, 1, 2. It is a byte, so the 257th waypoint gets 0 again.
    const auto number = static_cast<std::uint8_t>(route.waypoints.size());
    const auto offset = static_cast<std::ptrdiff_t>(p);
    route.waypoints.insert(route.waypoints.begin() + offset, cell);
    route.numbers.insert(route.numbers.begin() + offset, number);
    return {true, p};
}

void insert_shown_waypoint(Scene& scene, Route& route, const std::vector<ObjectId>& ships,
                           Cell cell) {
    if (insert_route_cell(route, cell).added)
        scene.tick.view_events.push_back({ViewEvent::WaypointShown{ships, cell}});
}

// The pointer may dangle once set_ship_goal adds or removes an entry.
const Progress* progress_of(const Route& route, ObjectId ship) {
    for (const Progress& p : route.progress)
        if (p.ship == ship) return &p;
    return nullptr;
}

std::optional<std::size_t> waypoint_index(const Route& route, Cell cell) {
    const auto it = std::find(route.waypoints.begin(), route.waypoints.end(), cell);
    if (it == route.waypoints.end()) return std::nullopt;
    return static_cast<std::size_t>(it - route.waypoints.begin());
}

bool set_ship_goal(Route& route, ObjectId ship, Cell ship_cell, Cell goal, bool remove,
                   std::int8_t dir) {
    auto [x, y] = ship_cell;
    auto [gx, gy] = goal;
    // Widened to 64 bits so that the difference of two far-apart cells cannot overflow. The
    // distance is the longer axis plus half the shorter, rounded down: (1, 1) gives 1 and counts
    // as reached, (2, 1) gives 2 and does not.
    const std::int64_t dx = std::abs(std::int64_t{x} - gx);
    const std::int64_t dy = std::abs(std::int64_t{y} - gy);
    // The exact (2, 2) diagonal counts 2, whatever the octagon says.
    const std::int64_t distance =
        dx == 2 && dy == 2 ? 2 : (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
    auto it = std::find_if(route.progress.begin(), route.progress.end(),
                           [&](const Progress& p) { return p.ship == ship; });
    // A ship without an entry is appended even when remove is set.
    if (it == route.progress.end()) {
        route.progress.push_back({ship, dir, goal});
        route.count = static_cast<std::int32_t>(route.progress.size());
        return distance < 2;
    }
    // Removal reports false even for a ship standing at the goal. Ships going round (±2) keep
    // their entry and fall through to the update.
    if (remove && it->dir != 2 && it->dir != -2) {
        route.progress.erase(it);
        // A saved count may already be 0.
        route.count = std::max(route.count - 1, 0);
        return false;
    }
    it->at = goal;
    // A direction of 0 keeps the one the ship already had.
    if (dir != 0) it->dir = dir;
    return distance < 2;
}

// With four waypoints, direction 1 ends after index 3, direction 2 goes on to 0 as wrapped, and
// direction -2 goes from 0 to 3. A ship without an entry counts as direction 0 and walks backwards
// like a negative one.
std::optional<NextWaypoint> next_waypoint(const Route& route, ObjectId ship, std::size_t i,
                                          bool allow_wrap) {
    const Progress* p = progress_of(route, ship);
    const std::int8_t dir = p != nullptr ? p->dir : 0;
    const std::size_t n = route.waypoints.size();
    if (dir > 0) {
        if (i + 1 < n) return NextWaypoint{i + 1, false};
        if (allow_wrap && dir == 2 && n > 0) return NextWaypoint{0, true};
        return std::nullopt;
    }
    if (i > 0 && i <= n) return NextWaypoint{i - 1, false};
    // Without the n > 0 test, n - 1 would underflow on an empty route.
    if (allow_wrap && dir == -2 && n > 0) return NextWaypoint{n - 1, true};
    return std::nullopt;
}

void note_waypoint_reached(Scene& scene, std::size_t move, std::size_t ship_index, Cell goal,
                           bool remove, std::int8_t dir) {
    if (move >= scene.groups.waypoint_moves.size() || ship_index >= scene.objects.size()) return;
    WaypointMove& record = scene.groups.waypoint_moves[move];
    const Object& ship = scene.objects[ship_index];
    // The ship's progress is updated in any case; the result decides only whether the move gets
    // its notice.
    if (set_ship_goal(record.route, ship.id, position_cell(ship), goal, remove, dir))
        record.notices.push_back(
            {notice::reached_cell, scene.tick.ticks, ship.id, cell_index(scene, goal)});
}

// At width 64, cell (5, 2) gives 133, and index_cell turns 133 back into (5, 2). The arithmetic is
// modulo 2^32, so a cell outside the map may come back as a different one.
std::uint32_t cell_index(const Scene& scene, Cell cell) {
    return wrapping_add(static_cast<std::uint32_t>(cell.x),
                        wrapping_mul(static_cast<std::uint32_t>(cell.y), scene.width()));
}

Cell index_cell(const Scene& scene, std::uint32_t index) {
    const std::uint32_t w = scene.width();
    // Guards the division and remainder below against a map of width 0.
    if (w == 0) return {0, 0};
    return {static_cast<std::int32_t>(index % w),
            saturating_cast<std::int32_t>(static_cast<double>(index / w))};
}

// Tests the combined index, not x and y apart. On a 64 by 64 map (0, 0) gives 0 and fails, while
// (63, 63) gives 4095 and passes.
bool index_in_map(const Scene& scene, Cell cell) {
    const std::int64_t w = scene.width();
    const std::int64_t index = std::int64_t{cell.y} * w + cell.x;
    return index > 0 && index < w * std::int64_t{scene.height()};
}

// Cells are 64 units wide, so x = 200 lies in cell 3; truncation puts x = -30 in cell 0.
Cell targeting_cell(const Object& object) {
    if (is_building_like(object)) return object.cell;
    return {saturating_cast<std::int32_t>(object.x * (1.0F / 64.0F)),
            saturating_cast<std::int32_t>(object.y * (1.0F / 64.0F))};
}

Point cell_point(Cell cell) {
    return {cell_centre(cell.x), cell_centre(cell.y)};
}

// Nation 2, player 1 gives 9. Only the low byte is kept, so nation 65 gives the same code as
// nation 1.
std::uint32_t side_code(Side side) {
    return wrapping_add(wrapping_mul(side.nation, 4), side.player) & 0xFFU;
}

// The stream is seeded on the first draw and then kept in the scene, so adding or reordering calls
// changes the later values.
std::uint32_t navy_draw(Scene& scene) {
    if (!scene.tick.navy_lcg)
        scene.tick.navy_lcg = RngState{ensure_rnd_init(scene.tick.rnd_init, scene.tick.rng)};
    return draw(*scene.tick.navy_lcg);
}

const Object* living_ship(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    return object != nullptr && object->ship ? object : nullptr;
}

// Nothing happens to the ship yet; code that runs before the order phase still sees its old state.
void send_order(Scene& scene, Order order) {
    scene.orders.outbox.push_back(std::move(order));
}

void send_move(Scene& scene, ObjectId ship, Cell cell) {
    const Point p = cell_point(cell);
    send_order(scene, Order{Order::Move{ship, p.x, p.y}});
}

} // namespace saltmarch
