#pragma once
// Cells in the order they came, each once at its first place: a ship's
// memory of the cells held around it. Cells stay remembered wherever they
// are while they are held, so a memory may be long: beyond a few cells its
// first ones are looked up in a sorted copy rather than walked for each cell
// added.

#include "game/scene/geometry.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

class CellsOnce {
public:
    explicit CellsOnce(std::vector<Cell> cells) : cells_(std::move(cells)) {
        if (cells_.size() > short_list) {
            sorted_ = cells_;
            std::ranges::sort(sorted_);
            if (std::ranges::adjacent_find(sorted_) == sorted_.end()) {
                first_ = cells_.size();
                return;
            }
        }
        // Each cell is kept where it first stands, the list closing up over
        // its repeats; a list without one stays as it is.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(kept);
            if (std::find(cells_.begin(), end, cells_[i]) == end) cells_[kept++] = cells_[i];
        }
        cells_.resize(kept);
        sorted_.erase(std::ranges::unique(sorted_).begin(), sorted_.end());
        first_ = cells_.size();
    }

    void add(Cell cell) {
        if (std::ranges::find(added_, cell) != added_.end()) return;
        if (add_distinct(cell)) added_.push_back(cell);
    }

    // For a cell known to differ from every cell added since the first ones
    // (the cells of one square, say): only the first ones are looked at.
    bool add_distinct(Cell cell) {
        if (first_ <= short_list) {
            const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(first_);
            if (std::find(cells_.begin(), end, cell) != end) return false;
        } else if (std::ranges::binary_search(sorted_, cell)) {
            return false;
        }
        cells_.push_back(cell);
        return true;
    }

    std::vector<Cell> take() && { return std::move(cells_); }

private:
    // A short list is sooner walked than sorted.
    static constexpr std::size_t short_list = 16;
    std::vector<Cell> cells_;
    // The first ones, sorted, when they are many.
    std::vector<Cell> sorted_;
    std::size_t first_ = 0;
    // Those added after the first ones through `add`.
    std::vector<Cell> added_;
};

// One bit for each cell of a map, for the many short lists of one call: a
// list's cells are marked as they come and cleared after it, so that keeping
// each cell once costs the list's length rather than a sort. A cell off the
// map has no mark.
// Whether a map of the size gets a bit for each of its cells: one far larger
// than any mission's gets none.
constexpr bool marks_fit(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width * height <= (std::int64_t{1} << 22);
}

class CellMarks {
public:
    CellMarks(std::int64_t width, std::int64_t height) { renew(width, height); }

    // No cell marked, over a map of the size, in the storage kept so far.
    void renew(std::int64_t width, std::int64_t height) {
        width_ = 0;
        height_ = 0;
        bits_.clear();
        if (!marks_fit(width, height)) return;
        width_ = width;
        height_ = height;
        bits_.assign(static_cast<std::size_t>((width * height + 63) / 64), 0);
    }

    bool covers(Cell cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_;
    }
    bool marked(Cell cell) const {
        if (!covers(cell)) return false;
        const std::size_t at = place(cell);
        return (bits_[at / 64] >> (at % 64) & 1U) != 0;
    }
    // Whether the cell, covered, was not marked before.
    bool mark(Cell cell) {
        const std::size_t at = place(cell);
        std::uint64_t& word = bits_[at / 64];
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        const bool fresh = (word & bit) == 0;
        word |= bit;
        return fresh;
    }
    void unmark(std::span<const Cell> cells) {
        for (Cell cell : cells) {
            const std::size_t at = place(cell);
            bits_[at / 64] &= ~(std::uint64_t{1} << (at % 64));
        }
    }

    // Keeps each cell of the list once, at its first place, as CellsOnce
    // does, and marks the cells kept; false, leaving the list and the marks
    // as they are, when a cell lies off the map.
    bool mark_once(std::vector<Cell>& cells) {
        if (!std::ranges::all_of(cells, [&](Cell cell) { return covers(cell); })) return false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (mark(cells[i])) cells[kept++] = cells[i];
        cells.resize(kept);
        return true;
    }

private:
    std::size_t place(Cell cell) const {
        return static_cast<std::size_t>(cell.y * width_ + cell.x);
    }

    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::vector<std::uint64_t> bits_;
};

// One bit for each cell of a map, column by column, for putting short lists
// of cells in increasing order (the order of Cell: by column, then by row),
// each once: the cells are marked, and the columns from the list's westmost
// to its eastmost are read in turn, each column's rows from its words'
// lowest bits, clearing the marks as they are read. A sort of the list
// waits at every comparison on a branch no one can guess; this costs the
// list's length and the columns it spans.
class CellColumns {
public:
    CellColumns(std::int64_t width, std::int64_t height) { renew(width, height); }

    // No cell marked, over a map of the size, in the storage kept so far.
    void renew(std::int64_t width, std::int64_t height) {
        width_ = 0;
        height_ = 0;
        words_ = 0;
        bits_.clear();
        if (!marks_fit(width, height)) return;
        width_ = width;
        height_ = height;
        words_ = static_cast<std::size_t>((height + 63) / 64);
        bits_.assign(static_cast<std::size_t>(width) * words_, 0);
    }

    // Puts the cells in increasing order, each once; false, leaving the list
    // as it is, when a cell lies off the map or the columns the list spans
    // are many more than its cells, which a sort then orders sooner.
    bool sort_once(std::vector<Cell>& cells) {
        if (cells.empty()) return true;
        std::int32_t west = cells.front().x;
        std::int32_t east = cells.front().x;
        for (const Cell cell : cells) {
            if (cell.x < 0 || cell.y < 0 || cell.x >= width_ || cell.y >= height_) return false;
            west = std::min(west, cell.x);
            east = std::max(east, cell.x);
        }
        const std::size_t span = static_cast<std::size_t>(east - west + 1) * words_;
        if (span > 8 * cells.size() + 64) return false;
        for (const Cell cell : cells) {
            const auto row = static_cast<std::size_t>(cell.y);
            bits_[static_cast<std::size_t>(cell.x) * words_ + row / 64] |= std::uint64_t{1}
                                                                           << (row % 64);
        }
        // No more cells come out than went in: the list's storage holds them.
        cells.clear();
        for (std::int32_t x = west; x <= east; ++x) {
            std::uint64_t* const column = &bits_[static_cast<std::size_t>(x) * words_];
            for (std::size_t w = 0; w < words_; ++w) {
                for (std::uint64_t word = column[w]; word != 0; word &= word - 1) {
                    const auto y = static_cast<std::int32_t>(w * 64) + std::countr_zero(word);
                    cells.push_back({x, y});
                }
                column[w] = 0;
            }
        }
        return true;
    }

private:
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    // Words a column.
    std::size_t words_ = 0;
    std::vector<std::uint64_t> bits_;
};

} // namespace saltmarch
