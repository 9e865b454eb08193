/*
 * Moves ships out of each other's way by one short hop to a nearby cell. give_way lets a waiting
 * ship push an idle one of the same owner, step_aside moves a ship on its own account, and
 * clear_yard_fronts empties the cells before yards. They share one path: neighbour_cells lists the
 * cells around, cell_free_with tests them, a random draw picks one, and send_to_cell rewrites the
 * ship's route. The priority stored with the move decides later who may push whom. Cells are
 * chosen before anything moves, because the ship lookup is a snapshot of the scene.
 */
#include "game/scene/movement/giving_way.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

// Serves twice in clear_yard_fronts: ships below it may have their cell taken when no free one is
// left, and the ship sent aside carries it afterwards.
constexpr std::uint8_t yard_priority = 100;

// A cell off the grid or past the end of the words reads as 0, which has no blocking bit set. That
// is why navigable asks in_map first.
std::uint32_t terrain_at(const Scene& scene, std::int64_t x, std::int64_t y) {
    const TerrainGrid& t = scene.map.terrain;
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    return i < t.words.size() ? t.words[i] : 0;
}

// Gives the lowest index when several ships share a cell. Callers read the found object's ship
// without a check, so an object with an occupied cell must have one.
std::optional<std::size_t> first_ship_on(const Scene& scene, Cell cell) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (occupied_cell(scene.objects[i]) == cell) return i;
    return std::nullopt;
}

// The first ship of the list on each cell near a ship's cell, from one walk
// over the list: picking a cell aside asks about the neighbours and their
// corners, each of which would otherwise be a walk of its own.
class FirstShipsNear {
public:
    // The table is filled once and does not follow later moves, so it must be dropped once a ship
    // changes cell. It also keeps a reference to the scene, which must outlive it.
    FirstShipsNear(const Scene& scene, Cell centre) : scene_(scene), centre_(centre) {
        for (std::size_t i = 0; i < scene.objects.size(); ++i) {
            const std::optional<Cell> cell = occupied_cell(scene.objects[i]);
            if (!cell) continue;
            const std::optional<std::size_t> k = slot(*cell);
            // Keeps the lowest index on a cell, the same answer first_ship_on gives.
            if (k && !first_[*k]) first_[*k] = i;
        }
    }
    std::optional<std::size_t> on(Cell cell) const {
        const std::optional<std::size_t> k = slot(cell);
        // A cell outside the table is still answered, by a full walk over the list.
        return k ? first_[*k] : first_ship_on(scene_, cell);
    }

private:
    // The neighbours at a map's left or top edge reach two cells on, and
    // their corners one more.
    static constexpr std::int64_t reach = 3;
    // Seven cells a side, 49 in all. The centre lands in slot 3 * 7 + 3 = 24, the offset (-3, -3)
    // in 0 and (3, 3) in 48.
    static constexpr std::int64_t side = 2 * reach + 1;
    std::optional<std::size_t> slot(Cell cell) const {
        const std::int64_t dx = std::int64_t{cell.x} - centre_.x + reach;
        const std::int64_t dy = std::int64_t{cell.y} - centre_.y + reach;
        if (dx < 0 || dy < 0 || dx >= side || dy >= side) return std::nullopt;
        return static_cast<std::size_t>(dy * side + dx);
    }
    const Scene& scene_;
    Cell centre_;
    std::array<std::optional<std::size_t>, side * side> first_{};
};

bool navigable(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (!in_map(scene, x, y)) return false;
    std::uint32_t word = terrain_at(scene, x, y);
    std::uint32_t kind = (word >> 4) & 0xF;
    // Bit 3 blocks the cell, and so do the values 4 to 6 in bits 4 to 7: a word of 0x50 is
    // refused, while 0x30 passes here and is left for cell_free_with to judge by ship kind.
    return (word & 8) == 0 && !(kind >= 4 && kind <= 6);
}

// The corners passed on a diagonal move, as offsets from the target.
std::pair<Cell, Cell> corners(std::uint8_t direction) {
    switch (direction) {
    case 3:
        return {{0, 1}, {1, 0}};
    case 5:
        return {{1, 0}, {0, -1}};
    case 7:
        return {{0, -1}, {-1, 0}};
    // Direction 1, and also 255, the code of a cell that is not adjacent.
    default:
        return {{-1, 0}, {0, 1}};
    }
}

