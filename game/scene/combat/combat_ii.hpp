#pragma once
// What the battle code needs of pieces not built yet. Each is the least its
// callers need.

#include "game/scene/arms.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A flaming shot on a building that may burn: the fire mask decides.
// pending: building fire masks
void set_building_alight(Scene& scene, std::size_t index, std::uint8_t kind, PixelXY point,
                         const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
