#pragma once
// A landing party walking ashore from its ship to take a site. Places are map
// pixels, the site a map cell.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/path_step.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Party {
    Side owner{};
    // Class id of the building to take; 50 puts the goal 32 pixels across
    // and down.
    std::uint32_t class_id = 0;
    Cell site{};
    Pixel point{};
    std::vector<PathStep> route;
    // The step of `route` being walked; 1 when the walk begins.
    std::uint64_t entry = 0;
    Pixel from{};
    Pixel to{};
    std::uint8_t dir = 0;
    // Ticks walked on the current step.
    std::int32_t frame = 0;
    bool walking = false;
    bool started = false;
    bool arrived = false;
    // An object that goes with the party.
    std::optional<ObjectId> take;

    bool operator==(const Party&) const = default;
};

} // namespace saltmarch
