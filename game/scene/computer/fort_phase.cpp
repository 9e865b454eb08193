// The fort phase of the hunters: a shore cell near the base for a new fort,
// the largest fort the settlement can arm, and its founding.

#include "game/scene/arms.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fort_site.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

// Seven cells straight out already measure 14, which the < 14 tests reject, while six straight
// measure 12 and leave room for one step aside (13). The loops and the run table look no farther
// than this, so raising the 14 without raising the reach would clip the disc.
constexpr std::int64_t disc_reach = 6;

// The grids of one run of the planner, row by row.
struct FortGrids {
    std::int64_t w = 0;
    std::int64_t h = 0;
    // The passage byte of the ground, 0 where the cell has no ground tile, and 255 where
    // shape_cells ruled the cell out.
    std::vector<std::uint8_t> shape;
    std::vector<std::uint8_t> sea;
    std::vector<std::int32_t> cover;
    // How many cells of the 2x2 block at the site have this cell in their disc, 0 to 4. It stays
    // empty until plan_fort_site fills it.
    std::vector<std::int32_t> near;

    bool inside(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // No range check: a cell off the map must be turned away with inside first, or it would land
    // in another row or outside the grid.
    std::size_t at(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(x + y * w);
    }
};

// Twice the longer side plus the shorter, so a straight step costs 2 and a diagonal one 3: an
// offset of (3, -4) gives 2 * 4 + 3 = 11.
std::int64_t cell_distance(std::int64_t dx, std::int64_t dy) {
    dx = std::llabs(dx);
    dy = std::llabs(dy);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

// Calls visit(x, y) for every cell of the fort disc around (cx, cy) on the
// map, row by row, left to right.
template <typename Visit>
void for_disc(const FortGrids& g, std::int64_t cx, std::int64_t cy, Visit visit) {
    // The 13 by 13 square is cut down to a disc of 121 cells, or fewer where it crosses the map's
    // edge.
    for (std::int64_t y = cy - disc_reach; y <= cy + disc_reach; ++y)
        for (std::int64_t x = cx - disc_reach; x <= cx + disc_reach; ++x)
            if (g.inside(x, y) && cell_distance(x - cx, y - cy) < 14) visit(x, y);
}

// Marks the ground under buildings, whoever owns them. The result takes its size from g.shape,
// which must be sized before the call.
std::vector<std::uint8_t> taken_cells(const Scene& scene, const FortGrids& g) {
    std::vector<std::uint8_t> taken(g.shape.size(), 0);
    for (const Object& o : scene.objects) {
        if (!std::holds_alternative<ObjectKind::Building>(o.kind.value)) continue;
        const std::optional<std::uint32_t> type = building_type(o);
        // Types 50 and 51 fill a 2x2 block that starts at the object's cell and runs towards
        // higher x and y; the rest fill one cell. An object without a type compares unequal to
        // both and counts as one cell.
        const std::int64_t size = type == 50U || type == 51U ? 2 : 1;
        for (std::int64_t dy = 0; dy < size; ++dy)
            for (std::int64_t dx = 0; dx < size; ++dx)
                if (g.inside(o.cell.x + dx, o.cell.y + dy))
                    taken[g.at(o.cell.x + dx, o.cell.y + dy)] = 1;
    }
    return taken;
}

void shape_cells(const Scene& scene, FortGrids& g, Cell site) {
    const std::vector<std::uint8_t> taken = taken_cells(scene, g);
    const OccupiedCells occupied = occupied_site_cells(scene);
    g.shape.assign(g.shape.size(), 255);
    for (std::int64_t y = 0; y < g.h; ++y)
        for (std::int64_t x = 0; x < g.w; ++x) {
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            // The site is exempt from the tests because plan_fort_site reads the region of this
            // very cell: its own building would otherwise leave it at 255 like other built ground.
            const bool is_site = x == site.x && y == site.y;
            if (!is_site && (open_water(scene, cx, cy) || blocking_overlay(scene, cx, cy) ||
                             occupied.objects.contains(Cell{cx, cy}) ||
                             occupied.lava.contains(Cell{cx, cy}) || taken[g.at(x, y)] != 0))
                continue;
            const std::optional<std::uint32_t> tile = ground_tile(scene, cx, cy);
            g.shape[g.at(x, y)] = tile ? passage_byte(*tile) : 0;
        }
}

// Numbers each connected body of open water from 1 and leaves 0 on the rest. Corners connect too,
// so two pools that touch only diagonally share a number. The explicit stack keeps a large sea
// from using up the call stack.
WaterRegions label_water(const Scene& scene, std::int64_t w, std::int64_t h) {
    WaterRegions regions;
    regions.cells.assign(static_cast<std::size_t>(w * h), 0);
    std::vector<Cell> stack;
    const auto at = [w](std::int64_t x, std::int64_t y) {
        return static_cast<std::size_t>(x + y * w);
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            if (regions.cells[at(x, y)] != 0 || !open_water(scene, x, y)) continue;
            const std::int32_t region = ++regions.count;
            regions.cells[at(x, y)] = region;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const Cell c = stack.back();
                stack.pop_back();
                for (std::int32_t dy = -1; dy <= 1; ++dy)
                    for (std::int32_t dx = -1; dx <= 1; ++dx) {
                        const Cell n{c.x + dx, c.y + dy};
                        if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h ||
                            regions.cells[at(n.x, n.y)] != 0 || !open_water(scene, n.x, n.y))
                            continue;
                        // Labelled when pushed rather than when popped, so no cell enters the
                        // stack twice.
                        regions.cells[at(n.x, n.y)] = region;
                        stack.push_back(n);
                    }
            }
        }
    return regions;
}

