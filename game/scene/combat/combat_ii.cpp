// The neutral answers of the other half of the battle code; each goes when
// that half defines it.

#include "game/scene/combat/combat_ii.hpp"

namespace saltmarch {

void release_held_treasures(Scene&, ObjectId, const GameData&, SpriteTables&) {}

void dissolve_settlement(Scene&, ObjectId, const GameData&, SpriteTables&) {}

void burn_down_site(Scene&, std::size_t, const GameData&, SpriteTables&) {}

void hit_siren(Scene&, ObjectId, float, std::optional<SidePair>) {}

void start_hazard(Scene&, ObjectId) {}

void land_hook(Scene&, const SavedShot&, std::size_t, const GameData&, SpriteTables&) {}

void hurt_flyer(Scene&, ObjectId, float) {}

void hit_leviathan(Scene&, ObjectId, std::uint8_t, float) {}

void set_building_alight(Scene&, std::size_t, std::uint8_t, PixelXY, const GameData&,
                         SpriteTables&) {}

} // namespace saltmarch
