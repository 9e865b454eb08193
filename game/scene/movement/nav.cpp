#include "game/scene/movement/nav.hpp"

#include "game/scene/kept_results.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

// Free where usable, off the hazards, and off the caller's blocked cells but
// for the start and, when freed, the goal. Every search writes its wave over
// a grid of the whole map, and most write a few hundred cells of it or none:
// the memo keeps one grid of the sea's free and blocked cells for each kind
// of ship, each search marks its own hazards and blocked cells on it, and
// when done puts back what it wrote and marked, as filling it afresh would.
class RouteGrid {
public:
    RouteGrid(RouteMemo::SearchGrid& kept, const SeaView& sea, Cell start, Cell goal,
              bool clear_water, std::span<const Cell> blocked, std::span<const Cell> hazards,
              bool free_goal)
        : sea_(sea), start_(start), goal_(goal), clear_water_(clear_water), blocked_(blocked),
          hazards_(hazards), free_goal_(free_goal) {
        if (!sea.valid()) return;
        const std::size_t n =
            static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height);
        if (!kept.clean || kept.cells.size() != n) {
            kept.cells.resize(n);
            cells_ = std::span<std::int16_t>(kept.cells.data(), n);
            fill_base(0, sea.width - 1, 0, sea.height - 1);
        }
        cells_ = std::span<std::int16_t>(kept.cells.data(), n);
        // Unclean until put back: a search that never ends leaves it to be
        // filled afresh.
        kept.clean = false;
        kept_ = &kept;
        unwinding_ = std::uncaught_exceptions();
        std::vector<std::int16_t>& under = kept.under_marks;
        under.clear();
        for (const Cell& c : hazards_)
            if (sea_.inside(c)) mark(under, c);
        for (const Cell& c : blocked_)
            if (marked(c)) mark(under, c);
    }
    RouteGrid(const RouteGrid&) = delete;
    RouteGrid& operator=(const RouteGrid&) = delete;

    ~RouteGrid() {
        // A search cut short by an exception may have written anywhere: its
        // grid stays unclean, to be filled afresh.
        if (kept_ == nullptr || std::uncaught_exceptions() > unwinding_) return;
        if (spread_.steps >= 0) {
            const std::int64_t reach = spread_.steps;
            const std::int64_t sx = spread_.source.x;
            const std::int64_t sy = spread_.source.y;
            const auto x0 = static_cast<std::int32_t>(std::max<std::int64_t>(sx - reach, 0));
            const auto x1 =
                static_cast<std::int32_t>(std::min<std::int64_t>(sx + reach, sea_.width - 1));
            const auto y0 = static_cast<std::int32_t>(std::max<std::int64_t>(sy - reach, 0));
            const auto y1 =
                static_cast<std::int32_t>(std::min<std::int64_t>(sy + reach, sea_.height - 1));
            if (costs_stay_positive()) {
                clear_written(x0, x1, y0, y1);
                put_back_around(spread_.source);
            } else {
                fill_base(x0, x1, y0, y1);
            }
        }
        // Last marked first, so that a cell both a hazard and blocked gets
        // the value it had before either mark.
        std::vector<std::int16_t>& under = kept_->under_marks;
        for (auto c = blocked_.rbegin(); c != blocked_.rend(); ++c)
            if (marked(*c)) unmark(under, *c);
        for (auto c = hazards_.rbegin(); c != hazards_.rend(); ++c)
            if (sea_.inside(*c)) unmark(under, *c);
        assert(under.empty());
        kept_->clean = true;
        assert(!self_check_due() || [&] {
            for (std::size_t i = 0; i < cells_.size(); ++i)
                if (cells_[i] != base(i)) return false;
            return true;
        }());
    }

    WalkGrid walk() const {
        return {cells_.empty() ? 0 : sea_.width, cells_.empty() ? 0 : sea_.height, cells_};
    }
    // Where the search tells how far its wave went.
    WaveSpread* spread() { return &spread_; }

