// The navy step: once per tick, one step of each human group command, found
// by its serial.

#include "game/scene/combat/close_order.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Returns false when the step ended the attack.
bool step_fleet_attack(Scene& scene, FleetAttack& attack) {
    std::int32_t count = 0;
    // The pending notices are taken out first, so one posted to this record while the loop runs
    // stays on it for a later step and does not disturb the iteration.
    std::vector<Notice> notices = std::move(attack.notices);
    attack.notices.clear();
    // Handled from the back of the list to the front.
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        const ObjectId s = it->ship;
        // What this number means depends on the code: a cell index for reached_cell, the id of the
        // target for the four target notices.
        const std::uint32_t p = it->class_;
        // A notice can outlive its ship's place in the attack or the ship itself. Past this test
        // find_object on `s` has a result, which the unchecked dereference below relies on.
        if (!holds(attack.ships, s) || object_by_id(scene.objects, s) == nullptr) continue;
        const bool is_ship = living_ship(scene, s) != nullptr;
        switch (it->code) {
        case notice::joined:
            // A false result here only skips this ship; in the target cases below it ends the
            // whole attack.
            if (is_ship && advance_fleet_target(scene, attack)) {
                plan_ship_attack(scene, attack, s);
                ++count;
            }
            break;
        case notice::reached_cell: {
            if (!is_ship || !attack.route) break;
            const std::optional<std::size_t> reached =
                waypoint_index(*attack.route, index_cell(scene, p));
            if (!reached) break;
            const auto next = next_waypoint(*attack.route, s, *reached);
            const std::size_t ship_index = *find_object(scene.objects, s);
            // Three outcomes: a next waypoint inside the map is sailed to; no next waypoint, or
            // one off the map after wrapping, ends the voyage and starts the attack proper; one
            // off the map without wrapping gives the ship nothing in this step.
            if (next && index_in_map(scene, attack.route->waypoints[next->index])) {
                const Cell w = attack.route->waypoints[next->index];
                send_move(scene, s, w);
                note_fleet_attack_goal(scene, attack, ship_index, w, next->wrapped, 0);
            } else if (!next || next->wrapped) {
                // The cell (-1, -1) stands for no further waypoint to head for.
                note_fleet_attack_goal(scene, attack, ship_index, {-1, -1}, true, 0);
                auto held = std::find_if(attack.held.begin(), attack.held.end(),
                                         [&](const FleetAttack::Held& h) { return h.ship == s; });
                if (held != attack.held.end()) {
                    // Copied because the erase below invalidates `held`, and the entry is gone
                    // from the list before its order is issued. The copy takes on the attack's
                    // present values only when target or command has changed; otherwise it goes
                    // out with the cell, extra and sub it was held with.
                    FleetAttack::Held copy = *held;
                    if (copy.target != attack.target || copy.command != attack.command) {
                        copy.target = attack.target;
                        copy.cell = attack.cell;
                        copy.command = attack.command;
                        copy.extra = attack.extra;
                        copy.sub = attack.sub;
                    }
                    attack.held.erase(held);
                    issue_held_order(scene, copy);
                } else {
                    issue_held_order(scene, {s, attack.target, attack.cell, attack.command,
                                             attack.extra, attack.sub});
                    ++count;
                }
            }
            break;
        }
        case notice::target_taken:
        case notice::target_unposted:
        case notice::target_closed:
        case notice::target_rammed: {
            if (!is_ship) break;
            // The first ship to report a target takes it off the queue and moves the attack on to
            // the next. When a second ship reports the same one, the entry is gone, so that ship
            // is only planned again and the attack does not advance twice.
            auto queued =
                std::find_if(attack.queue.begin(), attack.queue.end(),
                             [&](const FleetAttack::Queued& q) { return q.target == ObjectId{p}; });
            if (queued != attack.queue.end()) {
                attack.queue.erase(queued);
                // Returning false makes step_out_of_list drop the record, along with the notices
                // not yet handled.
                if (!advance_fleet_target(scene, attack)) return false;
            }
            plan_ship_attack(scene, attack, s);
            ++count;
            break;
        }
        default:
            break;
        }
    }
    // The sweep for idle ships waits for a step in which no notice led to a new plan or a fresh
    // order. `elapsed` leaves a sweep step as 1, so in quiet times the next sweep comes 81 steps
    // later; if that step is busy, the count runs on and the first quiet step after it sweeps.
    if (count == 0 && attack.elapsed >= 81) {
        attack.elapsed = 0;
        // A copy, since planning gets the attack by a mutable reference and the loop must not
        // depend on its list staying put.
        const std::vector<ObjectId> ships = attack.ships;
        for (ObjectId id : ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr || ship->ship->move_state != MoveState::Still) continue;
            // A ship already ramming or boarding stands still too, but must not have that task
            // replaced.
            const auto& task = ship->ship->task;
            if (task && (std::holds_alternative<Task::Ram>(task->value) ||
                         std::holds_alternative<Task::Board>(task->value)))
                continue;
            const std::size_t index = *find_object(scene.objects, id);
            // Firing ships are left alone under both attack commands, and boarding needs a crew
            // strength other than 0; ramming has no further condition.
            switch (attack.command) {
            case fleet_attack:
            case fleet_attack_too:
                if (!ship->ship->firing) plan_ship_attack(scene, attack, id);
                break;
            case fleet_board:
                if (crew_strength(scene, index) != 0) plan_ship_attack(scene, attack, id);
                break;
            case fleet_ram:
                plan_ship_attack(scene, attack, id);
                break;
            default:
                break;
            }
        }
    }
    attack.elapsed = wrapping_add(attack.elapsed, 1);
    return true;
}

