#pragma once
// The handful of value types every record of the simulation names objects and
// places by. Orders, saved games and messages refer to objects only by id.

#include <cstdint>

namespace saltmarch {

// Names one object for its whole life; a new object takes the largest id in
// the scene plus one.
using ObjectId = std::uint32_t;

// An owner of objects: nation 1 Greek, 3 Persian, 4 Barbarian, any other
// neutral.
struct Side {
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    bool operator==(const Side&) const = default;
};

// A map cell of 64 by 64 pixels.
struct Cell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Cell&) const = default;
};

// A position in map pixels.
struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

} // namespace saltmarch