private:
    bool marked(Cell c) const {
        return sea_.inside(c) && c != start_ && !(free_goal_ && c == goal_);
    }

    std::int16_t base(std::size_t i) const {
        const bool blocked =
            clear_water_ ? sea_.open[i] == 0 || sea_.closed_to_large[i] != 0 : sea_.open[i] == 0;
        return static_cast<std::int16_t>(-static_cast<std::int16_t>(blocked));
    }
    void put_back(Cell c) {
        const std::size_t i = sea_.index(c.x, c.y);
        cells_[i] = base(i);
    }
    // A mark keeps the value under it, which a clean grid holds there, and
    // its removal gives that value back: the sea's masks, which no search
    // reads but at the cells it marks, are not read again to put them back.
    void mark(std::vector<std::int16_t>& under, Cell c) {
        std::int16_t& cell = cells_[sea_.index(c.x, c.y)];
        under.push_back(cell);
        cell = -1;
    }
    void unmark(std::vector<std::int16_t>& under, Cell c) {
        cells_[sea_.index(c.x, c.y)] = under.back();
        under.pop_back();
    }
    void put_back_around(Cell centre) {
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const Cell c{centre.x + dx, centre.y + dy};
                if (sea_.inside(c)) put_back(c);
            }
    }

    // Whether every cost a wave writes over the map is a positive cell value.
    bool costs_stay_positive() const { return wave_costs_fit(sea_.width, sea_.height); }

    // A wave writes a cost only into a cell at 0, which is free on the sea
    // and not marked, so every cost in the rectangle goes back to 0 without
    // a look at the sea. Two writes are not such: the wave's source, written
    // whatever it held, and the bias that takes 1 off a neighbour of it,
    // blocked or not; those nine cells are put back from the sea, and the
    // marks one by one.
    void clear_written(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        std::int16_t* cells = cells_.data();
        each_row(x0, x1, y0, y1, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                cells[i] = std::min<std::int16_t>(cells[i], 0);
        });
    }

    // Gives `row` the first and one past the last index of each row of the
    // rectangle.
    template <typename Row>
    void each_row(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                  Row row) const {
        if (x0 > x1 || y0 > y1) return;
        const auto width = static_cast<std::size_t>(sea_.width);
        for (std::int32_t y = y0; y <= y1; ++y) {
            const std::size_t from =
                static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x0);
            row(from, from + static_cast<std::size_t>(x1 - x0) + 1);
        }
    }

    // The sea's own value of every cell of the rectangle.
    void fill_base(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        const std::uint8_t* open = sea_.open.data();
        const std::uint8_t* closed = sea_.closed_to_large.data();
        std::int16_t* cells = cells_.data();
        each_row(x0, x1, y0, y1, [&](std::size_t from, std::size_t to) {
            if (clear_water_) {
                for (std::size_t i = from; i < to; ++i)
                    cells[i] = static_cast<std::int16_t>(
                        -static_cast<std::int16_t>((open[i] == 0) | (closed[i] != 0)));
            } else {
                for (std::size_t i = from; i < to; ++i)
                    cells[i] = static_cast<std::int16_t>(-static_cast<std::int16_t>(open[i] == 0));
            }
        });
    }

    const SeaView& sea_;
    Cell start_;
    Cell goal_;
    bool clear_water_;
    std::span<const Cell> blocked_;
    std::span<const Cell> hazards_;
    bool free_goal_;
    std::span<std::int16_t> cells_;
    RouteMemo::SearchGrid* kept_ = nullptr;
    int unwinding_ = 0;
    WaveSpread spread_;
};

// Whether every cell around the start is blocked, with the goal elsewhere
// than on the start or beside it. The wave from the goal spreads only from
// cell to neighbouring cell over free cells, so it can never reach such a
// start: the search would flood the whole sea to find no path.
bool shut_in(const WalkGrid& grid, Cell start, Cell goal) {
    if (!grid.inside(start.x, start.y)) return false;
    if (std::abs(std::int64_t{goal.x} - start.x) <= 1 &&
        std::abs(std::int64_t{goal.y} - start.y) <= 1)
        return false;
    for (std::uint8_t dir = 0; dir < 8; ++dir) {
        const Cell next{start.x + direction_step(dir).x, start.y + direction_step(dir).y};
        if (grid.inside(next.x, next.y) && grid.at(next.x, next.y) == 0) return false;
    }
    return true;
}

