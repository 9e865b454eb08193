#pragma once
// The bookkeeping of the human player's group commands: finding the command
// a selection forms (a command is named by nothing but its exact set of
// ships), taking ships out of their commands, handing a command's state over
// to a new one, and the waypoint routes the commands share.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct Order;

// The given ids whose objects exist and are ships, in order, repeats kept.
std::vector<ObjectId> living_ids(const Scene& scene, const std::vector<ObjectId>& ids);
// The position cells of the given ids' objects, in order; ids that name
// nothing are skipped.
std::vector<Cell> collect_patrol_members(const Scene& scene, const std::vector<ObjectId>& ids);

// Whether a record's ships are exactly the given ones: both sorted, the
// given ids without repeats, the record's with them.
bool same_ships(const std::vector<ObjectId>& record, const std::vector<ObjectId>& ids);

std::optional<std::size_t> find_gather_zone(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_human_attack(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_fleet_attack(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_waypoint_move(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_human_guard(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_human_found(const Scene& scene, const std::vector<ObjectId>& ids);
std::optional<std::size_t> find_human_group(const Scene& scene, const std::vector<ObjectId>& ids);

// The route of the command these ships form: gather zone, fleet attack,
// attack zone or waypoint move, the first kind that has one of exactly them.
const Route* group_route(const Scene& scene, const std::vector<ObjectId>& ids);

// What a new command keeps of the one its ships formed.
struct TakenCommand {
    std::uint32_t serial = 0;
    std::uint32_t elapsed = 0;
    std::optional<TargetFilter> behaviour{};
    std::optional<Route> route{};
};

// Takes out the command of exactly these ships, if any.
std::optional<TakenCommand> take_group_command(Scene& scene, const std::vector<ObjectId>& ids);

// The KeepGroup order: the living ships become a kept group, unless they
// are one already.
void order_keep_group(Scene& scene, const std::vector<ObjectId>& ships);

// The serial of a new command: the scene's zone serial raised by one.
std::uint32_t next_zone_serial(Scene& scene);

// The serial and counter a new command starts from: those of the command its
// ships formed, else a fresh serial after detaching them.
TakenCommand take_or_release(Scene& scene, const std::vector<ObjectId>& ids);

void drop_from_human_attacks(Scene& scene, const std::vector<ObjectId>& ids);
void drop_from_waypoint_moves(Scene& scene, const std::vector<ObjectId>& ids);

// Adds a waypoint at a position (or at the end) unless the cell is one
// already; gives back whether it was added and where it is.
struct RouteInsert {
    bool added = false;
    std::size_t position = 0;
};
RouteInsert insert_route_cell(Route& route, Cell cell,
                              std::optional<std::size_t> at = std::nullopt);
// Appends a waypoint that the ships' player sees at once: the view hears of
// it when it was added.
void insert_shown_waypoint(Scene& scene, Route& route, const std::vector<ObjectId>& ships,
                           Cell cell);

// The ship's place on a route: set, removed (unless it goes round, dir ±2),
// or appended; true when the ship's cell is within one cell of the goal
// (the (2, 2) diagonal is not).
bool set_ship_goal(Route& route, ObjectId ship, Cell ship_cell, Cell goal, bool remove,
                   std::int8_t dir);

// The waypoint a ship heads for after reaching waypoint i: by its direction,
// going round at the ends for ±2. None when the walk has ended.
struct NextWaypoint {
    std::size_t index = 0;
    bool wrapped = false;
};
std::optional<NextWaypoint> next_waypoint(const Route& route, ObjectId ship, std::size_t i,
                                          bool allow_wrap = true);
const Progress* progress_of(const Route& route, ObjectId ship);
std::optional<std::size_t> waypoint_index(const Route& route, Cell cell);

// The ship's place on a waypoint move's route, and notice 310 to the move
// when it already stands by the goal.
void note_waypoint_reached(Scene& scene, std::size_t move, std::size_t ship_index, Cell goal,
                           bool remove, std::int8_t dir);

// A cell index x + y × map width as a notice carries it, and back.
std::uint32_t cell_index(const Scene& scene, Cell cell);
Cell index_cell(const Scene& scene, std::uint32_t index);
// Strictly between 0 and width × height.
bool index_in_map(const Scene& scene, Cell cell);

// An object's cell for targeting: its building cell, else its position / 64
// truncated toward zero.
Cell targeting_cell(const Object& object);
// The pixel centre of a cell.
Point cell_point(Cell cell);
// The object of the id when it is a ship; none otherwise.
const Object* living_ship(const Scene& scene, ObjectId id);
// An order the group commands give their ships, queued for the order phase.
void send_order(Scene& scene, Order order);
// A move order to the middle of the cell.
void send_move(Scene& scene, ObjectId ship, Cell cell);
// The side byte nation × 4 + player.
std::uint32_t side_code(Side side);

// One draw of the navy stream of the group commands, which starts from the
// seed base.
std::uint32_t navy_draw(Scene& scene);

} // namespace saltmarch
