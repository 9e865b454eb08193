// The plan marks of the selected group: numbered marks on its queued targets
// and its gather zone's deposits and ports, and the shown-flags of its route.
// Display state only; never saved.

#include "game/scene/movement/group_orders.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <utility>

namespace saltmarch {

namespace {

// A ship gets 0 whatever its kind holds, and mark_zone_targets gives no mark for 0. The kinds,
// monster types and numbers agree with those in mark_target, so a change here belongs there too.
std::uint8_t deposit_mark(const Object& object) {
    if (object.ship) return 0;
    const auto& v = object.kind.value;
    if (std::holds_alternative<ObjectKind::Amber>(v)) return 2;
    if (std::holds_alternative<ObjectKind::FishZone>(v)) return 3;
    if (std::holds_alternative<ObjectKind::WhaleZone>(v)) return 4;
    if (const auto* m = std::get_if<ObjectKind::Monster>(&v))
        if (m->type == 506 || m->type == 507 || m->type == 509) return 8;
    return 0;
}

void hide_plan(Scene& scene, const std::vector<ObjectId>& ships) {
    // Assigning by the waypoint count also sizes the flags, one for each waypoint, whatever length
    // they had before.
    if (Route* route = group_route(scene, ships))
        route->waypoint_flags.assign(route->waypoints.size(), 0);
    if (auto zone = find_gather_zone(scene, ships)) mark_zone_targets(scene, *zone, false);
    if (auto attack = find_fleet_attack(scene, ships))
        for (const FleetAttack::Queued& q : scene.groups.fleet_attacks[*attack].queue)
            if (target_stands(scene, q.target)) scene.groups.target_marks.erase(q.target);
}

} // namespace

// The command proposes a mark, then the object decides: some kinds carry their own mark, some take
// the proposed one, the others get none. With fleet_ram and index 2, a castle gets {7, 3} but
// amber {2, 3}. Every early return leaves a mark the id already has untouched.
void mark_target(Scene& scene, ObjectId id, std::size_t index, std::uint8_t command) {
    std::uint8_t mark = 0;
    switch (command) {
    case fleet_attack:
    case fleet_attack_too:
        mark = 8;
        break;
    case fleet_board:
        mark = 6;
        break;
    case fleet_ram:
        mark = 7;
        break;
    case 30:
        mark = 5;
        break;
    case 31:
    case 50:
        mark = 10;
        break;
    // Leaving here comes before the object's kind is looked at, so under such a command even amber
    // goes unmarked.
    default:
        return;
    }
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    std::uint8_t given = 0;
    if (object->ship) {
        // A ship without frames gets no mark.
        if (!object->frames.empty()) given = mark;
    } else {
        const auto& v = object->kind.value;
        if (std::holds_alternative<ObjectKind::Amber>(v))
            given = 2;
        else if (std::holds_alternative<ObjectKind::FishZone>(v))
            given = 3;
        else if (std::holds_alternative<ObjectKind::WhaleZone>(v))
            given = 4;
        else if (const auto* m = std::get_if<ObjectKind::Monster>(&v)) {
            // These three types show their own mark under any command that has one; 503 and 508
            // stay unmarked, and the remaining types take the command's.
            if (m->type == 506 || m->type == 507 || m->type == 509)
                given = 8;
            else if (m->type != 503 && m->type != 508)
                given = mark;
        } else if (std::holds_alternative<ObjectKind::Building>(v) ||
                   std::holds_alternative<ObjectKind::Barbarian>(v) ||
                   std::holds_alternative<ObjectKind::Castle>(v) ||
                   std::holds_alternative<ObjectKind::CreatureSpawn>(v) ||
                   std::holds_alternative<ObjectKind::HeroHouse>(v))
            given = mark;
    }
    if (given == 0) return;
    scene.groups.target_marks[id] = {given, static_cast<std::uint8_t>(index + 1)};
}

// A zone index out of range, or a zone whose group is not Human, changes nothing, for hiding as
// well as for showing.
void mark_zone_targets(Scene& scene, std::size_t zone, bool show) {
    if (zone >= scene.groups.gather_zones.size()) return;
    const GatherZone& z = scene.groups.gather_zones[zone];
    if (!std::holds_alternative<ZoneGroup::Human>(z.group.value)) return;
    const std::vector<ObjectId> deposits = z.deposits;
    const std::vector<ObjectId> ports = z.ports.value_or(std::vector<ObjectId>{});
    auto& marks = scene.groups.target_marks;
    // Hiding goes by id alone, without looking the objects up, so marks of objects that no longer
    // exist are erased too.
    if (!show) {
        for (ObjectId id : deposits)
            marks.erase(id);
        for (ObjectId id : ports)
            marks.erase(id);
        return;
    }
    // The number is the place in the list, not a count of marks given: if the second of three
    // deposits is gone, the others show 1 and 3. Ports start again from 1.
    for (std::size_t k = 0; k < deposits.size(); ++k)
        if (const Object* object = object_by_id(scene.objects, deposits[k]))
            if (const std::uint8_t mark = deposit_mark(*object); mark != 0)
                marks[deposits[k]] = {mark, static_cast<std::uint8_t>(k + 1)};
    for (std::size_t k = 0; k < ports.size(); ++k)
        mark_target(scene, ports[k], k, 31);
}

void show_group_plan(Scene& scene, const std::vector<ObjectId>& ships, bool show) {
    if (Route* route = group_route(scene, ships))
        route->waypoint_flags.assign(route->waypoints.size(), show ? 1 : 0);
    if (auto zone = find_gather_zone(scene, ships)) mark_zone_targets(scene, *zone, show);
    if (auto attack = find_fleet_attack(scene, ships)) {
        const std::vector<FleetAttack::Queued> queue = scene.groups.fleet_attacks[*attack].queue;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            // A target that no longer stands is passed over but keeps its place in the count, so
            // later targets keep their numbers.
            if (!target_stands(scene, queue[i].target)) continue;
            if (show)
                mark_target(scene, queue[i].target, i, queue[i].command);
            else
                scene.groups.target_marks.erase(queue[i].target);
        }
    }
}

// Lists are compared in order, so the same ships listed differently count as a new selection.
// Marks are erased by target id: this has to run before the new group's plan is shown, or targets
// both groups share would lose their marks.
void note_selection(Scene& scene, const std::vector<ObjectId>& ships) {
    if (ships == scene.groups.selection) return;
    const std::vector<ObjectId> previous = std::exchange(scene.groups.selection, ships);
    hide_plan(scene, previous);
}

} // namespace saltmarch
