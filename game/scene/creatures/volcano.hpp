#pragma once
// The eruption state of one volcano object. The table is kept in id order so
// that a saved game lists it the same way every time.

#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <cstdint>
#include <map>

namespace saltmarch {

struct Volcano {
    bool erupting = false;
    // Seconds left: until the next eruption while quiet, of the eruption's
    // main part while erupting.
    float left = 0.0F;
    // Seconds until the next volley during an eruption.
    float volley = 0.0F;
    // Eruption frame, 0 up to 180.
    std::uint64_t frame = 0;
    // Seconds gathered toward the next frame.
    float clock = 0.0F;
    RngState rng{};
    // Activity level: 0 dormant, pauses shorten up to 9.
    std::uint32_t n = 0;
    // Go dormant when the running eruption ends.
    bool once = false;

    bool operator==(const Volcano&) const = default;
};

using Volcanoes = std::map<ObjectId, Volcano>;

} // namespace saltmarch
