#pragma once
// The scene's table of the computer players, which the scene holds whole.

#include "game/scene/computer/computers.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object_list.hpp"

#include <cstddef>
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

// The computer players.
struct ComputerState {
    std::optional<Point> last_attack;
    std::optional<Computers> computers;
    // By player, in the players' order; never saved.
    std::vector<OwnObjectsMark> own_marks;
};

} // namespace saltmarch
