/*
 * Hands the movement phases of the scene tick on to the steps that do the work. The hunting and
 * loading phase runs per fixed step and takes no TickCall, while the others run once per call, and
 * three of them pass on the call's dt. State passes between phases through the scene.
 */
#include "game/scene/movement/phases.hpp"

#include "game/scene/combat/closing_in.hpp"
#include "game/scene/economy/shore_work.hpp"
#include "game/scene/movement/after_sail.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/load_runs.hpp"
#include "game/scene/movement/moorings.hpp"
#include "game/scene/movement/sail.hpp"
#include "game/scene/movement/task_routes.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

void step_hunting_and_loading(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // One walk over the ships finds the hunters and the closing ships. Kept
    // from one step to the next for its storage alone.
    thread_local ClosingShips closers;
    // hunt_step has to run first, since closing_step works from the closers handed to it here.
    hunt_step(scene, data, sprites, &closers, &tasked_ships());
    closing_step(scene, data, sprites, closers);
    step_load_runs(scene, data, sprites);
}

void step_routes(Scene& scene, const TickCall&, const GameData&, SpriteTables&) {
    keep_task_routes(scene);
}

void step_planks_sails_and_rocking(Scene& scene, const TickCall& call, const GameData& data,
                                   SpriteTables& sprites) {
    step_moorings(scene, call.dt, data, sprites);
}

void step_sailing(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    // The last argument is the number of ticks counted since the call's first tick: with
    // first_tick 100 and the scene at 103, sail_ships gets 3.
    sail_ships(scene, call.dt, scene.tick.ticks - call.first_tick);
}

void step_after_sailing(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites) {
    after_sailing(scene, call.dt, data, sprites);
}

} // namespace saltmarch
