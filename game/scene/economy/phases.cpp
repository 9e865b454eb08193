#include "game/scene/economy/phases.hpp"

#include "game/scene/ambient/ambient_steps.hpp"
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/economy/building_repairs.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/going_up.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_building.hpp"
#include "game/scene/economy/ship_work.hpp"
#include "game/scene/economy/shore_work.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/take_tasks.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/economy/yard_queue.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <cassert>
#include <optional>
#include <span>
#include <vector>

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

void step_purse_counters(Scene& scene, float dt, const GameData&, SpriteTables&) {
    count_purses(scene, dt);
}

namespace {

// The gatherer's port when it is on its way there with no route left and has
// not reached the port's quay. The task is asked before the route, which lies
// lines away from it: most ships with a task are not on their way to port.
const GatherPhase::ToPort* stopped_short_of_port(const Scene& scene, const Object& s) {
    if (!s.ship || !s.ship->task) return nullptr;
    const auto* gather = std::get_if<Task::Gather>(&s.ship->task->value);
    if (gather == nullptr) return nullptr;
    const auto* to_port = std::get_if<GatherPhase::ToPort>(&gather->phase.value);
    if (to_port == nullptr || !s.ship->path.empty()) return nullptr;
    if (const Object* port = object_by_id(scene.objects, to_port->port)) {
        auto quay = quay_cell(*port);
        if (quay && position_cell(s) == *quay) return nullptr;
    }
    return to_port;
}

// The places, in list order, of the ships that stopped short of their port,
// each the first object with its id: a ship whose id an earlier object holds
// stands for that object. Only a ship on its way to port can have stopped
// short of it, and while the berth watch's ships bound for a port are kept
// over the list as it stands, every such ship is among them: those are
// looked at rather than every ship.
void stopped_gatherers(const Scene& scene, std::vector<std::size_t>& ships) {
    const ObjectList& objects = scene.objects;
    const PortBoundShips& bound = scene.memos.port_bound;
    ships.clear();
    if (bound.kept == objects.mark()) {
        for (const ObjectId id : bound.ships)
            if (const std::optional<std::size_t> at = objects.find(id);
                at && stopped_short_of_port(scene, objects[*at]) != nullptr)
                ships.push_back(*at);
        std::sort(ships.begin(), ships.end());
        ships.erase(std::unique(ships.begin(), ships.end()), ships.end());
        assert(!self_check_due() || [&] {
            std::vector<std::size_t> walked;
            for (const std::size_t i : objects.ship_places())
                if (objects.find(objects[i].id) == i && stopped_short_of_port(scene, objects[i]))
                    walked.push_back(i);
            return walked == ships;
        }());
        return;
    }
    walk_ships(
        objects,
        [](const Object& ahead) {
            // The id, asked of each ship with a task, lies on another line
            // than the task.
            fetch_line(&ahead.ship->task);
            fetch_line(&ahead.id);
        },
        [&](const Object& o, std::size_t i) {
            if (!o.ship->task) return;
            if (objects.find(o.id).value_or(i) == i && stopped_short_of_port(scene, o) != nullptr)
                ships.push_back(i);
        });
}

} // namespace

// A gatherer on its way to port that has stopped short of the quay (blocked,
// or its route ran out) is sent on again, every call until it moves.
void send_stopped_gatherers_to_port(Scene& scene, float, const GameData&, SpriteTables&) {
    // Sending a ship on plans its route and sets its own task and route, and
    // may make another ship give way: no object joins, leaves or moves in the
    // list, but a ship listed may have been given a route of its own before
    // its turn, so each is judged again then. The ports are listed once for
    // all of them.
    auto& objects = scene.objects;
    thread_local std::vector<std::size_t> ships;
    stopped_gatherers(scene, ships);
    // For the same reason the hazards, found by the first ship that plans
    // its route, serve every ship after it.
    // The ports' list keeps its storage from one step to the next.
    thread_local std::vector<PortCandidate> ports;
    bool ports_listed = false;
    std::optional<RouteHazards> hazards;
    for (std::size_t index : ships) {
        const Object& s = objects[index];
        if (stopped_short_of_port(scene, s) == nullptr) continue;
        if (!ports_listed) {
            port_candidates(scene, ports);
            ports_listed = true;
        }
        const ObjectId deposit = std::get<Task::Gather>(s.ship->task->value).deposit;
        head_for_port(scene, index, deposit, ports, hazards);
    }
}

void step_ship_work(Scene& scene, const GameData& data, SpriteTables& sprites) {
    renew_fort_draws_heal_ships_then_repair_and_sell(scene, data, sprites);
}

namespace {

// The founders' walk lists the gatherers' ships for the gathering step that
// follows it. Kept from one step to the next for its storage; a listing
// serves only the step it was made in, and only the list it was read from.
ShoreShips& shore_ships() {
    thread_local ShoreShips shore;
    return shore;
}

} // namespace

void step_founding_landings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    land_founders(scene, data, sprites, &shore_ships(), &tasked_ships());
    walk_parties(scene, data, sprites);
}

void step_amber_gathering_and_unloading(Scene& scene, const GameData& data, SpriteTables& sprites) {
    gather_amber_then_unload(scene, data, sprites, &shore_ships());
}

void step_sight_points_and_stock_repairs(Scene& scene, const TickCall& call, const GameData&,
                                         SpriteTables&) {
    step_sight_points(scene, call.dt);
    step_stock_repairs(scene, call.dt);
}

void step_take_tasks_and_fort_healing(Scene& scene, const TickCall& call, const GameData& data,
                                      SpriteTables& sprites) {
    step_take_tasks(scene, data, sprites);
    heal_forts(scene, call.dt);
}

} // namespace saltmarch
