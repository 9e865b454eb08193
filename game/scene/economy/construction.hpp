#pragma once
// The running work of buildings: a picture that plays its frames (a building
// going up, a standing building's loop, a ruin) and a building's making queue.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

struct Construction {
    ObjectId site = no_object;
    // Made by an upgrade (Settlement to Town, Shipyard to Dock).
    bool upgrade = false;
    std::uint32_t frame = 0;
    std::uint32_t frames = 0;
    // False until the first step has played a frame.
    bool started = false;
    // Steps counted since the last frame.
    std::uint32_t wait = 0;
    // For a ruin, the side that owned the building.
    std::optional<Side> owner;
    // A progress time and its full time from outside the system, turned into
    // a frame position when a saved game is restored; never written.
    float elapsed = 0.0F;
    float total = 0.0F;

    bool operator==(const Construction&) const = default;
};

// Standing buildings' loops and ruins, by building id.
using ConstructionTable = std::map<ObjectId, Construction>;

struct Training {
    ObjectId site = no_object;
    // Stock item numbers 0 to 8 in the order ordered; finished ones stay at
    // the front.
    std::vector<std::uint8_t> queue;
    // Finished pieces at the front of `queue`.
    std::uint64_t head = 0;
    // Making time in seconds over all pieces.
    float elapsed = 0.0F;
    // Never made other than none, never written.
    std::optional<std::uint8_t> kind;
    std::optional<std::uint32_t> queued;

    bool operator==(const Training&) const = default;
};

} // namespace saltmarch
