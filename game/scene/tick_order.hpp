#pragma once
// What became of a player's order for one ship since the last tick. The scene
// keeps at most one per ship, keyed by the ship's id, and empties the map every
// tick; the copy of the ship in `before` is what a refused or overridden
// order is undone to.

#include "game/scene/boxed.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/ship.hpp"

#include <cstdint>
#include <map>
#include <variant>

namespace saltmarch {

namespace tick_order_variants {

// An order of precedence class `rank` went to its handler; `before` is the
// ship as it was before the first ranked order of the tick.
struct Ran {
    std::uint8_t rank = 0;
    Boxed<Ship> before;
    bool operator==(const Ran&) const = default;
};

// A Stop was applied to the ship.
struct Stopped {
    bool operator==(const Stopped&) const = default;
};

// The ship had to be told to stop first; the order itself did not run.
struct Dropped {
    Boxed<Ship> before;
    bool operator==(const Dropped&) const = default;
};

} // namespace tick_order_variants

struct TickOrder {
    using Ran = tick_order_variants::Ran;
    using Stopped = tick_order_variants::Stopped;
    using Dropped = tick_order_variants::Dropped;

    std::variant<Ran, Stopped, Dropped> value;
    bool operator==(const TickOrder&) const = default;
};

using TickOrders = std::map<ObjectId, TickOrder>;

} // namespace saltmarch