std::uint32_t draw_for(Scene& scene, std::size_t ship) {
    Object& o = scene.objects[ship];
    return ship_random(o.ship->lcg, o.id, scene.tick.rnd_init, scene.tick.rng);
}

// The pool must not be empty, as its size is the divisor. A draw of 13 from 5 entries picks index
// 3, so the order in which callers fill the pool is part of the result. The reference points into
// the pool.
template <typename T>
const T& drawn_from(Scene& scene, std::size_t ship, const std::vector<T>& pool) {
    std::uint32_t value = draw_for(scene, ship);
    auto n = static_cast<std::uint32_t>(pool.size());
    return pool[value < n ? value : value % n];
}

// Sends the ship to the cell's centre, going on along its old route when it
// had one and a task; without both its task is dropped when `drop_idle`.
void send_to_cell(Scene& scene, std::size_t ship, Cell cell, std::uint8_t priority,
                  bool drop_idle) {
    // Cells are 64 units wide, so cell 3 has its centre at 3 * 64 + 32 = 224.
    Point goal{static_cast<float>(std::int64_t{cell.x} * 64 + 32),
               static_cast<float>(std::int64_t{cell.y} * 64 + 32)};
    std::optional<PlannedRoute> onward;
    const Ship& before = *scene.objects[ship].ship;
    bool carries_on = !before.path.empty() && before.task.has_value();
    // The onward route runs from the new cell to the old route's last point, and must be planned
    // before the path is cleared. If none is found, the ship keeps its task but its path ends at
    // the new cell.
    if (carries_on) {
        Point last = before.path.back();
        onward = plan_route(scene, ship, goal.x, goal.y, last.x, last.y, CellSet{},
                            RouteMode::ToCellOrApproach, 0);
    }
    Ship& s = *scene.objects[ship].ship;
    if (!carries_on && drop_idle) s.task.reset();
    s.path.clear();
    s.path.push_back(goal);
    if (onward) s.path.insert(s.path.end(), onward->begin(), onward->end());
    s.face = 0;
    s.blocked = 0.0F;
    s.stalled = 0.0F;
    s.priority = priority;
    // A fresh move starts impatient: give_way multiplies this by 0.04, so the ship may push others
    // after waiting more than 0.2.
    s.patience = 5;
}

// Idle here means free to be pushed, not without a task. A gathering ship may be moved except
// while collecting or unloading, a selling ship may not, and other tasks do not prevent it.
bool idle_for_giving_way(const Ship& s) {
    if (s.grapple || s.ram_run || s.build) return false;
    if (!s.task) return true;
    if (const auto* gather = std::get_if<Task::Gather>(&s.task->value)) {
        return !std::holds_alternative<GatherPhase::Collecting>(gather->phase.value) &&
               !std::holds_alternative<GatherPhase::Unloading>(gather->phase.value);
    }
    return !std::holds_alternative<Task::Sell>(s.task->value);
}

} // namespace

std::vector<NeighbourCell> neighbour_cells(const Scene& scene, std::size_t ship) {
    std::vector<NeighbourCell> out;
    if (ship >= scene.objects.size()) return out;
    Cell c = position_cell(scene.objects[ship]);
    // At the left or top edge the window shifts instead of shrinking. From cell (0, 0) it covers 0
    // to 2 both ways, so five of the eight cells listed lie two away and get direction 255; at the
    // right and bottom edges in_map drops cells instead.
    std::int64_t x0 = std::max<std::int64_t>(std::int64_t{c.x} - 1, 0);
    std::int64_t y0 = std::max<std::int64_t>(std::int64_t{c.y} - 1, 0);
    for (std::int64_t y = y0; y < y0 + 3; ++y) {
        for (std::int64_t x = x0; x < x0 + 3; ++x) {
            if (!in_map(scene, x, y) || (x == c.x && y == c.y)) continue;
            std::int64_t dx = x - c.x;
            std::int64_t dy = y - c.y;
            std::uint8_t direction = 255;
            // Indexed by row, then column: dx 1 and dy 0 read codes[1][2], which is 0, east.
            static constexpr std::uint8_t codes[3][3] = {{3, 2, 1}, {4, 255, 0}, {5, 6, 7}};
            if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) direction = codes[dy + 1][dx + 1];
            out.push_back(
                {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, direction});
        }
    }
    return out;
}

