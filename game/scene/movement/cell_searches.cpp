#include "game/scene/movement/cell_searches.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>

namespace saltmarch {

namespace {

// Clockwise from the north-west; a run may wrap past the west.
constexpr std::array<Cell, 8> ring_steps{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr std::size_t ring_nw = 0, ring_n = 1, ring_e = 3, ring_s = 5, ring_w = 7;

struct Run {
    std::size_t start;
    std::size_t length;
};

// The rows are tried in this order, so on a map one cell wide every cell
// below the top row counts as in the right column.
Run neighbour_run(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    const bool right = x == width - 1;
    const bool bottom = y == height - 1;
    if (x == 0 && y == 0) return {ring_e, 3};
    if (y == 0) return right ? Run{ring_s, 3} : Run{ring_e, 5};
    if (right) return bottom ? Run{ring_w, 3} : Run{ring_s, 5};
    if (x > 0 && x < width - 1) return bottom ? Run{ring_w, 5} : Run{ring_nw, 8};
    if (x == 0) return bottom ? Run{ring_n, 3} : Run{ring_n, 5};
    return {ring_nw, 8};
}

Cell cell_at(Point p, float size) {
    return {saturating_floor<std::int32_t>(p.x / size), saturating_floor<std::int32_t>(p.y / size)};
}

} // namespace

std::vector<Cell> map_neighbour_cells(Cell cell, std::int64_t width, std::int64_t height) {
    const Run run = neighbour_run(cell.x, cell.y, width, height);
    std::vector<Cell> out;
    out.reserve(run.length);
    for (std::size_t k = 0; k < run.length; ++k) {
        const Cell step = ring_steps[(run.start + k) % ring_steps.size()];
        const std::int64_t x = std::int64_t{cell.x} + step.x;
        const std::int64_t y = std::int64_t{cell.y} + step.y;
        // A map one cell wide or high puts some cells of a run off it.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        out.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
    return out;
}

ShipCourse ship_course(const std::vector<Object>& objects, std::size_t index, float size) {
    ShipCourse course{index, no_object, {}, std::nullopt};
    if (index >= objects.size() || !objects[index].ship) return course;
    const Object& o = objects[index];
    course.id = o.id;
    course.at = cell_at({o.x, o.y}, size);
    if (!o.ship->path.empty()) course.end = cell_at(o.ship->path.back(), size);
    return course;
}

void ship_course_cells_near(std::span<const ShipCourse> courses, ObjectId excluded, Cell centre,
                            std::int32_t reach, std::set<Cell>& cells) {
    std::vector<Cell> near;
    ship_course_cells_near(courses, excluded, centre, reach, near);
    cells.insert(near.begin(), near.end());
}

void ship_course_cells_near(std::span<const ShipCourse> courses, ObjectId excluded, Cell centre,
                            std::int32_t reach, std::vector<Cell>& cells) {
    if (reach < 0) return;
    // Within reach when the offset plus the reach lies in 0..2 reach, which
    // one unsigned comparison asks: most courses lie far off, and are passed
    // by two.
    const auto width = 2 * static_cast<std::uint64_t>(reach);
    const std::int64_t left = std::int64_t{centre.x} - reach;
    const std::int64_t top = std::int64_t{centre.y} - reach;
    auto near = [&](Cell cell) {
        return static_cast<std::uint64_t>(cell.x - left) <= width &&
               static_cast<std::uint64_t>(cell.y - top) <= width;
    };
    for (const ShipCourse& c : courses) {
        if (c.id == excluded) continue;
        if (near(c.at)) cells.push_back(c.at);
        if (c.end && near(*c.end)) cells.push_back(*c.end);
    }
}

SquareCellsAround::SquareCellsAround(std::int32_t centre, std::int32_t half, std::int32_t first_row,
                                     std::int32_t last_row, Cell block)
    : x_(std::int64_t{centre} - half), y_(first_row), x_first_(std::int64_t{centre} - half),
      x_last_(std::int64_t{centre} + half), y_last_(last_row), block_(block) {}

std::optional<Cell> SquareCellsAround::next() {
    while (y_ <= y_last_ && x_first_ <= x_last_) {
        if (x_ > x_last_) {
            x_ = x_first_;
            ++y_;
            continue;
        }
        const std::int64_t x = x_++;
        const bool in_block = x >= block_.x && x <= std::int64_t{block_.x} + 1 && y_ >= block_.y &&
                              y_ <= std::int64_t{block_.y} + 1;
        if (in_block) continue;
        // A column past the i32 range (centre +- half beyond it) is on no map.
        if (x < std::numeric_limits<std::int32_t>::min() ||
            x > std::numeric_limits<std::int32_t>::max())
            continue;
        return Cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y_)};
    }
    return std::nullopt;
}

} // namespace saltmarch
