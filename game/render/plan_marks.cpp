/*
 * Reads the selected group's orders from the scene on each call and turns them into marks.
 * PlanView's selection ties it together: note_selection clears the two kept lists when it changes,
 * follow_plan refills them from events for the same ships, and plan_marks looks up route, gather
 * zone and attack queue by it. A new selection must therefore be noted before its events are
 * followed, or they are dropped. Gather marks are written first and attack marks second, so an
 * object that gets both ends with the attack mark.
 */
#include "game/render/plan_marks.hpp"

#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

template <typename T>
bool holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps order of arrival and drops repeats, so a target queued twice is held once.
template <typename T>
void keep(std::vector<T>& list, const T& value) {
    if (!holds(list, value)) list.push_back(value);
}

// These types get kind 8 both as a zone's deposit and as a command's target, whatever the marking
// command is.
bool raised_monster(const ObjectKind::Monster& m) {
    return m.type == 506 || m.type == 507 || m.type == 509;
}

// 0 means no mark. A ship gets 0 before its kind is looked at, and so does a monster of a type
// that is not raised.
std::uint8_t deposit_mark(const Object& object) {
    if (object.ship) return 0;
    const auto& v = object.kind.value;
    if (std::holds_alternative<ObjectKind::Amber>(v)) return 2;
    if (std::holds_alternative<ObjectKind::FishZone>(v)) return 3;
    if (std::holds_alternative<ObjectKind::WhaleZone>(v)) return 4;
    if (const auto* m = std::get_if<ObjectKind::Monster>(&v))
        if (raised_monster(*m)) return 8;
    return 0;
}

// 0 is a command that marks nothing; target_mark stops on it before looking at the object.
std::uint8_t command_mark(std::uint8_t command) {
    switch (command) {
    case fleet_attack:
    case fleet_attack_too:
        return 8;
    case fleet_board:
        return 6;
    case fleet_ram:
        return 7;
    case 30:
        return 5;
    case 31:
    case 50:
        return 10;
    default:
        return 0;
    }
}

// A siren or gorgon under the sea and a dying creature carry no mark, though
// they stand as targets.
bool out_of_reach(const Scene& scene, ObjectId id) {
    // The first table that holds the id decides, and an object in none of them can be marked.
    const CombatState& c = scene.combat;
    if (auto s = c.sirens.find(id); s != c.sirens.end())
        return s->second.state == SirenState::Waiting || s->second.state == SirenState::Dying;
    // The comparisons lean on the order of GorgonState's values: Rising to Settling, both
    // included, can be marked. A state added to the enum must keep that order.
    if (auto g = c.gorgons.find(id); g != c.gorgons.end())
        return g->second.state < GorgonState::Rising || g->second.state > GorgonState::Settling;
    if (auto m = c.sea_monster_states.find(id); m != c.sea_monster_states.end())
        return m->second.state == SeaMonsterState::Dying;
    return false;
}

// The sum is cut to 8 bits: index 0 gives 1, 254 gives 255 and 255 gives 0.
TargetMark numbered(std::uint8_t kind, std::size_t index) {
    return {kind, static_cast<std::uint8_t>(index + 1)};
}

void mark_zone(const Scene& scene, const GatherZone& zone, std::map<ObjectId, TargetMark>& marks) {
    if (!std::holds_alternative<ZoneGroup::Human>(zone.group.value)) return;
    // The number is the place in the zone's list, so an entry without a mark leaves a gap: with
    // the second of three deposits gone, the others show 1 and 3.
    for (std::size_t k = 0; k < zone.deposits.size(); ++k)
        if (const Object* object = object_by_id(scene.objects, zone.deposits[k]))
            if (const std::uint8_t mark = deposit_mark(*object); mark != 0)
                marks[zone.deposits[k]] = numbered(mark, k);
    if (!zone.ports) return;
    // Ports count from 1 again. Command 31 gives a port building kind 10, and an id that is also a
    // deposit takes the port's mark instead.
    for (std::size_t k = 0; k < zone.ports->size(); ++k)
        if (const Object* object = object_by_id(scene.objects, (*zone.ports)[k]))
            if (auto mark = target_mark(*object, k, 31)) marks[(*zone.ports)[k]] = *mark;
}

} // namespace

