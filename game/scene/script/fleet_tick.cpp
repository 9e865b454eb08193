#include "game/scene/script/fleet_tick.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/flotilla_step.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/fleet/fleet_step.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <span>
#include <tuple>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t berth_record_words = 11;
constexpr std::size_t berth_word = 10;
constexpr std::uint32_t aside_after = 300;
constexpr std::uint32_t give_up_after = 350;
constexpr std::uint8_t aside_priority = 90;
constexpr std::uint32_t sideless_key = 0xFFFFFFFFU;

// The port's berth cell, none when the port cannot be watched.
std::optional<Cell> berth_of(const Scene& scene, ObjectId port_id) {
    const Object* port = object_by_id(scene.objects, port_id);
    if (port == nullptr || port->record.fields.size() < berth_record_words) return std::nullopt;
    const std::optional<Cell> cell = building_cell_of(*port);
    const std::uint32_t direction = port->word(berth_word);
    if (!cell || direction >= BERTH_OFFSETS.size()) return std::nullopt;
    const Cell step = BERTH_OFFSETS[direction];
    return Cell{cell->x + step.x, cell->y + step.y};
}

// The port the ship's gathering heads for, none when it heads for no port.
// A pointer rather than an optional id: the walk asks this of every ship, and
// the optional, built in pieces and read back whole, stalled each asking.
const ObjectId* port_ahead(const Ship& ship) {
    if (!ship.task) return nullptr;
    const auto* gather = std::get_if<Task::Gather>(&ship.task->value);
    if (gather == nullptr) return nullptr;
    const auto* to_port = std::get_if<GatherPhase::ToPort>(&gather->phase.value);
    if (to_port == nullptr) return nullptr;
    return &to_port->port;
}

std::int32_t free_berth_cells(const Scene& scene, Cell berth, const std::optional<Side>& owner) {
    const auto [open, taken] = free_water_around(scene, berth.x, berth.y, owner);
    return open - taken;
}

void watch_berth(Scene& scene, std::size_t index, Cell berth) {
    const Object& ship = scene.objects[index];
    const Cell at = position_cell(ship);
    if (at == berth) return;
    const std::uint32_t now = scene.tick.ticks;
    const std::uint32_t wait = ship.ship->berth_wait;
    if (wait == 0) {
        const std::int64_t d = cell_steps(at, berth);
        if (d == 2 || d == 3) scene.objects[index].ship->berth_wait = now;
        return;
    }
    const std::uint32_t waited = wrapping_sub(now, wait);
    if (waited == aside_after) {
        if (free_berth_cells(scene, berth, ship.owner) >= 2) return;
        if (const auto aside = pick_aside_cell(scene, index, aside_priority))
            sail_to_cell(scene, index, aside->x, aside->y, aside_priority);
    } else if (waited >= give_up_after) {
        const ObjectId id = ship.id;
        if (free_berth_cells(scene, berth, ship.owner) < 2) {
            scene.objects[index].ship->home_port = no_object;
            notify_ship_group(scene, id, notice::gathering_ended, 0U);
        }
        scene.objects[index].ship->berth_wait = 0;
    }
}

template <typename List>
std::vector<ObjectId> collect_gone_ships(const Scene& scene, const List& list) {
    std::vector<ObjectId> gone;
    for (const auto& record : list)
        for (ObjectId id : record.ships)
            if (living_ship(scene, id) == nullptr) gone.push_back(id);
    return gone;
}

FleetWork human_work(std::uint32_t key, std::uint32_t serial) {
    return {key, serial, FleetOwner::Human, 0, 0};
}

template <typename Detached, typename Step>
void with_brain_fleet_detached(Scene& scene, std::size_t i, Step step) {
    Fleet fleet = std::move(scene.script.brain->fleets[i]);
    scene.script.brain->fleets[i] = Fleet{};
    {
        Detached view{fleet};
        step(view);
    }
    // The task may have ended the brain or cut its fleets short: the fleet
    // then has no place to go back to.
    if (scene.script.brain && i < scene.script.brain->fleets.size())
        scene.script.brain->fleets[i] = std::move(fleet);
}

} // namespace

std::uint32_t fleet_side_key(Side side) {
    return wrapping_add(wrapping_mul(side.nation, 4), side.player);
}

