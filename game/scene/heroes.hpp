#pragma once
// Whether a ship carries one of the heroes, whose gifts spare it from
// creatures and hazards.

#include "game/scene/object.hpp"

#include <algorithm>
#include <cstdint>

namespace saltmarch {

inline bool carries_hero(const Object& o, std::uint8_t hero) {
    return o.ship &&
           std::find(o.ship->heroes.begin(), o.ship->heroes.end(), hero) != o.ship->heroes.end();
}

} // namespace saltmarch
