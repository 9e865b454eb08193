#include "game/scene/movement/standing_cells.hpp"

#include "game/scene/scene.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

// A map far larger than any mission's is looked at through the sorted list
// alone rather than through a grid of its size.
constexpr std::int64_t largest_grid = std::int64_t{1} << 22;

} // namespace

StandingCells::StandingCells(const Scene& scene) {
    const std::size_t n = scene.objects.size();
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    // A cell's count must fit its grid word: with more objects than that
    // every cell goes to the sorted list.
    if (w * h <= largest_grid && n <= std::numeric_limits<std::uint16_t>::max()) {
        width_ = w;
        height_ = h;
        grid_.assign(static_cast<std::size_t>(w * h), 0);
    }
    ids_.reserve(n);
    cells_.reserve(n);
    std::vector<Cell> outside;
    for (std::size_t i = 0; i < n; ++i) {
        const Object& o = scene.objects[i];
        const Cell cell = position_cell(o);
        ids_.push_back(o.id);
        cells_.push_back(cell);
        if (o.ship) ships_.push_back({i, o.id, cell});
        if (cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_)
            ++grid_[static_cast<std::size_t>(cell.y * width_ + cell.x)];
        else
            outside.push_back(cell);
    }
    std::ranges::sort(outside);
    for (Cell cell : outside) {
        if (!outside_.empty() && outside_.back().first == cell)
            ++outside_.back().second;
        else
            outside_.push_back({cell, 1});
    }
}

std::size_t StandingCells::count(Cell cell) const {
    if (cell.x >= 0 && cell.y >= 0 && cell.x < width_ && cell.y < height_)
        return grid_[static_cast<std::size_t>(cell.y * width_ + cell.x)];
    if (outside_.empty()) return 0;
    const auto at =
        std::ranges::lower_bound(outside_, cell, {}, &std::pair<Cell, std::size_t>::first);
    return at != outside_.end() && at->first == cell ? at->second : 0;
}

std::size_t StandingCells::own_count(Cell cell) const {
    for (const auto& [c, k] : own_)
        if (c == cell) return k;
    return 0;
}

StandingCells::Others StandingCells::others_of(ObjectId except) {
    own_.clear();
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] != except) continue;
        const auto at = std::ranges::find(own_, cells_[i], &std::pair<Cell, std::size_t>::first);
        if (at != own_.end())
            ++at->second;
        else
            own_.push_back({cells_[i], 1});
    }
    return Others(*this);
}

bool StandingCells::Others::contains(Cell cell) const {
    // Objects of the excepted id are among those counted on their cells.
    return cells_->count(cell) > cells_->own_count(cell);
}

} // namespace saltmarch
