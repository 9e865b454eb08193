// Fleet attacks: the selected ships sent against one target (attack, board or
// ram), with further targets queued and the order each ship gets at the end of
// a route held for it.

#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

inline constexpr std::string_view nothing_selected = "Nothing is selected";
inline constexpr std::string_view choose_ship_or_building = "Choose an enemy ship or building";
inline constexpr std::string_view choose_ship = "Choose an enemy ship";

const Jam* jam_of(const Scene& scene, ObjectId id) {
    for (const Jam& jam : scene.combat.jams)
        if (jam.id == id) return &jam;
    return nullptr;
}

// Finds the record even when its time has run out, so a caller that needs a current one must
// compare until with the present tick.
const Sinking* sinking_of(const Scene& scene, ObjectId id) {
    for (const Sinking& s : scene.combat.sinkings)
        if (s.id == id) return &s;
    return nullptr;
}

// Keeps a target in the queue at most once. Asked again with the same command it keeps its place;
// with another command the old entry goes and the target joins the end.
void queue_target(FleetAttack& attack, ObjectId target, std::uint8_t command) {
    auto it = std::find_if(attack.queue.begin(), attack.queue.end(),
                           [&](const FleetAttack::Queued& q) { return q.target == target; });
    if (it != attack.queue.end()) {
        if (it->command == command) return;
        attack.queue.erase(it);
    }
    attack.queue.push_back({target, command, 0});
}

} // namespace

// A target counts as standing while it is an object, a jam, or a sinking whose until lies after
// the present tick; at until itself it no longer stands.
bool target_stands(const Scene& scene, ObjectId target) {
    if (object_by_id(scene.objects, target) != nullptr || jam_of(scene, target) != nullptr)
        return true;
    const Sinking* s = sinking_of(scene, target);
    return s != nullptr && s->until > scene.tick.ticks;
}

// Turns a held record into an order in the outbox. Nothing is sent when the ship is gone, the
// command is unknown or the ship cannot carry it out, and the held record itself is left
// untouched.
void issue_held_order(Scene& scene, const FleetAttack::Held& held) {
    const std::optional<std::size_t> index = find_object(scene.objects, held.ship);
    if (!index) return;
    switch (held.command) {
    case fleet_attack:
    case fleet_attack_too: {
        // A ship without threat value gets no attack order but sails to the target's cell, or to
        // the cell of a sinking still running. A jam is neither, so for it such a ship gets no
        // order.
        if (threat_value(scene, *index) > 0) {
            scene.orders.outbox.push_back(Order{Order::Attack{held.ship, held.target}});
            return;
        }
        Cell cell{};
        if (const Object* target = object_by_id(scene.objects, held.target)) {
            cell = targeting_cell(*target);
        } else if (const Sinking* s = sinking_of(scene, held.target);
                   s != nullptr && s->until > scene.tick.ticks) {
            cell = s->cell;
        } else {
            return;
        }
        const Point p = cell_point(cell);
        scene.orders.outbox.push_back(Order{Order::Move{held.ship, p.x, p.y}});
        return;
    }
    // Boarding needs crew strength, while ramming is sent without a test. Both use the Close
    // order, whose last field tells them apart.
    case fleet_board:
        if (crew_strength(scene, *index) > 0)
            scene.orders.outbox.push_back(Order{Order::Close{held.ship, held.target, true}});
        return;
    case fleet_ram:
        scene.orders.outbox.push_back(Order{Order::Close{held.ship, held.target, false}});
        return;
    default:
        return;
    }
}

// Sets the ship's goal on the attack's route and posts a reached_cell notice when set_ship_goal
// reports true. Without a route, or with an index past the object list, nothing changes.
void note_fleet_attack_goal(Scene& scene, FleetAttack& attack, std::size_t ship_index, Cell goal,
                            bool remove, std::int8_t dir) {
    if (!attack.route || ship_index >= scene.objects.size()) return;
    const Object& ship = scene.objects[ship_index];
    if (set_ship_goal(*attack.route, ship.id, position_cell(ship), goal, remove, dir))
        attack.notices.push_back(
            {notice::reached_cell, scene.tick.ticks, ship.id, cell_index(scene, goal)});
}

