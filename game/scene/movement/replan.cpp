#include "game/scene/movement/replan.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/cells_once.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/standing_cells.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

// The cells in increasing order, each once, through one number a cell that
// orders as the cell does: the column biased to unsigned above the row.
// Numbers are compared without a branch, where the cells' columns and rows
// are compared one after the other.
void sort_cells_by_keys(std::vector<Cell>& cells, std::vector<std::uint64_t>& keys) {
    constexpr std::uint32_t bias = 0x80000000U;
    keys.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        keys[i] = std::uint64_t{std::bit_cast<std::uint32_t>(cells[i].x) ^ bias} << 32 |
                  (std::bit_cast<std::uint32_t>(cells[i].y) ^ bias);
    std::ranges::sort(keys);
    keys.erase(std::ranges::unique(keys).begin(), keys.end());
    cells.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        cells[i] = {std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(keys[i] >> 32) ^ bias),
                    std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(keys[i]) ^ bias)};
}

// The cells in increasing order, each once: through the map's columns when
// they serve, which give the order the keys' sort gives.
void sort_cells_once(std::vector<Cell>& cells, ReplanRoom& room) {
    if (!room.columns.sort_once(cells)) sort_cells_by_keys(cells, room.keys);
}

// Whether a route point lies on one of the cells, each there once: through
// the marks when they all lie on the map, else through a sorted copy.
bool crosses(const PlannedRoute& path, std::span<const Cell> cells, CellMarks& marks,
             std::vector<Cell>& sorted) {
    if (std::ranges::all_of(cells, [&](Cell cell) { return marks.covers(cell); })) {
        for (Cell cell : cells)
            marks.mark(cell);
        const bool any =
            std::ranges::any_of(path, [&](Point p) { return marks.marked(point_cell(p)); });
        marks.unmark(cells);
        return any;
    }
    sorted.assign(cells.begin(), cells.end());
    std::ranges::sort(sorted);
    return std::ranges::any_of(
        path, [&](Point p) { return std::ranges::binary_search(sorted, point_cell(p)); });
}

} // namespace

bool detour_worth(std::int64_t a, std::int64_t b) {
    if (b >= a) return true;
    const std::int64_t d = a - b;
    return d < 5 || (a <= 10 && d < 6) || (a <= 15 && d < 7) || (a < 21 && d < 8) || 2 * d < a;
}

