#pragma once
// Cells in the order they came, each once at its first place: a ship's
// memory of the cells held around it. Cells stay remembered wherever they
// are while they are held, so a memory may be long: beyond a few cells its
// first ones are looked up in a sorted copy rather than walked for each cell
// added.

#include "game/scene/geometry.hpp"

#include <algorithm>
#include <cstddef>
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

} // namespace saltmarch
