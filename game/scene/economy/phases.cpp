#include "game/scene/economy/phases.hpp"

#include "game/scene/economy/building_repairs.hpp"
#include "game/scene/economy/going_up.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_building.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/yard_queue.hpp"
#include "game/scene/expiry.hpp"

namespace saltmarch {

void normalise_settlement_stocks(Scene& scene, float, const GameData&, SpriteTables&) {
    normalise_stocks(scene);
}

void step_settlement_membership(Scene& scene, const GameData&, SpriteTables&) {
    step_towns(scene);
}

void step_shipyards(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_yards(scene, data, sprites);
}

void step_building_repairs(Scene& scene, const GameData&, SpriteTables&) {
    mend_buildings(scene);
}

void step_ships_being_built(Scene& scene, const GameData& data, SpriteTables& sprites) {
    grow_ships(scene, data, sprites);
}

void step_sold_buildings(Scene& scene, const GameData&, SpriteTables&) {
    take_down_sold_buildings(scene);
}

void step_buildings_going_up(Scene& scene, const GameData& data, SpriteTables& sprites) {
    raise_buildings(scene, data, sprites);
}

void step_making_queues(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    // A backlog no player drained is dropped before more sounds are added.
    if (scene.tick.sound_events.size() > 64) scene.tick.sound_events.clear();
    step_training(scene, call.dt);
    // A school or smithy that left the scene takes its work with it.
    keep_research_by_site(scene.economy.research, scene.objects);
    step_research(scene, call.dt);
    keep_refits_by_site(scene.economy.refits, scene.economy.refit_batches, scene.objects);
    step_refits(scene, call.dt);
}

} // namespace saltmarch