// An unchanged selection returns early, so a call each frame does not lose what was kept. The
// show-plans setting outlives a change.
void note_selection(PlanView& plan, const std::vector<ObjectId>& ships) {
    if (ships == plan.selection) return;
    plan.selection = ships;
    plan.queued.clear();
    plan.shown_waypoints.clear();
}

void show_group_plan(PlanView& plan, bool show) {
    plan.show_plans = show;
}

// An event of any other kind changes nothing, and a repeated report adds nothing.
void follow_plan(PlanView& plan, const ViewEvent& event) {
    if (const auto* queued = std::get_if<ViewEvent::TargetQueued>(&event.value)) {
        if (same_ships(queued->ships, plan.selection)) keep(plan.queued, queued->target);
    } else if (const auto* shown = std::get_if<ViewEvent::WaypointShown>(&event.value)) {
        if (same_ships(shown->ships, plan.selection)) keep(plan.shown_waypoints, shown->cell);
    }
}

// The command proposes a kind and the object may replace or refuse it. With fleet_attack and index
// 2 a building gets kind 8, number 3, while amber gets its own kind 2, number 3.
std::optional<TargetMark> target_mark(const Object& object, std::size_t index,
                                      std::uint8_t command) {
    const std::uint8_t mark = command_mark(command);
    if (mark == 0) return std::nullopt;
    std::uint8_t given = 0;
    if (object.ship) {
        if (!object.frames.empty()) given = mark;
    } else {
        const auto& v = object.kind.value;
        if (const auto* m = std::get_if<ObjectKind::Monster>(&v)) {
            // The order matters: raised types take 8 whatever the command, then 503 and 508 are
            // refused, and the rest take the command's kind.
            if (raised_monster(*m))
                given = 8;
            else if (m->type != 503 && m->type != 508)
                given = mark;
        } else if (const std::uint8_t deposit = deposit_mark(object); deposit != 0) {
            given = deposit;
        } else if (std::holds_alternative<ObjectKind::Building>(v) ||
                   std::holds_alternative<ObjectKind::Barbarian>(v) ||
                   std::holds_alternative<ObjectKind::Castle>(v) ||
                   std::holds_alternative<ObjectKind::CreatureSpawn>(v) ||
                   std::holds_alternative<ObjectKind::HeroHouse>(v)) {
            given = mark;
        }
    }
    if (given == 0) return std::nullopt;
    return numbered(given, index);
}

PlanMarks plan_marks(const Scene& scene, const PlanView& plan) {
    PlanMarks out;
    const std::vector<ObjectId>& ships = plan.selection;
    if (const Route* route = group_route(scene, ships)) {
        for (std::size_t i = 0; i < route->waypoints.size(); ++i) {
            const Cell cell = route->waypoints[i];
            if (!plan.show_plans && !holds(plan.shown_waypoints, cell)) continue;
            // Waypoint and number are pushed together, so the two lists stay equally long. The
            // fallback is capped: place 300 shows 256.
            out.waypoints.push_back(cell);
            // A route saved without its numbers counts its waypoints.
            out.waypoint_numbers.push_back(
                i < route->numbers.size()
                    ? std::uint32_t{route->numbers[i]} + 1
                    : static_cast<std::uint32_t>(std::min<std::size_t>(i, 255)) + 1);
        }
    }
    // Zone marks have no list of their own in PlanView, so they show only with the plans on.
    if (plan.show_plans)
        if (auto zone = find_gather_zone(scene, ships))
            mark_zone(scene, scene.groups.gather_zones[*zone], out.targets);
    if (auto attack = find_fleet_attack(scene, ships)) {
        const std::vector<FleetAttack::Queued>& queue = scene.groups.fleet_attacks[*attack].queue;
        // Skipped entries still count, so numbers keep the place in the queue: with the first
        // target gone, the second still shows 2.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const FleetAttack::Queued& q = queue[i];
            if (!target_stands(scene, q.target) || out_of_reach(scene, q.target)) continue;
            if (!plan.show_plans && !holds(plan.queued, q.target)) continue;
            const Object* object = object_by_id(scene.objects, q.target);
            if (object == nullptr) continue;
            // A target queued more than once shows its last place, as each later entry overwrites
            // the mark.
            if (auto mark = target_mark(*object, i, q.command)) out.targets[q.target] = *mark;
        }
    }
    return out;
}

} // namespace saltmarch
