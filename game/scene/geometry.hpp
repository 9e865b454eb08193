#pragma once
// The coordinates the ship and object records keep: map cells as two signed
// 32-bit numbers, pixel points as two 32-bit floats; the owner of objects and
// its purse.
// Named fields, so that a pixel can no longer pass for a cell.

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

namespace saltmarch {

// A map cell: column and row.
struct Cell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr auto operator<=>(const Cell&, const Cell&) = default;
};

// A point in map pixels, as objects keep their positions.
struct Point {
    float x = 0.0F;
    float y = 0.0F;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A whole-pixel position.
struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr auto operator<=>(const Pixel&, const Pixel&) = default;
};

// An owner of objects: nation 1 Greek, 3 Persian, 4 Barbarian, any other
// neutral; the key of purses, research levels and seats.
struct Side {
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    friend constexpr auto operator<=>(const Side&, const Side&) = default;
};

// A side as one number, the nation above the player: it orders as the side
// does, and two sides are compared in one test.
constexpr std::uint64_t side_word(Side side) {
    return (std::uint64_t{side.nation} << 32) | side.player;
}

// The side of the objects that no nation owns.
inline constexpr Side neutral_side{99, 0};
// The barbarians' side, whose ports are their own kind of building.
inline constexpr Side barbarian_side{4, 0};

// A side's amber and fish.
struct Purse {
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    friend constexpr bool operator==(const Purse&, const Purse&) = default;
};

// Printed as "(x, y)" in test failures and logs; the stream's header is the
// caller's.
template <typename Out, typename T>
    requires std::same_as<T, Cell> || std::same_as<T, Pixel> || std::same_as<T, Point>
auto operator<<(Out& out, const T& p) -> decltype(out << p.x) {
    return out << '(' << p.x << ", " << p.y << ')';
}
template <typename Out, std::same_as<Side> T>
auto operator<<(Out& out, const T& side) -> decltype(out << side.nation) {
    return out << '(' << side.nation << ", " << side.player << ')';
}

// A timed effect: start tick and length in ticks.
using TickSpan = std::pair<std::uint32_t, std::uint32_t>;

// The cell step of each of the eight headings, 0 east and counter-clockwise
// (y grows southwards).
inline constexpr std::array<Cell, 8> heading_steps{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

} // namespace saltmarch
