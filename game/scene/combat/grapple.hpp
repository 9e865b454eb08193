#pragma once
// The link between a boarding ship and the ship it boards; both hold one.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>

namespace saltmarch {

enum class GrappleStage : std::uint8_t { Pull, Furl, Lie, Plank, Fight, Retract, Leave };

struct Grapple {
    // The other ship of the link.
    ObjectId with = no_object;
    bool boarder = false;
    GrappleStage stage = GrappleStage::Pull;
    // Where the ship lies alongside.
    Point at{};
    // The centre of the ship's cell.
    Point home{};
    Point from{};
    std::uint8_t face = 0;
    // Direction from the ship's cell to the other ship's cell.
    std::uint8_t facing = 0;
    std::uint32_t ticks = 0;
    float clock = 0.0F;
    // Length of the fight stage in steps, 0 until it begins.
    std::uint32_t fight = 0;
    bool won = false;
    bool rope = false;

    bool operator==(const Grapple&) const = default;
};

} // namespace saltmarch
