#pragma once
// Small grids drawn as text for the movement tests: '#' blocked, anything else
// free; letters mark cells the test looks up by name.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/walk_path.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch::test {

struct AsciiGrid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int16_t> cells;
    std::vector<std::string> rows;

    explicit AsciiGrid(std::vector<std::string> lines) : rows(std::move(lines)) {
        height = static_cast<std::int32_t>(rows.size());
        width = height == 0 ? 0 : static_cast<std::int32_t>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row)
                cells.push_back(c == '#' ? std::int16_t{-1} : std::int16_t{0});
    }

    WalkGrid view() { return {width, height, cells}; }

    // The first cell marked with c.
    Cell find(char c) const {
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == c)
                    return {x, y};
        return {-1, -1};
    }

    std::int16_t at(std::int32_t x, std::int32_t y) const {
        return cells[static_cast<std::size_t>(x + y * width)];
    }

    // The grid's values, blocked as "#", unreached as ".", costs in three columns.
    std::vector<std::string> costs() const {
        std::vector<std::string> out;
        for (std::int32_t y = 0; y < height; ++y) {
            std::string line;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int16_t v = at(x, y);
                std::string cell = v < 0 ? "#" : v == 0 ? "." : std::to_string(v);
                line += std::string(3 - std::min<std::size_t>(3, cell.size()), ' ') + cell;
            }
            out.push_back(line);
        }
        return out;
    }
};

} // namespace saltmarch::test

#include "game/scene/movement/sea_view.hpp"

namespace saltmarch::test {

// A sea map drawn as text: '#' land; '.' open water; 's' shallows (open,
// closed to large ships); 'w' open water a route may not end on (under a
// whirlpool or waterspout). Any other character is open water, marking a cell.
struct AsciiSea {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> open, closed_to_large, route_end;
    std::vector<std::string> rows;

    explicit AsciiSea(std::vector<std::string> lines) : rows(std::move(lines)) {
        height = static_cast<std::int32_t>(rows.size());
        width = height == 0 ? 0 : static_cast<std::int32_t>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row) {
                open.push_back(c == '#' ? 0 : 1);
                closed_to_large.push_back(c == 's' ? 1 : 0);
                route_end.push_back(c == '#' || c == 'w' ? 0 : 1);
            }
    }

    SeaView view() const { return {width, height, open, closed_to_large, route_end}; }

    Cell find(char c) const {
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == c)
                    return {x, y};
        return {-1, -1};
    }
};

// Values of a whole-map grid in rows of three-column cells, "." for 0.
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

} // namespace saltmarch::test
