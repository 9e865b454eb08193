/*
 * Chooses the cells a group of ships will hold around a target. lay_out_formation picks one or two
 * field grids, finds the group's centre, spreads distance fields from target and centre, and then
 * sweeps rings around the target band by band to gather as many free cells as there are ships. Big
 * ships are served first on their own grid, and cells taken are marked so that later sweeps pass
 * over them. If the chosen cells all repeat the ships' present shape, the shape is simply moved to
 * the target; otherwise assign_slots shares out the cells.
 */
#include "game/scene/movement/formation.hpp"

#include "game/scene/movement/formation_slots.hpp"
#include "game/scene/movement/grid_cells.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace saltmarch {

namespace {

bool usable(const FieldGrid* grid, std::int32_t width, std::int32_t height) {
    return grid != nullptr && width > 0 && height > 0 &&
           grid->size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The list must not be empty, which the caller has ruled out by then. An even count takes the mean
// of the middle two: 2, 4, 5, 9 gives 4.
std::int32_t median_of(std::vector<std::int32_t> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n % 2 == 1) return values[n / 2];
    return static_cast<std::int32_t>((std::int64_t{values[n / 2 - 1]} + values[n / 2]) / 2);
}

// t + (c − o), saturated: a caller's ship may stand anywhere.
std::int32_t shifted(std::int32_t t, std::int32_t c, std::int32_t o) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{t} + c - o, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// Adds the ring to the steps along both axes, so corners count as farther: on ring 2 a straight
// cell scores 4 and a corner 6.
std::int32_t ring_distance(std::int32_t ring, Cell c, Cell from) {
    return ring + std::abs(c.x - from.x) + std::abs(c.y - from.y);
}

// The cells of the ring at Chebyshev distance i around c, clipped to the map:
// right column upward, top row leftward, left column downward, bottom row
// rightward ending at the bottom-right corner; each cell once.
template <typename Visit>
void walk_ring(Cell c, std::int32_t i, std::int32_t width, std::int32_t height, Visit visit) {
    if (i == 0) {
        visit(c);
        return;
    }
    const std::int32_t x0 = std::max(c.x - i, 0);
    const std::int32_t x1 = std::min(c.x + i, width - 1);
    const std::int32_t y0 = std::max(c.y - i, 0);
    const std::int32_t y1 = std::min(c.y + i, height - 1);
    // A side that falls off the map is skipped entirely. The clipped corners then belong to the
    // neighbouring side, which is why each loop's start depends on the side before it.
    const bool right = c.x + i <= width - 1;
    const bool top = c.y - i >= 0;
    const bool left = c.x - i >= 0;
    const bool bottom = c.y + i <= height - 1;
    // Ring 1 around (5, 5) goes (6, 5), (6, 4), (5, 4), (4, 4), (4, 5), (4, 6), (5, 6), (6, 6).
    if (right)
        for (std::int32_t y = bottom ? y1 - 1 : y1; y >= y0; --y)
            visit({c.x + i, y});
    if (top)
        for (std::int32_t x = right ? x1 - 1 : x1; x >= x0; --x)
            visit({x, c.y - i});
    if (left)
        for (std::int32_t y = top ? y0 + 1 : y0; y <= y1; ++y)
            visit({c.x - i, y});
    if (bottom)
        for (std::int32_t x = left ? x0 + 1 : x0; x <= x1; ++x)
            visit({x, c.y + i});
}

// The settings of one pass over the rings. Band, field, from and capacity are set again for each
// band, and the field must be set before sweep_rings runs.
struct Sweep {
    Cell target{};
    Cell centre{};
    std::span<const FormationShip> ships;
    const FieldGrid* centre_field = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t band = 0;
    // The first place in the list a new candidate may take; entries before it stay as they are.
    std::size_t from = 0;
    // The most entries the list may hold, counting those before `from`.
    std::size_t capacity = 0;
};

// A cell of the ships' own shape counts as one half step nearer, and wins the tie that follows. In
// shape at half 4 goes before out of shape at half 3, but not before one at half 2. Between two of
// the same sort the nearer goes first, then the one nearer the centre.
bool goes_before(const SlotCandidate& n, const SlotCandidate& e) {
    if ((n.in_shape != 0) == (e.in_shape != 0))
        return n.half < e.half || (n.half == e.half && n.centre_distance < e.centre_distance);
    if (n.in_shape != 0) return n.half <= e.half + 1;
    return n.half + 1 < e.half;
}

void offer_cell(const Sweep& s, const FieldGrid& grid, std::vector<SlotCandidate>& list, Cell c,
                std::int32_t ring) {
    // Only cells of value 0 are free; blocked cells and those already marked as taken are
    // negative.
    if (grid[grid_index(c, s.width)] != 0) return;
    const std::int32_t pos = ring_distance(ring, c, s.target);
    // A band sets the least distance: band 3 needs a distance of at least 6, and beyond 21 no cell
    // is accepted.
    if (pos > 21 || pos / 2 < s.band) return;
    bool shape = false;
    // A cell is in shape when some ship, moved by the step from centre to target, would stand on
    // it.
    for (const FormationShip& ship : s.ships)
        if (std::int64_t{s.target.x} + ship.cell.x - s.centre.x == c.x &&
            std::int64_t{s.target.y} + ship.cell.y - s.centre.y == c.y) {
            shape = true;
            break;
        }
    const SlotCandidate candidate{c, 0, pos / 2, (*s.centre_field)[grid_index(c, s.width)],
                                  static_cast<std::uint8_t>(shape ? 1 : 0)};
    std::size_t p = std::min(s.from, list.size());
    // An equal candidate goes behind those already listed, so the order of the ring walk settles
    // ties.
    while (p < list.size() && !goes_before(candidate, list[p]))
        ++p;
    // Past the capacity the candidate is worse than all that fit. Otherwise a full list gives up
    // its last entry, so it keeps the best cells.
    if (p >= s.capacity) return;
    if (list.size() >= s.capacity) list.pop_back();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(p), candidate);
}

