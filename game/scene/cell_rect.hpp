#pragma once
// A rectangle of map cells: columns x to x + w - 1, rows y to y + h - 1.
// Records that keep their two corners instead (both included) convert with
// from_corners() and last_x()/last_y(); the conversion wraps modulo 2^32, so
// any four numbers a saved game holds come back unchanged. Four bare numbers
// could mean either form, so a rectangle is only made by name.

#include "game/scene/geometry.hpp"

#include <bit>
#include <cstdint>

namespace saltmarch {

struct CellRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    // The empty rectangle at (0, 0).
    constexpr CellRect() = default;

    // Columns x0 to x1 and rows y0 to y1, both corners included.
    static constexpr CellRect from_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                           std::int32_t y1) {
        return CellRect(x0, y0, span(x0, x1), span(y0, y1));
    }
    // Columns from x and rows from y, `width` and `height` of them.
    static constexpr CellRect from_size(std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) {
        return CellRect(left, top, width, height);
    }
    // The last column and row inside (x - 1 and y - 1 when empty).
    constexpr std::int32_t last_x() const { return last(x, w); }
    constexpr std::int32_t last_y() const { return last(y, h); }

    // Whether the cell lies in columns x to x + w - 1 and rows y to y + h - 1,
    // the far edge counted without wrapping: a rectangle of no or negative
    // size holds no cell, and one reaching past the last column holds the
    // cells up to it.
    constexpr bool contains(Cell c) const {
        return c.x >= x && c.y >= y && std::int64_t{c.x} < std::int64_t{x} + w &&
               std::int64_t{c.y} < std::int64_t{y} + h;
    }
    // Whether the cell lies between the two corners a record keeps, both
    // included: x to last_x() and y to last_y(). The far corner wraps as the
    // record's does, so this is the test such a record makes, and it differs
    // from contains() only where x + w - 1 or y + h - 1 leaves the 32 bits.
    constexpr bool between_corners(Cell c) const {
        return c.x >= x && c.x <= last_x() && c.y >= y && c.y <= last_y();
    }

    friend constexpr bool operator==(const CellRect&, const CellRect&) = default;

private:
    constexpr CellRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
        : x(left), y(top), w(width), h(height) {}

    static constexpr std::int32_t span(std::int32_t first, std::int32_t last) {
        return std::bit_cast<std::int32_t>(std::bit_cast<std::uint32_t>(last) -
                                           std::bit_cast<std::uint32_t>(first) + 1U);
    }
    static constexpr std::int32_t last(std::int32_t first, std::int32_t size) {
        return std::bit_cast<std::int32_t>(std::bit_cast<std::uint32_t>(first) +
                                           std::bit_cast<std::uint32_t>(size) - 1U);
    }
};

// Printed as "(x, y, w, h)" in test failures and logs.
template <typename Out>
auto operator<<(Out& out, const CellRect& r) -> decltype(out << r.x) {
    return out << '(' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ')';
}

} // namespace saltmarch
