#pragma once
// A move of a group of ships along waypoints: given one by one (ShiftMove)
// or as a patrol.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct WaypointMove {
    std::uint32_t serial = 0;
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    // Past 100 the periodic pass sets it back to 0.
    std::uint32_t elapsed = 0;
    std::uint32_t made = 0;
    // The cell of the order that made the command.
    Cell cell{};
    // 1 for ShiftMove waypoints, 2 for a patrol.
    std::int8_t way = 1;
    // Always there, unlike the routes of the other commands.
    Route route{};
    std::optional<TargetFilter> behaviour{};

    bool operator==(const WaypointMove&) const = default;
};

} // namespace saltmarch
