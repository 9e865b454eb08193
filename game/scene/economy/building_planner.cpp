/*
 * Scores the land cells that touch a settlement's own buildings and picks the best one for a new
 * building of a given kind. The scene is first flattened into per-cell layers and the land split
 * into connected regions; then the cells around the settlement's own ones, within the town's
 * region, are judged by rules that differ for inland, waterside and fort kinds. Candidates leave
 * the scan in a fixed order and pass through the placement sort, so a change to the scan order can
 * change which of two equal sites wins. Region numbers are cached per thread, because the same
 * grid tends to come back.
 */
#include "game/scene/economy/building_planner.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/kept_results.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

namespace saltmarch {

namespace {

// What a cell counts as while sites are judged. Coast and inland are the two buildable classes:
// inland means a passage byte of 0, with every direction open, and coast means at least one
// direction is closed. The planner starts every cell as blocked and raises it from there.
enum : std::uint8_t {
    foreign_cell = 0,
    blocked_cell = 1,
    coast_cell = 3,
    inland_cell = 4,
    dock_cell = 8,
    own_cell = 11,
};

// The map as the planner sees it, in row-major layers of w × h cells. A footprint entry is a
// position in scene.objects, so it holds only while that list is unchanged. Passage 255 means
// closed land and gets label 0.
struct Grids {
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<std::optional<std::size_t>> footprint;
    std::vector<std::uint8_t> amber;
    std::vector<std::uint8_t> passage;
    std::vector<std::uint8_t> cls;
    std::vector<std::int32_t> labels;

