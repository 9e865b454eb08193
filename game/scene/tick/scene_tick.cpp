/*
 * Advances the scene by one call in three parts: work done once up front, a loop of fixed steps,
 * and work done once afterwards. advance_clocks adds dt to the step accumulator and
 * take_fixed_step pays each step out of it, so it must run before the loop. A long dt gives
 * several steps and a short one may give none, while the phases outside the loop run once either
 * way. The phases work on the same scene, so their order decides which changes a later one sees.
 */
#include "game/scene/scene_tick.hpp"

#include "game/scene/ambient/phases.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/computer/phases.hpp"
#include "game/scene/creatures/phases.hpp"
#include "game/scene/economy/phases.hpp"
#include "game/scene/movement/phases.hpp"
#include "game/scene/orders/phases.hpp"
#include "game/scene/script/phases.hpp"
#include "game/scene/tick/phases.hpp"

namespace saltmarch {

void advance_clocks(Scene& scene, float dt) {
    TickState& tick = scene.tick;
    tick.clock += dt;
    tick.sight_timer -= dt;
    if (tick.sight_timer <= 0.0F) {
        // Set, not topped up: a long frame must not owe refreshes.
        tick.sight_timer = sight_period;
        // Runs at most once per call, before the fixed steps, however many sight periods dt spans.
        update_sight(scene);
    }
    tick.step_accumulator += dt;
}

bool take_fixed_step(Scene& scene) {
    TickState& tick = scene.tick;
    // Written as a negated test so that a NaN accumulator ends the loop instead of keeping it
    // running for ever.
    if (!(tick.step_accumulator >= tick_seconds)) return false;
    // Never reset: the remainder carries into the next call.
    tick.step_accumulator -= tick_seconds;
    // With steps of 0.04 s, an accumulator of 0.10 adds two ticks and leaves about 0.02 for the
    // next call.
    tick.ticks += 1;
    return true;
}

void scene_tick(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    // Cleared before any phase runs, so no value from the previous call is carried into this one.
    scene.tick.tick_random.reset();
    wake_queued_hazards(scene);
    fit_arms_condition_lists(scene, dt, data, sprites);
    normalise_settlement_stocks(scene, dt, data, sprites);
    step_fish_shoals(scene, dt, data, sprites);
    step_gulls(scene, dt, data, sprites);
    step_sparkles(scene, dt, data, sprites);
    step_sheep(scene, dt, data, sprites);
    step_purse_counters(scene, dt, data, sprites);
    send_stopped_gatherers_to_port(scene, dt, data, sprites);

    // Read before the loop moves the counter. If it stands at 100 and three steps run, ticks
    // becomes 103 while the later phases still get 100 as the call's first tick.
    std::uint32_t first_tick = scene.tick.ticks;
    advance_clocks(scene, dt);

    while (take_fixed_step(scene)) {
        step_ruins(scene, data, sprites);
        step_house_fades(scene, data, sprites);
        count_script_and_computer_steps(scene, data, sprites);
        step_fleets(scene, data, sprites);
        step_ship_work(scene, data, sprites);
        step_building_repairs(scene, data, sprites);
        step_walkers(scene, data, sprites);
        step_flyers(scene, data, sprites);
        step_sirens_and_gorgons(scene, data, sprites);
        step_castles(scene, data, sprites);
        step_sinkings(scene, data, sprites);
        step_lairs(scene, data, sprites);
        step_stone_charms_and_spells(scene, data, sprites);
        step_computer_players(scene, data, sprites);
        step_settlement_membership(scene, data, sprites);
        step_shipyards(scene, data, sprites);
        step_ships_being_built(scene, data, sprites);
        step_standing_animations(scene, data, sprites);
        step_building_fires(scene, data, sprites);
        step_sold_buildings(scene, data, sprites);
        step_buildings_going_up(scene, data, sprites);
        step_queued_reefs_and_casts(scene, dt, data, sprites);
        step_sea_hazards(scene);
        step_leviathans(scene, data, sprites);
        step_hunting_and_loading(scene, data, sprites);
        step_firing_pass(scene, data, sprites);
        step_founding_landings(scene, data, sprites);
        step_amber_gathering_and_unloading(scene, data, sprites);
        remove_finished_ruins(scene, data, sprites);
        // Last in the step, so what the orders change is first seen by the next step's phases, or
        // by those after the loop.
        run_queued_orders(scene, data, sprites);
    }

    const TickCall call{.dt = dt, .first_tick = first_tick};
    // Judges the scene as the fixed steps left it. An outcome set here does not cut the call
    // short; the phases below still run.
    outcome_countdown(scene, dt);
    wind_step(scene, call, data, sprites);
    step_making_queues(scene, call, data, sprites);
    step_spell_study(scene, call, data, sprites);
    step_fireballs(scene, call, data, sprites);
    step_lightning(scene, call, data, sprites);
    step_sight_points_and_stock_repairs(scene, call, data, sprites);
    step_ship_pictures(scene, call, data, sprites);
    step_routes(scene, call, data, sprites);
    step_take_tasks_and_fort_healing(scene, call, data, sprites);
    step_sea_monsters(scene, call, data, sprites);
    step_lime_fetch_and_loads(scene, call, data, sprites);
    clean_up_flyers_and_walkers(scene, call, data, sprites);
    step_planks_sails_and_rocking(scene, call, data, sprites);
    step_spouts_summons_and_hazards(scene, call, data, sprites);
    step_armed_buildings(scene, call, data, sprites);
    step_shots(scene, call, data, sprites);
    step_shot_impacts(scene, call, data, sprites);
    step_volcanoes(scene, call, data, sprites);
    wake_sleepers(scene, call, data, sprites);
    grapple_step(scene, call, data, sprites);
    step_sailing(scene, call, data, sprites);
    step_after_sailing(scene, call, data, sprites);
    // Kept at the end so that view events added by the phases above are in the list when it is
    // bounded.
    bound_view_events(scene.tick.view_events);
}

} // namespace saltmarch