namespace {

// first_on(cell) is the first ship of the list on the cell.
template <class FirstOn>
bool cell_free_with(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                    std::uint8_t direction, FirstOn first_on) {
    if (!navigable(scene, x, y)) return false;
    const Object& s = scene.objects[ship];
    std::uint32_t kind = (terrain_at(scene, x, y) >> 4) & 0xF;
    if (kind == 3 && s.ship && (s.ship->kind == 2 || s.ship->kind == 3 || s.ship->kind == 5))
        return false;
    Cell target{x, y};
    // The ship's own presence does not make a cell taken.
    if (const std::optional<std::size_t> on = first_on(target); on && *on != ship) return false;
    if (direction == 0 || direction == 2 || direction == 4 || direction == 6) return true;
    auto [first, second] = corners(direction);
    Cell a{x + first.x, y + first.y};
    Cell b{x + second.x, y + second.y};
    // From here on the move is diagonal or has code 255. It is refused only when it would pass
    // between two ships engaged with each other: the first ship on one corner is held, and its
    // grapple or ram partner occupies the other corner.
    if (!in_map(scene, a.x, a.y) || !in_map(scene, b.x, b.y)) return true;
    auto k = first_on(a);
    if (!k) return true;
    const Ship& ks = *scene.objects[*k].ship;
    std::optional<ObjectId> partner;
    if (ks.grapple)
        partner = ks.grapple->with;
    else if (ks.ram_run)
        partner = ks.ram_run->target;
    if (ks.move_state != MoveState::Held || !partner) return true;
    const Object* p = object_by_id(scene.objects, *partner);
    return !(p != nullptr && p->ship && occupied_cell(*p) == b);
}

} // namespace

bool cell_free_for_ship(const Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                        std::uint8_t direction) {
    return cell_free_with(scene, ship, x, y, direction,
                          [&](Cell cell) { return first_ship_on(scene, cell); });
}

// Taken cells count only when no cell is free, and then only those whose first ship has the same
// owner and a priority strictly below the one given. The ship standing there is not moved by this
// call.
std::optional<Cell> pick_aside_cell(Scene& scene, std::size_t ship, std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return std::nullopt;
    std::vector<Cell> free;
    std::vector<Cell> taken;
    const FirstShipsNear near(scene, position_cell(scene.objects[ship]));
    auto first_on = [&](Cell cell) { return near.on(cell); };
    for (const NeighbourCell& n : neighbour_cells(scene, ship)) {
        if (cell_free_with(scene, ship, n.cell.x, n.cell.y, n.direction, first_on)) {
            free.push_back(n.cell);
            continue;
        }
        if (!navigable(scene, n.cell.x, n.cell.y)) continue;
        auto other = near.on(n.cell);
        if (!other) continue;
        const Object& o = scene.objects[*other];
        if (o.owner == scene.objects[ship].owner && o.ship->priority < priority)
            taken.push_back(n.cell);
    }
    const std::vector<Cell>& pool = free.empty() ? taken : free;
    if (pool.empty()) return std::nullopt;
    return drawn_from(scene, ship, pool);
}

// From 5 patience grows to 15, 45, 135 and then 255, where 405 is capped to fit the byte. Values
// from 200 up stay as they are, and 0 stays 0.
std::uint8_t grown_patience(std::uint8_t patience) {
    if (patience >= 200) return patience;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{patience} * 3, 255));
}

// Returns the priority given, or 0 when the index is bad, the object is no ship or it lacks the
// move command. The task is kept even if the ship had no route to resume.
std::uint8_t sail_to_cell(Scene& scene, std::size_t ship, std::int32_t x, std::int32_t y,
                          std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return 0;
    if ((own_command_bits(scene, ship) & command_move) == 0) return 0;
    send_to_cell(scene, ship, {x, y}, priority, false);
    return priority;
}