// Unlike an attack, a waypoint move stays in its list while it is stepped. It is therefore reached
// by its index and looked up anew after calls that get the whole scene, rather than held by one
// reference throughout.
void step_waypoint_move(Scene& scene, std::size_t record) {
    std::vector<Notice> notices = std::move(scene.groups.waypoint_moves[record].notices);
    scene.groups.waypoint_moves[record].notices.clear();
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        if (it->code != notice::reached_cell) continue;
        WaypointMove& move = scene.groups.waypoint_moves[record];
        const ObjectId s = it->ship;
        const Object* ship = living_ship(scene, s);
        if (!holds(move.ships, s) || ship == nullptr) continue;
        // A lone ship must still be in the reported cell, so a notice from a cell it has since
        // left does not send it on. In larger groups the report is taken as it is.
        if (move.ships.size() == 1 && it->class_ != cell_index(scene, position_cell(*ship)))
            continue;
        const auto reached = waypoint_index(move.route, index_cell(scene, it->class_));
        if (!reached) continue;
        const auto next = next_waypoint(move.route, s, *reached);
        // Without a next waypoint, or with one off the map, the ship gets no new move and its
        // progress stays as it was.
        if (!next) continue;
        const Cell w = move.route.waypoints[next->index];
        if (!index_in_map(scene, w)) continue;
        send_move(scene, s, w);
        note_waypoint_reached(scene, record, *find_object(scene.objects, s), w, next->wrapped, 0);
    }
    WaypointMove& move = scene.groups.waypoint_moves[record];
    // Runs every 101 steps, whether or not notices were handled: the counter leaves this step as 1
    // and has to exceed 100.
    if (move.elapsed > 100) {
        move.elapsed = 0;
        const std::vector<ObjectId> ships = move.ships;
        for (ObjectId id : ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr) continue;
            // Comes before the test for standing still, so ships under way have their blow cleared
            // as well.
            if (ship->ship->blow) send_order(scene, Order{Order::ClearBlow{id}});
            if (ship->ship->move_state != MoveState::Still) continue;
            const Route& route = scene.groups.waypoint_moves[record].route;
            const Progress* progress = progress_of(route, id);
            // Without recorded progress, or with the (-1, -1) mark, there is no place on the route
            // to go on from.
            if (progress == nullptr || progress->at == Cell{-1, -1}) continue;
            if (!index_in_map(scene, progress->at)) continue;
            const auto at = waypoint_index(route, progress->at);
            if (!at) continue;
            const auto next = next_waypoint(route, id, *at, false);
            if (!next) continue;
            const Cell w = route.waypoints[next->index];
            if (!index_in_map(scene, w)) continue;
            send_move(scene, id, w);
            // This sweep notes progress only for a ship that already stands in the goal's cell;
            // for the others the record is left alone.
            if (position_cell(*ship) == w)
                note_waypoint_reached(scene, record, *find_object(scene.objects, id), w, false, 0);
        }
    }
    WaypointMove& after = scene.groups.waypoint_moves[record];
    after.elapsed = wrapping_add(after.elapsed, 1);
}

