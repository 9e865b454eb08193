/*
 * Finds a landing place by two floods over one map. land_approach first spreads from the ship over
 * the water grid, and if that does not reach the target, spreads from the target over an inverted
 * copy in which land is free. It then walks square rings outward from the target, pairs reached
 * land cells with reached water cells beside them, and takes the first walkable pair in order of
 * cost. Both floods leave their marks in the grids, and cost reads them back.
 */
#include "game/scene/movement/directed_walk.hpp"

#include "game/scene/movement/cell_searches.hpp"
#include "game/scene/movement/land_walk.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {
namespace {

std::int16_t value(const WalkGrid& g, Cell c) {
    return g.at(c.x, c.y);
}

Cell step(Cell c, std::uint8_t dir) {
    const Cell d = direction_step(dir);
    return {c.x + d.x, c.y + d.y};
}

std::int32_t limit_of(const WalkGrid& g) {
    return 2 * (g.width + g.height);
}

// A cell's travel cost when it holds one.
std::optional<std::int32_t> cost(const WalkGrid& g, Cell c) {
    // Only positive values are marks of the search; 0 is a free cell it did not reach, and
    // negative cells are closed.
    const std::int16_t v = value(g, c);
    if (v <= 0) return std::nullopt;
    return walk_cost(v);
}

} // namespace

// For example 0, -1, 5 becomes -1, 0, 5.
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
    // The ship must stand on free water and the target be plain free or blocked; a grid that still
    // holds search marks there is refused.
    if (value(water, ship) != 0 || (t != 0 && t != -1)) return std::nullopt;
    const std::size_t n =
        static_cast<std::size_t>(water.width) * static_cast<std::size_t>(water.height);
    // Copied before the first search writes into the water grid, since inversion would keep its
    // positive marks. Cells past width × height are left out.
    std::vector<std::int16_t> land_cells = inverted_grid(water.cells.first(n));
    const WalkGrid land{water.width, water.height, land_cells};
    walk_search(water, whole(water), ship, target, limit_of(water), no_direction, 0);
    // The ship can sail to the target itself, so both cells of the pair are the target.
    if (value(water, target) > 0) return std::pair{target, target};
    // The goal lies outside the grid, so it names no cell of the map.
    walk_search(land, whole(land), target, {-1, -1}, limit_of(land), no_direction, 0);

    struct LandingChoice {
        Cell water{};
        std::int32_t key = 0;
        std::int32_t land_cost = 0;
        Cell land{};
    };
    std::vector<LandingChoice> candidates;
    // Adds the landings beside one land cell, and tells whether the target's flood reached that
    // cell, even if no water lies beside it.
    const auto consider = [&](Cell cell) -> bool {
        if (!inside(land, cell)) return false;
        const auto land_cost = cost(land, cell);
        if (!land_cost) return false;
        for (const std::uint8_t d : std::array<std::uint8_t, 4>{0, 2, 4, 6}) {
            const Cell w = step(cell, d);
            if (!inside(water, w)) continue;
            const auto water_cost = cost(water, w);
            if (!water_cost) continue;
            // Land counts four times as much as water: water 10 with land 3 gives 22 and comes
            // before water 2 with land 6, which gives 26.
            const LandingChoice c{w, *water_cost + 4 * *land_cost, *land_cost, cell};
            // Ring corners are visited twice, and the target four times at ring 0, so the same
            // pair can be offered again.
            const bool known =
                std::any_of(candidates.begin(), candidates.end(), [&](const LandingChoice& o) {
                    return o.water == c.water && o.key == c.key && o.land == c.land;
                });
            if (known) continue;
            // Equal keys are ordered by the shorter land part; full ties keep the order in which
            // they were found.
            const auto at = std::upper_bound(candidates.begin(), candidates.end(), c,
                                             [](const LandingChoice& a, const LandingChoice& b) {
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
        // consider stands first in each of these conditions, so it runs for every cell even once
        // any is true.
        for (std::int32_t y = y0; y <= y1; ++y)
            any = consider({x1, y}) || any;
        for (std::int32_t x = x1; x >= x0; --x)
            any = consider({x, y0}) || any;
        for (std::int32_t y = y0; y <= y1; ++y)
            any = consider({x0, y}) || any;
        for (std::int32_t x = x0; x <= x1; ++x)
            any = consider({x, y1}) || any;
        // The first ring without reached land ends the search.
        if (!any) break;
    }
    const std::optional<LandingChoice> found =
        first_walkable_candidate(std::span<const LandingChoice>(candidates), scene, target,
                                 [](const LandingChoice& c) { return c.land; });
    if (!found) return std::nullopt;
    return std::pair{found->water, found->land};
}

} // namespace saltmarch
