#include "game/scene/economy/phases.hpp"

#include "game/scene/economy/research.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/yard_queue.hpp"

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

void step_making_queues(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_training(scene, call.dt);
    step_refits(scene, call.dt);
    step_research(scene, call.dt);
}

} // namespace saltmarch
