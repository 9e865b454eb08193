#include "game/scene/combat/phases.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/burning.hpp"
#include "game/scene/combat/charms.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/grapple_step.hpp"
#include "game/scene/combat/hazards.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/combat/ramming.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/spell_study.hpp"
#include "game/scene/combat/waterspouts.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <utility>
#include <vector>

namespace saltmarch {

void wake_queued_hazards(Scene& scene, float, const GameData& data, SpriteTables& sprites) {
    // Taken whole: ids queued while these wake wait for the next call.
    std::vector<ObjectId> queue = std::move(scene.tick.hazard_wakes);
    scene.tick.hazard_wakes.clear();
    for (ObjectId id : queue)
        if (object_by_id(scene.objects, id) != nullptr) wake_hazard(scene, id, data, sprites);
}

void fit_arms_condition_lists(Scene& scene, float, const GameData&, SpriteTables&) {
    for (Object& object : scene.objects)
        sync_arms_conditions(object);
}

void step_castles(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_castle_records(scene, data, sprites);
}

void step_stone_and_charms(Scene& scene, const GameData& data, SpriteTables& sprites) {
    end_stone(scene);
    step_charms(scene, data, sprites);
    for (const LimeWornOff& thawed : step_building_spells(scene, data, sprites))
        lime_worn_off(scene, thawed.building, thawed.seconds);
}

void step_ship_spells(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_ship_spell_spans(scene);
    step_ship_shields(scene, data, sprites);
}

void step_building_fires(Scene& scene, const GameData&, SpriteTables&) {
    step_burning_buildings(scene);
}

void step_sea_hazards(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_hazard_records(scene, data, sprites);
}

void step_spell_study(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_spell_work(scene, call.dt);
}

void step_fireballs(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites) {
    step_fireball_list(scene, call.dt, data, sprites);
}

void step_lightning(Scene& scene, const TickCall& call, const GameData& data,
                    SpriteTables& sprites) {
    step_lightning_bolts(scene, call.dt, data, sprites);
}

void step_spouts_summons_and_hazards(Scene& scene, const TickCall& call, const GameData& data,
                                     SpriteTables& sprites) {
    const std::vector<SpoutStrike> strikes = step_waterspouts(scene, call.dt);
    strike_leviathans(scene, strikes);
    expire_summons(scene, call.dt);
    hazards_against_ships(scene, strikes, data, sprites);
}

void grapple_step(Scene& scene, const TickCall& call, const GameData& data, SpriteTables& sprites) {
    step_grapples(scene, call.dt, data, sprites);
    step_ram_hits(scene, call.dt);
    step_ram_runs(scene, call.dt, data, sprites);
}

} // namespace saltmarch
