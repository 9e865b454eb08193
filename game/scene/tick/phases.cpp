#include "game/scene/tick/phases.hpp"

#include "game/scene/ambient/ambient.hpp"
#include "game/scene/combat/combat.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/computer/computer.hpp"
#include "game/scene/computer/phases.hpp"
#include "game/scene/economy/economy.hpp"
#include "game/scene/economy/phases.hpp"
#include "game/scene/expiry.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/movement/movement.hpp"
#include "game/scene/movement/phases.hpp"
#include "game/scene/orders/orders.hpp"
#include "game/scene/orders/phases.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_tick.hpp"
#include "game/scene/script/phases.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/wind.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/tick/after_sail.hpp"
#include "game/scene/tick/closing_steps.hpp"
#include "game/scene/tick/load_runs.hpp"
#include "game/scene/tick/moorings.hpp"
#include "game/scene/tick/ship_upkeep.hpp"
#include "game/scene/tick/sleepers.hpp"
#include "game/scene/tick/take_down.hpp"
#include "game/scene/tick/take_tasks.hpp"
#include "game/scene/tick/wrecks.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace saltmarch {

void step_purse_counters(Scene& scene, float dt, const GameData&, SpriteTables&) {
    count_purses(scene, dt);
}

// A gatherer on its way to port that has stopped short of the quay (blocked,
// or its route ran out) is sent on again, every call until it moves.
void send_stopped_gatherers_to_port(Scene& scene, float, const GameData&, SpriteTables&) {
    std::vector<ObjectId> ids;
    for (const Object& o : scene.objects)
        if (o.ship && o.ship->task) ids.push_back(o.id);
    for (ObjectId id : ids) {
        auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        const Object& s = scene.objects[*index];
        const auto* gather =
            s.ship->task ? std::get_if<Task::Gather>(&s.ship->task->value) : nullptr;
        if (gather == nullptr || !s.ship->path.empty()) continue;
        const auto* to_port = std::get_if<GatherPhase::ToPort>(&gather->phase.value);
        if (to_port == nullptr) continue;
        if (const Object* port = object_by_id(scene.objects, to_port->port)) {
            auto quay = quay_cell(*port);
            if (quay && position_cell(s) == *quay) continue;
        }
        head_for_port(scene, *index, gather->deposit);
    }
}

void step_ruins(Scene& scene, const GameData&, SpriteTables&) {
    step_ruin_frames(scene);
}

void step_house_fades(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_fades(scene, data, sprites);
}

void count_script_and_computer_steps(Scene& scene, const GameData&, SpriteTables&) {
    if (scene.script.brain) scene.script.brain->tick += 1;
    auto& computers = scene.computer.computers;
    if (!computers || !computers->on) return;
    start_computer_players(scene);
    scene.computer.computers->tick += 1;
}

// Every fleet's tick first, then the script's turns, which change the fleets'
// tasks only on their own schedule.
void step_fleets(Scene& scene, const GameData&, SpriteTables&) {
    fleet_tick(scene);
    run_brain(scene);
}

void step_ship_work(Scene& scene, const GameData& data, SpriteTables& sprites) {
    renew_fort_draws(scene);
    heal_ships_at_sea(scene);
    step_repairs_and_sales(scene, data, sprites);
}

void step_sinkings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    step_wrecks(scene, data, sprites);
}

void step_computer_players(Scene& scene, const GameData&, SpriteTables&) {
    if (!scene.computer.computers || !scene.computer.computers->on) return;
    const std::size_t count = scene.computer.computers->players.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A default record stands in while the player acts, so that its
        // own record is not found in the scene during its turn.
        Computer player = std::exchange(scene.computer.computers->players.at(i), Computer{});
        computer_tick(scene, player);
        scene.computer.computers->players.at(i) = std::move(player);
    }
}

void step_standing_animations(Scene& scene, const GameData&, SpriteTables&) {
    step_standing_frames(scene);
}

