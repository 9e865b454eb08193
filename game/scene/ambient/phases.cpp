/*
 * Adapts the ambient steps to the signature the scene tick calls, leaving the game data and sprite
 * tables unused.
 */
#include "game/scene/ambient/phases.hpp"

#include "game/scene/ambient/ambient_steps.hpp"
#include "game/scene/ambient/sheep.hpp"
#include "game/scene/ambient/shoals.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

void step_fish_shoals(Scene& scene, float dt, const GameData&, SpriteTables&) {
    step_shoals(scene, dt);
}

void step_gulls(Scene& scene, float dt, const GameData&, SpriteTables&) {
    fly_gulls(scene, dt);
}

// Marks go first: both steps draw from gull_rng, so swapping them would change the wakes and the
// glints.
void step_sparkles(Scene& scene, float dt, const GameData&, SpriteTables&) {
    step_track_marks(scene, dt);
    step_glints(scene, dt);
}

void step_sheep(Scene& scene, float dt, const GameData&, SpriteTables&) {
    step_flocks(scene, dt);
}

} // namespace saltmarch
