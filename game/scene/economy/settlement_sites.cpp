/*
 * Chooses a 2 × 2 block for a settlement. An earlier choice is tested first and returned as it is
 * if it still holds. Otherwise the map is turned into a grid of passage bytes and split into
 * labelled regions, and free inland blocks touching the coast become candidates. These are thinned
 * by the size of their region, given the sum of the site scores around them, and sorted. The
 * reference cell comes in only at the end, to pick among the sorted candidates. The grids share
 * one row-by-row index, so they must all keep the map's width and height.
 */
#include "game/scene/economy/settlement_sites.hpp"

#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/site_search.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace saltmarch {

namespace {

// The map's size with a byte per cell that is 1 where something building-like stands. `at` does no
// range check, so a cell that may lie off the map has to pass `on` first. With a width of 10, cell
// (3, 2) has index 3 + 2 * 10 = 23.
struct Land {
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<std::uint8_t> footprint;

    bool on(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::size_t at(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * std::size_t(w);
    }
};

// The smallest r with r × r at least q.
std::int64_t ceil_sqrt(std::int64_t q) {
    // The floating-point root is only a first guess; the two loops then correct it in whole
    // numbers, up or down. For 10 the guess is 3, and since 9 is below 10 the result is 4. Zero
    // and negative input give 0.
    if (q <= 0) return 0;
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(q)));
    while (r * r < q)
        ++r;
    while (r > 0 && (r - 1) * (r - 1) >= q)
        --r;
    return r;
}

// The first row (or column) of the 10-cell scoring window of a site.
std::int64_t window_start(std::int64_t v, std::int64_t size) {
    // The window reaches 4 cells before the site and 5 after it, and is pushed back inside at the
    // edges. On a size of 64, 7 starts at 3, 2 starts at 0, and 62 starts at 54 instead of 58. On
    // a map smaller than 10 the start is 0 and the caller cuts the far end.
    std::int64_t start = v < 5 ? 0 : v - 4;
    start = std::min(start, size - 10);
    return std::max<std::int64_t>(start, 0);
}

// Tests an earlier choice against the present map without any scoring: the block's cells must
// still be on the map and free, and shore must lie next to it.
bool keep_still_serves(const Scene& scene, const Land& land, const OccupiedCells& occupied,
                       Cell keep) {
    for (std::int32_t dy = 0; dy < 2; ++dy)
        for (std::int32_t dx = 0; dx < 2; ++dx) {
            // Adding in 64 bits keeps a coordinate near the 32-bit limit from overflowing; the
            // cast back follows only after the bounds check.
            const std::int64_t x = std::int64_t{keep.x} + dx;
            const std::int64_t y = std::int64_t{keep.y} + dy;
            if (!land.on(x, y)) return false;
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            if (open_water(scene, cx, cy) || blocking_overlay(scene, cx, cy) ||
                land.footprint[land.at(x, y)] != 0 ||
                water_sides(ground_tile(scene, cx, cy).value_or(0)) != 0 ||
                occupied.lava.contains({cx, cy}))
                return false;
        }
    if (occupied.objects.contains(keep)) return false;
    // Walks the 4 × 4 square around the block, skipping the block itself and cells off the map.
    // One shore cell among the rest is enough, diagonals included.
    for (std::int64_t y = std::int64_t{keep.y} - 1; y <= std::int64_t{keep.y} + 2; ++y)
        for (std::int64_t x = std::int64_t{keep.x} - 1; x <= std::int64_t{keep.x} + 2; ++x) {
            const bool inside = x >= keep.x && x <= std::int64_t{keep.x} + 1 && y >= keep.y &&
                                y <= std::int64_t{keep.y} + 1;
            if (!inside && land.on(x, y) &&
                shore_cell(scene, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)))
                return true;
        }
    return false;
}

} // namespace

