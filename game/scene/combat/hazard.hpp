#pragma once
// A live sea hazard: a whirlpool or reef that a spell or the mission made.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <map>

namespace saltmarch {

struct Hazard {
    // Phase of the hazard's life, 0 to 3.
    std::uint8_t state = 0;
    std::uint32_t frame = 0;
    // Ticks per animation frame in the current phase.
    std::uint32_t step = 0;
    // Tick of the last frame change.
    std::uint32_t stepped = 0;
    // Tick at which the current phase began.
    std::uint32_t since = 0;
    std::uint32_t wait = 0;
    // Made by a spell; such a hazard ends at `ends`.
    bool cast = false;
    std::uint32_t cast_at = 0;
    std::uint32_t ends = 0;
    std::uint32_t lcg = 0;
    // Set by the wake routine; never saved, so a loaded hazard is not woken.
    std::uint8_t woken = 0;
    std::uint8_t woken_phase = 0;

    bool operator==(const Hazard&) const = default;
};

using Hazards = std::map<ObjectId, Hazard>;

} // namespace saltmarch
