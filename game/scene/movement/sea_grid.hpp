#pragma once
// Whole-map walk grids of the sea, how far a ship can sail from a cell, plain
// cell paths and the mission's strait check.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/sea_view.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

// Ties a memo's answers to the sea they are worked out over: its size and
// its open and clear grids, known changed by the masks' generation.
template <typename Memo>
void keep_over_sea(Memo& memo, std::uint64_t generation, const SeaView& sea) {
    const std::size_t n =
        sea.valid() ? static_cast<std::size_t>(sea.width) * static_cast<std::size_t>(sea.height)
                    : 0;
    const std::array<std::int32_t, 2> size{sea.width, sea.height};
    memo.over(generation, {std::as_bytes(std::span(size)), std::as_bytes(sea.open.first(n)),
                           std::as_bytes(sea.closed_to_large.first(n))});
}

struct Scene;
struct SceneMemos;

// One value per map cell, row by row: 0 free, −1 blocked.
using SeaGrid = std::vector<std::int16_t>;

// Free where a ship with the given need of clear water may sail.
SeaGrid sea_grid(const SeaView& sea, bool clear_water);
// The same grid, for the attack groups and guard fleets.
SeaGrid collect_attack_cells(const SeaView& sea, bool clear_water);
// Free where the sea is open, whatever the ship.
SeaGrid sea_grid_alt(const SeaView& sea);
// The same grid, for gathering.
SeaGrid collect_gather_cells(const SeaView& sea);

// The reach left at every cell a ship sails to within range steps (straight 6,
// diagonal 9, the start (range + 1) × 6); 0 out of reach, −1 not usable. None
// outside the map, and for a range whose start value would not fit a cell
// (below 0 or above 5460). An answer kept in `memos` over the same grids is
// given again.
std::optional<SeaGrid> water_reach(SceneMemos& memos, const SeaView& sea, std::int32_t x,
                                   std::int32_t y, bool clear_water, std::int32_t range);
// The same over the scene's own sea, kept in its memos until its masks
// change; null where the above gives none. The grid is shared and never
// changed: a caller that reads a few cells copies nothing.
std::shared_ptr<const SeaGrid> water_reach(const Scene& scene, std::int32_t x, std::int32_t y,
                                           bool clear_water, std::int32_t range);

// The cells after the start of a path over usable cells; empty from a cell to
// itself.
std::optional<std::vector<Cell>> find_cell_path(const SeaView& sea, std::int32_t start_x,
                                                std::int32_t start_y, std::int32_t goal_x,
                                                std::int32_t goal_y, bool clear_water);
// The same over the scene's own sea, kept in its memos until its masks
// change.
std::optional<std::vector<Cell>> find_cell_path(const Scene& scene, Cell start, Cell goal,
                                                bool clear_water);

// Whether water joins the strait's mouth (55, 10) with (60, 0).
bool strait_open(const SeaView& sea);
// The same for the scene's own sea.
bool strait_open(const Scene& scene);

} // namespace saltmarch
