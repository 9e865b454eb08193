#include "game/scene/movement/directed_walk.hpp"

#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/movement/land_walk.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace saltmarch {
namespace {

bool inside(const WalkGrid& g, Cell c) {
    return g.inside(c.x, c.y);
}

std::int16_t value(const WalkGrid& g, Cell c) {
    return g.at(c.x, c.y);
}

Cell step(Cell c, std::uint8_t dir) {
    const Cell d = direction_step(dir);
    return {c.x + d.x, c.y + d.y};
}

CellRect whole(const WalkGrid& g) {
    return CellRect::from_corners(0, 0, g.width - 1, g.height - 1);
}

std::int32_t limit_of(const WalkGrid& g) {
    return 2 * (g.width + g.height);
}

// A cell's travel cost when it holds one.
std::optional<std::int32_t> cost(const WalkGrid& g, Cell c) {
    const std::int16_t v = value(g, c);
    if (v <= 0) return std::nullopt;
    return walk_cost(v);
}

struct Window {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
constexpr std::array<Window, 4> turn_windows{{{-1, 1}, {-2, 2}, {-3, 3}, {0, 7}}};

} // namespace

std::optional<WalkPath> walk_with_heading(const WalkGrid& grid, Cell start, Cell goal,
                                          std::uint8_t heading) {
    if (!grid.valid() || !inside(grid, start) || !inside(grid, goal)) return std::nullopt;
    grid.at(start.x, start.y) = 0;
    if (value(grid, goal) != 0) return std::nullopt;
    const StraightPlan plan = plan_straight(grid, start, goal, heading, 0);
    if (plan.clear && circular_distance(plan.first, heading) <= 1) {
        if (start == goal) return WalkPath{{start.x, start.y, heading}, {goal.x, goal.y, heading}};
        const std::int32_t dx = std::abs(goal.x - start.x);
        const std::int32_t dy = std::abs(goal.y - start.y);
        return emit_straight(start, goal, plan, std::max(dx, dy) + 1, false, 0);
    }
    walk_search(grid, whole(grid), goal, start, limit_of(grid), no_direction, 3);
    const auto start_cost = cost(grid, start);
    if (!start_cost) return std::nullopt;
    const std::int32_t goal_cost = walk_cost(value(grid, goal));
    const std::int64_t budget = (std::int64_t{*start_cost} - goal_cost) / 2 + 10;
    bool stepped = false;
    WalkPath path;
    for (const Window& window : turn_windows) {
        path.assign(1, {start.x, start.y, 0});
        std::uint8_t previous = heading % 8;
        Cell cur = start;
        while (static_cast<std::int64_t>(path.size()) < budget) {
            std::optional<Cell> best;
            std::uint8_t best_dir = 0;
            std::int32_t best_score = 0;
            for (std::int32_t j = window.from; j <= window.to; ++j) {
                const auto d = static_cast<std::uint8_t>(((previous + j) % 8 + 8) % 8);
                const Cell next = step(cur, d);
                if (!inside(grid, next)) continue;
                if (next == goal) {
                    path.push_back({goal.x, goal.y, d});
                    return path;
                }
                const auto c = cost(grid, next);
                if (!c) continue;
                const std::int32_t score = *c + ((d & 1U) != 0 ? 3 : 2);
                if (!best || score < best_score ||
                    (score == best_score &&
                     octagonal_distance(next, goal) < octagonal_distance(*best, goal))) {
                    best = next;
                    best_dir = d;
                    best_score = score;
                }
            }
            if (!best) {
                if (!stepped) return std::nullopt;
                path.push_back({cur.x, cur.y, previous});
                continue;
            }
            stepped = true;
            cur = *best;
            previous = best_dir;
            path.push_back({cur.x, cur.y, best_dir});
        }
    }
    return path;
}

std::optional<WalkPath> trace_field(const WalkGrid& field, Cell cell) {
    if (!field.valid() || !inside(field, cell)) return std::nullopt;
    Cell start = cell;
    if (value(field, cell) <= 0) {
        std::optional<Cell> best;
        std::int32_t best_value = 30000;
        for (std::uint8_t d = 0; d < 8; ++d) {
            const Cell next = step(cell, d);
            if (!inside(field, next)) continue;
            const std::int16_t v = value(field, next);
            if (v == 1) break;
            if (v <= 0 || v >= 30000) continue;
            const bool diagonal = (d & 1U) != 0;
            if (v < best_value || (!diagonal && v == best_value && best)) {
                best = next;
                best_value = v;
            }
        }
        if (!best) return std::nullopt;
        start = *best;
    }
    const std::int16_t start_value = value(field, start);
    WalkPath path{{start.x, start.y, 0}};
    if (start_value == 1) {
        path.push_back({start.x, start.y, 0});
        return path;
    }
    static constexpr std::array<std::uint8_t, 8> order{1, 3, 5, 7, 0, 2, 4, 6};
    const std::int32_t steps = std::int32_t{start_value} / 2 + 3;
    Cell cur = start;
    std::uint8_t p = no_direction;
    for (std::int32_t n = 0; n < steps; ++n) {
        std::int32_t best = 30000;
        std::uint8_t best_dir = no_direction;
        for (std::uint8_t d : order) {
            const Cell next = step(cur, d);
            if (!inside(field, next)) continue;
            const std::int16_t v16 = value(field, next);
            if (v16 == 1) {
                path.push_back({next.x, next.y, d});
                return path;
            }
            if (v16 <= 0) continue;
            const std::int32_t v = walk_cost(v16);
            if ((d & 1U) != 0) {
                if (v + 1 < best || (v + 1 == best && d == p)) {
                    best = v + 1;
                    best_dir = d;
                }
            } else if (v < best || (v == best && p < 8 && (p & 1U) == 0 && best_dir != p)) {
                best = v;
                best_dir = d;
            }
        }
        if (best_dir < 8) {
            cur = step(cur, best_dir);
            p = best_dir;
            path.push_back({cur.x, cur.y, best_dir});
        } else {
            path.push_back({cur.x, cur.y, 0});
        }
    }
    return std::nullopt;
}

std::vector<std::int16_t> inverted_grid(std::span<const std::int16_t> cells) {
    std::vector<std::int16_t> out(cells.begin(), cells.end());
    for (std::int16_t& v : out) {
        if (v == 0)
            v = -1;
        else if (v == -1)
            v = 0;
    }
    return out;
}

std::optional<std::pair<Cell, Cell>> land_approach(const WalkGrid& water, Cell ship, Cell target,
                                                   const Scene& scene) {
    if (!water.valid() || !inside(water, ship) || !inside(water, target)) return std::nullopt;
    const std::int16_t t = value(water, target);
    if (value(water, ship) != 0 || (t != 0 && t != -1)) return std::nullopt;
    const std::size_t n =
        static_cast<std::size_t>(water.width) * static_cast<std::size_t>(water.height);
    std::vector<std::int16_t> land_cells = inverted_grid(water.cells.first(n));
    const WalkGrid land{water.width, water.height, land_cells};
    walk_search(water, whole(water), ship, target, limit_of(water), no_direction, 0);
    if (value(water, target) > 0) return std::pair{target, target};
    walk_search(land, whole(land), target, {-1, -1}, limit_of(land), no_direction, 0);

    struct Candidate {
        Cell water{};
        std::int32_t key = 0;
        std::int32_t land_cost = 0;
        Cell land{};
    };
    std::vector<Candidate> candidates;
    const auto consider = [&](Cell cell) -> bool {
        if (!inside(land, cell)) return false;
        const auto land_cost = cost(land, cell);
        if (!land_cost) return false;
        for (const std::uint8_t d : std::array<std::uint8_t, 4>{0, 2, 4, 6}) {
            const Cell w = step(cell, d);
            if (!inside(water, w)) continue;
            const auto water_cost = cost(water, w);
            if (!water_cost) continue;
            const Candidate c{w, *water_cost + 4 * *land_cost, *land_cost, cell};
            const bool known =
                std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& o) {
                    return o.water == c.water && o.key == c.key && o.land == c.land;
                });
            if (known) continue;
            const auto at = std::upper_bound(candidates.begin(), candidates.end(), c,
                                             [](const Candidate& a, const Candidate& b) {
                                                 return a.key != b.key ? a.key < b.key
                                                                       : a.land_cost < b.land_cost;
                                             });
            candidates.insert(at, c);
        }
        return true;
    };
    const std::int32_t rings = std::max(water.width, water.height);
    for (std::int32_t g = 0; g <= rings; ++g) {
        bool any = false;
        const std::int32_t x0 = target.x - g;
        const std::int32_t x1 = target.x + g;
        const std::int32_t y0 = target.y - g;
        const std::int32_t y1 = target.y + g;
        for (std::int32_t y = y0; y <= y1; ++y)
            any = consider({x1, y}) || any;
        for (std::int32_t x = x1; x >= x0; --x)
            any = consider({x, y0}) || any;
        for (std::int32_t y = y0; y <= y1; ++y)
            any = consider({x0, y}) || any;
        for (std::int32_t x = x0; x <= x1; ++x)
            any = consider({x, y1}) || any;
        if (!any) break;
    }
    const std::optional<Candidate> found =
        first_walkable_candidate(std::span<const Candidate>(candidates), scene, target,
                                 [](const Candidate& c) { return c.land; });
    if (!found) return std::nullopt;
    return std::pair{found->water, found->land};
}

std::vector<std::optional<std::vector<std::int16_t>>>
facing_fields(const std::vector<ObjectId>& ids, const Scene& scene,
              std::span<const std::int16_t> grid, std::int32_t width, std::int32_t height) {
    std::vector<std::optional<std::vector<std::int16_t>>> out;
    out.reserve(ids.size());
    for (ObjectId id : ids) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !is_building_like(*object) || object->record.fields.size() < 11 ||
            object->record.fields[10] > 8) {
            out.emplace_back();
            continue;
        }
        std::vector<std::int16_t> copy(grid.begin(), grid.end());
        const WalkGrid field{width, height, copy};
        const std::uint32_t facing = object->record.fields[10];
        const Cell offset =
            facing == 8 ? Cell{0, 0} : direction_step(static_cast<std::uint8_t>(facing));
        const Cell from{object->cell.x + offset.x, object->cell.y + offset.y};
        walk_search(field, whole(field), from, {-1, -1}, width + height, no_direction, 0);
        out.emplace_back(std::move(copy));
    }
    return out;
}

} // namespace saltmarch