std::optional<std::vector<Cell>> cells_after_start(const std::optional<WalkPath>& path) {
    if (!path) return std::nullopt;
    std::vector<Cell> cells;
    if (path->size() == 2 && path->front() == path->back()) return cells;
    if (!path->empty()) cells.reserve(path->size() - 1);
    for (std::size_t i = 1; i < path->size(); ++i)
        cells.push_back({(*path)[i].x, (*path)[i].y});
    return cells;
}

std::optional<std::vector<Cell>> exact_search(RouteMemo::SearchGrid& kept, const SeaView& sea,
                                              Cell start, Cell goal, bool clear_water,
                                              std::span<const Cell> blocked,
                                              std::span<const Cell> hazards) {
    RouteGrid grid(kept, sea, start, goal, clear_water, blocked, hazards, true);
    const WalkGrid walk = grid.walk();
    if (shut_in(walk, start, goal)) return std::nullopt;
    return cells_after_start(
        find_walk_path(walk, start, goal, 0, SearchWave::UntilSettled, grid.spread()));
}

std::optional<std::vector<Cell>> near_search(RouteMemo::SearchGrid& kept, const SeaView& sea,
                                             Cell start, Cell goal, bool clear_water,
                                             std::span<const Cell> blocked,
                                             std::span<const Cell> hazards, std::int32_t near,
                                             bool free_goal) {
    RouteGrid grid(kept, sea, start, goal, clear_water, blocked, hazards, free_goal);
    const WalkGrid walk = grid.walk();
    const auto found =
        find_walk_path_near(walk, start, goal, 0, near, SearchWave::UntilSettled, grid.spread());
    if (!found) return std::nullopt;
    return cells_after_start(found->path);
}

} // namespace

std::optional<Cell> nearest_open_cell(const SeaView& sea, Cell cell) {
    if (!sea.valid()) return std::nullopt;
    const auto [cx, cy] = cell;
    const std::int32_t last = std::max(sea.width, sea.height) - 1;
    for (std::int32_t r = 0; r <= last; ++r) {
        std::optional<Cell> best;
        std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
        auto examine = [&](std::int64_t x, std::int64_t y) {
            if (x < 0 || y < 0 || x >= sea.width || y >= sea.height) return;
            const auto ix = static_cast<std::int32_t>(x);
            const auto iy = static_cast<std::int32_t>(y);
            if (!sea.is_open(ix, iy)) return;
            const std::int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best_d) {
                best_d = d;
                best = Cell{ix, iy};
            }
        };
        for (std::int64_t y = std::int64_t{cy} - r; y <= std::int64_t{cy} + r; ++y) {
            if (y < 0 || y >= sea.height) continue;
            if (r == 0 || y == std::int64_t{cy} - r || y == std::int64_t{cy} + r) {
                // Whole rows of the ring, cut to the map.
                const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{cx} - r, 0);
                const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{cx} + r, sea.width - 1);
                for (std::int64_t x = x0; x <= x1; ++x)
                    examine(x, y);
            } else {
                examine(std::int64_t{cx} - r, y);
                examine(std::int64_t{cx} + r, y);
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

namespace {

RouteAnswer route_path_of(RouteMemo& memo, const SeaView& sea, const RouteAsk& q) {
    RouteMemo::SearchGrid& grid = memo.search_grid(q.clear_water);
    switch (q.search) {
    case RouteSearch::Exact:
        return exact_search(grid, sea, q.start, q.goal, q.clear_water, q.blocked, q.hazards);
    case RouteSearch::NearFreeingGoal:
        return near_search(grid, sea, q.start, q.goal, q.clear_water, q.blocked, q.hazards, q.near,
                           true);
    case RouteSearch::NearKeepingGoal:
        return near_search(grid, sea, q.start, q.goal, q.clear_water, q.blocked, q.hazards, q.near,
                           false);
    }
    return std::nullopt;
}

} // namespace

const RouteAnswer& kept_route_path(SceneMemos& memos, std::uint64_t masks_generation,
                                   const SeaView& sea, const RouteAsk& ask) {
    RouteMemo& kept = memos.routes;
    keep_over_sea(kept, masks_generation, sea);
    const std::uint64_t tag = route_tag(ask);
    if (const RouteAnswer* answer = kept.find(tag, ask)) return *answer;
    return kept.keep(tag, ask, route_path_of(kept, sea, ask));
}

} // namespace saltmarch

