// The neutral answers of the other half of the battle code; each goes when
// that half defines it.

#include "game/scene/combat/combat_ii.hpp"

namespace saltmarch {

void land_hook(Scene&, const SavedShot&, std::size_t, const GameData&, SpriteTables&) {}

} // namespace saltmarch
