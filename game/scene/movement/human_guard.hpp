#pragma once
// The human player's guard-zone command. The computer players' guarding task
// carries it out, keeping its state in the block.

#include "game/scene/geometry.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct HumanGuard {
    std::uint32_t serial = 0;
    // The side of the first ship that has one.
    Side owner{};
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    // The task's periodic pass runs once it exceeds 75.
    std::uint32_t elapsed = 0;
    // Taken over by a new command for the same ships.
    std::optional<TargetFilter> behaviour{};
    // Absent until the task sets it up.
    std::optional<GuardBlock> block{};
    // Waypoints given by ShiftMove orders.
    std::optional<Route> route{};

    bool operator==(const HumanGuard&) const = default;
};

} // namespace saltmarch