// Decides whether a ship gets its attack order now or after sailing the route. Without a route the
// order goes out at once. With one, a copy of the attack's present target and command is held for
// the ship, so a later change of target leaves that copy as it was.
void plan_ship_attack(Scene& scene, FleetAttack& attack, ObjectId ship) {
    const FleetAttack::Held held{ship,           attack.target, attack.cell,
                                 attack.command, attack.extra,  attack.sub};
    if (!attack.route) {
        issue_held_order(scene, held);
        return;
    }
    const std::optional<std::size_t> index = find_object(scene.objects, ship);
    if (!index) return;
    const Progress* progress = progress_of(*attack.route, ship);
    // The cell (-1, -1) has to be tested by itself, because its linear index, -1 - width, is
    // negative and would fail the second test.
    const bool listed_at =
        progress != nullptr &&
        (progress->at == Cell{-1, -1} ||
         std::int64_t{progress->at.x} + std::int64_t{progress->at.y} * scene.width() >= 0);
    if (listed_at) {
        // With three waypoints this holds at dir 2, the last of them: the order goes out at once
        // and is still recorded as held below.
        if (static_cast<std::int64_t>(attack.route->waypoints.size()) == progress->dir + 1)
            issue_held_order(scene, held);
    } else {
        // A ship not yet on the route joins it at the waypoint it reaches best. It skips the route
        // and gets its order directly, with nothing held, when no waypoint is found, the target's
        // cell is off the map, or that cell is reached strictly better than the waypoint.
        const ClosestCell closest =
            closest_listed_cell(scene, attack.route->waypoints, *index, attack.cell);
        const std::int64_t cells = std::int64_t{scene.width()} * scene.height();
        if (!closest.index || *closest.index >= attack.route->waypoints.size() || attack.cell < 0 ||
            attack.cell >= cells || closest.comparison == 1) {
            issue_held_order(scene, held);
            return;
        }
        const Point p = cell_point(attack.route->waypoints[*closest.index]);
        scene.orders.outbox.push_back(Order{Order::Move{ship, p.x, p.y}});
        // The goal (-1, -1) goes with the move to the waypoint just ordered, so it is noted after
        // the order is in the outbox.
        note_fleet_attack_goal(scene, attack, *index, {-1, -1}, false, 1);
    }
    // Each ship has one held order at most, so the former one is dropped before the new one is
    // added.
    std::erase_if(attack.held, [&](const FleetAttack::Held& h) { return h.ship == ship; });
    attack.held.push_back(held);
}

// Copies the target, command and extra of the queue's front entry into the attack and leaves the
// entry in the queue. Returns false with the attack unchanged when the queue is empty or the
// present target no longer stands.
bool advance_fleet_target(Scene& scene, FleetAttack& attack) {
    if (attack.queue.empty() || !target_stands(scene, attack.target)) return false;
    if (jam_of(scene, attack.target) != nullptr) {
        attack.cell = 0;
    } else if (const Object* object = object_by_id(scene.objects, attack.target)) {
        attack.cell = static_cast<std::int32_t>(cell_index(scene, targeting_cell(*object)));
    } else if (const Sinking* s = sinking_of(scene, attack.target)) {
        attack.cell = static_cast<std::int32_t>(cell_index(scene, s->cell));
    }
    attack.target = attack.queue.front().target;
    attack.extra = attack.queue.front().extra;
    attack.command = attack.queue.front().command;
    attack.sub = 7;
    return true;
}

