#pragma once
// The pictures and live effects of a restored scene, rebuilt from the ids,
// counters and small records a saved game keeps of them. Each step reads the
// tables the restore has already laid over the scene; an id that names no
// object, or a picture that does not load, only leaves that item out.

#include "game/saved/save_game.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

void restore_house_pictures(Scene& scene);
void restore_selling_pictures(Scene& scene);
// The cells must lie in the map's grid (the restore checks them first); a
// cell outside it is not written all the same.
void restore_dug_cells(Scene& scene, const SaveGame& save, const GameData& data);
void mark_hazard_cells(Scene& scene);
void restore_amber_pictures(Scene& scene, const GameData& data, SpriteTables& sprites);
void restore_flyers(Scene& scene, const GameData& data, SpriteTables& sprites);
void restore_planks(Scene& scene, const SaveGame& save);
void restore_fires(Scene& scene, const SaveGame& save);
void restore_battle_lists(Scene& scene, const Battle& battle);
void restore_building_pictures(Scene& scene);

} // namespace saltmarch
