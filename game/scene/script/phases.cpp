#include "game/scene/script/phases.hpp"

#include "game/scene/computer/creation.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_tick.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/wind.hpp"

namespace saltmarch {

void count_script_and_computer_steps(Scene& scene, const GameData&, SpriteTables&) {
    if (scene.script.brain) scene.script.brain->tick += 1;
    auto& computers = scene.computer.computers;
    if (!computers || !computers->on) return;
    start_computer_players(scene);
    scene.computer.computers->tick += 1;
}

// Once per call with the call's whole dt, though the wind counts in ticks.
void wind_step(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    wind_step(scene.combat.wind, call.dt);
}

// Every fleet's tick first, then the script's turns, which change the fleets'
// tasks only on their own schedule.
void step_fleets(Scene& scene, const GameData&, SpriteTables&) {
    fleet_tick(scene);
    run_brain(scene);
}

} // namespace saltmarch
