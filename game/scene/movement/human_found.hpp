#pragma once
// The human player's founding expedition. The computer players' founding task
// carries it out, keeping its state in the block.

#include "game/scene/found_block.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct HumanFound {
    std::uint32_t serial = 0;
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    // The task's periodic pass runs once it exceeds 100.
    std::uint32_t elapsed = 0;
    // Waypoints given by ShiftMove orders; before `behaviour` here, last in
    // the guard command.
    std::optional<Route> route{};
    std::optional<TargetFilter> behaviour{};
    // Absent until the task sets it up.
    std::optional<FoundBlock> block{};

    bool operator==(const HumanFound&) const = default;
};

} // namespace saltmarch
