#pragma once
// The running scene copied into a saved game. The copy shares nothing with
// the scene and changes nothing in it, so a game that is saved goes on
// exactly like one that is not.

#include "game/saved/save_game.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

// Every table the running game changed or made, in the record's own types;
// `version` is 1 and `game_id` absent (the caller sets it). Keyed tables are
// written in ascending key order, so one scene always gives one file.
SaveGame snapshot_scene(const Scene& scene);

} // namespace saltmarch