std::optional<PlannedRoute> replan_around_ships(Scene& scene, std::size_t index, float goal_x,
                                                float goal_y, StandingCells& standing,
                                                ReplanRoom& room) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return std::nullopt;
    const Object& self = scene.objects[index];
    // The memory lies elsewhere and is read after the nearby ships are
    // looked at: its first line is asked for while they are.
    if (!self.ship->remembered.empty()) fetch_line(self.ship->remembered.data());
    const Cell here = position_cell(self);
    const std::uint8_t own = self.ship->priority;
    const std::uint32_t waited = saturating_cast<std::uint32_t>(self.ship->waited / tick_seconds);
    bool patient = waited <= 50;
    if (!patient) patient = draw(scene.tick.rng) % 30 + 50 >= waited;

    std::vector<Cell>& obstacles = room.obstacles;
    std::vector<ReplanRoom::Yielding>& yielding = room.yielding;
    obstacles.clear();
    yielding.clear();
    standing.ships_near(here, 3, [&](const StandingCells::ShipAt& at) {
        if (at.id == self.id) return;
        const Ship& ps = *scene.objects[at.index].ship;
        const std::uint8_t k = ps.priority;
        const bool moves = !ps.path.empty() && ps.stalled <= 0.0F;
        if ((k < own && own >= 51 && !moves) || (k == own && own >= 51 && at.id > self.id)) {
            yielding.push_back({at.cell, k, moves});
            return;
        }
        const bool keeps_moving = !ps.path.empty() && ps.stalled < 2.0F && !ps.grapple;
        if ((patient && !keeps_moving) || (!patient && !moves)) obstacles.push_back(at.cell);
    });

    // The remembered cells another object stands on stay remembered.
    const std::vector<Cell>& memory = self.ship->remembered;
    const StandingCells::Others held = standing.others_of(self.id, index);
    std::vector<Cell>& still_held = room.remembered;
    still_held.clear();
    for (const Cell cell : memory)
        if (held.contains(cell)) still_held.push_back(cell);
    // The cells kept off, in the order the planner takes them.
    std::vector<Cell>& avoid = room.kept_off;
    avoid.clear();
    avoid.insert(avoid.end(), obstacles.begin(), obstacles.end());
    avoid.insert(avoid.end(), still_held.begin(), still_held.end());
    sort_cells_once(avoid, room);
    // The new memory keeps each cell once through the marks when every cell
    // that may join it lies on the map, and through CellsOnce otherwise:
    // the two keep the same cells in the same order.
    CellMarks& marks = room.marks;
    const bool by_marks =
        std::ranges::all_of(obstacles, [&](Cell cell) { return marks.covers(cell); }) &&
        std::ranges::all_of(yielding,
                            [&](const ReplanRoom::Yielding& y) { return marks.covers(y.cell); }) &&
        marks.mark_once(still_held);
    std::optional<CellsOnce> once;
    if (!by_marks) once.emplace(still_held);
    auto remember = [&](Cell cell) {
        if (!by_marks)
            once->add(cell);
        else if (marks.mark(cell))
            still_held.push_back(cell);
    };
    for (Cell cell : obstacles)
        remember(cell);

    const float sx = self.x;
    const float sy = self.y;
    // The detour keeps off the yielding ships that stand still as well; they
    // are put into the cells kept off for it, each at its place in order, and
    // taken out again for the direct route. When none is new to it the
    // two questions are one, and so are their answers: the detour is then
    // worth its length and is taken when there is one. The answer is the
    // planner's route itself, or swapped into it.
    auto detour_or_direct = [&]() -> std::optional<PlannedRoute> {
        std::vector<Cell>& added = room.added;
        added.clear();
        for (const ReplanRoom::Yielding& y : yielding) {
            if (y.moves || y.priority < own) continue;
            const auto at = std::ranges::lower_bound(avoid, y.cell);
            if (at != avoid.end() && *at == y.cell) continue;
            avoid.insert(at, y.cell);
            added.push_back(y.cell);
        }
        std::optional<PlannedRoute> a =
            plan_route(scene, index, sx, sy, goal_x, goal_y, CellsInOrder(avoid),
                       RouteMode::Approach, 0, room.hazards(scene));
        if (added.empty()) {
            if (!a) {
                for (const ReplanRoom::Yielding& y : yielding)
                    remember(y.cell);
            }
            return a;
        }
        // A detour of at most six points is worth its length whatever the
        // direct route's, the rule holding for every difference up to seven
        // (its length with the start), and is kept even when there is no
        // direct route: the direct route is then not asked for.
        if (a && a->size() <= 6) return a;
        for (Cell cell : added)
            avoid.erase(std::ranges::lower_bound(avoid, cell));
        std::optional<PlannedRoute> b =
            plan_route(scene, index, sx, sy, goal_x, goal_y, CellsInOrder(avoid),
                       RouteMode::Approach, 0, room.hazards(scene));
        const std::int64_t la = a ? static_cast<std::int64_t>(a->size()) + 1 : 0;
        const std::int64_t lb = b ? static_cast<std::int64_t>(b->size()) + 1 : 0;
        if (a && detour_worth(la, lb)) {
            if (!b && la > 7) a.reset();
            return a;
        }
        for (const ReplanRoom::Yielding& y : yielding)
            remember(y.cell);
        if (!b)
            a.reset();
        else if (a)
            a->swap(*b);
        else
            a = std::move(b);
        return a;
    };
    std::optional<PlannedRoute> answer =
        yielding.empty() ? plan_route(scene, index, sx, sy, goal_x, goal_y, CellsInOrder(avoid),
                                      RouteMode::Approach, 0, room.hazards(scene))
                         : detour_or_direct();
    if (by_marks) marks.unmark(still_held);
    if (Object& again = scene.objects[index]; again.ship) {
        if (by_marks)
            again.ship->remembered.assign(still_held.begin(), still_held.end());
        else
            again.ship->remembered = std::move(*once).take();
    }
    return answer;
}

