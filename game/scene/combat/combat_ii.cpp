// The neutral answers of the other half of the battle code; each goes when
// that half defines it.

#include "game/scene/combat/combat_ii.hpp"

namespace saltmarch {

void set_building_alight(Scene&, std::size_t, std::uint8_t, PixelXY, const GameData&,
                         SpriteTables&) {}

} // namespace saltmarch
