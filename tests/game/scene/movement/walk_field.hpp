#pragma once
// The route searches' fields over a map drawn as text (text_map.hpp): open
// water free (0), everything else blocked (-1); marks stand on open water.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "tests/support/text_map.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch::test {

struct WalkField {
    TextMap map;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int16_t> cells;

    explicit WalkField(std::vector<std::string> rows)
        : map(std::move(rows)), width(static_cast<std::int32_t>(map.width)),
          height(static_cast<std::int32_t>(map.height)), cells(map.walk_cells()) {}

    WalkGrid view() { return {width, height, cells}; }
    Cell find(char c) const { return map.find(c); }

    std::int16_t at(std::int32_t x, std::int32_t y) const {
        return cells[static_cast<std::size_t>(x + y * width)];
    }
};

// Values of a whole-map grid in rows of three-column cells: blocked as "#",
// unreached as ".", costs in three columns.
inline std::vector<std::string> grid_rows(const std::vector<std::int16_t>& cells,
                                          std::int32_t width) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % static_cast<std::size_t>(width) == 0) out.emplace_back();
        const std::int16_t v = cells[i];
        std::string cell = v < 0 ? "#" : v == 0 ? "." : std::to_string(v);
        out.back() += std::string(3 - std::min<std::size_t>(3, cell.size()), ' ') + cell;
    }
    return out;
}

inline std::vector<std::string> grid_rows(const WalkField& field) {
    return grid_rows(field.cells, field.width);
}

} // namespace saltmarch::test