// An empty result means that no block qualified or that the region labels do not cover the map.
// With `near` unset, the best-scored candidate is returned.
std::optional<Cell> plan_building_sites(const Scene& scene, std::uint8_t nation,
                                        std::uint8_t player, std::optional<Cell> keep,
                                        std::optional<Cell> near) {
    Land land;
    land.w =
        static_cast<std::int32_t>(std::min<std::uint32_t>(scene.map.map_grid.width, 0x7FFFFFFF));
    land.h =
        static_cast<std::int32_t>(std::min<std::uint32_t>(scene.map.map_grid.height, 0x7FFFFFFF));
    const std::size_t n = std::size_t(land.w) * std::size_t(land.h);
    land.footprint.assign(n, 0);
    for (const Object& o : scene.objects) {
        if (!is_building_like(o)) continue;
        // Buildings of type 50 and 51 cover 2 × 2 cells from their own cell, and everything else
        // building-like covers one. Cells beyond the map edge are skipped.
        const bool big = std::holds_alternative<ObjectKind::Building>(o.kind.value) &&
                         (building_type(o) == 50U || building_type(o) == 51U);
        const std::int64_t size = big ? 2 : 1;
        for (std::int64_t dy = 0; dy < size; ++dy)
            for (std::int64_t dx = 0; dx < size; ++dx)
                if (land.on(o.cell.x + dx, o.cell.y + dy))
                    land.footprint[land.at(o.cell.x + dx, o.cell.y + dy)] = 1;
    }
    const OccupiedCells occupied = occupied_site_cells(scene);
    // A choice that still holds ends the search here, whatever better site the map may now offer
    // and however far it lies from `near`.
    if (keep && keep->x >= 0 && keep->y >= 0 && keep_still_serves(scene, land, occupied, *keep))
        return keep;

    // Cells start as 255 and keep it when they are occupied, under lava, open water, overlaid or
    // built on. The others take the passage byte of their ground, where 0 counts below as inland
    // and another value in a labelled region as coast.
    std::vector<std::uint8_t> passage(n, 255);
    for (std::int32_t y = 0; y < land.h; ++y)
        for (std::int32_t x = 0; x < land.w; ++x) {
            const std::size_t i = land.at(x, y);
            if (occupied.objects.contains({x, y}) || occupied.lava.contains({x, y}) ||
                open_water(scene, x, y) || blocking_overlay(scene, x, y) || land.footprint[i] != 0)
                continue;
            passage[i] = passage_byte(ground_tile(scene, x, y).value_or(0));
        }
    const std::vector<std::int32_t> labels = label_regions(
        passage, static_cast<std::uint32_t>(land.w), static_cast<std::uint32_t>(land.h));
    // The labels are indexed by cell from here on, so a result shorter than the map cannot be
    // used.
    if (labels.size() < n) return std::nullopt;
    auto free_inland = [&](std::int64_t x, std::int64_t y) {
        const std::size_t i = land.at(x, y);
        return labels[i] != 0 && passage[i] == 0;
    };

    std::vector<SiteCandidate> candidates;
    std::vector<std::uint8_t> listed(n, 0);
    // The loops stop one short of the last row and column because each block also reads its right
    // and lower neighbours.
    for (std::int32_t y = 0; y + 1 < land.h; ++y)
        for (std::int32_t x = 0; x + 1 < land.w; ++x) {
            if (!free_inland(x, y) || !free_inland(x + 1, y) || !free_inland(x, y + 1) ||
                !free_inland(x + 1, y + 1))
                continue;
            // Looks through the 4 × 4 square around the block for a labelled cell with a passage
            // byte other than 0. The block's own cells are all 0 and cannot match. The `break`
            // leaves only the row; `!coast` in the outer loop ends the rest.
            bool coast = false;
            for (std::int64_t cy = std::int64_t{y} - 1; cy <= std::int64_t{y} + 2 && !coast; ++cy)
                for (std::int64_t cx = std::int64_t{x} - 1; cx <= std::int64_t{x} + 2; ++cx)
                    if (land.on(cx, cy) && labels[land.at(cx, cy)] != 0 &&
                        passage[land.at(cx, cy)] != 0) {
                        coast = true;
                        break;
                    }
            if (!coast) continue;
            candidates.push_back({x, y, 0, 0});
            // Repeats the candidate list as a grid, so that the predicate given to `search_sites`
            // can test a cell directly instead of searching the list.
            listed[land.at(x, y)] = 1;
        }

    const std::vector<std::int32_t> scores =
        search_sites(scene, nation, player, settlement_profile, {0, 0, land.w - 1, land.h - 1}, 0,
                     [&](std::int32_t x, std::int32_t y) { return listed[land.at(x, y)] != 0; });

    // Inland and coast cells of every region.
    std::map<std::int32_t, std::pair<std::int64_t, std::int64_t>> counts;
    // Label 0 belongs to no region and is not counted.
    for (std::size_t i = 0; i < n; ++i) {
        if (labels[i] == 0) continue;
        auto& [inland, coast] = counts[labels[i]];
        ++(passage[i] == 0 ? inland : coast);
    }
    // A region needs at least 9 inland and 2 coast cells, and a block is judged by its top-left
    // cell, since its four inland cells are joined. This drops candidates only; the scores already
    // worked out for them stay in the grid and still count in their neighbours' windows.
    std::erase_if(candidates, [&](const SiteCandidate& c) {
        const auto& [inland, coast] = counts[labels[land.at(c.x, c.y)]];
        return inland < 9 || coast < 2;
    });
    for (SiteCandidate& c : candidates) {
        const std::int64_t top = window_start(c.y, land.h);
        const std::int64_t left = window_start(c.x, land.w);
        // The sum is kept unsigned so that an overflow wraps in a defined way, and negative scores
        // still add up correctly once it is cast back.
        std::uint32_t sum = 0;
        for (std::int64_t y = top; y < std::min<std::int64_t>(top + 10, land.h); ++y)
            for (std::int64_t x = left; x < std::min<std::int64_t>(left + 10, land.w); ++x)
                sum = wrapping_add(sum, static_cast<std::uint32_t>(scores[land.at(x, y)]));
        c.score = static_cast<std::int32_t>(sum);
    }
    // Must come before `front()` below, which needs at least one candidate.
    if (candidates.empty()) return std::nullopt;
    sort_by_score(candidates);
    const Cell best{candidates.front().x, candidates.front().y};
    if (!near) return best;
    // At least one side is assumed, so the division below cannot be by zero.
    const std::int64_t sides =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(owner_sides(scene.objects).size()));
    // The radius is the edge of a square holding one side's share of the cells: 128 × 128 with 4
    // sides gives 4096 cells and a radius of 64.
    const std::int64_t radius = ceil_sqrt(std::int64_t{land.w} * land.h / sides);
    // The candidates are in sorted order, so the first one within the radius is also the
    // best-placed of those near enough.
    for (const SiteCandidate& c : candidates) {
        const std::int64_t dx = std::abs(std::int64_t{c.x} - near->x);
        const std::int64_t dy = std::abs(std::int64_t{c.y} - near->y);
        // Approximates the straight distance without a root, as the longer offset plus half the
        // shorter: 40 and 30 give 55, which lies within a radius of 64.
        if (std::max(dx, dy) + std::min(dx, dy) / 2 <= radius) return Cell{c.x, c.y};
    }
    // With no candidate in reach, the overall best is taken rather than none.
    return best;
}

} // namespace saltmarch
