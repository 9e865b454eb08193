/*
 * Fits the steps of the scene's common lists to the two call shapes scene_tick uses: phases of the
 * fixed step take scene, data and sprites, and phases run once per call also take the TickCall.
 * Each passes on only what its step needs.
 */
#include "game/scene/tick/phases.hpp"

#include "game/scene/scene.hpp"
#include "game/scene/tick/ship_pictures.hpp"
#include "game/scene/tick/ship_upkeep.hpp"
#include "game/scene/tick/sleepers.hpp"
#include "game/scene/tick/take_down.hpp"

namespace saltmarch {

void step_ruins(Scene& scene, const GameData&, SpriteTables&) {
    step_ruin_frames(scene);
}

void step_house_fades(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_fades(scene, data, sprites);
}

void step_standing_animations(Scene& scene, const GameData&, SpriteTables&) {
    step_standing_frames(scene);
}

void remove_finished_ruins(Scene& scene, const GameData&, SpriteTables&) {
    remove_finished(scene);
}

void step_ship_pictures(Scene& scene, const TickCall&, const GameData& data,
                        SpriteTables& sprites) {
    redraw_ships(scene, data, sprites);
}

void step_lime_fetch_and_loads(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    // Takes the whole call's dt, because this runs once however many fixed steps the call made.
    wear_off_lime_and_finish_fetches(scene, call.dt);
    prune_load_links(scene);
}

void wake_sleepers(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_sleepers(scene, call.dt);
}

} // namespace saltmarch
