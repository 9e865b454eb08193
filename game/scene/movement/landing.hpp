#pragma once
// A landing: the ship moves onto its landing cell, runs out a plank for its
// porters, draws it in and slides back.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// The steps of a landing. One made from the ship's close-in record (to
// found a building, to berth at a dock) counts 2 to 8; one made toward a
// shore cell (for a treasure or a hero, to gather, to unload at a port)
// counts 5, 6 and 10 to 19. Where the two give one number to different
// steps, the number has a name in each.
enum class LandingState : std::uint8_t {
    // From the close-in record.
    Turning = 2,
    SlidingOff = 3,
    PlacingPlank = 4, // founding
    Berthed = 4,      // at a dock
    PlankOut = 5,
    Porters = 6, // the porters or the crew on the plank, in either kind
    PlankIn = 7,
    Furling = 8,
    // Toward a shore cell.
    SlidingBack = 5,
    SlidingOn = 10,
    ShoreFurling = 11,
    ShorePlankOut = 12,
    ShorePlankIn = 14,
    TakingLoad = 15,
    PortPlankOut = 16,
    CarryingAshore = 17,
    PortSlidingBack = 19,
};

struct Landing {
    LandingState state{};
    bool abort = false;
    std::uint8_t dir = 0;
    std::optional<std::uint8_t> group{};
    std::uint8_t walk_dir = 0;
    // The ship follows the straight line from `from` to `to`.
    bool line = true;
    Point from{};
    Point to{};
    std::int32_t count = 0;
    std::int32_t at = 0;
    std::int32_t back = 0;
    std::uint8_t face = 0;
    std::int8_t turn = 0;
    std::int32_t furl = 0;
    std::uint32_t hull_ticks = 0;
    std::optional<std::int32_t> plank{};
    std::optional<std::int32_t> porters{};
    Point plank_at{};
    float clock = 0.0F;
    // The object at which the ship lands.
    std::optional<ObjectId> dock{};
    // Cargo the landing takes aboard as amber.
    std::int32_t load = 0;

    bool operator==(const Landing&) const = default;
};

} // namespace saltmarch
