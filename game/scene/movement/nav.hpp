#pragma once
// The one route planner for ships: from a start point to a goal point in map
// pixels, by a goal rule, over the sea map with the hazards and the cells the
// caller keeps clear, through the grid path search.

#include "game/scene/geometry.hpp"
#include "game/scene/movement/route_question.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/planned_route.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace saltmarch {

struct SceneMemos;

struct Scene;

enum class RouteMode : std::uint8_t {
    ToCell = 0,
    NearestOpen = 1,
    ToCellOrApproach = 2,
    Approach = 3,
    ApproachWithin = 4,
};

// The open cell nearest to cell, ring by ring.
std::optional<Cell> nearest_open_cell(const SeaView& sea, Cell cell);
// The same over an open grid alone (one byte per cell, row by row).
std::optional<Cell> nearest_open_cell(std::span<const std::uint8_t> open, std::uint32_t width,
                                      std::uint32_t height, std::int32_t x, std::int32_t y);

// The cells whirlpools and reefs hold, but for hazards past their third
// state.
CellSet hazard_cells(const Scene& scene);

// The same cells in increasing order, each once, as the planner takes them.
// Finding them reads every whirlpool and reef of the scene, so a caller that
// plans many routes while none comes, goes, moves or changes state finds
// them once and hands them to each plan_route.
struct RouteHazards {
    std::vector<Cell> cells;
};
RouteHazards route_hazards(const Scene& scene);

// A route for the object at ship_index from the start point to the goal
// point (map pixels) by the goal rule; near is ApproachWithin's distance.
// Clears a stationary ship's stale `between` flag; changes nothing else. An
// index outside the object list gives no route.
std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       const CellSet& blocked, RouteMode mode, std::int32_t near);
// The same over hazards the caller found with route_hazards(scene), which
// must be what it would give now.
std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       const CellSet& blocked, RouteMode mode, std::int32_t near,
                                       const RouteHazards& hazards);
// Blocked cells in increasing order, each once, as a CellSet gives them, told
// by name where they are handed on: a caller that holds them so already
// asks with them as they lie, where a set would be built for the question
// and then laid out flat again.
class CellsInOrder {
public:
    explicit CellsInOrder(std::span<const Cell> cells) : cells_(cells) {}
    std::span<const Cell> cells() const { return cells_; }

private:
    std::span<const Cell> cells_;
};
std::optional<PlannedRoute> plan_route(Scene& scene, std::size_t ship_index, float start_x,
                                       float start_y, float goal_x, float goal_y,
                                       CellsInOrder blocked, RouteMode mode, std::int32_t near,
                                       const RouteHazards& hazards);

// The search a question names (the path's cells after its start, empty when
// the ship is already there, or none), worked out, or given again when the question
// was asked before over the same generation of the map's masks
// (`MapState::masks_generation`). The searches read the map's size and its
// open and closed-to-large grids, nothing else of the sea; a checked build
// compares them with the ones the answers were worked out over. The answer
// stands until the memo is next asked.
const RouteAnswer& kept_route_path(SceneMemos& memos, std::uint64_t masks_generation,
                                   const SeaView& sea, const RouteAsk& ask);

} // namespace saltmarch
