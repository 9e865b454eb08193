#pragma once
// Harpies and dragons, and the nests that make them. Places are map cells
// except `pos`, `from` and `to`, which are map pixels.

#include "game/scene/creatures/animation_clock.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// Turning returns to the state kept in `back`; Dying ends with `gone`.
enum class FlyerState : std::uint8_t {
    Appearing = 0,
    Resting = 1,
    TakingOff = 2,
    Flying = 3,
    Turning = 4,
    Attacking = 5,
    Landing = 6,
    Dying = 7
};

// A state's number picks its picture set and its frame pause.
constexpr std::uint8_t flyer_state_number(FlyerState state) {
    return static_cast<std::uint8_t>(state);
}

struct Flyer {
    ObjectId id = no_object;
    ObjectId nest = no_object;
    bool has_nest = false;
    RngState rng{};
    FlyerState state{};
    std::uint8_t heading = 0;
    Cell cell{};
    Cell home{};
    // Greatest distance across and down from `home` of its destinations.
    Cell range{};
    std::uint32_t rest = 0;
    Pixel pos{};
    std::uint32_t orphan_at = 0;
    // Hit points in fifteenths when the nest was lost.
    std::uint32_t orphan_hp = 0;
    bool homing = false;
    bool hit = false;
    // Whatever last damaged its nest.
    std::optional<ObjectId> forced;
    bool forced_done = false;
    std::uint8_t turn_to = 0;
    bool turned = false;
    FlyerState back{};
    std::uint32_t sub = 0;
    bool stepped = false;
    std::uint32_t e4 = 0;
    bool fired = false;
    bool struck = false;
    std::uint32_t idle_at = 0;
    std::uint32_t rest_end = 0;
    std::vector<PathStep> route;
    // The point of `route` being flown to.
    std::uint64_t index = 0;
    Pixel from{};
    Pixel to{};
    std::uint32_t flap = 0;
    AnimationClock clock{};
    bool gone = false;

    bool operator==(const Flyer&) const = default;
};

struct Nest {
    ObjectId id = no_object;
    // Flyers the nest may still make.
    std::uint32_t left = 0;
    // Seconds from the start of a countdown to the next flyer.
    float delay = 0.0F;
    // Seconds left of the running countdown.
    std::optional<float> wait;
    // The flyer made last; 0 before the first.
    ObjectId creature = no_object;
    // Tick of the nest object's last loss of hit points, for 3000 ticks.
    std::optional<std::uint32_t> hit_at;

    bool operator==(const Nest&) const = default;
};

} // namespace saltmarch