// Sends the selected forts and ships against a target; an empty result means accepted. Forts are
// ordered one by one through order_attack, while the ships share one FleetAttack record that is
// found again or made here and then planned ship by ship.
Refusal order_fleet_attack(Scene& scene, const std::vector<ObjectId>& ids, ObjectId target,
                           std::uint8_t command, std::uint8_t keys) {
    Refusal refusal = refuse(nothing_selected);
    std::vector<ObjectId> ships;
    for (ObjectId id : ids) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        if (object->ship) {
            ships.push_back(id);
            continue;
        }
        // Buildings take part in commands below 23 alone, and of them just the forts. One fort
        // that accepts is enough to clear the refusal, which is the answer when no ship is
        // selected.
        if (command >= 23 || !object->combat) continue;
        const std::optional<std::uint32_t> type = building_type(*object);
        if (type && is_fort_type(*type) && !order_attack(scene, id, target)) refusal = std::nullopt;
    }
    if (ships.empty()) return refusal;

    const std::string_view wrong = command < 23 ? choose_ship_or_building : choose_ship;
    // A jam is accepted without the tests on owner, combat part and immunity, which need an
    // object.
    if (jam_of(scene, target) == nullptr) {
        const Object* t = object_by_id(scene.objects, target);
        if (t == nullptr) return refuse(wrong);
        // The first ship stands for the whole selection in the tests of owner and immunity.
        const Object& first = *object_by_id(scene.objects, ships.front());
        const auto immune = [](const Object& o) { return is_immune(o); };
        bool accepted = false;
        if (command < 23) {
            // A target without an owner is judged by its builder: if that is another side than the
            // first ship's, the tests on combat part and immunity are skipped.
            if (!t->owner && first.owner) {
                const std::optional<Side> holder = builder_of(scene, target);
                accepted = holder && side_code(*holder) != side_code(*first.owner);
            }
            if (!accepted &&
                (!t->combat || immune(first) || immune(*t) || !t->owner || !first.owner))
                return refuse(wrong);
        } else if (!t->ship || immune(first) || immune(*t) || !t->owner || !first.owner) {
            return refuse(wrong);
        }
        // The test of accepted must come first, since an accepted target may have no owner to
        // read; in the other cases both owners were checked above.
        if (!accepted && side_code(*t->owner) == side_code(*first.owner)) return refuse(wrong);
    }

    const bool queue_mode = (keys & 4U) != 0;
    std::optional<std::size_t> found = find_fleet_attack(scene, ships);
    // Queueing onto an attack under way just adds the target. The present target, its cell and the
    // held orders stay as they are, and no ship is planned anew.
    if (queue_mode && found) {
        FleetAttack& attack = scene.groups.fleet_attacks[*found];
        queue_target(attack, target, command);
        scene.tick.view_events.push_back({ViewEvent::TargetQueued{attack.ships, target}});
        return std::nullopt;
    }
    if (!found) {
        TakenCommand taken = take_or_release(scene, ships);
        FleetAttack attack;
        attack.serial = taken.serial;
        attack.ships = ships;
        attack.elapsed = taken.elapsed;
        attack.behaviour = taken.behaviour;
        // The route of the former command is carried over just when queueing; otherwise the attack
        // has none and plan_ship_attack sends the orders at once.
        if (queue_mode) attack.route = std::move(taken.route);
        scene.groups.fleet_attacks.push_back(std::move(attack));
        found = scene.groups.fleet_attacks.size() - 1;
    }
    FleetAttack& attack = scene.groups.fleet_attacks[*found];
    attack.made = scene.tick.ticks;
    attack.target = target;
    attack.command = command;
    attack.sub = 7;
    attack.extra = 0;
    if (jam_of(scene, target) != nullptr)
        attack.cell = 0;
    else if (const Object* t = object_by_id(scene.objects, target))
        attack.cell = static_cast<std::int32_t>(cell_index(scene, targeting_cell(*t)));
    // The present target is put in the queue as well, so the queue is not empty after this order.
    queue_target(attack, target, command);
    if (queue_mode)
        scene.tick.view_events.push_back({ViewEvent::TargetQueued{attack.ships, target}});
    if (target_stands(scene, target)) {
        // Planning walks a copy of the ship list and looks the attack up by index for each ship,
        // so it rests on no reference kept from one call to the next.
        const std::vector<ObjectId> members = attack.ships;
        for (ObjectId ship : members)
            plan_ship_attack(scene, scene.groups.fleet_attacks[*found], ship);
    }
    return std::nullopt;
}

} // namespace saltmarch
