#pragma once
// The human player's fleet attack: the selected ships sent against one
// target, with further targets queued and the orders held for single ships
// while they travel a route.

#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// The attack commands of a fleet attack (its `command`, and its queued and
// held orders'): both attack codes give each ship the same orders.
enum FleetCommand : std::uint8_t {
    fleet_attack = 21,
    fleet_attack_too = 22,
    fleet_board = 23,
    fleet_ram = 24,
};

struct FleetAttack {
    // A target queued by a FleetAttack order given with bit 4 of its keys.
    struct Queued {
        ObjectId target = no_object;
        std::uint8_t command = 0;
        std::uint32_t extra = 0;

        bool operator==(const Queued&) const = default;
    };
    // The order values a ship started on the route had at that moment; at
    // most one per ship. `extra` stands before `sub` here, after it in the
    // command.
    struct Held {
        ObjectId ship = no_object;
        ObjectId target = no_object;
        std::int32_t cell = 0;
        std::uint8_t command = 0;
        std::uint32_t extra = 0;
        std::uint8_t sub = 0;

        bool operator==(const Held&) const = default;
    };

    std::uint32_t serial = 0;
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    std::uint32_t elapsed = 0;
    // The tick the order was given.
    std::uint32_t made = 0;
    ObjectId target = no_object;
    // The target's cell as a cell index (x + y × map width), or 0.
    std::int32_t cell = 0;
    // 21 and 22 attack (a ship without strength moves to the cell instead),
    // 23 board, 24 ram.
    std::uint8_t command = 0;
    std::uint8_t sub = 7;
    std::uint32_t extra = 0;
    std::vector<Queued> queue{};
    std::vector<Held> held{};
    std::optional<Route> route{};
    std::optional<TargetFilter> behaviour{};

    bool operator==(const FleetAttack&) const = default;
};

} // namespace saltmarch