void watch_berths(Scene& scene) {
    // Watching a berth sets the ship's own wait, home port and route and
    // posts notices: no object joins, leaves or moves in the list, and no
    // ship is sent on to port, so the ships' places hold through the walk
    // and the ships bound for a port are the ones there were before it.
    [[maybe_unused]] const std::uint64_t generation = scene.objects.generation();
    PortBoundShips& bound = scene.memos.port_bound;
    const ObjectList::Mark mark = scene.objects.mark();
    // The ports' berths hold through the walk too, and the ships bound for
    // one port are many: each port is looked up once.
    std::vector<std::pair<ObjectId, std::optional<Cell>>>& berths = bound.berths;
    berths.clear();
    const auto watch = [&scene, &berths](std::size_t i) {
        const ObjectId* port = port_ahead(*scene.objects[i].ship);
        if (port == nullptr) return false;
        auto known = std::find_if(berths.begin(), berths.end(),
                                  [&](const auto& entry) { return entry.first == *port; });
        if (known == berths.end()) {
            berths.emplace_back(*port, berth_of(scene, *port));
            known = berths.end() - 1;
        }
        assert(!self_check_due() || known->second == berth_of(scene, *port));
        if (const std::optional<Cell> berth = known->second) watch_berth(scene, i, *berth);
        return true;
    };
    if (bound.kept != mark) {
        // Every ship is looked at, and those bound for a port are kept.
        bound.ships.clear();
        walk_ships(
            scene.objects, [](const Object& ahead) { fetch_line(&ahead.ship->task); },
            [&](const Object& o, std::size_t i) {
                if (watch(i)) bound.ships.push_back(o.id);
            });
        bound.kept = mark;
        assert(scene.objects.generation() == generation);
        return;
    }
    // The kept ships in list order, as the walk over every ship meets them.
    std::vector<std::size_t>& places = bound.places;
    places.clear();
    for (const ObjectId id : bound.ships)
        if (const std::optional<std::size_t> at = find_object(scene.objects, id);
            at && scene.objects[*at].ship)
            places.push_back(*at);
    std::sort(places.begin(), places.end());
    assert(!self_check_due() || [&] {
        std::vector<std::size_t> walked;
        for (const std::size_t i : scene.objects.ship_places())
            if (port_ahead(*scene.objects[i].ship) != nullptr) walked.push_back(i);
        return std::includes(places.begin(), places.end(), walked.begin(), walked.end());
    }());
    bound.ships.clear();
    for (const std::size_t i : places)
        if (watch(i)) bound.ships.push_back(scene.objects[i].id);
    assert(scene.objects.generation() == generation);
}

void prune_human_commands(Scene& scene) {
    GroupState& g = scene.groups;
    if (auto gone = collect_gone_ships(scene, g.human_attacks); !gone.empty())
        drop_from_human_attacks(scene, gone);
    if (auto gone = collect_gone_ships(scene, g.fleet_attacks); !gone.empty())
        release_fleet_attack_ships(scene, gone);
    if (auto gone = collect_gone_ships(scene, g.waypoint_moves); !gone.empty())
        drop_from_waypoint_moves(scene, gone);
    if (auto gone = collect_gone_ships(scene, g.human_guards); !gone.empty())
        release_guard_ships(scene, gone);
    for (HumanGroup& group : g.human_groups)
        std::erase_if(group.ships, [&](ObjectId id) { return living_ship(scene, id) == nullptr; });
    drop_empty_groups(g.human_groups);
    if (auto gone = collect_gone_ships(scene, g.human_founds); !gone.empty())
        release_found_ships(scene, gone);
}

std::vector<std::uint32_t> collect_group_serials(const Scene& scene) {
    std::vector<std::uint32_t> serials;
    const GroupState& g = scene.groups;
    for (const GatherZone& zone : g.gather_zones)
        if (const auto* human = std::get_if<ZoneGroup::Human>(&zone.group.value))
            serials.push_back(human->serial);
    const auto add = [&serials](const auto& list) {
        for (const auto& record : list)
            serials.push_back(record.serial);
    };
    add(g.human_attacks);
    add(g.fleet_attacks);
    add(g.waypoint_moves);
    add(g.human_guards);
    add(g.human_founds);
    add(g.human_groups);
    return serials;
}

