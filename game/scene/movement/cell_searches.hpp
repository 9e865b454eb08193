#pragma once
// Small searches over map cells: the neighbours of a cell that lie on the
// map, the cells other ships stand on or sail to, the cells of a square
// around a 2 × 2 block, and the first of a list of landing candidates from
// which a party can walk to its target.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/land_walk.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;

// The neighbours of the cell that lie on the map, a clockwise run from the
// north-west whose start and length depend on where the cell lies. A cell off
// the map gives its neighbours that lie on it.
std::vector<Cell> map_neighbour_cells(Cell cell, std::int64_t width, std::int64_t height);

// A ship's cell and the cell of its route's last point (its position and
// that point over the cell size, floored), for searches that ask for them
// many times while the ships stand still.
struct ShipCourse {
    std::size_t index = 0; // in the object list
    ObjectId id = no_object;
    Cell at{};
    std::optional<Cell> end;
    bool operator==(const ShipCourse&) const = default;
};

// The course of the object at the index; an id 0 and no cells for one that
// is no ship.
ShipCourse ship_course(const std::vector<Object>& objects, std::size_t index, float size);

// Adds the cells of the courses other than the excluded ship's that lie
// within `reach` columns and rows of the centre: a search that looks no
// farther than that needs no others.
void ship_course_cells_near(std::span<const ShipCourse> courses, ObjectId excluded, Cell centre,
                            std::int32_t reach, std::set<Cell>& cells);
// The same cells appended in the courses' order, each course's cell before
// its route's end, repeats and all.
void ship_course_cells_near(std::span<const ShipCourse> courses, ObjectId excluded, Cell centre,
                            std::int32_t reach, std::vector<Cell>& cells);

// The cells of rows first_row..last_row and columns centre - half..centre +
// half, row by row, leaving out the 2 × 2 block whose top-left cell is given;
// each next() gives the following cell.
class SquareCellsAround {
public:
    SquareCellsAround(std::int32_t centre, std::int32_t half, std::int32_t first_row,
                      std::int32_t last_row, Cell block);
    std::optional<Cell> next();

private:
    std::int64_t x_;
    std::int64_t y_;
    std::int64_t x_first_;
    std::int64_t x_last_;
    std::int64_t y_last_;
    Cell block_;
};

// The first candidate whose land cell a party can walk from to the target;
// none when none can (and no path is asked for an empty list).
template <class Candidate, class LandCell>
std::optional<Candidate> first_walkable_candidate(std::span<const Candidate> candidates,
                                                  const Scene& scene, Cell target,
                                                  LandCell land_cell) {
    for (const Candidate& c : candidates)
        if (walk_path_within_area(scene, land_cell(c), target)) return c;
    return std::nullopt;
}

} // namespace saltmarch
