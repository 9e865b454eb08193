#pragma once
// The scene's table of the computer players, which the scene holds whole.

#include "game/scene/computer/computers.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kept_results.hpp"
#include "game/scene/object_list.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// What the reading of a player's own objects last found, with the object
// list's roster and length then: while both hold, the side has the same
// objects with the same combat parts, and a new reading can differ only in
// their order. Never saved: a restored scene starts with no mark. A scene's
// copy keeps it, but its list's roster is a new one, so no mark matches
// there.
struct OwnObjectsMark {
    Side side{};
    // None before the first reading.
    std::optional<ObjectList::Mark> list;
    // In the list's order at the reading.
    std::vector<ObjectId> ids;
};

// Which cells of a base's planning window lie on a sea path between a port
// of its side and an amber water near its site: by the window (left, top,
// width, height) and the two lists of cells, in the order the planner read
// them. The answer is a mark per window cell, row by row.
inline constexpr std::size_t lane_window_side = 31;
struct LaneQuestion {
    std::array<std::int32_t, 4> window{};
    std::vector<Cell> ports;
    std::vector<Cell> ambers;
    bool operator==(const LaneQuestion&) const = default;
};
using LaneMarks = std::array<bool, lane_window_side * lane_window_side>;

// The open water's regions, joined through sides and corners: a number per
// map cell, row by row, from 1 in the row order of each region's first cell,
// and 0 off the water.
struct WaterRegions {
    std::vector<std::int32_t> cells;
    std::int32_t count = 0;
};

// The computer players.
struct ComputerState {
    std::optional<Point> last_attack;
    std::optional<Computers> computers;
    // By player, in the players' order; never saved.
    std::vector<OwnObjectsMark> own_marks;
    // The bases' planners ask for the same lanes review after review, each
    // a search over the sea per pair of cells; kept over the sea they were
    // found in, so a changed sea drops them all. Live only: a scene's copy
    // starts with none, and none is saved.
    mutable KeptResults<LaneQuestion, LaneMarks, 64> lanes;
    // The fort planner's, by the map's size: the water its ships and docks
    // reach is the regions they lie in. Kept over the sea masks, like the
    // lanes.
    mutable KeptResults<std::array<std::int64_t, 2>, WaterRegions, 1> water_regions;
};

} // namespace saltmarch
