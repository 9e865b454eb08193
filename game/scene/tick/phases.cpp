#include "game/scene/tick/phases.hpp"

#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/lairs.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/pending.hpp"

#include <algorithm>
#include <vector>

namespace saltmarch {

// pending: queued hazards
void wake_queued_hazards(Scene&, float, const GameData&, SpriteTables&) {}

// pending: arms condition lists
void fit_arms_condition_lists(Scene&, float, const GameData&, SpriteTables&) {}

// pending: fish shoals
void step_fish_shoals(Scene&, float, const GameData&, SpriteTables&) {}

// pending: gulls
void step_gulls(Scene&, float, const GameData&, SpriteTables&) {}

// pending: sparkles, ship wakes and amber glints
void step_sparkles(Scene&, float, const GameData&, SpriteTables&) {}

// pending: sheep
void step_sheep(Scene&, float, const GameData&, SpriteTables&) {}

// pending: purse counters
void step_purse_counters(Scene&, float, const GameData&, SpriteTables&) {}

// pending: gatherers sent back to port
void send_stopped_gatherers_to_port(Scene&, float, const GameData&, SpriteTables&) {}

// pending: ruins
void step_ruins(Scene&, const GameData&, SpriteTables&) {}

// pending: fading houses
void step_house_fades(Scene&, const GameData&, SpriteTables&) {}

// pending: computer players' start and mission-script steps
void count_script_and_computer_steps(Scene&, const GameData&, SpriteTables&) {}

// The fleet tick of the mission scripts will step the human group commands
// from its work list (and drop ships that are gone first); until it comes, the
// human side's commands are stepped here directly, each serial once.
// pending: fleet tick and the mission brain's fleet turns
void step_fleets(Scene& scene, const GameData&, SpriteTables&) {
    step_human_commands(scene);
}

// pending: fortress fire draws, ship healing, docking and mending
void step_ship_work(Scene&, const GameData&, SpriteTables&) {}

// pending: building repairs and fort re-arming
void step_building_repairs(Scene&, const GameData&, SpriteTables&) {}

void step_walkers(Scene& scene, const GameData& data, SpriteTables& sprites) {
    walker_tick(scene, data, sprites);
}

void step_flyers(Scene& scene, const GameData& data, SpriteTables& sprites) {
    expire_nest_alarms(scene);
    flyer_tick(scene, data, sprites);
}

void step_sirens_and_gorgons(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Records whose object is gone are dropped first; the others step in
    // the order of their objects.
    std::vector<ObjectId> ids;
    for (const Object& object : scene.objects)
        if (scene.combat.sirens.contains(object.id) || scene.combat.gorgons.contains(object.id))
            ids.push_back(object.id);
    auto listed = [&ids](ObjectId id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::erase_if(scene.combat.sirens, [&](const auto& entry) { return !listed(entry.first); });
    std::erase_if(scene.combat.gorgons, [&](const auto& entry) { return !listed(entry.first); });
    for (ObjectId id : ids) {
        if (scene.combat.sirens.contains(id)) {
            siren_step(scene, id, data, sprites);
        } else {
            gorgon_step(scene, id, data, sprites);
        }
    }
}

// pending: castles
void step_castles(Scene&, const GameData&, SpriteTables&) {}

// pending: sinkings, wrecks and chests
void step_sinkings(Scene&, const GameData&, SpriteTables&) {}

void step_lairs(Scene& scene, const GameData& data, SpriteTables& sprites) {
    lair_tick(scene, data, sprites);
}

// pending: stone, charmed ships and building spells
void step_stone_and_charms(Scene&, const GameData&, SpriteTables&) {}

// pending: ship spells, shield pictures and ship fires
void step_ship_spells(Scene&, const GameData&, SpriteTables&) {}

// pending: the computer players' turn
void step_computer_players(Scene&, const GameData&, SpriteTables&) {}

// pending: ships being built
void step_ships_being_built(Scene&, const GameData&, SpriteTables&) {}

// pending: standing animations
void step_standing_animations(Scene&, const GameData&, SpriteTables&) {}

// pending: building fires
void step_building_fires(Scene&, const GameData&, SpriteTables&) {}

// pending: sold buildings leaving the map
void step_sold_buildings(Scene&, const GameData&, SpriteTables&) {}

// pending: buildings going up
void step_buildings_going_up(Scene&, const GameData&, SpriteTables&) {}

// pending: queued reefs and casts, brain flames and brews
void step_queued_reefs_and_casts(Scene&, const GameData&, SpriteTables&) {}

// pending: whirlpools, reefs and waterspouts
void step_sea_hazards(Scene&, const GameData&, SpriteTables&) {}

// pending: leviathans
void step_leviathans(Scene&, const GameData&, SpriteTables&) {}

// pending: hunting, closing in and loading runs
void step_hunting_and_loading(Scene&, const GameData&, SpriteTables&) {}

// pending: founding landings and parties ashore
void step_founding_landings(Scene&, const GameData&, SpriteTables&) {}

// pending: amber gathering
void step_amber_gathering(Scene&, const GameData&, SpriteTables&) {}

// pending: unloading gathered goods at ports
void step_unloading(Scene&, const GameData&, SpriteTables&) {}

// pending: removal of finished ruins and faded houses
void remove_finished_ruins(Scene&, const GameData&, SpriteTables&) {}

// pending: queued orders of the outbox
void run_queued_orders(Scene&, const GameData&, SpriteTables&) {}

// pending: wind
void wind_step(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: spell study, flame brewing and effect positions
void step_spell_study(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: fireballs
void step_fireballs(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: lightning
void step_lightning(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: sight points and stock repairs
void step_sight_points_and_stock_repairs(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: ship pictures by damage
void step_ship_pictures(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: convoy, zone, scout and patrol routes
void step_routes(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: take tasks and fort healing
void step_take_tasks_and_fort_healing(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: sea monsters
void step_sea_monsters(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: lime on ships, fetch tasks and load links
void step_lime_fetch_and_loads(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

void clean_up_flyers_and_walkers(Scene& scene, const TickCall& call, const GameData& data,
                                 SpriteTables& sprites) {
    nest_tick(scene, call.dt, data, sprites);
    clean_up_walkers(scene);
    // The throws of the tick's walkers leave once the dead are gone.
    hand_over_walker_throws(scene, data, sprites);
}

// pending: planks, sails, rocking and deposit regrowth
void step_planks_sails_and_rocking(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: waterspouts, summons and sea hazards against ships
void step_spouts_summons_and_hazards(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: armed buildings fire and volleys
void step_armed_buildings(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: shots in flight and smoke trails
void step_shots(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: shot impacts
void step_shot_impacts(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: volcanoes
void step_volcanoes(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: sleeping objects wake
void wake_sleepers(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: grappling and boarding
void grapple_step(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: sailing
void step_sailing(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

// pending: after sailing: hazards struck, blockages, treasure, object timers, the sort
void step_after_sailing(Scene&, const TickCall&, const GameData&, SpriteTables&) {}

} // namespace saltmarch
