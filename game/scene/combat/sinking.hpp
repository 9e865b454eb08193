#pragma once
// An object going down, and what a sinking ship leaves behind: a floating
// chest and its treasures, which come up two frames before the sinking ends.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/treasure.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Sinking {
    ObjectId id = no_object;
    Cell cell{};
    // The tick at which the sinking ends.
    std::uint32_t until = 0;

    bool operator==(const Sinking&) const = default;
};

struct SinkDrop {
    // The tick at which the chest and the treasures come up.
    std::uint32_t at = 0;
    Cell cell{};
    // The worth the chest will hold.
    std::uint32_t value = 0;
    // The sunk ship's hull number: picks the chest's kind and how many
    // treasures come up.
    std::uint8_t hull = 0;
    std::vector<Treasure> treasures;

    bool operator==(const SinkDrop&) const = default;
};

} // namespace saltmarch
