#pragma once
// What kind of shore a ground cell shows: landings and moorings combine its
// class with a ship's approach in tables of their own.

#include "formats/map.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

struct Shore {
    bool usable = false;
    // 0 to 11; meaningless when not usable.
    std::uint8_t shore_class = 0;
    bool operator==(const Shore&) const = default;
};

// The beach tile sets 7, 8 and 9 share one table, by tile index.
inline constexpr std::array<Shore, 42> beach_shores{{
    {true, 0},  {false, 0}, {true, 0},  {true, 0},  {true, 0},  {true, 0},  {true, 1},
    {true, 2},  {true, 2},  {true, 2},  {true, 2},  {true, 3},  {true, 4},  {true, 4},
    {true, 4},  {true, 4},  {true, 5},  {true, 6},  {true, 6},  {true, 6},  {true, 6},
    {true, 7},  {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0},
    {false, 0}, {false, 0}, {true, 8},  {true, 8},  {true, 9},  {true, 9},  {true, 10},
    {true, 10}, {true, 10}, {true, 11}, {true, 11}, {true, 11}, {true, 11}, {true, 11},
}};

// The shore of ground cell (x, y); not usable outside the map and off the
// beach sets. Only the ground layer is read.
Shore shore_at(const CellGrid& grid, std::int32_t x, std::int32_t y);

} // namespace saltmarch