void refresh_memories(Scene& scene, std::span<const std::size_t> due, StandingCells& standing,
                      ReplanRoom& room) {
    std::vector<Cell>& sorted = room.in_order;
    // The due ships lie apart and each refresh waits on the lines it reads:
    // every ship's are asked for first, and then the memories and the
    // routes' ends found through them, before the first ship is refreshed.
    // The timers' walk has just read the ships' routes, which are near.
    for (std::size_t index : due) {
        if (index >= scene.objects.size()) continue;
        const Object& o = scene.objects[index];
        if (!o.ship) continue;
        const Ship& s = *o.ship;
        fetch_line(&s.path);
        fetch_line(&s.remembered);
        fetch_line(&s.face);
        fetch_line(&s.ram_run);
    }
    for (std::size_t index : due) {
        if (index >= scene.objects.size() || !scene.objects[index].ship) continue;
        const Ship& s = *scene.objects[index].ship;
        if (!s.remembered.empty()) fetch_line(s.remembered.data());
        if (!s.path.empty()) {
            fetch_line(&s.path.front());
            fetch_line(&s.path.back());
        }
    }
    for (std::size_t k = 0; k < due.size(); ++k) {
        const std::size_t index = due[k];
        Object& o = scene.objects[index];
        if (!o.ship || o.ship->face || o.ship->ram_run) continue;
        const StandingCells::Others occupied = standing.others_of(o.id, index);
        const Cell here = position_cell(o);
        // The remembered cells kept are those other standing objects hold
        // now; this is the tick's only such filter. Filtered where it lies,
        // the memory keeps its storage from step to step.
        std::vector<Cell> kept = std::move(o.ship->remembered);
        std::erase_if(kept, [&](Cell cell) { return !occupied.contains(cell); });
        // A route whose goal is itself taken is the blocked-ship rules' to
        // settle; a route crossing a remembered cell is planned anew. Few
        // routes cross one: the planner's cells are put in order for those
        // alone.
        auto planned_anew = [&](auto crossing) {
            const Ship& s = *o.ship;
            return !s.path.empty() && !occupied.contains(point_cell(s.path.back())) &&
                   !s.remembered.empty() && crossing();
        };
        bool anew = false;
        // The square's cells are distinct: only the remembered ones can be
        // there already, which the marks tell when they all lie on the map.
        // The square's cells on the map are marked as they join, and while
        // the whole memory is marked the route is looked at through them.
        if (room.marks.mark_once(kept)) {
            bool covered = true;
            occupied.around(here, 3, [&](Cell cell) {
                if (cell == here) return;
                if (!room.marks.covers(cell)) {
                    covered = false;
                    kept.push_back(cell);
                } else if (room.marks.mark(cell)) {
                    kept.push_back(cell);
                }
            });
            o.ship->remembered = std::move(kept);
            const std::vector<Cell>& memory = o.ship->remembered;
            if (covered) {
                anew = planned_anew([&] {
                    return std::ranges::any_of(
                        o.ship->path, [&](Point p) { return room.marks.marked(point_cell(p)); });
                });
                room.marks.unmark(memory);
            } else {
                for (const Cell& cell : memory)
                    if (room.marks.covers(cell)) room.marks.unmark(std::span(&cell, 1));
                anew =
                    planned_anew([&] { return crosses(o.ship->path, memory, room.marks, sorted); });
            }
        } else {
            CellsOnce once(std::move(kept));
            occupied.around(here, 3, [&](Cell cell) {
                if (cell != here) once.add_distinct(cell);
            });
            o.ship->remembered = std::move(once).take();
            anew = planned_anew(
                [&] { return crosses(o.ship->path, o.ship->remembered, room.marks, sorted); });
        }
        if (!anew) continue;
        const Point last = o.ship->path.back();
        sorted = o.ship->remembered;
        sort_cells_once(sorted, room);
        std::optional<PlannedRoute> route =
            plan_route(scene, index, o.x, o.y, last.x, last.y, CellsInOrder(sorted),
                       RouteMode::ToCell, 0, room.hazards(scene));
        if (route) set_route(scene, index, std::move(*route));
    }
}

std::optional<Cell> free_cell_on_ring(const RingSearch& search, std::int32_t r) {
    return free_cell_on_ring(search, r, [&](Cell cell) {
        return std::ranges::find(search.occupied, cell) != search.occupied.end();
    });
}

} // namespace saltmarch
