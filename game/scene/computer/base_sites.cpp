/*
 * Chooses squares of open water near a base, one for each of its flotilla roles from 6 up, and
 * stores them with a ship count in the base's zones. plan_base_site judges every cell of a window
 * around the site once, by site score, yards and lanes, and feeds the results to WindowSums. It
 * then fills the zones in order, each taking the best square that overlaps none chosen before.
 * Lane marks come from path searches and are kept on the scene for later calls that ask the same
 * question.
 */
#include "game/scene/computer/base_sites.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_search.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace saltmarch {

namespace {

constexpr std::int32_t window_side = static_cast<std::int32_t>(lane_window_side);
constexpr std::uint32_t fewest_ships = 5;
constexpr std::uint32_t most_ships = 12;

bool overlaps(const CellRect& a, const CellRect& b) {
    // Edges that only touch do not overlap: x 0 with width 3 ends where x 3 begins.
    return std::int64_t{a.x} < std::int64_t{b.x} + b.w &&
           std::int64_t{b.x} < std::int64_t{a.x} + a.w &&
           std::int64_t{a.y} < std::int64_t{b.y} + b.h &&
           std::int64_t{b.y} < std::int64_t{a.y} + a.h;
}

std::uint32_t zone_ships(const Scene& scene, const Computer& computer, std::size_t base,
                         std::uint8_t role) {
    // The first flotilla with this role and base decides, by its ships still in the scene. Two
    // ships count as 5, twenty as 12, and no such flotilla as 5.
    for (const Flotilla& f : computer.flotillas) {
        if (f.role != role || f.base != base) continue;
        std::uint32_t n = 0;
        for (const ObjectId id : f.ships)
            if (const Object* o = object_by_id(scene.objects, id); o != nullptr && o->ship) ++n;
        return std::clamp(n, fewest_ships, most_ships);
    }
    return fewest_ships;
}

// Per cell: counted, score, next to a yard, on a lane, other open water.
using CellTotals = std::array<std::int64_t, 5>;

// Running totals over a window, a row and a column of zeros before it, so a
// square's totals are four reads. Integer sums, so the order they are taken
// in changes nothing.
class WindowSums {
public:
    WindowSums(std::int32_t w, std::int32_t h)
        : stride_(static_cast<std::size_t>(w) + 1),
          totals_(stride_ * (static_cast<std::size_t>(h) + 1)) {}

    // Cells are added row by row, each row left to right.
    void add(std::int32_t x, std::int32_t y, const CellTotals& cell) {
        // Needs the cells above and to the left already added. Where all cells hold 1, the cell at
        // 1, 1 becomes 1 + 2 + 2 - 1 = 4.
        CellTotals& out = at(x + 1, y + 1);
        const CellTotals& up = at(x + 1, y);
        const CellTotals& left = at(x, y + 1);
        const CellTotals& corner = at(x, y);
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = cell[k] + up[k] + left[k] - corner[k];
    }

    CellTotals square(std::int32_t x, std::int32_t y, std::int32_t v) const {
        // The square must lie inside the window. Where all cells hold 1, side 2 at 1, 1 reads 9 -
        // 3 - 3 + 1 = 4.
        CellTotals t{};
        for (std::size_t k = 0; k < t.size(); ++k)
            t[k] = at(x + v, y + v)[k] - at(x + v, y)[k] - at(x, y + v)[k] + at(x, y)[k];
        return t;
    }

private:
    CellTotals& at(std::int32_t x, std::int32_t y) {
        return totals_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)];
    }
    const CellTotals& at(std::int32_t x, std::int32_t y) const {
        return totals_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)];
    }

    std::size_t stride_;
    std::vector<CellTotals> totals_;
};

