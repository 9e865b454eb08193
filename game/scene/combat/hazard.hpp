#pragma once
// A live sea hazard: a whirlpool or reef that a spell or the mission made.

#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <map>

namespace saltmarch {

// A hazard is Unstarted until its first appearing; it comes back from Gone.
enum class HazardState : std::uint8_t {
    Appearing = 0,
    Active = 1,
    Vanishing = 2,
    Gone = 3,
    Unstarted = 255
};

// A state's number names its picture set.
constexpr std::uint8_t hazard_state_number(HazardState state) {
    return static_cast<std::uint8_t>(state);
}

struct Hazard {
    HazardState state{};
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
    RngState lcg{};
    // Never saved: the pictures of `shown_state` are on the object, so a
    // loaded hazard puts its pictures up again at its next step.
    bool shown = false;
    HazardState shown_state{};

    bool operator==(const Hazard&) const = default;
};

using Hazards = std::map<ObjectId, Hazard>;

} // namespace saltmarch