// Keeps the labels in the scene's computer state, since a flood fill of the whole map is costly to
// repeat. The result refers to the kept copy, so use it before the store is touched again.
const WaterRegions& water_regions(const Scene& scene, const FortGrids& g) {
    auto& kept = scene.computer.water_regions;
    const std::array<std::int64_t, 2> size{g.w, g.h};
    // The map size and the sea mask are what the labels are kept against. If open_water came to
    // depend on something else, that input would have to be added here.
    kept.over(scene.map.masks_generation,
              {std::as_bytes(std::span(size)), std::as_bytes(std::span(scene.map.masks.sea))});
    if (const WaterRegions* regions = kept.find(size)) {
        // When a self check is due, the labels are worked out afresh and compared, which catches a
        // kept copy that has gone stale.
        assert(!self_check_due() || regions->cells == label_water(scene, g.w, g.h).cells);
        return *regions;
    }
    kept.keep(size, label_water(scene, g.w, g.h));
    return *kept.find(size);
}

// The open water reached from each ship's cell and each dock's water cell,
// through sides and corners: the regions they lie in. A seed in row or
// column 0 reaches nothing.
void sea_cells(const Scene& scene, FortGrids& g) {
    const WaterRegions& regions = water_regions(scene, g);
    // One flag per region instead of a flood fill per seed: many ships in the same sea set the
    // same flag. The extra entry is for label 0.
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(regions.count) + 1, 0);
    const auto seed = [&](Cell c) {
        if (c.x > 0 && c.x < g.w && c.y > 0 && c.y < g.h)
            reached[static_cast<std::size_t>(regions.cells[g.at(c.x, c.y)])] = 1;
    };
    // Ships and docks of every side act as seeds, as no owner is tested.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (o.ship) seed(floored_cell(o));
        const std::optional<std::uint32_t> type = building_type(o);
        if (type == 58U || type == 59U)
            if (const std::optional<Cell> water = dock_water_cell(scene, i)) seed(*water);
    }
    // A seed that is not on open water has label 0 and sets this flag; left set, it would mark all
    // the land as reachable sea.
    reached[0] = 0;
    g.sea.resize(g.shape.size());
    for (std::size_t c = 0; c < g.sea.size(); ++c)
        g.sea[c] = reached[static_cast<std::size_t>(regions.cells[c])];
}

// Tells whether an offset from the fort falls on a '#' of the pattern. The middle row also gives
// the middle column: with 7 rows half is 3, so dx = -3 reads column 0. Offsets beyond the pattern,
// or past the end of a short line, are not marked.
bool template_marks(ReachRows rows, std::int64_t dx, std::int64_t dy) {
    const auto half = static_cast<std::int64_t>(rows.size() / 2);
    const std::int64_t row = dy + half;
    const std::int64_t column = dx + half;
    if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(rows.size())) return false;
    const std::string_view line = rows[static_cast<std::size_t>(row)];
    return column < static_cast<std::int64_t>(line.size()) &&
           line[static_cast<std::size_t>(column)] == '#';
}

