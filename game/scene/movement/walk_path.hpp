#pragma once
// Paths on grids of 16-bit cells. The module knows nothing of ships or land:
// a caller builds a grid (0 free, negative blocked) and asks for a path or a
// cost field. The wave spreads in runs of cells instead of single cells, and
// every cost and tie of it decides which way ships and parties turn, so it is
// kept exactly as the old game ran it rather than replaced by a textbook
// search.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/path_step.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

// A grid the searches write into: width × height cells, row by row. A view
// whose span is shorter than width × height (or with a negative side) is
// treated as empty, so no operation ever reads past what the caller handed in.
struct WalkGrid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::span<std::int16_t> cells{};

    bool valid() const;
    bool inside(std::int32_t x, std::int32_t y) const;
    // Only for cells inside().
    std::int16_t& at(std::int32_t x, std::int32_t y) const {
        return cells[static_cast<std::size_t>(x) +
                     static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    }
};

// Whether the cell is inside the grid.
inline bool inside(const WalkGrid& grid, Cell c) {
    return grid.inside(c.x, c.y);
}
// The whole grid as a rectangle of cells.
inline CellRect whole(const WalkGrid& grid) {
    return CellRect::from_corners(0, 0, grid.width - 1, grid.height - 1);
}
// The step from b to a.
inline Cell minus(Cell a, Cell b) {
    return {a.x - b.x, a.y - b.y};
}

// A direction 0 to 7 (0 east, counter-clockwise, y down); 8 or more is none.
inline constexpr std::uint8_t no_direction = 0xFF;

// The unit step of a direction.
Cell direction_step(std::uint8_t dir);
// |a − b| below 5, else 8 − |a − b|.
std::int32_t circular_distance(std::uint8_t a, std::uint8_t b);
// (2 × max(dx, dy) + min(dx, dy)) / 2.
std::int32_t octagonal_distance(Cell a, Cell b);
// Travel costs live in the low 14 bits of a cell.
constexpr std::int32_t walk_cost(std::int16_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(value) & 0x3FFFU);
}

// One point of a path: the cell and the direction by which it is entered.
using WalkStep = PathStep;
using WalkPath = std::vector<WalkStep>;

struct StraightPlan {
    Cell switch_cell{};
    std::uint8_t first = 0;
    bool clear = false;
    std::uint8_t second = 0;
};

// Writes travel costs outward from source (which gets 1) and returns the
// sweeps run. A target outside the grid, as (−1, −1), is none; bias is a
// direction or none; extra sweeps keep the wave going after the target.
// The wave spreads only inside bounds, which are cut to the grid; a source
// outside them writes nothing.
std::int32_t walk_search(const WalkGrid& grid, CellRect bounds, Cell source, Cell target,
                         std::int32_t limit, std::uint8_t bias, std::int32_t extra_sweeps);

// How far a path search's wave went: it wrote no cell more than `steps`
// rows or columns from `source`; no wave ran while `steps` is negative. A
// caller that keeps one grid for many searches puts back only the cells
// there (and those it marked) instead of filling the whole grid anew.
struct WaveSpread {
    Cell source{};
    std::int32_t steps = -1;
};

// How far the wave of a path search runs. Whole leaves the costs of
// every cell it reached in the grid. UntilSettled ends it once the answer
// can no longer change, which is the same answer but leaves the cells past
// it unwritten (and sends none at all towards a start it could never reach);
// it needs a grid that holds no cost yet (every cell 0 or negative), as one
// built for the question does.
enum class SearchWave : std::uint8_t {
    Whole = 0,
    UntilSettled = 1,
};

// Whether every cost a wave over the whole of a width × height map writes
// is a positive cell value: its costs are capped at twice its sweeps'
// limit, 2 × (width + height), and 2 more.
bool wave_costs_fit(std::int32_t width, std::int32_t height);

// The path between two free cells, straight when the line is clear; how far
// its wave went is written into a spread given.
std::optional<WalkPath> find_walk_path(const WalkGrid& grid, Cell start, Cell goal,
                                       std::uint8_t dir, SearchWave wave = SearchWave::Whole,
                                       WaveSpread* spread = nullptr);

struct NearPath {
    WalkPath path;
    // The path ends within the near distance of the goal.
    bool reached = false;
};

// The path to the goal or, when it cannot be reached, to the best reached
// cell around it; start and goal need not be free. A spread is as for
// find_walk_path.
std::optional<NearPath> find_walk_path_near(const WalkGrid& grid, Cell start, Cell goal,
                                            std::uint8_t dir, std::int32_t near,
                                            SearchWave wave = SearchWave::Whole,
                                            WaveSpread* spread = nullptr);

// The cell at which find_walk_path_near would end.
std::optional<Cell> near_end_cell(const WalkGrid& grid, Cell start, Cell goal, std::uint8_t dir,
                                  std::int32_t near, SearchWave wave = SearchWave::Whole);

// The best cell holding a cost in the rings around centre (never centre).
std::optional<Cell> nearest_reached_cell(const WalkGrid& grid, Cell centre, std::int32_t near);

StraightPlan plan_straight(const WalkGrid& grid, Cell start, Cell goal, std::uint8_t dir,
                           std::int32_t stop);

struct StraightWalk {
    bool clear = false;
    Cell switch_cell{};
};

// Walks the two stretches of a line over free cells; offsets are the
// remaining |dx|, |dy|.
StraightWalk walk_straight(const WalkGrid& grid, Cell start, Cell goal, Cell offsets,
                           std::uint8_t first, std::uint8_t second, std::int32_t stop);

// The points of a clear line; in near mode only up to the first point within
// the near distance.
WalkPath emit_straight(Cell start, Cell goal, const StraightPlan& plan, std::int32_t points,
                       bool near_mode, std::int32_t stop);

// Follows the costs downhill from `from` until a neighbour is the goal,
// appending each cell with the direction it is entered by; returns the
// direction into the goal. None when the trace has nowhere to go (a grid
// whose costs do not lead to the goal), so a bad grid cannot loop forever.
std::optional<std::uint8_t> trace_down(const WalkGrid& grid, Cell from, Cell goal,
                                       std::uint8_t previous, WalkPath& path);

} // namespace saltmarch
