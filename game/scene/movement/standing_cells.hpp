#pragma once
// Where the objects stand while the held-up ships are settled at the end of
// the tick. From the unblocking of the held-up ships to the refreshing of the
// ships' memories no object moves and none is added, removed or put in
// another place of the list: routes and states change, positions do not. One
// look at the list then answers every ship's question about the cells the
// others hold, instead of one walk over the whole list per ship.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

class StandingCells {
public:
    // Looks at the objects as they stand now; valid while none moves and the
    // list keeps its objects and their order.
    explicit StandingCells(const Scene& scene);
    // Looks nowhere yet: look_at fills it.
    StandingCells() = default;
    // Looks at the objects anew, keeping the storage of the last look: the
    // end of every tick looks at the whole list once. With `ends`, each
    // ship's route end is read too, on the same walk, for whoever lists the
    // ships' courses.
    void look_at(const Scene& scene, bool ends = false);

    // A ship of the list, in list order.
    struct ShipAt {
        std::size_t index = 0;
        ObjectId id = no_object;
        Cell cell{};
    };
    std::span<const ShipAt> ships() const { return ships_; }
    // The cells of the ships' route ends as the look found them, in the
    // ships' order; empty unless the look read them.
    std::span<const std::optional<Cell>> route_ends() const { return ends_; }
    // Calls visit(ship) for the ships standing within `reach` columns and
    // rows of the centre, in list order.
    template <class Visit>
    void ships_near(Cell centre, std::int32_t reach, Visit visit) const;
    // Every object's key for sort_objects, in list order.
    std::span<const std::int32_t> sort_keys() const { return keys_; }

    // The cells objects of other ids than one hold.
    class Others {
    public:
        bool contains(Cell cell) const {
            const std::size_t own = cells_->own_count(cell);
            if (!cells_->on_grid(cell)) return cells_->outside_count(cell) > own;
            // A cell the asker holds once is held by others when it holds two.
            if (own == 0) return cells_->grid_bit(cells_->held_, cell);
            if (own == 1) return cells_->grid_bit(cells_->shared_, cell);
            return cells_->listed_count(cell) > own;
        }
        // Calls visit(cell) for the held cells of the square of the columns
        // and rows within `reach` of the centre, column by column from the
        // west and each column from the north (the order of Cell).
        template <class Visit>
        void around(Cell centre, std::int32_t reach, Visit visit) const;

    private:
        // The widest square's reach read a row at a time.
        static constexpr std::int32_t max_row_reach = 31;
        // around() through whole rows of bits when the square allows; false,
        // having visited nothing, when it does not.
        template <class Visit>
        bool around_by_rows(Cell centre, std::int32_t reach, Visit& visit) const;

        friend class StandingCells;
        explicit Others(const StandingCells& cells) : cells_(&cells) {}
        const StandingCells* cells_;
    };
    // Valid until the next call.
    Others others_of(ObjectId except);
    // The same for the object at the index, whose id it is: when no other
    // object has the id, that object's cell alone is the id's, without a
    // walk of every id.
    Others others_of(ObjectId except, std::size_t index);
    // Whether no two objects of the list have the same id.
    bool ids_once() const { return ids_once_; }

private:
    bool on_grid(Cell cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_;
    }
    // The `count` bits from the place on, the first lowest; the run lies on
    // the grid, and count is below 64.
    static std::uint64_t bit_run(const std::vector<std::uint64_t>& bits, std::size_t start,
                                 std::int64_t count) {
        const std::size_t word = start / 64;
        const std::size_t shift = start % 64;
        std::uint64_t run = bits[word] >> shift;
        if (shift + static_cast<std::size_t>(count) > 64) run |= bits[word + 1] << (64 - shift);
        return run & ((std::uint64_t{1} << count) - 1);
    }
    // Only for cells on the grid.
    bool grid_bit(const std::vector<std::uint64_t>& bits, Cell cell) const {
        const auto at = static_cast<std::size_t>(cell.y * width_ + cell.x);
        return (bits[at / 64] >> (at % 64) & 1U) != 0;
    }
    std::size_t outside_count(Cell cell) const;
    // Over the ids of the look, the largest given.
    void look_for_repeated_ids(std::uint32_t largest);
    // By a walk of every object's cell: for the rare cell an id holds twice.
    std::size_t listed_count(Cell cell) const;
    std::size_t own_count(Cell cell) const {
        for (const auto& [c, k] : own_)
            if (c == cell) return k;
        return 0;
    }

    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    // One bit a cell of the map, row by row: whether an object stands on it,
    // and whether two or more do. The two answer every asker that holds the
    // cell at most once, and a map's bits are soon cleared.
    std::vector<std::uint64_t> held_;
    std::vector<std::uint64_t> shared_;
    // The cells off the map (or all, without a grid), sorted, with counts.
    std::vector<std::pair<Cell, std::size_t>> outside_;
    // Every object's id and cell, in list order.
    std::vector<ObjectId> ids_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> keys_;
    std::vector<ShipAt> ships_;
    std::vector<std::optional<Cell>> ends_;
    // The ships' cells alone, in the ships' order, made from the ships'
    // entries when the look is first asked for the ships near a cell: the
    // search counts through them, which lie together, at every ask, and the
    // look's own walk writes no more for the looks no one asks.
    mutable std::vector<Cell> ship_cells_;
    mutable bool ship_cells_made_ = false;
    std::span<const Cell> ship_cells() const;
    // The cells of the objects of the id others_of was last asked about.
    std::vector<std::pair<Cell, std::size_t>> own_;
    // The cells off the map as they come, before they are counted.
    std::vector<Cell> outside_seen_;
    // One byte an id, for the look at whether any repeats.
    std::vector<std::uint8_t> ids_seen_;
    bool ids_once_ = false;
};