void step_queued_reefs_and_casts(Scene& scene, float dt, const GameData& data,
                                 SpriteTables& sprites) {
    // Taken whole: what these raise or cast queues more for the next step.
    std::vector<QueuedReef> reefs = std::move(scene.tick.queued_reefs);
    scene.tick.queued_reefs.clear();
    for (const QueuedReef& reef : reefs)
        raise_reef(scene, reef.x, reef.y, reef.variant, data, sprites);
    std::vector<QueuedCast> casts = std::move(scene.tick.queued_casts);
    scene.tick.queued_casts.clear();
    for (const QueuedCast& cast : casts)
        cast_at_cell(scene, cast.spell,
                     {static_cast<std::int32_t>(cast.x), static_cast<std::int32_t>(cast.y)},
                     cast.target ? std::optional<Side>(queued_caster(*cast.target)) : std::nullopt,
                     0U, data, sprites);
    for (auto& [side, flame] : scene.script.brain_flames) {
        auto& [delay, left] = flame;
        if (delay > 0.0F) {
            delay -= dt;
            if (delay <= 0.0F) {
                delay = 0.0F;
                left += brew_flame_seconds;
            }
        } else {
            left = std::max(left - dt, 0.0F);
        }
    }
    brew_tick(scene.script.brain_brews, scene.script.brain_flames,
              limed_building_ids(scene.objects), dt);
}

void step_hunting_and_loading(Scene& scene, const GameData& data, SpriteTables& sprites) {
    hunt_step(scene, data, sprites);
    closing_step(scene, data, sprites);
    step_load_runs(scene, data, sprites);
}

void step_founding_landings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    land_founders(scene, data, sprites);
    walk_parties(scene, data, sprites);
}

void step_amber_gathering(Scene& scene, const GameData& data, SpriteTables& sprites) {
    gather_amber(scene, data, sprites);
}

void step_unloading(Scene& scene, const GameData& data, SpriteTables& sprites) {
    unload_at_ports(scene, data, sprites);
}

void remove_finished_ruins(Scene& scene, const GameData&, SpriteTables&) {
    remove_finished(scene);
}

void run_queued_orders(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // The first fixed step leaves the queue: its orders run with the second.
    if (scene.tick.ticks < 2) return;
    scene.orders.tick_orders.clear();
    // Taken whole: what these orders queue runs at the next step.
    std::vector<Order> queued = std::move(scene.orders.outbox);
    scene.orders.outbox.clear();
    const std::vector<std::pair<std::size_t, std::size_t>> seats =
        std::exchange(scene.orders.outbox_seats, {});
    auto seat = seats.begin();
    for (std::size_t k = 0; k < queued.size(); ++k) {
        while (seat != seats.end() && seat->first < k)
            ++seat;
        const std::size_t acting = scene.sides.acting_seat;
        // A seat the list no longer holds cannot be acted for: the order is
        // judged as the simulation's own.
        const bool other = seat != seats.end() && seat->first == k && seat->second != acting &&
                           seat->second < scene.sides.seats.size();
        if (other) switch_seat(scene, seat->second);
        (void)check_ship_order(scene, queued[k], data, sprites);
        if (other) switch_seat(scene, acting);
    }
}

// Once per call with the call's whole dt, though the wind counts in ticks.
void wind_step(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    wind_step(scene.combat.wind, call.dt);
}

void step_sight_points_and_stock_repairs(Scene& scene, const TickCall& call, const GameData&,
                                         SpriteTables&) {
    step_sight_points(scene, call.dt);
    step_stock_repairs(scene, call.dt);
}

void step_ship_pictures(Scene& scene, const TickCall&, const GameData& data,
                        SpriteTables& sprites) {
    redraw_ships(scene, data, sprites);
}

void step_routes(Scene& scene, const TickCall&, const GameData&, SpriteTables&) {
    keep_task_routes(scene);
}

void step_take_tasks_and_fort_healing(Scene& scene, const TickCall& call, const GameData& data,
                                      SpriteTables& sprites) {
    step_take_tasks(scene, data, sprites);
    heal_forts(scene, call.dt);
}

void step_sea_monsters(Scene& scene, const TickCall& call, const GameData& data,
                       SpriteTables& sprites) {
    step_sea_monster_records(scene, call.dt, data, sprites);
}

void step_lime_fetch_and_loads(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    wear_off_ship_lime(scene, call.dt);
    finish_fetch_tasks(scene);
    prune_load_links(scene);
}

void step_planks_sails_and_rocking(Scene& scene, const TickCall& call, const GameData& data,
                                   SpriteTables& sprites) {
    step_planks_and_sails(scene, call.dt);
    rock_idle_ships(scene, call.dt);
    regrow_deposits(scene, call.dt, data, sprites);
}

void wake_sleepers(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    step_sleepers(scene, call.dt);
}

void step_sailing(Scene& scene, const TickCall& call, const GameData&, SpriteTables&) {
    sail_ships(scene, call.dt, scene.tick.ticks - call.first_tick);
}

void step_after_sailing(Scene& scene, const TickCall& call, const GameData& data,
                        SpriteTables& sprites) {
    after_sailing(scene, call.dt, data, sprites);
}

} // namespace saltmarch
