#pragma once
// Ships closing on a target to board, ram or load: a far approach over the
// route planner, then a close manoeuvre inside a window of 5 × 5 cells, and
// at contact the hook thrown or the ramming run started.

#include "game/scene/listing_stamp.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The ships that close on a target this tick, in list order, as a walk over
// the ships made for another purpose listed them (see closes_this_tick),
// with the object list's storage, length and generation then, as the shore
// listings are marked. The step takes them while the list keeps all three,
// and lists the ships itself otherwise: the walk may be followed only by
// changes that give no ship a task to board, ram or load, take none away,
// and start or end no grapple or run.
struct ClosingShips {
    std::vector<ObjectId> ids;
    ListingStamp stamp;
};

// Every closing ship's turn. The listing serves this step alone: it is
// marked used.
void closing_step(Scene& scene, const GameData& data, SpriteTables& sprites, ClosingShips& listed);

// 2 × max + min of the cell differences.
std::int64_t closing_distance(Cell a, Cell b);
// Within 5, or two cells away on both axes.
bool in_close_range(Cell a, Cell b);
// Whether a window cell may be sailed by a ship of the class.
bool window_cell_open(const Scene& scene, Cell cell, std::uint8_t ship_class);

// 0 nothing done, 1 route set, 2 no route found.
std::uint8_t plan_approach(Scene& scene, std::size_t index, Cell goal, const RouteWindow* window,
                           bool force);
// How far the target will be from each of two cells when the rammer gets
// there: its current cell (first) and the cell it is entering (second), by
// both ships' positions, headings, speeds and classes. The rammer charges at
// the current cell when the first is the smaller.
std::pair<std::int32_t, std::int32_t> charge_meeting_point(const Scene& scene, std::size_t rammer,
                                                           std::size_t target);
// The cell a stepping ship is entering.
std::optional<Cell> entering_cell(const Scene& scene, std::size_t index);
// Whether a stepping ship reaches its next route point in this tick.
bool steps_on_this_tick(const Scene& scene, std::size_t index);
// The steps after a throw before the hook is ready again: 6000 / 70 at
// rate level 0, 6000 / 90 above.
std::uint32_t hook_steps(std::uint8_t rate_level);

// A ship stopping or entering a cell while it stands between two cells.
inline bool stepping_between(const Ship& s) {
    return (s.move_state == MoveState::Stopping || s.move_state == MoveState::Entering) &&
           s.between;
}

// A ship at rest, turning or under way stands between no cells.
inline void clear_between_at_rest(Ship& s) {
    if (s.move_state == MoveState::Still || s.move_state == MoveState::Turning ||
        s.move_state == MoveState::UnderWay)
        s.between = false;
}

} // namespace saltmarch