namespace saltmarch {

namespace {

// Whether the point lies more than half a pixel from the cell's centre.
bool off_centre(Cell cell, float x, float y) {
    const Point c = centre_of(cell);
    const float dx = x - c.x;
    const float dy = y - c.y;
    return root_above_half(dx * dx + dy * dy);
}

} // namespace

SeaView sea_view(const Scene& scene) {
    const CellMasks& m = scene.map.masks;
    return {static_cast<std::int32_t>(
                std::min<std::uint32_t>(m.width, std::numeric_limits<std::int32_t>::max())),
            static_cast<std::int32_t>(
                std::min<std::uint32_t>(m.height, std::numeric_limits<std::int32_t>::max())),
            m.sea, m.shallow, m.clear};
}

std::optional<Cell> nearest_open_cell(std::span<const std::uint8_t> open, std::uint32_t width,
                                      std::uint32_t height, std::int32_t x, std::int32_t y) {
    const SeaView sea{static_cast<std::int32_t>(
                          std::min<std::uint32_t>(width, std::numeric_limits<std::int32_t>::max())),
                      static_cast<std::int32_t>(std::min<std::uint32_t>(
                          height, std::numeric_limits<std::int32_t>::max())),
                      open, open, open};
    return nearest_open_cell(sea, {x, y});
}

namespace {

bool hazard_holds_cell(const Scene& scene, const Object& object) {
    const auto hazard = scene.combat.hazards.find(object.id);
    return hazard == scene.combat.hazards.end() || hazard->second.state <= HazardState::Vanishing;
}

// The whirlpools and reefs are a few of the hundreds of objects: they are
// met through the list's kept places of their kinds, where a walk of the
// list would read every object's head for each route planned.
template <typename Take>
void each_hazard_cell(const Scene& scene, Take take) {
    visit_kinds(scene.objects, kind_number<ObjectKind::Whirlpool>(),
                kind_number<ObjectKind::Reef>(), [&](const Object& object) {
                    if (hazard_holds_cell(scene, object)) take(object.cell);
                });
}

// The cells route_hazards answers, written over `cells`.
void hazard_cells_into(const Scene& scene, std::vector<Cell>& cells) {
    cells.clear();
    each_hazard_cell(scene, [&](Cell c) { cells.push_back(c); });
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// The points of a path from a start, led by the start's centre when the ship
// stands off it, written into the room's storage, which the route takes.
std::optional<PlannedRoute> route_along(PlannedRoute& room, const std::vector<Cell>& path,
                                        Cell start, float start_x, float start_y) {
    std::optional<PlannedRoute> route(std::in_place, std::move(room));
    route->clear();
    const bool off = off_centre(start, start_x, start_y);
    route->reserve(path.size() + (off ? 1 : 0));
    if (off) route->push_back(centre_of(start));
    for (const Cell& c : path)
        route->push_back(centre_of(c));
    return route;
}

// The hazards are given by the caller or, when not, found here once the
// planner knows it will search.
std::optional<PlannedRoute> plan_route_over(Scene& scene, std::size_t ship_index, float start_x,
                                            float start_y, float goal_x, float goal_y,
                                            std::span<const Cell> blocked, RouteMode mode,
                                            std::int32_t near, const RouteHazards* given) {
    assert(std::ranges::adjacent_find(blocked, std::ranges::greater_equal{}) == blocked.end());
    const SeaView sea = sea_view(scene);
    Cell goal{cell_of(goal_x), cell_of(goal_y)};
    const bool goal_end = sea.is_route_end(goal.x, goal.y);
    switch (mode) {
    case RouteMode::ToCell:
        if (!goal_end) return std::nullopt;
        break;
    case RouteMode::NearestOpen: {
        const auto open = nearest_open_cell(sea, goal);
        if (!open) return std::nullopt;
        goal = *open;
        break;
    }
    case RouteMode::ToCellOrApproach:
        if (!sea.inside(goal)) return std::nullopt;
        if (!goal_end)
            return plan_route_over(scene, ship_index, start_x, start_y, goal_x, goal_y, blocked,
                                   RouteMode::Approach, near, given);
        break;
    case RouteMode::Approach:
    case RouteMode::ApproachWithin:
        if (!sea.inside(goal)) return std::nullopt;
        break;
    }
    if (ship_index >= scene.objects.size()) return std::nullopt;
    Object& object = scene.objects[ship_index];

    Cell start{cell_of(start_x), cell_of(start_y)};
    bool from_entering = false;
    if (object.ship && start_x == object.x && start_y == object.y) {
        Ship& ship = *object.ship;
        if (ship.move_state == MoveState::Still || ship.move_state == MoveState::Turning ||
            ship.move_state == MoveState::UnderWay) {
            ship.between = false;
        } else if (ship.between) {
            if (goal == start) return std::nullopt;
            start = ship.entering;
            from_entering = true;
        }
    }
    if (!sea.is_open(start.x, start.y)) {
        const auto open = nearest_open_cell(sea, start);
        if (!open) return std::nullopt;
        start = *open;
    }
    const bool clear_water = object.ship && needs_clear_water(object.ship->kind);
    if (!given) hazard_cells_into(scene, scene.memos.routes.hazards_room());
    const std::vector<Cell>& hazards = given ? given->cells : scene.memos.routes.hazards_room();
    auto clean = [&](Cell c) {
        return sea_cell_ok(sea, c.x, c.y, clear_water) &&
               !std::binary_search(hazards.begin(), hazards.end(), c);
    };

    RouteSearch search = RouteSearch::Exact;
    std::int32_t within = 0;
    switch (mode) {
    case RouteMode::Approach:
        if (!clean(start)) return std::nullopt;
        search = RouteSearch::NearKeepingGoal;
        within = goal_end ? 0 : 1;
        break;
    case RouteMode::ApproachWithin:
        if (!clean(start)) return std::nullopt;
        search = RouteSearch::NearFreeingGoal;
        within = near;
        break;
    case RouteMode::ToCell:
    case RouteMode::NearestOpen:
    case RouteMode::ToCellOrApproach: {
        const bool exact = clean(goal);
        search = exact ? RouteSearch::Exact : RouteSearch::NearFreeingGoal;
        within = exact ? 0 : 1;
        break;
    }
    }
    const RouteAsk ask{search, start, goal, clear_water, within, blocked, hazards};
    const RouteAnswer& path = kept_route_path(scene.memos, scene.map.masks_generation, sea, ask);
    if (!path) return std::nullopt;
    if (from_entering && path->empty()) return std::nullopt;

    return route_along(scene.memos.routes.route_room(), *path, start, start_x, start_y);
}

} // namespace

CellSet hazard_cells(const Scene& scene) {
    CellSet cells;
    each_hazard_cell(scene, [&](Cell c) { cells.insert(c); });
    return cells;
}

RouteHazards route_hazards(const Scene& scene) {
    RouteHazards hazards;
    hazard_cells_into(scene, hazards.cells);
    return hazards;
}

namespace {

// The set's cells laid out in its order, in the memo's room for them: a
// question is asked over a flat list.
std::span<const Cell> laid_out(Scene& scene, const CellSet& blocked) {
    std::vector<Cell>& flat = scene.memos.routes.blocked_room();
    flat.assign(blocked.begin(), blocked.end());
    return flat;
}

} // namespace

std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       const CellSet& blocked, RouteMode mode, std::int32_t near) {
    return plan_route_over(scene, ship_index, start_x, start_y, goal_x, goal_y,
                           laid_out(scene, blocked), mode, near, nullptr);
}

std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       const CellSet& blocked, RouteMode mode, std::int32_t near,
                                       const RouteHazards& hazards) {
    return plan_route_over(scene, ship_index, start_x, start_y, goal_x, goal_y,
                           laid_out(scene, blocked), mode, near, &hazards);
}

std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       CellsInOrder blocked, RouteMode mode, std::int32_t near,
                                       const RouteHazards& hazards) {
    return plan_route_over(scene, ship_index, start_x, start_y, goal_x, goal_y, blocked.cells(),
                           mode, near, &hazards);
}

} // namespace saltmarch