    // Takes 64-bit coordinates so that a neighbour's position can be tested before it is narrowed.
    // The index from at is unchecked, so a position that may lie off the map has to pass here
    // first.
    bool on(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::size_t at(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    }
};

// The sea mask's value at a cell. Positions off the map, or past the end of a short mask, read as
// 0, so callers may probe beyond the edges.
std::uint8_t open_value(const Scene& scene, std::int64_t x, std::int64_t y) {
    if (x < 0 || y < 0 || x >= std::int64_t{scene.width()} || y >= std::int64_t{scene.height()})
        return 0;
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * scene.width();
    return i < scene.map.masks.sea.size() ? scene.map.masks.sea[i] : 0;
}

std::optional<std::uint32_t> type_of(const Object& o) {
    if (const auto* b = std::get_if<ObjectKind::Building>(&o.kind.value)) return b->type;
    return std::nullopt;
}

// Picks the straight direction in which a building on this cell faces the water, trying 6, 2, 4, 0
// in that order. A direction qualifies only if its passage bit is set, that is, if the land is
// closed that way. For example, a passage byte of 68 has bits 2 and 6 set, so 6 is tried before 2.
std::optional<std::uint8_t> moorage_facing(const Scene& scene, const Grids& g, std::int32_t x,
                                           std::int32_t y, std::uint8_t passage) {
    constexpr std::array<std::uint8_t, 4> order{6, 2, 4, 0};
    for (std::uint8_t d : order) {
        if ((passage & (1U << d)) == 0) continue;
        const std::int64_t nx = std::int64_t{x} + heading_steps[d].x;
        const std::int64_t ny = std::int64_t{y} + heading_steps[d].y;
        if (g.on(nx, ny) && open_value(scene, nx, ny) == 1 && g.cls[g.at(nx, ny)] != dock_cell)
            return d;
    }
    // The second pass settles for any non-zero sea value and also for water that already serves a
    // dock; the judge marks such a dock cell down instead of refusing it.
    for (std::uint8_t d : order) {
        if ((passage & (1U << d)) == 0) continue;
        const std::int64_t nx = std::int64_t{x} + heading_steps[d].x;
        const std::int64_t ny = std::int64_t{y} + heading_steps[d].y;
        if (g.on(nx, ny) && open_value(scene, nx, ny) != 0) return d;
    }
    return std::nullopt;
}

// The 3 × 3 block with the centre included, clipped at the map's edge, row by row from the top. A
// corner cell of the map yields four cells. The order feeds the candidate order, so it is part of
// the result.
std::vector<Cell> cells_around(const Grids& g, std::int32_t x, std::int32_t y) {
    std::vector<Cell> out;
    for (std::int64_t cy = std::int64_t{y} - 1; cy <= std::int64_t{y} + 1; ++cy)
        for (std::int64_t cx = std::int64_t{x} - 1; cx <= std::int64_t{x} + 1; ++cx)
            if (g.on(cx, cy))
                out.emplace_back(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
    return out;
}

std::int32_t count_coast_neighbours(const Grids& g, std::int32_t x, std::int32_t y,
                                    std::int32_t region) {
    std::int32_t n = 0;
    for (Cell c : cells_around(g, x, y)) {
        const std::size_t i = g.at(c.x, c.y);
        if (g.labels[i] == region && g.cls[i] == coast_cell) ++n;
    }
    return n;
}

} // namespace

namespace {

// Numbers the regions by flood fill with an explicit stack, so a large region cannot exhaust the
// call stack. If there are fewer bytes than cells, it returns a list of zeros as short as the
// input, which the planner recognises by its size.
std::vector<std::int32_t> fresh_labels(const std::vector<std::uint8_t>& bytes, std::uint32_t width,
                                       std::uint32_t height) {
    const std::size_t n = std::size_t{width} * height;
    std::vector<std::int32_t> labels(std::min(n, bytes.size()), 0);
    if (labels.size() < n) return labels;
    std::int32_t counter = 0;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (bytes[start] == 255 || labels[start] != 0) continue;
        // A cell is labelled when it is pushed, not when it is popped, so it enters the stack
        // once.
        labels[start] = ++counter;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t c = stack.back();
            stack.pop_back();
            const std::int64_t x = static_cast<std::int64_t>(c % width);
            const std::int64_t y = static_cast<std::int64_t>(c / width);
            for (std::uint8_t k = 0; k < 8; ++k) {
                const std::int64_t nx = x + heading_steps[k].x;
                const std::int64_t ny = y + heading_steps[k].y;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const std::size_t i =
                    static_cast<std::size_t>(nx) + static_cast<std::size_t>(ny) * width;
                if (bytes[i] == 255 || labels[i] != 0) continue;
                // A step needs both cells to be open toward each other; k ^ 4 is the opposite
                // direction, so 1 pairs with 5 and 6 with 2. With a one-sided test, the regions
                // would depend on where the fill started.
                if ((bytes[c] & (1U << k)) != 0 || (bytes[i] & (1U << (k ^ 4U))) != 0) continue;
                labels[i] = counter;
                stack.push_back(i);
            }
        }
    }
    return labels;
}

// The same, as asked: looking up copies no grid.
struct LabelAsked {
    // Holds the grid by reference, so it must not outlive the lookup it is made for.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t>& bytes;
};

// A grid's regions with the grid they were numbered over, whole.
struct LabelInput {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const LabelAsked& asked) const {
        return width == asked.width && height == asked.height && bytes == asked.bytes;
    }
};

} // namespace

// The planners number the regions of grids made afresh at every plan, most
// of them the grid of the plan before (six in seven in a match between two
// computers), and each numbering floods the whole map. The answer is kept
// only with the whole grid it was made from, so a kept one is the one
// numbering the grid again would give.
std::vector<std::int32_t> label_regions(const std::vector<std::uint8_t>& bytes, std::uint32_t width,
                                        std::uint32_t height) {
    // One cache per thread, so threads numbering grids at the same time share nothing and need no
    // lock.
    thread_local KeptResults<LabelInput, std::vector<std::int32_t>, 4> kept;
    if (const auto* labels = kept.find(LabelAsked{width, height, bytes})) {
        // When a self check is due, builds with asserts number the grid again and compare it with
        // the kept answer.
        assert(!self_check_due() || *labels == fresh_labels(bytes, width, height));
        return *labels;
    }
    std::vector<std::int32_t> labels = fresh_labels(bytes, width, height);
    // Each answer holds five bytes a cell: at most some 10 MB in all.
    constexpr std::size_t most_cells = std::size_t{1} << 19;
    // A cell costs one passage byte and a four-byte label, so four grids of 524,288 cells come to
    // about 10.5 million bytes. Larger grids pass 0 as the limit.
    kept.keep(LabelInput{width, height, bytes}, labels,
              bytes.size() > most_cells ? 0 : std::size_t{4});
    return labels;
}

