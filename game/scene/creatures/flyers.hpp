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

struct Flyer {
    ObjectId id = 0;
    ObjectId nest = 0;
    bool has_nest = false;
    RngState rng{};
    // Behaviour state 0 to 7.
    std::uint8_t state = 0;
    std::uint8_t heading = 0;
    CellXY cell{};
    CellXY home{};
    // Greatest distance across and down from `home` of its destinations.
    CellXY range{};
    std::uint32_t rest = 0;
    PixelXY pos{};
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
    std::uint8_t back = 0;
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
    PixelXY from{};
    PixelXY to{};
    std::uint32_t flap = 0;
    AnimationClock clock{};
    bool gone = false;

    bool operator==(const Flyer&) const = default;
};

struct Nest {
    ObjectId id = 0;
    // Flyers the nest may still make.
    std::uint32_t left = 0;
    // Seconds from the start of a countdown to the next flyer.
    float delay = 0.0F;
    // Seconds left of the running countdown.
    std::optional<float> wait;
    // The flyer made last; 0 before the first.
    ObjectId creature = 0;
    // Tick of the nest object's last loss of hit points, for 3000 ticks.
    std::optional<std::uint32_t> hit_at;

    bool operator==(const Nest&) const = default;
};

} // namespace saltmarch
