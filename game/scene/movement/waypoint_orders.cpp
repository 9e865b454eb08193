// Waypoint moves and patrols: ships sent along a route of waypoints, given one
// by one (ShiftMove) or as a patrol between a point and where they are.

#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

namespace {

// A new record of shift moves (way 1) or a patrol (way 2) for the ships,
// taking over or releasing the commands they had, with its first cell.
WaypointMove new_waypoint_move(Scene& scene, const std::vector<ObjectId>& living, Cell cell,
                               std::int8_t way, bool shown) {
    // The new record keeps the serial, elapsed count and behaviour handed back here, so this has
    // to run before the record is built; only the made tick, cell, way and route are fresh.
    const TakenCommand taken = take_or_release(scene, living);
    WaypointMove move{.serial = taken.serial,
                      .ships = living,
                      .notices = {},
                      .elapsed = taken.elapsed,
                      .made = scene.tick.ticks,
                      .cell = cell,
                      .way = way,
                      .route = {},
                      .behaviour = taken.behaviour};
    // Shift moves insert through the shown variant, which also needs the scene and the ships; a
    // patrol puts the bare cell into the route.
    if (shown)
        insert_shown_waypoint(scene, move.route, living, cell);
    else
        insert_route_cell(move.route, cell);
    return move;
}

// Adds a waypoint to a command whose route is optional. The first one creates an empty route;
// later ones extend it, and the command's other fields stay as they are.
void append_waypoint(Scene& scene, std::optional<Route>& route, const std::vector<ObjectId>& living,
                     Cell cell) {
    if (!route) route = Route{};
    insert_shown_waypoint(scene, *route, living, cell);
}

// Each living ship that is still an object sails to the waypoint; its place
// on the route starts with the given direction.
void start_along(Scene& scene, std::size_t record, const std::vector<ObjectId>& living,
                 Cell waypoint, std::int8_t dir) {
    const Point p = cell_point(waypoint);
    for (ObjectId id : living) {
        const std::optional<std::size_t> index = find_object(scene.objects, id);
        // An id without an object gets no order and no place on the route, but it stays in the
        // record's ship list.
        if (!index) continue;
        // The move is only queued in the outbox here. The ship's place is then noted by record
        // index, so the record must already be in the scene's list.
        scene.orders.outbox.push_back(Order{Order::Move{id, p.x, p.y}});
        note_waypoint_reached(scene, record, *index, {-1, -1}, false, dir);
    }
}

} // namespace

// Tries the commands the ships may already have in a fixed order, and the first match takes the
// waypoint. Only when none matches is a new record made and the ships sent off. An empty result
// means the order was accepted.
Refusal order_shift_move(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                         std::int32_t y) {
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return refuse(texts::no_such_ship);
    auto& g = scene.groups;
    const Cell cell{x, y};
    if (find_gather_zone(scene, living)) return order_zone_waypoint(scene, living, x, y);
    if (auto i = find_fleet_attack(scene, living)) {
        append_waypoint(scene, g.fleet_attacks[*i].route, living, cell);
        return std::nullopt;
    }
    if (auto i = find_human_attack(scene, living)) {
        append_waypoint(scene, g.human_attacks[*i].route, living, cell);
        return std::nullopt;
    }
    if (auto i = find_human_guard(scene, living)) {
        append_waypoint(scene, g.human_guards[*i].route, living, cell);
        return std::nullopt;
    }
    if (auto i = find_human_found(scene, living)) {
        append_waypoint(scene, g.human_founds[*i].route, living, cell);
        return std::nullopt;
    }
    // An existing record is extended in place, and no ship is sent anew. A patrol found here
    // becomes a shift move (way 1) and keeps the waypoints it had.
    if (auto i = find_waypoint_move(scene, living)) {
        WaypointMove& move = g.waypoint_moves[*i];
        move.made = scene.tick.ticks;
        move.cell = cell;
        move.way = 1;
        insert_shown_waypoint(scene, move.route, living, cell);
        return std::nullopt;
    }
    WaypointMove move = new_waypoint_move(scene, living, cell, 1, true);
    // Pushed before the ships start, because start_along finds the record by its index, now the
    // last one.
    g.waypoint_moves.push_back(std::move(move));
    start_along(scene, g.waypoint_moves.size() - 1, living, cell, 1);
    return std::nullopt;
}

Refusal order_patrol(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                     std::int32_t y) {
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return refuse(texts::no_such_ship);
    auto& g = scene.groups;
    const Cell cell{x, y};
    // Only a running patrol is extended, with its made tick and cell left alone. A shift move (way
    // 1) falls through and gets a new patrol record.
    if (auto i = find_waypoint_move(scene, living); i && g.waypoint_moves[*i].way == 2) {
        insert_route_cell(g.waypoint_moves[*i].route, cell);
        return std::nullopt;
    }
    WaypointMove move = new_waypoint_move(scene, living, cell, 2, false);
    const std::vector<Cell> members = collect_patrol_members(scene, living);
    // 64-bit sums, so that adding up many 32-bit coordinates does not overflow.
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    for (Cell c : members) {
        sx += c.x;
        sy += c.y;
    }
    // Guards the division by the count. The average truncates toward zero: members at (10, 4),
    // (11, 4) and (13, 5) sum to (34, 13) and give the centre (11, 4).
    if (!members.empty()) {
        const auto count = static_cast<std::int64_t>(members.size());
        const Cell centre{static_cast<std::int32_t>(sx / count),
                          static_cast<std::int32_t>(sy / count)};
        insert_route_cell(move.route, centre, 1);
    }
    g.waypoint_moves.push_back(std::move(move));
    const std::size_t record = g.waypoint_moves.size() - 1;
    // With fewer than two waypoints no ship is sent, yet the record stays and the order still
    // counts as accepted.
    if (g.waypoint_moves[record].route.waypoints.size() > 1)
        start_along(scene, record, living, g.waypoint_moves[record].route.waypoints[1], 2);
    return std::nullopt;
}

} // namespace saltmarch