std::vector<std::uint8_t> collect_land_cells(const Scene& scene) {
    const CellGrid& grid = scene.map.map_grid;
    const TerrainGrid& terrain = scene.map.terrain;
    const std::size_t n = std::size_t{grid.width} * grid.height;
    std::vector<std::uint8_t> bytes(n, 255);
    for (std::uint32_t y = 0; y < grid.height; ++y)
        for (std::uint32_t x = 0; x < grid.width; ++x) {
            // Cells the terrain layer does not cover keep word 0, fail the test for 8 below and so
            // stay closed at 255.
            std::uint32_t word = 0;
            if (x < terrain.width && y < terrain.height) {
                const std::size_t i = x + std::size_t{y} * terrain.width;
                if (i < terrain.words.size()) word = terrain.words[i];
            }
            if ((word & 15U) != 8) continue;
            const auto tile =
                ground_tile(scene, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            bytes[x + std::size_t{y} * grid.width] = passage_byte(tile.value_or(0));
        }
    return bytes;
}

std::vector<std::size_t> collect_site_candidates(const Scene& scene, Side side, std::size_t first,
                                                 std::size_t last) {
    std::vector<std::size_t> out;
    const std::size_t end = std::min(last, scene.objects.size());
    for (std::size_t i = first; i < end; ++i) {
        const Object& o = scene.objects[i];
        auto type = type_of(o);
        if (!type || !is_fortress(*type) || o.owner != side) continue;
        // The signs are tested first, since a negative coordinate cast to unsigned would become a
        // huge number.
        if (o.cell.x < 0 || o.cell.y < 0 ||
            static_cast<std::uint32_t>(o.cell.x) >= scene.map.map_grid.width ||
            static_cast<std::uint32_t>(o.cell.y) >= scene.map.map_grid.height)
            continue;
        out.push_back(i);
    }
    return out;
}

std::set<Side> owner_sides(const std::vector<Object>& objects) {
    std::set<Side> sides;
    for (const Object& o : objects)
        if (o.owner) sides.insert(*o.owner);
    return sides;
}

// Builds the layers, classes and regions, then judges the neighbours of the settlement's cells.
// The result is empty if the settlement is missing, has no owner, is not building-like, or stands
// on a cell without a region.
std::vector<SiteCandidate> building_candidates(const Scene& scene, ObjectId settlement,
                                               std::uint32_t kind) {
    auto home = find_object(scene.objects, settlement);
    if (!home) return {};
    const Object& town = scene.objects[*home];
    if (!town.owner || !is_building_like(town)) return {};
    const CellGrid& grid = scene.map.map_grid;
    Grids g;
    g.w = static_cast<std::int32_t>(std::min<std::uint32_t>(grid.width, 0x7FFFFFFF));
    g.h = static_cast<std::int32_t>(std::min<std::uint32_t>(grid.height, 0x7FFFFFFF));
    const std::size_t n = std::size_t(g.w) * std::size_t(g.h);
    g.footprint.assign(n, std::nullopt);
    g.amber.assign(n, 0);
    g.passage.assign(n, 255);
    g.cls.assign(n, blocked_cell);
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        auto type = type_of(o);
        if (type) {
            // A settlement covers two by two cells from its own cell toward higher x and y, other
            // buildings one. Where footprints overlap, the later object in the list wins.
            const std::int32_t size = is_settlement(*type) ? 2 : 1;
            for (std::int32_t dy = 0; dy < size; ++dy)
                for (std::int32_t dx = 0; dx < size; ++dx) {
                    const std::int64_t x = std::int64_t{o.cell.x} + dx;
                    const std::int64_t y = std::int64_t{o.cell.y} + dy;
                    if (g.on(x, y)) g.footprint[g.at(x, y)] = i;
                }
            continue;
        }
        // A deposit with no remaining amount recorded counts as present; one with a recorded
        // amount counts while it is above zero.
        if (o.deposit && o.deposit->resource == Resource::Amber &&
            (!o.deposit->remaining || *o.deposit->remaining > 0.0F)) {
            const Cell c = is_building_like(o) ? o.cell : position_cell(o);
            if (g.on(c.x, c.y)) g.amber[g.at(c.x, c.y)] = 1;
        }
    }
    const OccupiedCells occupied = occupied_site_cells(scene);
    for (std::int32_t y = 0; y < g.h; ++y)
        for (std::int32_t x = 0; x < g.w; ++x) {
            const std::size_t i = g.at(x, y);
            // Water, blocking overlays and lava keep passage 255, so they get label 0 and split
            // regions.
            if (open_water(scene, x, y) || blocking_overlay(scene, x, y) ||
                occupied.lava.contains({x, y}))
                continue;
            // The passage is stored before the test for occupying objects. An occupied cell is
            // therefore blocked for building yet still joins its region, and the moorage score
            // relies on that pair.
            g.passage[i] = passage_byte(ground_tile(scene, x, y).value_or(0));
            if (occupied.objects.contains({x, y})) continue;
            if (!g.footprint[i]) {
                g.cls[i] = g.passage[i] == 0 ? inland_cell : coast_cell;
                continue;
            }
            const std::size_t b = *g.footprint[i];
            const Object& o = scene.objects[b];
            // Reading the type without a test is sound because a footprint is set only for objects
            // that have one.
            const std::uint32_t type = *type_of(o);
            // Own cells are the settlement itself and the outbuildings assigned to it. Buildings
            // of the same side that belong to another settlement count as foreign, so the site
            // search does not spread from them.
            const bool own = o.owner == town.owner &&
                             ((o.id == settlement && is_settlement(type)) ||
                              (is_outbuilding(type) && settlement_of(scene, b) == settlement));
            g.cls[i] = own ? own_cell : foreign_cell;
        }
    // Runs after the classes are set, since the dock mark has to replace the class that the water
    // cell got above.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        auto type = type_of(scene.objects[i]);
        if (!type || !is_waterside(*type)) continue;
        if (auto c = dock_water_cell(scene, i); c && g.on(c->x, c->y))
            g.cls[g.at(c->x, c->y)] = dock_cell;
    }
    g.labels =
        label_regions(g.passage, static_cast<std::uint32_t>(g.w), static_cast<std::uint32_t>(g.h));
    if (g.labels.size() < n || !g.on(town.cell.x, town.cell.y)) return {};
    const std::int32_t region = g.labels[g.at(town.cell.x, town.cell.y)];
    if (region == 0) return {};
    const bool fort = is_fortress(kind);
    const bool moorage = is_waterside(kind);
    // A cell may touch several own cells; the mark keeps it from being judged and listed twice.
    std::vector<std::uint8_t> visited(n, 0);
    std::vector<SiteCandidate> candidates;
    auto standing = [&](Cell c) -> std::optional<std::uint32_t> {
        const auto& f = g.footprint[g.at(c.x, c.y)];
        if (!f) return std::nullopt;
        return type_of(scene.objects[*f]);
    };
    // Appends a candidate if the cell suits the kind and does nothing otherwise. Scores are
    // compared within one kind only, so their scales need not match.
    auto judge = [&](std::int32_t x, std::int32_t y) {
        const std::size_t i = g.at(x, y);
        const std::uint8_t v = g.cls[i];
        const std::uint32_t t = ground_tile(scene, x, y).value_or(0);
        if (!fort && !moorage) {
            // Inland kinds gain 30 for each coast cell around them and 100 on tile 1: two coast
            // neighbours on tile 1 give 160.
            if (v != inland_cell) return;
            candidates.push_back(
                {x, y, -1, 30 * count_coast_neighbours(g, x, y, region) + (t == 1 ? 100 : 0)});
            return;
        }
        if (moorage) {
            if (v != coast_cell) return;
            auto facing = moorage_facing(scene, g, x, y, g.passage[i]);
            if (!facing) return;
            const std::int32_t wx = x + heading_steps[*facing].x;
            const std::int32_t wy = y + heading_steps[*facing].y;
            // The facing was checked to lie on the map, so the water cell can be indexed directly.
            // If it is already a dock it loses 100 here and, having label 0, another 100 in the
            // loop, which includes the centre.
            std::int32_t score = g.cls[g.at(wx, wy)] == dock_cell ? -100 : 0;
            for (Cell c : cells_around(g, wx, wy)) {
                const std::size_t k = g.at(c.x, c.y);
                // Cells without a region add 10, or take off 100 as docks. Six such cells with no
                // dock give 60; with one dock beside the facing cell, 5 × 10 - 100 = -50. Among
                // cells with a region, only blocked ones matter.
                if (g.labels[k] != 0) {
                    if (g.cls[k] != blocked_cell) continue;
                    auto type = standing(c);
                    if (type && is_waterside(*type)) score -= 20;
                    if (g.amber[k] != 0) score -= 15;
                } else {
                    score += g.cls[k] == dock_cell ? -100 : 10;
                }
            }
            candidates.push_back({x, y, *facing, score});
            return;
        }
        if ((v != coast_cell && v != inland_cell) || t == 1) return;
        // A fort needs no water, so a missing facing becomes 0 and not the -1 of inland kinds.
        const std::int32_t facing = moorage_facing(scene, g, x, y, g.passage[i]).value_or(0);
        std::int32_t score = ((t >= 22 && t <= 29) || t == 42 || t == 43) ? 130 : 50;
        // Scores count per cell, not per building: a settlement of the same owner touching with
        // two of its cells adds 150.
        for (Cell c : cells_around(g, x, y)) {
            const auto& f = g.footprint[g.at(c.x, c.y)];
            if (!f || scene.objects[*f].owner != town.owner) continue;
            const std::uint32_t type = *type_of(scene.objects[*f]);
            if (is_fortress(type)) score -= 50;
            if (is_settlement(type)) score += 75;
            if (is_waterside(type)) score += 50;
        }
        for (std::int32_t dy = -6; dy <= 6; ++dy)
            for (std::int32_t dx = -6; dx <= 6; ++dx) {
                const std::int32_t ax = std::abs(dx);
                const std::int32_t ay = std::abs(dy);
                // Rounds off the corners of the 13 × 13 block: offset (6, 1) gives 13 and counts,
                // (6, 2) gives 14 and does not. Cells off the map read as 0 and add nothing.
                if (2 * std::max(ax, ay) + std::min(ax, ay) >= 14) continue;
                if (open_value(scene, std::int64_t{x} + dx, std::int64_t{y} + dy) != 0) score += 5;
            }
        candidates.push_back({x, y, facing, score});
    };
    for (std::int32_t y = 0; y < g.h; ++y)
        for (std::int32_t x = 0; x < g.w; ++x) {
            const std::size_t i = g.at(x, y);
            // Only own cells in the town's region spread the search, so an outbuilding cut off
            // from the town opens no sites.
            if (g.cls[i] != own_cell || g.labels[i] != region) continue;
            for (Cell c : cells_around(g, x, y)) {
                const std::size_t k = g.at(c.x, c.y);
                if (g.labels[k] != region || visited[k] != 0) continue;
                visited[k] = 1;
                judge(c.x, c.y);
            }
        }
    return candidates;
}

// Returns nothing when no cell qualified. Otherwise the first candidate after sorting wins, even
// if its score is negative.
std::optional<PlannedSite> plan_building(const Scene& scene, ObjectId settlement,
                                         std::uint32_t kind) {
    std::vector<SiteCandidate> candidates = building_candidates(scene, settlement, kind);
    if (candidates.empty()) return std::nullopt;
    sort_by_score(candidates);
    const SiteCandidate& best = candidates.front();
    // The mask turns the -1 of inland kinds into 255; facings 0 to 6 pass unchanged.
    return PlannedSite{best.x, best.y, static_cast<std::uint8_t>(best.facing & 0xFF)};
}

} // namespace saltmarch
