#pragma once
// Small searches over map cells that other modules run: the open neighbours
// of a cell and the first cell of a square where a workshop may stand. What
// matters in each is which cells it examines and in what order.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_view.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

struct MarkedCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t weight = 0;
    bool operator==(const MarkedCell&) const = default;
};

// The open cells at centre + offset, the offsets numbered from first; weight
// 3 for numbers within one of k, else 2.
std::vector<MarkedCell> collect_marked_neighbours(Cell centre, std::span<const Cell> offsets,
                                                  std::int32_t first, std::int32_t k,
                                                  const SeaView& sea);

// The first cell where the founder may put up a workshop: rows cy + i for i
// from row_begin up to (not including) row_end, each from cx - a to cx + a.
// Cells off the map are never tried.
std::optional<Cell> first_workshop_site(const Scene& scene, Cell centre, std::int32_t a,
                                        std::int32_t row_begin, std::int32_t row_end,
                                        ObjectId founder);

} // namespace saltmarch