template <class Visit>
void StandingCells::ships_near(Cell centre, std::int32_t reach, Visit visit) const {
    if (reach < 0) return;
    // The bounds held to the cells' range, within which a cell lies exactly
    // when it lies within reach.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    const auto x0 = static_cast<std::int32_t>(std::max(std::int64_t{centre.x} - reach, lowest));
    const auto x1 = static_cast<std::int32_t>(std::min(std::int64_t{centre.x} + reach, highest));
    const auto y0 = static_cast<std::int32_t>(std::max(std::int64_t{centre.y} - reach, lowest));
    const auto y1 = static_cast<std::int32_t>(std::min(std::int64_t{centre.y} + reach, highest));
    auto near = [&](Cell cell) {
        return (cell.x >= x0) & (cell.x <= x1) & (cell.y >= y0) & (cell.y <= y1);
    };
    // Most ships lie far off: a block's ships are counted with no branch to
    // guess, from their cells alone, and only a block holding a near one is
    // looked into.
    constexpr std::size_t block = 32;
    const std::span<const Cell> cells = ship_cells();
    const std::size_t n = cells.size();
    for (std::size_t i = 0; i < n; i += block) {
        const std::size_t end = std::min(n, i + block);
        std::uint32_t hits = 0;
        for (std::size_t k = i; k < end; ++k)
            hits += near(cells[k]) ? 1U : 0U;
        if (hits == 0) continue;
        for (std::size_t k = i; k < end; ++k)
            if (near(cells[k])) visit(ships_[k]);
    }
}

template <class Visit>
void StandingCells::Others::around(Cell centre, std::int32_t reach, Visit visit) const {
    if (around_by_rows(centre, reach, visit)) return;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    const std::int64_t x0 = std::max(std::int64_t{centre.x} - reach, lowest);
    const std::int64_t x1 = std::min(std::int64_t{centre.x} + reach, highest);
    const std::int64_t y0 = std::max(std::int64_t{centre.y} - reach, lowest);
    const std::int64_t y1 = std::min(std::int64_t{centre.y} + reach, highest);
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t y = y0; y <= y1; ++y) {
            const Cell cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (contains(cell)) visit(cell);
        }
    }
}

template <class Visit>
bool StandingCells::Others::around_by_rows(Cell centre, std::int32_t reach, Visit& visit) const {
    // The common square: on the map, narrow enough for a row's bits to fit a
    // word, and asked for an id that holds at most one cell once. Each row's
    // held cells are then read as one run of bits (the asker's own cell from
    // the shared bits), and the square is gone through column by column
    // from those words, without a test of each cell.
    const StandingCells& cells = *cells_;
    if (reach < 0 || reach > max_row_reach || cells.own_.size() > 1) return false;
    if (!cells.own_.empty() && cells.own_[0].second != 1) return false;
    const std::int64_t x0 = std::int64_t{centre.x} - reach;
    const std::int64_t y0 = std::int64_t{centre.y} - reach;
    const std::int64_t side = 2 * std::int64_t{reach} + 1;
    if (x0 < 0 || y0 < 0 || x0 + side > cells.width_ || y0 + side > cells.height_) return false;
    std::array<std::uint64_t, 2 * max_row_reach + 1> rows{};
    for (std::int64_t r = 0; r < side; ++r) {
        const auto start = static_cast<std::size_t>((y0 + r) * cells.width_ + x0);
        rows[static_cast<std::size_t>(r)] = bit_run(cells.held_, start, side);
    }
    if (!cells.own_.empty()) {
        const Cell own = cells.own_[0].first;
        const std::int64_t dx = std::int64_t{own.x} - x0;
        const std::int64_t dy = std::int64_t{own.y} - y0;
        if (dx >= 0 && dy >= 0 && dx < side && dy < side) {
            const std::uint64_t bit = std::uint64_t{1} << dx;
            std::uint64_t& row = rows[static_cast<std::size_t>(dy)];
            row = (row & ~bit) | (cells.grid_bit(cells.shared_, own) ? bit : 0);
        }
    }
    // A square holds a few cells in a few of its columns: only the columns
    // some row holds a cell in are gone through, lowest (westmost) first.
    std::uint64_t columns = 0;
    for (std::int64_t r = 0; r < side; ++r)
        columns |= rows[static_cast<std::size_t>(r)];
    for (; columns != 0; columns &= columns - 1) {
        const int c = std::countr_zero(columns);
        for (std::int64_t r = 0; r < side; ++r)
            if ((rows[static_cast<std::size_t>(r)] >> c & 1U) != 0)
                visit(Cell{static_cast<std::int32_t>(x0 + c), static_cast<std::int32_t>(y0 + r)});
    }
    return true;
}

} // namespace saltmarch
