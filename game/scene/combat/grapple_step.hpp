#pragma once
// Two ships linked by a grappling hook: pulled together, sails furled, the
// plank laid, the crews' fight decided, a won ship handed over, and both cast
// off and sail back to where they lay. Stepped in sub-steps of 0.04 s.

#include "game/scene/combat/grapple.hpp"
#include "game/scene/movement/load_run.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The grapple stage a loading run's stage shows as.
GrappleStage as_grapple_stage(LoadRunStage stage);
// The grapples of the ships `grappling` lists, which must be the grappling
// ships boarding_ships would list now.
void step_grapples(Scene& scene, float dt, const GameData& data, SpriteTables& sprites,
                   std::span<const ObjectId> grappling);
// Whether the boarders win, by the two crews' numbers and one draw.
bool plank_fight_won(std::int64_t a, std::int64_t b, std::uint32_t draw);
void wipe_out_crew(Scene& scene, ObjectId ship, std::uint32_t losses, std::uint32_t hull_damage,
                   const GameData& data, SpriteTables& sprites);
// Where the fight picture goes, from the ship's corner.
Point fight_offset(std::uint32_t ship_class, bool same_set, std::uint8_t facing);

} // namespace saltmarch
