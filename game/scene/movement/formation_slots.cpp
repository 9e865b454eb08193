/*
 * Pairs the ships of each band with that band's chosen cells so that the fleet keeps its order
 * across the front. assign_slots takes the median of all candidate cells, reads one heading at the
 * fleet's centre from the reach field and another at the cell median from the centre field, and
 * turns offsets into keys with lateral_key. Ships and cells are sorted by key, and equal positions
 * in the two lists belong together. With two grids, cells then move within their band to suit the
 * big ships. Roles follow the rank of each position over all bands, taken before those moves.
 */
#include "game/scene/movement/formation_slots.hpp"

#include "game/scene/movement/grid_cells.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace saltmarch {

namespace {

// Drops the top bit, so a cell marked as taken still gives its cost. A blocked −1 becomes 32767,
// which is above the 30000 limit in best_heading and so cannot become a heading.
std::int32_t low15(std::int16_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(v) & 0x7FFFU);
}

// The middle of a sorted list of coordinates; between two middle values the
// halving goes toward the target's coordinate.
std::int32_t middle_toward(std::vector<std::int32_t> values, std::int32_t toward) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n % 2 == 1) return values[n / 2];
    // For 4 and 7 the sum is 11. Toward 9 the half, 5, falls short, so the sum becomes 12 and the
    // result 6; toward 5 the result stays 5. The list must not be empty, which assign_slots makes
    // sure of first.
    std::int64_t sum = std::int64_t{values[n / 2 - 1]} + values[n / 2];
    if (sum % 2 != 0 && sum / 2 < toward) sum += 1;
    return static_cast<std::int32_t>(sum / 2);
}

// The neighbour of `from` with the least value (plus 1 on a diagonal) below
// 30000; between equals the one toward `prefer`, else the lowest direction.
template <typename Value>
std::optional<std::uint8_t> best_heading(Cell from, std::uint8_t prefer, std::int32_t width,
                                         std::int32_t height, Value value) {
    std::optional<std::uint8_t> best;
    std::int32_t best_value = 0;
    for (std::uint8_t dir = 0; dir < 8; ++dir) {
        const Cell step = direction_step(dir);
        const Cell n{from.x + step.x, from.y + step.y};
        if (!grid_inside(n, width, height)) continue;
        const std::optional<std::int32_t> v = value(n);
        if (!v) continue;
        const std::int32_t sum = *v + (dir % 2 == 1 ? 1 : 0);
        if (sum >= 30000) continue;
        // The strict comparison keeps the lowest direction among equals until `prefer` itself
        // ties. A `prefer` of no_octant matches no direction, so the order alone then decides.
        if (!best || sum < best_value || (sum == best_value && dir == prefer && *best != prefer)) {
            best = dir;
            best_value = sum;
        }
    }
    return best;
}

} // namespace

// A heading is straight when one side is at least twice the other, and diagonal otherwise: (4, -2)
// gives 0, while (3, -2) passes neither test and gives 1. The differences are taken in 64 bits
// because two 32-bit coordinates can lie farther apart than 32 bits can hold.
std::uint8_t octant(Cell p, Cell q) {
    const std::int64_t dx = std::int64_t{q.x} - p.x;
    const std::int64_t dy = std::int64_t{q.y} - p.y;
    const std::int64_t ax = std::abs(dx);
    const std::int64_t ay = std::abs(dy);
    if (ax == 0 && ay == 0) return no_octant;
    if (ax >= 2 * ay) return dx > 0 ? 0 : 4;
    if (2 * ax <= ay) return dy < 0 ? 2 : 6;
    if (dy < 0) return dx > 0 ? 1 : 3;
    return dx > 0 ? 7 : 5;
}