bool step_aside(Scene& scene, std::size_t ship, std::uint8_t priority) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return false;
    std::vector<NeighbourCell> around = neighbour_cells(scene, ship);
    std::vector<Cell> pool;
    // Nothing moves before the cell is chosen: one walk answers every
    // neighbour and corner asked about.
    const FirstShipsNear near(scene, position_cell(scene.objects[ship]));
    auto first_on = [&](Cell cell) { return near.on(cell); };
    for (const NeighbourCell& n : around)
        if (cell_free_with(scene, ship, n.cell.x, n.cell.y, n.direction, first_on))
            pool.push_back(n.cell);
    // With no free cell, the cells of own ships at or below this ship's priority are used. The
    // walk needs neighbour_cells' row order, and raises the priority once for each row from the
    // first that yields a cell: a hit in the first of three rows adds 3.
    if (pool.empty()) {
        const Object& s = scene.objects[ship];
        std::uint8_t own = s.ship ? s.ship->priority : 0;
        std::size_t k = 0;
        while (k < around.size()) {
            std::int32_t row = around[k].cell.y;
            for (; k < around.size() && around[k].cell.y == row; ++k) {
                auto other = near.on(around[k].cell);
                if (!other) continue;
                const Object& o = scene.objects[*other];
                if (o.owner == s.owner && o.ship->priority <= own) pool.push_back(around[k].cell);
            }
            // A priority byte at 255 stays there.
            if (!pool.empty() && priority < 255) ++priority;
        }
    }
    if (pool.empty()) return false;
    Cell cell = drawn_from(scene, ship, pool);
    sail_to_cell(scene, ship, cell.x, cell.y, priority);
    // True means that a cell was drawn; a refusal by sail_to_cell is not passed on.
    return true;
}

// Here b stands in the way and w waits. The index, idleness, owner, priority and waiting checks
// all come before the draw, so a refused call changes neither ship.
bool give_way(Scene& scene, std::size_t b, std::size_t w) {
    const std::size_t n = scene.objects.size();
    if (b >= n || w >= n || !scene.objects[b].ship || !scene.objects[w].ship) return false;
    if (!idle_for_giving_way(*scene.objects[b].ship)) return false;
    if (scene.objects[b].owner != scene.objects[w].owner) return false;
    const Ship& ws = *scene.objects[w].ship;
    const Ship& bs = *scene.objects[b].ship;
    if (ws.priority <= bs.priority) return false;
    // With patience 5 the wait must exceed 0.2, with 15 it must exceed 0.6, and with 255 it must
    // exceed 10.2.
    if (!(ws.waited > static_cast<float>(ws.patience) * 0.04F)) return false;
    std::uint8_t priority = ws.priority;
    std::optional<Cell> cell = pick_aside_cell(scene, b, priority);
    if (!cell) return false;
    // The pushed ship takes over the waiting ship's priority. Since a push needs a strictly higher
    // one, the same ship cannot push it again while the two stay equal. Its task is dropped unless
    // it also had a route to go on with.
    send_to_cell(scene, b, *cell, priority, true);
    Ship& again = *scene.objects[w].ship;
    // Each successful push makes the next one slower, so two ships in a tight spot do not keep
    // shoving at the same pace.
    again.patience = grown_patience(again.patience);
    again.waited = 0.0F;
    return true;
}

void clear_yard_fronts(Scene& scene, std::optional<Side> side, const std::vector<ObjectId>& yards) {
    for (ObjectId id : yards) {
        std::optional<std::size_t> yard = find_object(scene.objects, id);
        if (!yard) continue;
        const Object& y = scene.objects[*yard];
        if (!y.owner || !is_yard_building(y)) continue;
        // Only a launch state of -1 goes on to the clearing; the yard is left alone in any other
        // state.
        if (yard_launch_state(scene, *yard, false, 0) != -1) continue;
        std::optional<Cell> front = building_front_cell(scene.objects, *yard);
        if (!front) continue;
        std::optional<std::size_t> ship = first_ship_on(scene, *front);
        if (!ship) continue;
        const Object& s = scene.objects[*ship];
        const auto* repair =
            s.ship->task ? std::get_if<Task::Repair>(&s.ship->task->value) : nullptr;
        // A ship of the given side that is being repaired at this very yard belongs on the front
        // cell and stays. One whose repair names another dock is moved like the rest.
        if (s.owner == side && repair != nullptr && repair->dock == id) continue;
        std::optional<Cell> aside = pick_aside_cell(scene, *ship, yard_priority);
        if (!aside) continue;
        Ship& moving = *scene.objects[*ship].ship;
        // A ship with a build in hand keeps its path and task for now; the chosen cell is only
        // stored with the build, in place of any earlier pending move.
        if (moving.build)
            moving.build->pending_move = PendingMove{*aside, yard_priority};
        else
            sail_to_cell(scene, *ship, aside->x, aside->y, yard_priority);
    }
}

} // namespace saltmarch
