#pragma once
// Small tests and searches over map cells that other modules run: the probes
// behind the building site rules, the open neighbours of a cell, the first
// suitable cell of a ring, a row or a square, and the screenshot set-up's
// lookups. What matters in each is which cells it examines and in what order.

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

// Whether row y around a 2 × 2 footprint (left column x, top row ys) shows a
// coast tile that is not open water.
bool probe_site_cell(std::int32_t y, std::int32_t x, std::int32_t ys, const Scene& scene);
// Whether an open cell lies within distance a of a footprint of size s at
// (x0, y0), the footprint included.
bool ring_has_water(std::int32_t a, std::int32_t x0, std::int32_t y0, std::int32_t s,
                    const Scene& scene);
std::string_view face_water_message();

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

// The first usable cell at Chebyshev distance r not in taken, column by
// column.
std::optional<Cell> find_free_ring_cell(Cell centre, std::int32_t r, const SeaView& sea,
                                        bool clear_water, const CellSet& taken);
std::optional<Cell> first_open_in_row(const SeaView& sea, std::int32_t y, std::int32_t x1,
                                      std::int32_t x2);
std::optional<Cell> first_open_in_square(const SeaView& sea, std::int32_t x0, std::int32_t y0,
                                         std::int32_t s, std::int32_t a);

// The first cell where the founder may put up a workshop: rows cy + i for i
// from row_begin up to (not including) row_end, each from cx - a to cx + a.
// Cells off the map are never tried.
std::optional<Cell> first_workshop_site(const Scene& scene, Cell centre, std::int32_t a,
                                        std::int32_t row_begin, std::int32_t row_end,
                                        ObjectId founder);

// The indexes of the human side's ships, in list order.
std::vector<std::size_t> collect_human_objects(const Scene& scene);
// The ids of the first n of the listed objects.
std::vector<ObjectId> collect_skirmish_ships(const Scene& scene,
                                             std::span<const std::size_t> objects, std::size_t n);
// The human side's settlement or town whose cell is nearest to cell, below
// the bound: the squared distance (the bound when none) and its index.
std::pair<std::int64_t, std::optional<std::size_t>> nearest_own_town(const Scene& scene, Cell cell,
                                                                     std::int64_t bound);

} // namespace saltmarch
