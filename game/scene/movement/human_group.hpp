#pragma once
// A kept group of the human player's ships (KeepGroup, NewGroup), with the
// plain move in formation that a FleetMove order gives it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct PlainMove {
    // The tick the FleetMove order was given.
    std::uint32_t made = 0;
    // The target cell; the ships are sent toward its centre.
    Cell to{};
    // 0 when the group replaced another command of its ships, else 1.
    std::int32_t flags = 1;
    std::int32_t tol = 0;
    // Each ship's formation cell as the step last computed them.
    std::vector<std::pair<ObjectId, Cell>> slots{};
    std::vector<Notice> notices{};

    bool operator==(const PlainMove&) const = default;
};

struct HumanGroup {
    std::uint32_t serial = 0;
    std::vector<ObjectId> ships{};
    // Past 100 the move is planned again and this set back to 0.
    std::uint32_t elapsed = 0;
    std::optional<TargetFilter> behaviour{};
    // Absent until a FleetMove order; a new KeepGroup clears it.
    std::optional<PlainMove> plain_move{};

    bool operator==(const HumanGroup&) const = default;
};

} // namespace saltmarch