// Only the window's cells are asked whether they lie on a lane: a mark for
// each of them answers, and a lane's cells outside it are dropped.
LaneMarks lane_marks(const Scene& scene, const LaneQuestion& question) {
    // Rows are window_side apart even when the window is narrower, and plan_base_site has to read
    // the marks the same way.
    const auto [x0, y0, w, h] = question.window;
    LaneMarks on_lane{};
    // Every port is paired with every amber cell, and a pair with no path marks nothing.
    for (const Cell a : question.ports)
        for (const Cell b : question.ambers)
            if (const auto path = find_cell_path(scene, a, b, false))
                for (const Cell p : *path)
                    if (p.x >= x0 && p.x < x0 + w && p.y >= y0 && p.y < y0 + h)
                        on_lane[static_cast<std::size_t>(p.y - y0) * window_side +
                                static_cast<std::size_t>(p.x - x0)] = true;
    return on_lane;
}

std::int32_t zone_side(std::uint32_t n) {
    // Finds the smallest square with room for the ships and a quarter more. Five ships need 6
    // cells, so side 3; twelve need 15, so side 4.
    std::int32_t v = 1;
    while (static_cast<std::uint32_t>(v * v) < n + n / 4)
        ++v;
    return v;
}

} // namespace

void plan_base_site(const Scene& scene, Computer& computer, std::size_t base) {
    // With no site, or with its object gone, the old zones stay untouched.
    if (base >= computer.bases.size() || !computer.bases[base].site) return;
    const Object* site = object_by_id(scene.objects, *computer.bases[base].site);
    if (site == nullptr) return;
    const Cell c = cell_of(*site);
    const std::int32_t w_map = static_cast<std::int32_t>(scene.width());
    const std::int32_t h_map = static_cast<std::int32_t>(scene.height());
    // The window starts 15 cells before the site and is pushed back inside the map. The outer max
    // is for a map narrower than the window, where the min goes negative.
    const std::int32_t x0 = std::max(std::min(std::max(c.x - 15, 0), w_map - window_side), 0);
    const std::int32_t y0 = std::max(std::min(std::max(c.y - 15, 0), h_map - window_side), 0);
    const std::int32_t w = std::min(w_map - x0, window_side);
    const std::int32_t h = std::min(h_map - y0, window_side);
    const Side side = computer.owner;
    const SeaView sea = sea_view(scene);

    std::vector<Cell> yards;
    std::vector<Cell> port_water;
    std::vector<Cell> amber_water;
    for (const Object& o : scene.objects) {
        const std::optional<std::uint32_t> type = building_type(o);
        if (o.owner == std::optional<Side>{side} && type && *type >= 57 && *type <= 59 &&
            !under_construction(scene, o.id))
            yards.push_back(o.cell);
        // Unlike the yard list above, this takes a port still under construction; one for which no
        // open cell is found is left out.
        if (o.owner == std::optional<Side>{side} && type == std::optional<std::uint32_t>{57})
            if (const auto water = nearest_open_cell(sea, o.cell)) port_water.push_back(*water);
        if (o.deposit && o.deposit->resource == Resource::Amber) {
            const Cell d = position_cell(o);
            if (d.x >= x0 && d.x < x0 + w && d.y >= y0 && d.y < y0 + h)
                if (const auto water = nearest_open_cell(sea, d)) amber_water.push_back(*water);
        }
    }
    LaneQuestion question{{x0, y0, w, h}, std::move(port_water), std::move(amber_water)};
    auto& lanes = scene.computer.lanes;
    keep_over_sea(lanes, scene.map.masks_generation, sea);
    const LaneMarks* kept = lanes.find(question);
    assert(!kept || !self_check_due() || *kept == lane_marks(scene, question));
    // Copied out of the store, so the keep below cannot disturb it. The question is moved there
    // only after its last use.
    const LaneMarks on_lane = kept != nullptr ? *kept : lane_marks(scene, question);
    if (kept == nullptr) lanes.keep(std::move(question), on_lane);

    const std::vector<std::int32_t> scores =
        search_sites(scene, static_cast<std::uint8_t>(side.nation),
                     static_cast<std::uint8_t>(side.player), base_profile, SiteWindow{x0, y0, w, h},
                     x0, [](std::int32_t, std::int32_t) { return false; });
    auto score_at = [&](std::int32_t x, std::int32_t y) {
        // Scores are indexed by map cell, with rows as wide as the map and not the window.
        const std::size_t i = static_cast<std::size_t>(x) +
                              static_cast<std::size_t>(y) * static_cast<std::size_t>(w_map);
        return i < scores.size() ? scores[i] : 0;
    };
    auto near_yard = [&](std::int32_t x, std::int32_t y) {
        return std::any_of(yards.begin(), yards.end(), [&](Cell yard) {
            return std::abs(std::int64_t{x} - yard.x) <= 1 &&
                   std::abs(std::int64_t{y} - yard.y) <= 1;
        });
    };

    // Every square lies inside the window and is weighed for each zone, so
    // each window cell is judged once and the squares read running sums.
    WindowSums sums(w, h);
    for (std::int32_t y = y0; y < y0 + h; ++y)
        for (std::int32_t x = x0; x < x0 + w; ++x) {
            CellTotals cell{};
            // A cell that fails this keeps all zeros and adds nothing to a square.
            if (sea.is_open(x, y) && sea.closed_to_large[sea.index(x, y)] == 0) {
                cell[0] = 1;
                cell[1] = score_at(x, y);
                // A usable cell counts as just one of three kinds, with a yard going before a
                // lane, so the three counts add up to cell[0].
                if (near_yard(x, y))
                    cell[2] = 1;
                else if (on_lane[static_cast<std::size_t>(y - y0) * window_side +
                                 static_cast<std::size_t>(x - x0)])
                    cell[3] = 1;
                else
                    cell[4] = 1;
            }
            sums.add(x - x0, y - y0, cell);
        }

    // A copy, written back at the end; bases after the first fill only three zones, and whatever
    // else it holds stays as it was.
    auto zones = computer.bases[base].zones;
    std::vector<CellRect> taken;
    const std::size_t count = base == 0 ? 4 : 3;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t n = zone_ships(scene, computer, base, static_cast<std::uint8_t>(6 + k));
        const std::int32_t v = zone_side(n);
        using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                               std::int64_t>;
        std::optional<std::pair<Key, Cell>> best;
        for (std::int32_t y = y0; y < y0 + h - v; ++y)
            for (std::int32_t x = x0; x < x0 + w - v; ++x) {
                const CellRect square = CellRect::from_size(x, y, v, v);
                if (std::any_of(taken.begin(), taken.end(),
                                [&](const CellRect& t) { return overlaps(square, t); }))
                    continue;
                const CellTotals t = sums.square(x - x0, y - y0, v);
                const std::int64_t counted = t[0], score = t[1], yard_cells = t[2],
                                   lane_cells = t[3], open_cells = t[4];
                // Each ship needs a usable cell: 4 of them in a 3 by 3 square are too few for 5
                // ships.
                if (counted < n) continue;
                const std::int64_t dx = std::abs(std::int64_t{x} + v / 2 - c.x);
                const std::int64_t dy = std::abs(std::int64_t{y} + v / 2 - c.y);
                // The longer offset plus half the shorter, rounded down: 4 and 3 give 11 / 2 = 5.
                const std::int64_t d = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
                // Compared left to right: fewest cells by a yard, highest score, nearest to the
                // site, most open cells, fewest lane cells, most usable cells. Values where more
                // is better are negated. No yard cell with score 10 beats one yard cell with score
                // 500.
                const Key key{yard_cells, -score, d, -open_cells, lane_cells, -counted};
                // A full tie keeps the earlier square, the one with the smaller y and then the
                // smaller x.
                if (!best || key < best->first) best = std::pair{key, Cell{x, y}};
            }
        if (best) {
            zones[k] = {n, CellRect::from_size(best->second.x, best->second.y, v, v)};
            // Later zones must keep clear of this square, so the lower roles choose first.
            taken.push_back(zones[k].second);
        } else {
            // Only this zone goes to the corner: zone 0 keeps its square, so
            // the home guard is not parked there.
            zones[k] = {n, CellRect::from_size(0, 0, v, v)};
            if (x0 == 0 && y0 == 0) taken.push_back(zones[k].second);
        }
    }
    computer.bases[base].zones = zones;
}

} // namespace saltmarch
