/*
 * Hands each creature phase of a tick to the code that carries it out. Most functions only pass
 * their arguments on, and the scene is all that the phases share here. Where one phase makes
 * several calls, their order is part of its behaviour.
 */
#include "game/scene/creatures/phases.hpp"

#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/lairs.hpp"
#include "game/scene/creatures/leviathans.hpp"
#include "game/scene/creatures/sirens.hpp"
#include "game/scene/creatures/volcanoes.hpp"
#include "game/scene/creatures/walker_tick.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"

namespace saltmarch {

void step_walkers(Scene& scene, const GameData& data, SpriteTables& sprites) {
    walker_tick(scene, data, sprites);
}

void step_flyers(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Comes before flyer_tick, so the flyers act on the alarms left after this tick's expiry.
    expire_nest_alarms(scene);
    flyer_tick(scene, data, sprites);
}

void step_sirens_and_gorgons(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Records whose object is gone are dropped first; the others step in
    // the order of their objects.
    const Selection ids =
        siren_gorgon_ids(scene.objects, scene.combat.sirens, scene.combat.gorgons);
    cut_to(scene.combat.sirens, ids);
    cut_to(scene.combat.gorgons, ids);
    for (ObjectId id : ids) {
        // The siren map decides: an id with a siren record steps as a siren, and every other id
        // goes to gorgon_step.
        if (scene.combat.sirens.contains(id)) {
            siren_step(scene, id, data, sprites);
        } else {
            gorgon_step(scene, id, data, sprites);
        }
    }
}

void step_lairs(Scene& scene, const GameData& data, SpriteTables& sprites) {
    lair_tick(scene, data, sprites);
}

void step_leviathans(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_leviathan_records(scene, data, sprites);
}

void clean_up_flyers_and_walkers(Scene& scene, const TickCall& call, const GameData& data,
                                 SpriteTables& sprites) {
    // Only the nest part needs the tick's length; walkers are cleaned up after it.
    nest_tick(scene, call.dt, data, sprites);
    clean_up_walkers(scene);
}

void step_volcanoes(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_volcano_records(scene, call.dt);
}

void step_sea_monsters(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites) {
    step_sea_monster_records(scene, call.dt, data, sprites);
}

} // namespace saltmarch
