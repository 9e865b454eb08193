#pragma once
// What a flotilla is told of one of its ships, kept apart so that the saved
// form of its list reads it without the whole flotilla.

#include "game/scene/ids.hpp"

#include <cstdint>

namespace saltmarch {

// One notice to a flotilla about one of its ships.
struct FlotillaNotice {
    ObjectId ship = no_object;
    // The flotilla's block when queued.
    std::uint32_t block = 0;
    // 300: the ship joined.
    std::uint32_t code = 0;
    std::uint32_t parameter = 0;
    bool operator==(const FlotillaNotice&) const = default;
};

} // namespace saltmarch