// Turns the offset until y runs across the front. For a fleet sailing east, the ships' heading is
// 0 and the cells' heading back to the fleet is 4; both then use turning 4, and an offset of (0,
// 1) gives key 2 in each table. That agreement is what lets the two sorted lists be paired by
// position.
std::int32_t lateral_key(Cell offset, std::uint8_t heading, FrontTable table) {
    const std::int64_t dx = offset.x;
    const std::int64_t dy = offset.y;
    std::int64_t x = dx;
    std::int64_t y = dy;
    // The ship table under h turns as the cell table under h + 4.
    const std::uint8_t h = table == FrontTable::Cell
                               ? heading
                               : static_cast<std::uint8_t>(heading > 6 ? 3 : (heading + 4) % 8);
    switch (h) {
    case 3:
    case 4:
        break;
    case 1:
    case 2:
        x = dy;
        y = -dx;
        break;
    case 5:
    case 6:
        x = -dy;
        y = dx;
        break;
    default:
        x = -dx;
        y = -dy;
        break;
    }
    // On a diagonal heading the place across the front is y - x: under turning 3, (-1, 1) gives (8
    // - 1) / 3 = 2 and (1, -1) gives -9 / 3 = -3. An offset along the heading has equal x and y
    // and gives 0.
    const std::int64_t key = heading % 2 == 0 ? 2 * y : (4 * (y - x) - 1) / 3;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Works on its own copy of the inputs, since it reorders their lists. Both fields must be set, and
// big_marked too when two_grids is true.
FormationResult assign_slots(SlotInputs in) {
    const std::int32_t w = in.width;
    const std::int32_t h = in.height;
    const FieldGrid& reach = *in.reach;
    const FieldGrid& centre_field = *in.centre_field;

    // The cell median.
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    for (const auto& list : in.candidates)
        for (const SlotCandidate& c : list) {
            xs.push_back(c.cell.x);
            ys.push_back(c.cell.y);
        }
    if (xs.empty()) return std::unexpected(FormationFailure{0});
    const Cell cell_median{middle_toward(xs, in.target.x), middle_toward(ys, in.target.y)};

    // The fleet's heading: the neighbour of its centre with the least cost to the target. A value
    // of 0 is a cell the wave did not write, not a cheap one.
    const auto h1 = best_heading(in.centre, octant(in.centre, cell_median), w, h,
                                 [&](Cell n) -> std::optional<std::int32_t> {
                                     const std::int32_t v = low15(reach[grid_index(n, w)]);
                                     if (v == 0) return std::nullopt;
                                     return v;
                                 });
    if (!h1) return std::unexpected(FormationFailure{1});
    // The heading from the cells back to the fleet. Here any negative value is passed over as well
    // as 0, so blocked cells drop out without masking.
    const auto h2 = best_heading(cell_median, octant(cell_median, in.centre), w, h,
                                 [&](Cell n) -> std::optional<std::int32_t> {
                                     const std::int32_t v = centre_field[grid_index(n, w)];
                                     if (v <= 0) return std::nullopt;
                                     return v;
                                 });
    if (!h2) return std::unexpected(FormationFailure{1});

    for (auto& list : in.candidates) {
        for (SlotCandidate& c : list)
            c.key = lateral_key({c.cell.x - cell_median.x, c.cell.y - cell_median.y}, *h2,
                                FrontTable::Cell);
        // Among cells with one key the greater centre_distance comes first, and among ships with
        // one key the lesser reach does. The ship nearest the target thus gets the far cell, and
        // those behind need not pass it.
        std::stable_sort(list.begin(), list.end(),
                         [](const SlotCandidate& a, const SlotCandidate& b) {
                             if (a.key != b.key) return a.key < b.key;
                             return a.centre_distance > b.centre_distance;
                         });
    }

    // A ship off the map (a caller's stale cell) reads as unreached.
    const auto ship_reach = [&](std::size_t i) {
        const Cell c = in.ships[i].cell;
        return grid_inside(c, w, h) ? low15(reach[grid_index(c, w)]) : 0;
    };
    for (auto& list : in.band_ships) {
        if (list.size() < 2) continue;
        std::vector<std::pair<std::int32_t, std::int32_t>> keys(in.ships.size());
        for (std::size_t i : list) {
            const Cell c = in.ships[i].cell;
            keys[i] = {lateral_key({c.x - in.median.x, c.y - in.median.y}, *h1, FrontTable::Ship),
                       ship_reach(i)};
        }
        std::stable_sort(list.begin(), list.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }

    FormationLayout layout;
    for (std::size_t i = 0; i < in.ships.size(); ++i)
        layout.spread = std::max(layout.spread, ship_reach(i));

    // The place of every (band, position) in the key order of all cells.
    struct Flat {
        std::size_t band;
        std::size_t position;
        std::int32_t key;
    };
    // Ranks are per position, not per cell: when a cell is pulled forward below, the ship at that
    // position keeps the role its place in the order gave it.
    std::vector<Flat> flat;
    for (std::size_t b = 0; b < band_count; ++b)
        for (std::size_t m = 0; m < in.candidates[b].size(); ++m)
            flat.push_back({b, m, in.candidates[b][m].key});
    std::stable_sort(flat.begin(), flat.end(),
                     [](const Flat& a, const Flat& b) { return a.key < b.key; });
    std::array<std::vector<std::size_t>, band_count> place;
    for (std::size_t b = 0; b < band_count; ++b)
        place[b].resize(in.candidates[b].size());
    for (std::size_t r = 0; r < flat.size(); ++r)
        place[flat[r].band][flat[r].position] = r;

    if (in.two_grids) {
        const FieldGrid& big = *in.big_marked;
        const auto blocked = [&](const SlotCandidate& c) {
            return big[grid_index(c.cell, w)] == -1;
        };
        for (std::size_t b = 0; b < band_count; ++b) {
            auto& cells = in.candidates[b];
            const auto& ships = in.band_ships[b];
            std::int32_t main_left = in.main_ships[b];
            std::int32_t blocked_left = in.blocked_cells[b];
            // Moves the first later cell that is (or is not) blocked to m.
            const auto pull = [&](std::size_t m, bool want_blocked) {
                for (std::size_t k = m + 1; k < cells.size(); ++k)
                    if (blocked(cells[k]) == want_blocked) {
                        // A rotation rather than a swap, so the cells passed over shift by one and
                        // stay in key order.
                        std::rotate(cells.begin() + static_cast<std::ptrdiff_t>(m),
                                    cells.begin() + static_cast<std::ptrdiff_t>(k),
                                    cells.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                        return true;
                    }
                return false;
            };
            for (std::size_t m = 0; m < cells.size() && m < ships.size(); ++m) {
                const bool is_big = in.ships[ships[m]].big != 0;
                if (blocked(cells[m])) {
                    if (!is_big) {
                        --main_left;
                        --blocked_left;
                    } else if (!pull(m, false)) {
                        return std::unexpected(FormationFailure{0});
                    }
                } else if (!is_big) {
                    // Cells blocked for big ships must all go to the others. With 3 such ships and
                    // 2 blocked cells left, the first may keep a free cell; after that it is 2
                    // against 2, and each further one must take a blocked cell.
                    if (blocked_left >= main_left) {
                        if (!pull(m, true)) return std::unexpected(FormationFailure{0});
                        --blocked_left;
                    }
                    --main_left;
                }
            }
        }
    }

    const std::size_t n = in.ships.size();
    // Of 10 ships, third is 3 and wing is 3: ranks 0 to 2 are left, 3 to 6 middle and 7 to 9
    // right. A lone ship has third and wing 0 and is middle.
    const std::size_t third = n / 3;
    const std::size_t wing = (n - third) / 2;
    layout.slots.assign(n, Cell{});
    layout.roles.assign(n, 0);
    // A ship with no cell at its position keeps the default cell and role 0.
    for (std::size_t b = 0; b < band_count; ++b)
        for (std::size_t m = 0; m < in.band_ships[b].size() && m < in.candidates[b].size(); ++m) {
            const std::size_t ship = in.band_ships[b][m];
            const std::size_t r = place[b][m];
            layout.slots[ship] = in.candidates[b][m].cell;
            layout.roles[ship] = r < third ? 1 : (r >= n - wing ? 3 : 2);
        }
    return layout;
}

} // namespace saltmarch
