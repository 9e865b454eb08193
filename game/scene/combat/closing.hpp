#pragma once
// The records of a ship working its way toward something: closing on a target
// (to ram, board or load at it), the route plan of an attack, and what a
// landing ship keeps between one landing move and the next.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Closing {
    ObjectId target = no_object;
    bool near = false;
    // The ship's cell when it last laid an approach path.
    std::optional<Cell> from{};
    // Contact cell as x + y × map width, -1 when a closing starts.
    std::int32_t contact = 0;
    std::uint32_t planned = 0;
    Cell plan_from{};
    Cell plan_goal{};
    bool first_plan = false;
    bool contact_wait = false;
    bool by_id = false;
    // Tick of the last throw of the grappling hooks.
    std::optional<std::uint32_t> thrown{};
    Cell hook_cell{};
    bool called_off = false;

    bool operator==(const Closing&) const = default;
};

struct RoutePlan {
    std::uint32_t planned = 0;
    Cell plan_from{};
    Cell plan_goal{};
    bool first_plan = false;

    bool operator==(const RoutePlan&) const = default;
};

struct CloseIn {
    std::uint8_t dir = 0;
    std::uint8_t group = 0;
    std::uint8_t face = 0;
    std::int8_t turn = 0;
    std::int32_t count = 0;

    bool operator==(const CloseIn&) const = default;
};

} // namespace saltmarch