// The group must have a `plain_move`; it is dereferenced unchecked here, and navy_step tests for
// it before the call.
void step_human_group(Scene& scene, std::size_t index) {
    bool answered = false;
    std::vector<Notice> notices = std::move(scene.groups.human_groups[index].plain_move->notices);
    scene.groups.human_groups[index].plain_move->notices.clear();
    for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
        if (it->code != notice::joined) continue;
        const HumanGroup& group = scene.groups.human_groups[index];
        const ObjectId s = it->ship;
        if (!holds(group.ships, s) || object_by_id(scene.objects, s) == nullptr) continue;
        // Set even when plain_move_step returns something other than 0, so a joining ship alone is
        // enough to put off the sweep below.
        answered = true;
        if (plain_move_step(scene, index) == 0) {
            const HumanGroup& g = scene.groups.human_groups[index];
            const Point p = cell_point(g.plain_move->to);
            // A joining ship gets a behaviour in either case: the group's own, or a default filter
            // when the group has none. The sweep below sends one only if the group has set it.
            const TargetFilter f = g.behaviour.value_or(TargetFilter{});
            send_order(scene, Order{Order::MoveKeep{s, p.x, p.y}});
            send_order(scene, Order{Order::BehaviourCommand{s, 1, f.players, f.classes, f.third}});
        }
    }
    HumanGroup& group = scene.groups.human_groups[index];
    // While ships keep joining, the counter runs on past 100 and the sweep follows in the first
    // step without one.
    if (!answered && group.elapsed > 100) {
        group.elapsed = 0;
        const std::vector<ObjectId> ships = group.ships;
        for (ObjectId id : ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr) continue;
            const HumanGroup& g = scene.groups.human_groups[index];
            // Sent again only when players or classes differ; a difference in `third` alone does
            // not trigger it.
            if (g.behaviour && (ship->ship->behaviour.players != g.behaviour->players ||
                                ship->ship->behaviour.classes != g.behaviour->classes))
                send_order(scene, Order{Order::BehaviourCommand{id, 1, g.behaviour->players,
                                                                g.behaviour->classes,
                                                                g.behaviour->third}});
            if (ship->ship->blow) send_order(scene, Order{Order::ClearBlow{id}});
            if (ship->ship->move_state != MoveState::Still) continue;
            // The ship's own slot if it has one, otherwise the common destination.
            Cell place = g.plain_move->to;
            for (const auto& slot : g.plain_move->slots)
                if (slot.first == id) {
                    place = slot.second;
                    break;
                }
            const Cell at = position_cell(*ship);
            // One cell of slack in each direction: a ship at (10, 10) with its place at (11, 9)
            // stays, with its place at (12, 10) it is sent. The 64-bit subtraction cannot overflow
            // for any two 32-bit cells.
            if (std::abs(std::int64_t{at.x} - place.x) > 1 ||
                std::abs(std::int64_t{at.y} - place.y) > 1)
                send_move(scene, id, place);
        }
    }
    HumanGroup& after = scene.groups.human_groups[index];
    after.elapsed = wrapping_add(after.elapsed, 1);
}

// The index of the first record with this serial, or nothing. The index holds only until the list
// next changes, so navy_step looks each one up right before using it.
template <typename List>
std::optional<std::size_t> with_serial(const List& list, std::uint32_t serial) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].serial == serial) return i;
    return std::nullopt;
}

// Steps a record taken out of its list, then puts it back at its place (the
// step may have changed the list, so the place is clamped).
template <typename List, typename Step>
void step_out_of_list(List& list, std::size_t i, Step step) {
    // With the record outside the list, the step may add or remove entries without invalidating
    // the reference it works on; a search of the list during the step does not find this record.
    // If it came from place 3 and only two entries remain, it goes back at place 2, the end. A
    // step that returns false drops it.
    auto record = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    const bool keep = step(record);
    if (keep)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size())),
                    std::move(record));
}

} // namespace

// The serial is tried against each kind of command in turn, and a list without it is passed over.
// Later lookups see what earlier steps changed.
void navy_step(Scene& scene, std::uint32_t serial) {
    auto& g = scene.groups;
    for (std::size_t i = 0; i < g.gather_zones.size(); ++i) {
        // Only zones of a human group carry a serial to compare; the others are skipped.
        const auto* human = std::get_if<ZoneGroup::Human>(&g.gather_zones[i].group.value);
        if (human != nullptr && human->serial == serial) {
            gather_zone_step(scene, i);
            // Leaves the loop at once, as the step gets the whole scene and could change the list
            // being walked.
            break;
        }
    }
    if (auto i = with_serial(g.human_attacks, serial))
        step_out_of_list(g.human_attacks, *i, [&](HumanAttack& a) {
            step_human_attack(scene, a);
            return true;
        });
    if (auto i = with_serial(g.fleet_attacks, serial))
        step_out_of_list(g.fleet_attacks, *i,
                         [&](FleetAttack& a) { return step_fleet_attack(scene, a); });
    if (auto i = with_serial(g.waypoint_moves, serial)) step_waypoint_move(scene, *i);
    if (auto i = with_serial(g.human_guards, serial))
        step_out_of_list(g.human_guards, *i, [&](HumanGuard& guard) {
            // The view lives for this one call; the record that returns to the list is `guard`.
            HumanGuarding view{guard};
            fleet_guard_step(scene, view);
            return true;
        });
    if (auto i = with_serial(g.human_founds, serial))
        step_out_of_list(g.human_founds, *i, [&](HumanFound& found) {
            fleet_found_step(scene, found);
            return true;
        });
    // A group without a plain move is not stepped, and its counter stands still.
    if (auto i = with_serial(g.human_groups, serial); i && g.human_groups[*i].plain_move)
        step_human_group(scene, *i);
}

} // namespace saltmarch