// Fills the grid with the fire of the side's forts. Each fort overwrites the cells of its disc
// instead of adding to them, so the order of the forts decides what overlapping discs hold.
void cover_cells(const Scene& scene, FortGrids& g, Side side) {
    g.cover.assign(g.shape.size(), 0);
    const bool burning = flame_value(scene, side) > 0.0F;
    Levels levels{};
    // A side without an entry keeps level 0 throughout.
    if (const auto it = scene.sides.research_levels.find(side);
        it != scene.sides.research_levels.end())
        levels = it->second;
    std::vector<std::size_t> forts = collect_site_candidates(scene, side, 0, scene.objects.size());
    // Sorted by row and then column so that the overwriting depends on where the forts stand and
    // not on their place in the object list. Forts on the same cell keep the order they were
    // collected in.
    std::stable_sort(forts.begin(), forts.end(), [&](std::size_t a, std::size_t b) {
        const Cell ca = scene.objects[a].cell;
        const Cell cb = scene.objects[b].cell;
        return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
    });
    for (const std::size_t index : forts) {
        const Object& fort = scene.objects[index];
        const ArmsConditions arms = fort_arms_conditions(fort);
        std::array<std::uint32_t, 9> fire{};
        for (std::size_t k = 0; k < fire.size(); ++k) {
            // The nine kinds of arms fall into three groups of three, kinds 0 to 2, 3 to 5 and 6
            // to 8, each with its own research level.
            const std::size_t group = std::min<std::size_t>(k / 3, 2);
            // Whole-number steps, each dropping its fraction: a strength of 20 gives 20 * 1500 /
            // 100 = 300, a condition of 50 adds 150 of that, and burning raises it to 225. The
            // level is capped at 2 for strength only; the reach lookup below gets it uncapped.
            const std::uint32_t d =
                arms_strength_of(k, std::min<std::uint32_t>(levels.arms[group], 2)) * 1500U / 100U;
            for (const std::uint8_t condition : arms[k])
                fire[k] += d * condition / 100U;
            if (burning) fire[k] = fire[k] * 150U / 100U;
        }
        const Cell at = fort.cell;
        for_disc(g, at.x, at.y, [&](std::int64_t x, std::int64_t y) {
            std::uint32_t sum = 0;
            for (std::size_t k = 0; k < fire.size(); ++k) {
                const std::size_t group = std::min<std::size_t>(k / 3, 2);
                if (template_marks(
                        reach_template(static_cast<std::uint32_t>(k), levels.reach[group]),
                        x - at.x, y - at.y))
                    sum += fire[k];
            }
            // Written even when the sum is 0, so a later fort can clear the value of an earlier
            // one on cells its own arms do not reach.
            g.cover[g.at(x, y)] = static_cast<std::int32_t>(sum / 100);
        });
    }
}

// Sums of grids over the fort disc around a cell, as for_disc visits it:
// each row of the disc is a run of cells, so each grid's running totals
// along the map's rows give a row's part in two reads. Integer sums, so the
// order they are taken in changes nothing.
class DiscSums {
public:
    template <typename Value>
    void add(const FortGrids& g, const std::vector<Value>& grid) {
        // One more entry than the row has cells: the leading 0 lets a run that starts in column 0
        // be subtracted like any other. A row of 1, 0, 1, 1 is stored as 0, 1, 1, 2, 3, and its
        // columns 1 to 3 sum to 3 - 1 = 2.
        const auto stride = static_cast<std::size_t>(g.w) + 1;
        std::vector<std::int64_t>& rows =
            totals_.emplace_back(stride * static_cast<std::size_t>(g.h));
        for (std::int64_t y = 0; y < g.h; ++y) {
            std::int64_t* row = &rows[static_cast<std::size_t>(y) * stride];
            for (std::int64_t x = 0; x < g.w; ++x)
                row[x + 1] = row[x] + grid[g.at(x, y)];
        }
    }

