#pragma once
// The shield pictures over objects under a protection spell: one entry per
// object, with a slot for each of the two protections.

#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct ShieldSlot {
    // None: no shield shown.
    std::optional<std::vector<Frame>> pictures;
    // Top left of the picture in map pixels.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t frame = 0;
    // The scene tick of the last advance.
    std::uint32_t last_step = 0;
    std::uint32_t shown_frame = 0;
    bool operator==(const ShieldSlot&) const = default;
};

struct ShieldEntry {
    ShieldSlot weapons;
    ShieldSlot magic;
    ObjectId id = no_object;
    bool operator==(const ShieldEntry&) const = default;
};

} // namespace saltmarch
