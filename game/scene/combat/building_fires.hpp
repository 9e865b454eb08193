#pragma once
// Buildings set alight by flaming shots. Only where the shot lands on a
// burnable part of the picture (the fire mask of the building's damage
// stage) can a fire start; the burning phase of the tick then plays it and
// its smoke.

#include "game/scene/path_step.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A flaming shot of `kind` (3 and up) landed at `point` on the object at
// `index`, a building, castle or lair that may burn. On a set bit of its
// fire mask, a building not yet burning draws from its own generator and
// may catch fire: size kind / 3 (2 from kind 9), "FIRE" of that size.
void set_building_alight(Scene& scene, std::size_t index, std::uint8_t kind, Pixel point);

} // namespace saltmarch
