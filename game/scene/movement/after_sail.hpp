#pragma once
// The end of the tick: what the ships met on the way is dealt with (hazards
// woken, blockages resolved, chests and treasures taken, groups told, held-up
// ships sent aside or replanned), obstacle memories refreshed, queued hazards
// woken, and the object list put back in order when ships moved.

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

void after_sailing(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

// How many treasures of the kinds that need room a ship class carries.
unsigned treasure_room(unsigned ship_class);

} // namespace saltmarch