void fleet_work_list(Scene& scene, std::vector<FleetWork>& work) {
    work.clear();
    std::vector<std::uint32_t> serials = collect_group_serials(scene);
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    std::size_t listed = serials.size();
    if (scene.computer.computers && scene.computer.computers->on)
        for (const Computer& player : scene.computer.computers->players)
            listed += player.flotillas.size();
    if (scene.script.brain) listed += scene.script.brain->fleets.size();
    work.reserve(listed);
    const std::uint32_t human_key = scene.has_human() ? fleet_side_key(scene.human_side()) : 0;
    for (std::uint32_t serial : serials)
        work.push_back(human_work(human_key, serial));
    if (scene.computer.computers && scene.computer.computers->on) {
        const auto& players = scene.computer.computers->players;
        for (std::size_t j = 0; j < players.size(); ++j) {
            const std::uint32_t key = fleet_side_key(players[j].owner);
            for (std::size_t f = 0; f < players[j].flotillas.size(); ++f)
                work.push_back({key, static_cast<std::uint32_t>(f), FleetOwner::Computer, j, f});
        }
    }
    if (scene.script.brain) {
        Brain& brain = *scene.script.brain;
        if (const MissionScript* script = mission_script(brain.mission)) {
            const std::size_t n = std::min(brain.fleets.size(), script->steps.size());
            for (std::size_t j = 0; j < n; ++j) {
                const ScriptStep& step = script->steps[j];
                brain.fleets[j].player = mission_group_side(brain.mission, step.group);
                const std::uint32_t key =
                    brain.fleets[j].player ? fleet_side_key(*brain.fleets[j].player) : sideless_key;
                work.push_back({key, step.order, FleetOwner::Brain, j, 0});
            }
        }
    }
    // Stable by key and sub; the list comes mostly in order already, and a
    // sorted one needs no sorting buffer.
    const auto before = [](const FleetWork& a, const FleetWork& b) {
        return std::tie(a.key, a.sub) < std::tie(b.key, b.sub);
    };
    if (!std::is_sorted(work.begin(), work.end(), before))
        std::stable_sort(work.begin(), work.end(), before);
}

namespace {

// Without group commands or a mission's brain the work list holds the
// computers' flotillas alone: a computer's in index order and the computers
// by key, as their flotilla counts stand now. The steps then need no list
// made and ordered each tick; the computers to step and their counts are
// put in `order`, and false is given when the list is needed (commands or
// fleets to step, or two computers of one key, whose flotillas the list
// interleaves).
bool computers_alone(const Scene& scene, std::vector<std::pair<std::size_t, std::size_t>>& order) {
    order.clear();
    const GroupState& g = scene.groups;
    if (scene.script.brain || !g.human_attacks.empty() || !g.fleet_attacks.empty() ||
        !g.waypoint_moves.empty() || !g.human_guards.empty() || !g.human_founds.empty() ||
        !g.human_groups.empty())
        return false;
    for (const GatherZone& zone : g.gather_zones)
        if (std::holds_alternative<ZoneGroup::Human>(zone.group.value)) return false;
    if (!scene.computer.computers || !scene.computer.computers->on) return true;
    const auto& players = scene.computer.computers->players;
    for (std::size_t j = 0; j < players.size(); ++j)
        order.emplace_back(j, players[j].flotillas.size());
    const auto key = [&players](const std::pair<std::size_t, std::size_t>& entry) {
        return fleet_side_key(players[entry.first].owner);
    };
    // Two computers of one key give the list back to the caller, so the
    // order of ties is never used: the sort need not keep it.
    std::sort(order.begin(), order.end(),
              [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    for (std::size_t k = 1; k < order.size(); ++k)
        if (key(order[k - 1]) == key(order[k])) return false;
    return true;
}

// The fleets stepped in the work list's order.
void fleet_steps(Scene& scene, FlotillaZones& zones, TargetPlaces& places) {
    // Some hundred flotillas a tick: the list's room is kept from tick to
    // tick rather than made and freed each time.
    thread_local std::vector<FleetWork> work;
    fleet_work_list(scene, work);
    for (const FleetWork& entry : work) {
        switch (entry.owner) {
        case FleetOwner::Human:
            navy_step(scene, entry.sub);
            zones.forget();
            break;
        case FleetOwner::Computer:
            flotilla_step(scene, entry.index, entry.flotilla, zones, places);
            break;
        case FleetOwner::Brain:
            brain_fleet_step(scene, entry.index);
            zones.forget();
            break;
        }
    }
}

} // namespace

void fleet_tick(Scene& scene) {
    watch_berths(scene);
    prune_human_commands(scene);
    if (scene.computer.computers && scene.computer.computers->on) {
        // The pruning reads the objects and writes the player's own record
        // and its memo alone, so the record needs no lending out around it.
        for (Computer& player : scene.computer.computers->players)
            prune_flotilla_ships(scene, player);
    }
    if (scene.script.brain) carry_brain_jobs(*scene.script.brain);
    // The zones' table answers from the computers and zones it was built
    // over, which it checks before its first answer, so it is kept from
    // tick to tick and built again only when they changed.
    thread_local FlotillaZones zones;
    zones.forget();
    // No fleet's step moves an object or changes its kind: the places
    // looked at for targets hold through the tick's flotillas, and are read
    // again each tick into the room of the tick before.
    thread_local TargetPlaces places;
    places.forget();
    // The computers' order and counts are kept in room from tick to tick.
    thread_local std::vector<std::pair<std::size_t, std::size_t>> computers;
    if (computers_alone(scene, computers)) {
        // The checked build holds the steps to the list's order.
        assert(!self_check_due() || ([&] {
            std::vector<FleetWork> listed;
            fleet_work_list(scene, listed);
            std::vector<FleetWork> stepped;
            for (const auto& [j, count] : computers)
                for (std::size_t f = 0; f < count; ++f)
                    stepped.push_back({fleet_side_key(scene.computer.computers->players[j].owner),
                                       static_cast<std::uint32_t>(f), FleetOwner::Computer, j, f});
            return listed == stepped;
        }()));
        for (const auto& [j, count] : computers)
            for (std::size_t f = 0; f < count; ++f)
                flotilla_step(scene, j, f, zones, places);
    } else {
        fleet_steps(scene, zones, places);
    }
    std::erase_if(scene.groups.gather_zones, [](const GatherZone& zone) {
        return std::holds_alternative<ZoneGroup::Human>(zone.group.value) && zone.ships.empty();
    });
}

// ---- The brain fleet step ----

namespace {

constexpr std::uint32_t resend_after = 96;

std::array<std::uint32_t, 3> fleet_masks(const Fleet& fleet) {
    return fleet.behaviour.value_or(std::array<std::uint32_t, 3>{});
}

void repair_step(Scene& scene, std::size_t i) {
    Fleet* fleet = &scene.script.brain->fleets[i];
    if (!fleet->repair) return;
    std::uint32_t sent = 0;
    const std::vector<FleetNotice> notices = std::exchange(fleet->notices, {});
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        fleet = &scene.script.brain->fleets[i];
        if (!holds(fleet->ships, it->ship)) continue;
        if (it->code == notice::left_berth) {
            std::erase(fleet->repair->mended, it->ship);
            fleet->repair->mended.push_back(it->ship);
            send_order(scene, Order{Order::Halt{it->ship}});
        } else if (it->code == notice::joined) {
            pick_repair_dock(scene, i);
            fleet = &scene.script.brain->fleets[i];
            const ObjectId dock = fleet->repair ? fleet->repair->dock : no_object;
            if (dock != no_object) {
                send_order(scene, Order{Order::Repair{it->ship, dock}});
                ++sent;
            }
            const auto [players, classes, third] = fleet_masks(*fleet);
            send_order(scene, Order{Order::BehaviourCommand{it->ship, 1, players, classes, third}});
        }
    }
    fleet = &scene.script.brain->fleets[i];
    if (!fleet->repair) return;
    RepairOrder& repair = *fleet->repair;
    if (sent == 0 && repair.elapsed >= resend_after) {
        repair.elapsed = 0;
        for (ObjectId id : fleet->ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr || ship->ship->move_state != MoveState::Still ||
                holds(repair.mended, id))
                continue;
            if (repair.dock != no_object) send_order(scene, Order{Order::Repair{id, repair.dock}});
        }
    }
    repair.elapsed = wrapping_add(repair.elapsed, 1);
}

void brain_land_step(Scene& scene, std::size_t i) {
    Brain& brain = *scene.script.brain;
    const auto place = brain.lands.find(i);
    if (place == brain.lands.end()) return;
    LandFleet agenda = std::move(place->second);
    brain.lands.erase(place);
    run_land_queue(scene, agenda, LandOwner{LandOwner::Brain{i}}, brain.tick);
    if (scene.script.brain) scene.script.brain->lands.insert_or_assign(i, std::move(agenda));
}

} // namespace

