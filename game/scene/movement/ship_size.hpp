#pragma once
// How big each ship class is drawn, in pixels: a ship's reach to what it
// shoots at and where its plank lies both start from half of it.

#include "game/scene/ship_class.hpp"

#include <cstdint>

namespace saltmarch {

constexpr std::int32_t ship_size(std::uint64_t ship_class) {
    return static_cast<std::int32_t>(class_facts(ship_class).size);
}

} // namespace saltmarch