    // The sum of each grid added, in the order added.
    template <std::size_t N>
    std::array<std::int64_t, N> at(const FortGrids& g, std::int64_t cx, std::int64_t cy) const {
        // N must not exceed the number of grids added, and g must have the size they were added
        // with, because neither is checked.
        std::array<std::int64_t, N> sums{};
        const auto stride = static_cast<std::size_t>(g.w) + 1;
        for (std::int64_t dy = -disc_reach; dy <= disc_reach; ++dy) {
            const std::int64_t y = cy + dy;
            const std::int64_t reach = run_reach(dy);
            if (y < 0 || y >= g.h || reach < 0) continue;
            // The run is cut at the map's edge, so cells off the map add nothing.
            const std::int64_t x0 = std::max<std::int64_t>(cx - reach, 0);
            const std::int64_t x1 = std::min<std::int64_t>(cx + reach, g.w - 1);
            if (x0 > x1) continue;
            const std::size_t from = static_cast<std::size_t>(y) * stride;
            for (std::size_t k = 0; k < N; ++k)
                sums[k] += totals_[k][from + static_cast<std::size_t>(x1 + 1)] -
                           totals_[k][from + static_cast<std::size_t>(x0)];
        }
        return sums;
    }

private:
    // The farthest column of the disc's row dy from its centre, or -1 for
    // a row with none.
    static std::int64_t run_reach(std::int64_t dy) {
        // The disc's shape, worked out once rather than for every row of
        // every candidate.
        static const std::array<std::int64_t, 2 * disc_reach + 1> reaches = [] {
            std::array<std::int64_t, 2 * disc_reach + 1> out{};
            for (std::int64_t row = -disc_reach; row <= disc_reach; ++row) {
                std::int64_t reach = -1;
                // Distance never falls as dx grows within a row, so the last dx that passes is the
                // end of the run. Rows 0 to 6 give 6, 6, 5, 5, 4, 3, 1.
                for (std::int64_t dx = 0; dx <= disc_reach; ++dx)
                    if (cell_distance(dx, row) < 14) reach = dx;
                out[static_cast<std::size_t>(row + disc_reach)] = reach;
            }
            return out;
        }();
        return reaches[static_cast<std::size_t>(dy + disc_reach)];
    }

    std::vector<std::vector<std::int64_t>> totals_;
};

// The planner's grids but `near`; none for a site off the map.
std::optional<FortGrids> planner_grids(const Scene& scene, Side side, Cell site) {
    FortGrids g;
    g.w = scene.width();
    g.h = scene.height();
    if (!g.inside(site.x, site.y)) return std::nullopt;
    // Sized before the three fillers run, since they all take their grid sizes from g.shape.
    g.shape.assign(static_cast<std::size_t>(g.w * g.h), 255);
    shape_cells(scene, g, site);
    sea_cells(scene, g);
    cover_cells(scene, g, side);
    return g;
}

} // namespace

FortSiteGrids fort_site_grids(const Scene& scene, Side side, Cell site) {
    std::optional<FortGrids> g = planner_grids(scene, side, site);
    if (!g) return {};
    return {std::move(g->sea), std::move(g->cover)};
}

