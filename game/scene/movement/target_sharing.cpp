/*
 * Gives each ship of a group one of several target cells. The targets nearest the first one are
 * kept, at most one per ship, and each gets a share of the ships. Targets and ships are then each
 * sorted by a lateral key measured from their own group's centre, and the two orders are matched
 * place by place. A record carries its target's share through the sort, so the shares must be set
 * before it.
 */
#include "game/scene/movement/target_sharing.hpp"

#include "game/scene/movement/formation_slots.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <algorithm>
#include <cstdint>

namespace saltmarch {

namespace {

struct Record {
    Cell cell{};
    std::int32_t key = 0;
    std::int32_t from_first = 0;
    std::int32_t from_ships = 0;
    std::int32_t share = 0;
};

// An odd sum rounds up only when the reference lies above the truncated half: 7 gives 4 for
// reference 9, but 3 for reference 3.
std::int32_t halved_toward(std::int64_t sum, std::int32_t reference) {
    std::int64_t half = sum / 2;
    if (sum % 2 != 0 && half < reference) half += 1;
    return static_cast<std::int32_t>(half);
}

} // namespace

Cell group_centre(std::span<const Cell> cells, Cell reference) {
    std::int64_t sx = 0;
    std::int64_t sy = 0;
    for (const Cell& c : cells) {
        sx += c.x;
        sy += c.y;
    }
    if (cells.size() <= 2) return {halved_toward(sx, reference.x), halved_toward(sy, reference.y)};
    const auto n = static_cast<std::int64_t>(cells.size());
    return {static_cast<std::int32_t>(sx / n), static_cast<std::int32_t>(sy / n)};
}

std::optional<std::vector<Cell>> share_targets(std::span<const Cell> targets,
                                               std::span<const Cell> ships) {
    const std::size_t b = std::min(targets.size(), ships.size());
    if (b == 0) return std::nullopt;
    if (b == 1) return std::vector<Cell>(ships.size(), targets.front());

    std::vector<Record> records;
    for (const Cell& t : targets)
        records.push_back({t, 0, octagonal_distance(t, targets.front()), 0, 0});
    // The sort is not stable, so its own order among equal distances decides which targets survive
    // the cut to b.
    game_quicksort(records, [](const Record& r) { return r.from_first; });
    records.resize(b);

    std::vector<Cell> kept;
    for (const Record& r : records)
        kept.push_back(r.cell);
    const Cell g = group_centre(kept, targets.front());
    const Cell e = group_centre(ships, targets.front());

    const auto n = static_cast<std::int32_t>(ships.size());
    const auto bb = static_cast<std::int32_t>(b);
    // The last record takes what is left, so the shares add up to n. Ten ships on four targets
    // give 19 / 4 = 4, then 9 / 3 = 3, then 4 / 2 = 2, and 1 remains.
    records[0].share = (2 * n - 1) / bb;
    std::int32_t rest = n - records[0].share;
    for (std::int32_t k = 1; k <= bb - 2; ++k) {
        records[static_cast<std::size_t>(k)].share = (rest + rest / 2) / (bb - k);
        rest -= records[static_cast<std::size_t>(k)].share;
    }
    records[b - 1].share = rest;

    const std::uint8_t j = octant(e, g);
    const std::uint8_t s = g == e ? 7 : octant(g, e);
    for (Record& r : records) {
        r.key = lateral_key(minus(r.cell, g), s, FrontTable::Cell);
        r.from_ships = octagonal_distance(r.cell, e);
    }
    // On equal keys the target farther from the ships' centre comes first.
    std::stable_sort(records.begin(), records.end(), [](const Record& x, const Record& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.from_ships > y.from_ships;
    });

    // The record covering each place of the ships' order.
    std::vector<std::size_t> cover;
    // Shares of 1, 3 and 1 in sorted order give 0, 1, 1, 1, 2.
    for (std::size_t r = 0; r < records.size(); ++r)
        for (std::int32_t k = 0; k < records[r].share; ++k)
            cover.push_back(r);

    std::vector<std::size_t> order(ships.size());
    std::vector<std::int32_t> keys(ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) {
        order[i] = i;
        keys[i] = lateral_key(minus(ships[i], e), j, FrontTable::Ship);
    }
    // An insertion sort: a ship moves ahead of its neighbour when its key is
    // smaller, or equal and it lies nearer the target of the record covering
    // the neighbour's place.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t p = i; p > 0; --p) {
            const std::size_t a = order[p - 1];
            const std::size_t c = order[p];
            bool ahead = keys[c] < keys[a];
            // The tie-break depends on the place being contested, not on the two ships alone, so a
            // library sort with a fixed comparison could not replace this loop.
            if (keys[c] == keys[a] && p - 1 < cover.size()) {
                const Cell t = records[cover[p - 1]].cell;
                ahead = octagonal_distance(ships[c], t) < octagonal_distance(ships[a], t);
            }
            if (!ahead) break;
            std::swap(order[p - 1], order[p]);
        }

    std::vector<Cell> result(ships.size(), targets.front());
    // Places are turned back into the ships' original indices here.
    for (std::size_t p = 0; p < order.size() && p < cover.size(); ++p)
        result[order[p]] = records[cover[p]].cell;
    return result;
}

} // namespace saltmarch