void sweep_rings(const Sweep& s, const FieldGrid& grid, std::vector<SlotCandidate>& list) {
    // Ring i holds distances from 2i to 3i. Rings nearer than two thirds of the band cannot reach
    // it, and ring 11 would start at 22, past the limit of 21.
    for (std::int32_t i = 2 * s.band / 3; i <= 10; ++i)
        walk_ring(s.target, i, s.width, s.height, [&](Cell c) { offer_cell(s, grid, list, c, i); });
}

} // namespace

FormationResult lay_out_formation(const FieldGrid* ordinary, const FieldGrid* big,
                                  std::int32_t width, std::int32_t height, Cell target,
                                  std::span<const FormationShip> ships) {
    // Bands index the lists further down. This test comes before the one for no ships and has a
    // failure code of its own.
    for (const FormationShip& ship : ships)
        if (ship.band > 9) return std::unexpected(FormationFailure{1});
    if (ships.empty()) return std::unexpected(FormationFailure{0});
    // A grid too small for the map is treated as missing, so the other one may still serve.
    if (!usable(ordinary, width, height)) ordinary = nullptr;
    if (!usable(big, width, height)) big = nullptr;

    // Without a big grid every ship counts as small, whatever its flag says.
    std::size_t small_count = ships.size();
    if (big != nullptr)
        small_count = static_cast<std::size_t>(std::count_if(
            ships.begin(), ships.end(), [](const FormationShip& s) { return s.big == 0; }));
    const FieldGrid* main = nullptr;
    const FieldGrid* second = nullptr;
    // Two grids are used only for a mixed group with both at hand. If the ordinary grid is
    // missing, all ships use the big one.
    if (ordinary == nullptr || small_count == 0) {
        main = big;
    } else if (small_count == ships.size()) {
        main = ordinary;
    } else {
        main = ordinary;
        second = big;
    }
    if (main == nullptr) return std::unexpected(FormationFailure{0});
    const bool two = second != nullptr;
    // Copies, because taken cells are marked in them while the caller's grids must stay as they
    // are.
    FieldGrid main_copy = *main;
    FieldGrid second_copy = two ? *second : FieldGrid{};

    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    for (const FormationShip& s : ships) {
        xs.push_back(s.cell.x);
        ys.push_back(s.cell.y);
    }
    // The median is taken on each axis alone, so it may be a cell where no ship stands, even a
    // blocked one.
    const Cell median{median_of(xs), median_of(ys)};
    if (!grid_inside(median, width, height) || !grid_inside(target, width, height))
        return std::unexpected(FormationFailure{0});

    const std::int64_t sweeps64 = 2 * (std::int64_t{width} + height);
    const std::int32_t sweeps = static_cast<std::int32_t>(
        std::min<std::int64_t>(sweeps64, std::numeric_limits<std::int32_t>::max()));
    // The second grid's reach is read only when it is also its centre's
    // field (below); otherwise only whether its wave would run matters,
    // which its first sweep alone decides.
    if (two && !reach_spreads(second_copy, width, height, target))
        return std::unexpected(FormationFailure{0});
    const SharedField reach = reach_field(main_copy, width, height, target, sweeps);
    if (!reach) return std::unexpected(FormationFailure{0});

    Cell centre = median;
    // A median on a closed cell is moved to a free cell up to three rings away. The nearest ring
    // with one decides; within it the lowest reach wins, then the smaller ring distance.
    if (main_copy[grid_index(median, width)] < 0) {
        std::optional<Cell> best;
        std::int32_t best_value = 0;
        std::int32_t best_distance = 0;
        for (std::int32_t r = 1; r <= 3 && !best; ++r) {
            const auto look = [&](Cell c) {
                if (!grid_inside(c, width, height) || main_copy[grid_index(c, width)] != 0) return;
                const std::int32_t v = (*reach)[grid_index(c, width)];
                const std::int32_t d = ring_distance(r, c, median);
                // Strict comparisons keep the first of equals, so corners looked at twice change
                // nothing.
                if (!best || v < best_value || (v == best_value && d < best_distance)) {
                    best = c;
                    best_value = v;
                    best_distance = d;
                }
            };
            const std::int32_t x0 = std::max(median.x - r, 0);
            const std::int32_t x1 = std::min(median.x + r, width - 1);
            const std::int32_t y0 = std::max(median.y - r, 0);
            const std::int32_t y1 = std::min(median.y + r, height - 1);
            if (median.x + r < width)
                for (std::int32_t y = y0; y <= y1; ++y)
                    look({median.x + r, y});
            if (median.y - r >= 0)
                for (std::int32_t x = x0; x <= x1; ++x)
                    look({x, median.y - r});
            if (median.x - r >= 0)
                for (std::int32_t y = y0; y <= y1; ++y)
                    look({median.x - r, y});
            if (median.y + r < height)
                for (std::int32_t x = x0; x <= x1; ++x)
                    look({x, median.y + r});
        }
        if (!best) return std::unexpected(FormationFailure{0});
        centre = *best;
    }

    // A fleet already standing on its target spreads its centre's wave from
    // the very cell the reach spread from. Over a grid free there, the reach
    // opened nothing and the centre's field keeps nothing back, so the two
    // waves ran over the same grid from the same cell: the reach is the
    // centre's field, and the second wave over the whole map is not run.
    const auto same_wave = [&](const FieldGrid& grid) {
        return centre == target && grid[grid_index(target, width)] >= 0;
    };
    const SharedField main_centre =
        same_wave(main_copy) ? reach : centre_field(main_copy, width, height, centre, sweeps);
    if (!main_centre) return std::unexpected(FormationFailure{0});
    SharedField second_centre;
    if (two) {
        // The second grid's reach is spread only here, where it doubles as the centre's field.
        if (same_wave(second_copy))
            second_centre = reach_field(second_copy, width, height, target, sweeps);
        else
            second_centre = centre_field(second_copy, width, height, centre, sweeps);
        if (!second_centre) return std::unexpected(FormationFailure{0});
    }

    SlotInputs slots;
    slots.ships = ships;
    for (std::size_t i = 0; i < ships.size(); ++i) {
        // Negative bands are put in band 0.
        const std::size_t b = static_cast<std::size_t>(std::max(ships[i].band, 0));
        slots.band_ships[b].push_back(i);
        // With one grid all ships are main ships; with two, only those without the big flag.
        if (!two || ships[i].big == 0) ++slots.main_ships[b];
    }

    Sweep sweep{target, centre, ships, nullptr, width, height, 0, 0, 0};
    // Sets the top bit, which makes the cell negative and so no longer free. A free 0 becomes
    // -32768, which stays distinct from a blocked -1.
    const auto mark = [&](FieldGrid& grid, Cell c) {
        std::int16_t& v = grid[grid_index(c, width)];
        v = static_cast<std::int16_t>(static_cast<std::uint16_t>(v) | 0x8000U);
    };
    // Big ships choose first, and their cells are closed in both grids so that no small ship is
    // given one.
    if (two)
        for (std::size_t b = 0; b < band_count; ++b) {
            const std::size_t big_ships =
                slots.band_ships[b].size() - static_cast<std::size_t>(slots.main_ships[b]);
            if (big_ships == 0) continue;
            sweep.band = static_cast<std::int32_t>(b);
            sweep.centre_field = &*second_centre;
            sweep.from = 0;
            sweep.capacity = big_ships;
            auto& list = slots.candidates[b];
            sweep_rings(sweep, second_copy, list);
            // One cell too few in a band fails the whole layout.
            if (list.size() != big_ships) return std::unexpected(FormationFailure{0});
            for (const SlotCandidate& c : list) {
                mark(main_copy, c.cell);
                mark(second_copy, c.cell);
            }
        }
    for (std::size_t b = 0; b < band_count; ++b) {
        if (slots.main_ships[b] == 0) continue;
        auto& list = slots.candidates[b];
        sweep.band = static_cast<std::int32_t>(b);
        sweep.centre_field = &*main_centre;
        // The big ships' cells stay at the front of the band's list, and the main ships' cells are
        // sorted in behind them.
        sweep.from = list.size();
        sweep.capacity = slots.band_ships[b].size();
        sweep_rings(sweep, main_copy, list);
        if (list.size() != sweep.capacity) return std::unexpected(FormationFailure{0});
        for (std::size_t k = sweep.from; k < list.size(); ++k) {
            mark(main_copy, list[k].cell);
            // Counts the main ships' cells that are blocked on the big grid. Comparing with -1
            // leaves out marked cells that were free before.
            if (two && second_copy[grid_index(list[k].cell, width)] == -1) ++slots.blocked_cells[b];
        }
    }

    // One cell outside the shape is enough to send the whole group through assign_slots.
    bool all_in_shape = true;
    for (const auto& list : slots.candidates)
        for (const SlotCandidate& c : list)
            all_in_shape = all_in_shape && c.in_shape != 0;
    if (all_in_shape) {
        FormationLayout held;
        // Each ship keeps its place relative to the centre: a ship at (12, 7) with centre (10, 10)
        // and target (40, 30) goes to (42, 27). Slots follow the order of the ships.
        for (const FormationShip& s : ships)
            held.slots.push_back(
                {shifted(target.x, s.cell.x, centre.x), shifted(target.y, s.cell.y, centre.y)});
        held.roles.assign(ships.size(), 0);
        return held;
    }

    // These pointers refer to fields and copies owned by this call, so they hold good only until
    // it returns.
    slots.reach = &*reach;
    slots.centre_field = &*main_centre;
    // The copy is handed over rather than the caller's grid, because it carries the marks of the
    // big ships' cells.
    slots.big_marked = two ? &second_copy : nullptr;
    slots.target = target;
    slots.median = median;
    slots.centre = centre;
    slots.width = width;
    slots.height = height;
    slots.two_grids = two;
    return assign_slots(std::move(slots));
}

} // namespace saltmarch