void brain_fleet_step(Scene& scene, std::size_t i) {
    if (!scene.script.brain || i >= scene.script.brain->fleets.size()) return;
    switch (scene.script.brain->fleets[i].block) {
    case task_mode::move:
        brain_fleet_move_step(scene, i);
        break;
    case task_mode::zone_attack:
        if (scene.script.brain->fleets[i].attack)
            with_brain_fleet_detached<BrainZone>(
                scene, i, [&](BrainZone& view) { fleet_zone_attack_step(scene, view); });
        break;
    case task_mode::gather: {
        const ZoneGroup group{ZoneGroup::Brain{i}};
        auto& zones = scene.groups.gather_zones;
        const auto zone = std::find_if(zones.begin(), zones.end(),
                                       [&](const GatherZone& z) { return z.group == group; });
        if (zone != zones.end())
            gather_zone_step(scene, static_cast<std::size_t>(zone - zones.begin()));
        break;
    }
    case task_mode::repair:
        repair_step(scene, i);
        break;
    case task_mode::found:
        with_brain_fleet_detached<BrainFounding>(
            scene, i, [&](BrainFounding& view) { fleet_found_step(scene, view); });
        break;
    case task_mode::treasure:
        with_brain_fleet_detached<BrainTreasure>(
            scene, i, [&](BrainTreasure& view) { fleet_treasure_step(scene, view); });
        break;
    default:
        break;
    }
    if (scene.script.brain && i < scene.script.brain->fleets.size()) brain_land_step(scene, i);
}

} // namespace saltmarch
