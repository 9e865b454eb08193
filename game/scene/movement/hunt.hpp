#pragma once
// Hunting and fishing: the hunt of a ship gathering from the sea and the net
// it casts.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Net {
    std::int32_t frame = 0;
    // The frame drawn: `frame` before its last step.
    std::int32_t shown = 0;
    std::uint8_t facing = 0;
    Cell at{};

    bool operator==(const Net&) const = default;
};

// The steps of a hunt. A leviathan hunt and fishing share the first and
// the step of moving on, and give 2 and 6 a meaning each.
enum class HuntStep : std::uint8_t {
    // Approaching; then shooting and closing in, or casting on the shoal.
    Approach = 1,
    // On to the next leviathan or home; the end of fishing here.
    MovingOn = 5,
    // A leviathan hunt.
    CuttingMeat = 2,
    Hauling = 6,
    TurningBeside = 10,
    CastingLine = 12,
    ReelingIn = 18,
    LineIn = 19,
    // Fishing.
    TakingCatch = 2,
    NetOut = 6,
};

struct Hunt {
    HuntStep step{};
    // The route plan of the hunt, kept as four fields of its own.
    std::uint32_t planned = 0;
    Cell plan_from{};
    Cell plan_goal{};
    bool first_plan = false;
    std::int32_t catch_ = 0;
    std::uint8_t turn_to = 0;
    std::int8_t turn = 0;
    std::int32_t frame = 0;
    std::optional<std::int32_t> line{};
    std::optional<std::int32_t> haul{};
    // Pixel point where the line was cast.
    Cell gear{};
    bool called_off = false;
    // While set the ship takes no order but Stop.
    bool held = false;
    std::optional<Net> net{};

    bool operator==(const Hunt&) const = default;
};

} // namespace saltmarch