// Picks a cell for a new fort from the whole map, or nothing if no cell qualifies. Each candidate
// is measured by its distance from the site and by the water, fire cover and nearness summed over
// the disc a fort there would have.
std::optional<Cell> plan_fort_site(const Scene& scene, Side side, Cell site) {
    std::optional<FortGrids> planned = planner_grids(scene, side, site);
    if (!planned) return std::nullopt;
    FortGrids& g = *planned;
    const std::vector<std::int32_t> region =
        label_regions(g.shape, static_cast<std::uint32_t>(g.w), static_cast<std::uint32_t>(g.h));
    const std::int32_t own_region = region[g.at(site.x, site.y)];
    if (own_region == 0) return std::nullopt;
    g.near.assign(g.shape.size(), 0);
    // The block of 2x2 cells that starts at the site. A cell six columns to the right of the site
    // in its row lies in all four discs and gets 4, the next one along only in the two from the
    // block's right column and gets 2.
    for (std::int64_t fy = site.y; fy <= site.y + 1; ++fy)
        for (std::int64_t fx = site.x; fx <= site.x + 1; ++fx)
            for_disc(g, fx, fy, [&](std::int64_t x, std::int64_t y) { g.near[g.at(x, y)] += 1; });
    DiscSums sums;
    sums.add(g, g.sea);
    sums.add(g, g.cover);
    sums.add(g, g.near);
    std::vector<FlotillaRecord> candidates;
    for (std::int64_t y = 0; y < g.h; ++y)
        for (std::int64_t x = 0; x < g.w; ++x) {
            const std::size_t c = g.at(x, y);
            if (region[c] == 0 || g.shape[c] == 0) continue;
            const std::int64_t d = cell_distance(x - site.x, y - site.y);
            // Ground connected to the site must be at least 18 away: 8 cells straight (16) is too
            // close, 9 straight or 6 diagonal (both 18) will do. Ground of another region is
            // accepted at any distance.
            if (d <= 17 && region[c] == own_region) continue;
            const auto [water, fire, near] = sums.at<3>(g, x, y);
            auto word = [](std::int64_t v) {
                return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
            };
            // The sort reads these words by position, and the first two are read back as the cell
            // below. Distance goes in as tens, so 20 to 29 all count as 2 and such cells can be
            // told apart only by the other words.
            candidates.push_back(
                {word(x), word(y), word(d / 10), word(water), word(fire), word(near)});
        }
    if (candidates.empty()) return std::nullopt;
    sort_flotilla_records(candidates);
    return Cell{candidates.front()[0], candidates.front()[1]};
}

// State 0 chooses the site and the fort type, and state 5 carries out the founding over later
// ticks. Other states do nothing, not even the time check at the end.
void fort_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    if (f.state == 0) {
        // Drawn before the checks, so a task that ends at once still advances the computer's
        // random sequence by one. The time allowed comes to 6000 to 9000 ticks, counted from p[2].
        const std::uint32_t r = draw(computer.rng);
        f.p[2] = static_cast<std::int32_t>(tick);
        f.p[1] = static_cast<std::int32_t>(6000 + r % 3001);
        // The limit on the forts flotilla grows with the map: 100 by 100 cells allow 10000 / 70 +
        // 10 = 152.
        const std::uint64_t most = std::uint64_t{scene.width()} * scene.height() / 70 + 10;
        if (computer.flotillas.at(computer.forts).ships.size() > most) {
            end_flotilla_task(computer, i, 1);
            return;
        }
        const Object* site = nullptr;
        // The base may be gone from the list or have no site, and the site must still be an owned
        // building, as its owner is read next.
        if (f.base < computer.bases.size() && computer.bases[f.base].site)
            site = object_by_id(scene.objects, *computer.bases[f.base].site);
        if (site == nullptr || !site->owner || !is_building_like(*site)) {
            end_flotilla_task(computer, i, 1);
            return;
        }
        const ObjectId site_id = site->id;
        const std::optional<Cell> fort = plan_fort_site(scene, *site->owner, site->cell);
        std::uint32_t type = 0;
        if (fort) {
            // The largest type that can be armed is taken, except that 54 gives way to 53 one time
            // in four. The second draw happens only when 54 is possible.
            if (can_arm_fort(scene, site_id, 54))
                type = (draw(computer.rng) & 3) == 0 ? 53 : 54;
            else if (can_arm_fort(scene, site_id, 53))
                type = 53;
            else if (can_arm_fort(scene, site_id, 52))
                type = 52;
        }
        // Still 0 when there is no cell for a fort or when none of the three types can be armed.
        if (type == 0) {
            end_flotilla_task(computer, i, 1);
            return;
        }
        Flotilla& g = computer.flotillas[i];
        g.p[0] = static_cast<std::int32_t>(type);
        g.home = CellRect::from_size(fort->x, fort->y, 1, 1);
        push_flotilla_state(computer.flotillas, i, 5);
    } else if (f.state == 5) {
        // A true result skips the time check for this tick.
        if (found_phase(scene, computer, i, tick)) return;
    } else {
        return;
    }
    // Looked up again by index, so nothing here relies on f outlasting the calls above. p[3] is
    // passed on as the way to end, where the failures above pass 1.
    const Flotilla& now = computer.flotillas[i];
    if (time_up(now.p[1], now.p[2], tick)) end_flotilla_task(computer, i, now.p[3]);
}

} // namespace saltmarch
