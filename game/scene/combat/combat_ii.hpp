#pragma once
// What the battle code needs of pieces not built yet (ram and boarding
// figures, treasures and settlements of the dead, burning sites,
// hazards and the creatures with hit points of their own). Each is
// the least its callers need.

#include "game/scene/arms.hpp"
#include "game/scene/path_step.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// pending: battle pieces
void release_held_treasures(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// pending: battle pieces
void dissolve_settlement(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// pending: burning
void burn_down_site(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);
// pending: sirens
void hit_siren(Scene& scene, ObjectId id, float damage, std::optional<SidePair> attacker);
// pending: hazards
void start_hazard(Scene& scene, ObjectId id);
// A hook on a rope that reached its target: a loading run's catch.
// pending: loading hooks
void land_hook(Scene& scene, const SavedShot& shot, std::size_t target, const GameData& data,
               SpriteTables& sprites);
// A harpy or dragon hurt by a shot.
// pending: flyers
void hurt_flyer(Scene& scene, ObjectId id, float damage);
// A leviathan hit by a shot of the kind.
// pending: leviathan hits
void hit_leviathan(Scene& scene, ObjectId id, std::uint8_t kind, float damage);
// A flaming shot on a building that may burn: the fire mask decides.
// pending: building fire masks
void set_building_alight(Scene& scene, std::size_t index, std::uint8_t kind, PixelXY point,
                         const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
