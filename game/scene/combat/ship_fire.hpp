#pragma once
// Two small records the scene keeps and the saved game holds: a fire burning
// on a ship, and a standing link between a settlement and one of its
// fortresses.

#include "game/scene/ids.hpp"

#include <cstdint>

namespace saltmarch {

struct ShipFire {
    ObjectId ship = no_object;
    // Size of the fire, 0 to 2.
    std::uint8_t size = 0;
    std::uint64_t frame = 0;
    // The scene tick the fire was started at.
    std::uint32_t time = 0;

    bool operator==(const ShipFire&) const = default;
};

struct LoadLink {
    // The Settlement or Town building.
    ObjectId ship = no_object;
    // The fortress linked to it.
    ObjectId other = no_object;

    bool operator==(const LoadLink&) const = default;
};

} // namespace saltmarch
