/*
 * Carries out what scripts ask of a single fleet and answers what they ask about it. The setters
 * change the fleet's record in the scene's brain and queue orders for its ships. The trigger tests
 * read the same record and the scene's objects to pick the next state, and some leave an area
 * behind in the fleet. A move begins in brain_fleet_move_to, is laid out by brain_fleet_formation,
 * is kept up by calls of brain_fleet_move_step and is judged by move_order_status; all four work
 * on the fleet's `move_order`.
 */
#include "game/scene/script/fleet_ops.hpp"

#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {

namespace {

// A fleet that was never given a behaviour yields the default value, so a mode change still sends
// its ships one.
BehaviourValue fleet_behaviour(const Fleet& fleet) {
    return fleet.behaviour ? *fleet.behaviour : BehaviourValue{};
}

void queue_behaviour(Scene& scene, const std::vector<ObjectId>& ships,
                     const BehaviourValue& value) {
    for (ObjectId id : ships)
        if (object_by_id(scene.objects, id) != nullptr)
            send_order(scene, Order{Order::BehaviourCommand{id, 1, value[0], value[1], value[2]}});
}

// The ship's slot in the move, else the move's target.
Cell slot_of(const MoveOrder& order, ObjectId id) {
    // A ship without a slot, for example one that joined after the last layout, is measured
    // against the common target instead.
    for (const auto& [ship, cell] : order.slots)
        if (ship == id) return cell;
    return order.to;
}

// The cell of an object as the scripts see it: its pixel position / 64,
// truncated toward zero.
Cell position_script_cell(const Object& object) {
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

// Both `counter` and `clock` are indexes into the fleet's four `vars`, so a number above 3 never
// fires. With a clock, the variable holds the least time in state: if it holds 200, nothing fires
// at t = 199. Equality satisfies both directions of the count.
bool ship_count_fires(const Fleet& fleet, const StepTrigger::ShipCount& count, std::uint32_t t) {
    if (count.counter > 3 || (count.clock && *count.clock > 3)) return false;
    if (count.clock && t < fleet.vars[static_cast<std::size_t>(*count.clock)]) return false;
    const std::uint64_t n = fleet.ships.size();
    const std::uint32_t k = fleet.vars[static_cast<std::size_t>(count.counter)];
    return count.at_most ? n <= k : n >= k;
}

// Fires on the first of the human side's objects with a combat part that stands in the rectangle,
// and leaves that rectangle in the fleet's `area`. A scene without a human side never fires it.
bool human_in_fires(Scene& scene, std::size_t i, const StepTrigger::HumanIn& in) {
    if (!scene.has_human()) return false;
    const Side human = scene.human_side();
    for (const Object& object : scene.objects) {
        if (object.owner != human || !object.combat) continue;
        if (!in.rect.contains(position_script_cell(object))) continue;
        scene.script.brain->fleets[i].area = in.rect;
        return true;
    }
    return false;
}

// Uses up the attacker noted in `attacked_by`: when the trigger fires the note is cleared, so one
// note fires it once. The surroundings of the attacker go to `last_area`, not to `area`.
bool attacked_fires(Scene& scene, std::size_t i, const StepTrigger::AttackedByHuman& hit,
                    std::uint32_t t) {
    Fleet& fleet = scene.script.brain->fleets[i];
    if (!fleet.attacked_by) return false;
    const Object* attacker = object_by_id(scene.objects, *fleet.attacked_by);
    if (attacker == nullptr) {
        fleet.attacked_by.reset();
        return false;
    }
    // A hit before the minimum time is forgotten, not saved up. With a minimum of 50, a hit seen
    // at t = 30 does nothing at t = 50; a new one must be noted.
    if (t < hit.minimum) {
        fleet.attacked_by.reset();
        return false;
    }
    if (!scene.is_human(attacker->owner)) return false;
    fleet.attacked_by.reset();
    const Cell c = position_script_cell(*attacker);
    // A block of up to 5 by 5 cells, starting two cells before the attacker and cut at the map's
    // edges. On a map 100 wide, an attacker at x = 99 gives x = 97 and a width of 3; one at x = 1
    // gives x = 0 and the full width of 5.
    const std::int32_t x = std::max(c.x - 2, 0);
    const std::int32_t y = std::max(c.y - 2, 0);
    const auto room = [](std::uint32_t size, std::int32_t origin) {
        const std::int64_t left = std::int64_t{size} - origin;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, 5));
    };
    fleet.last_area = CellRect::from_size(x, y, room(scene.width(), x), room(scene.height(), y));
    return true;
}

// Tests one cell for a building of the class and fires when the answer equals `present`, so the
// same trigger can also wait for a building to be gone.
bool object_at_fires(const Scene& scene, const StepTrigger::ObjectAt& at) {
    bool found = false;
    for (const Object& object : scene.objects) {
        if (object.kind.class_id != at.class_id || !is_building_like(object)) continue;
        const auto type = building_type(object);
        // These two types cover 2 by 2 cells from their own cell, the others one. With the
        // building at (10, 10), a trigger at (11, 11) matches only for them.
        const bool town = kind_index(object) == 1 && type && (*type == 50 || *type == 51);
        const std::int32_t size = town ? 2 : 1;
        if (at.x < object.cell.x || at.y < object.cell.y ||
            std::int64_t{at.x} >= std::int64_t{object.cell.x} + size ||
            std::int64_t{at.y} >= std::int64_t{object.cell.y} + size)
            continue;
        // A building whose hull is used up counts as absent; one without a combat part has no hull
        // to test and counts as present.
        if (object.combat && object.combat->hull <= 0.0F) continue;
        found = true;
        break;
    }
    return found == at.present;
}

} // namespace

// The pointer leads into the brain's `fleets` vector, so it must not be kept across anything that
// adds or removes fleets.
Fleet* brain_fleet(Scene& scene, std::size_t fleet) {
    if (!scene.script.brain || fleet >= scene.script.brain->fleets.size()) return nullptr;
    return &scene.script.brain->fleets[fleet];
}

// Setting the mode the fleet already has changes nothing, so its pending `joined` ships and
// notices survive. A real change drops what belonged to the old task, but leaves `move_order` and
// `repair` alone.
void set_brain_fleet_mode(Scene& scene, std::size_t i, std::uint32_t mode) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr || fleet->block == mode) return;
    fleet->block = mode;
    fleet->joined.clear();
    fleet->notices.clear();
    fleet->founding.reset();
    fleet->treasure.reset();
    fleet->attack.reset();
    // A copy, so that the loop does not depend on the fleet's own list while orders are queued.
    const std::vector<ObjectId> ships = fleet->ships;
    queue_behaviour(scene, ships, fleet_behaviour(*fleet));
}

void brain_fleet_move_to(Scene& scene, std::size_t i, std::int32_t x, std::int32_t y,
                         std::uint32_t tolerance) {
    if (brain_fleet(scene, i) == nullptr) return;
    set_brain_fleet_mode(scene, i, 100);
    end_gather_zone_of(scene, ZoneGroup{ZoneGroup::Brain{i}});
    // Looked up only now, after the calls above that may change the scene.
    Fleet& fleet = scene.script.brain->fleets[i];
    fleet.repair.reset();
    if (!fleet.move_order) fleet.move_order = MoveOrder{};
    fleet.move_order->to = {x, y};
    // The cast goes through double because it holds every 32-bit unsigned value exactly.
    fleet.move_order->tol = saturating_cast<std::int32_t>(static_cast<double>(tolerance));
    if (brain_fleet_formation(scene, i) > 0) return;
    // Reached only when the layout queued no order: each ship that still exists is then sent to
    // the centre of the target cell itself.
    const std::vector<ObjectId> ships = scene.script.brain->fleets[i].ships;
    for (ObjectId id : ships)
        if (object_by_id(scene.objects, id) != nullptr)
            send_order(scene, Order{Order::MoveKeep{id, cell_centre(x), cell_centre(y)}});
}

void set_brain_fleet_state(Scene& scene, std::size_t i, std::uint32_t state) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr) return;
    // Must be read before `previous` is overwritten. In state 3 with previous 7, asking for
    // previous_state gives state 7 with previous 3, and asking again leads back to 3.
    const std::uint32_t next = state == previous_state ? fleet->previous : state;
    fleet->previous = fleet->state;
    fleet->state = next;
    fleet->started = false;
    fleet->ordered = false;
    fleet->paused_at.reset();
}

// The value is also stored, so that later mode changes, joining ships and the check in
// brain_fleet_move_step can send it again.
void set_fleet_behaviour(Scene& scene, std::size_t i, std::uint32_t players, std::uint32_t classes,
                         std::uint32_t third) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr) return;
    fleet->behaviour = {players, classes, third};
    const std::vector<ObjectId> ships = fleet->ships;
    queue_behaviour(scene, ships, {players, classes, third});
}

void set_fleet_area(Scene& scene, std::size_t i, const CellRect& area) {
    if (Fleet* fleet = brain_fleet(scene, i)) fleet->area = area;
}

// The emptied fleet keeps its place in `fleets`, since fleet numbers are indexes. The receiving
// fleet's task is not told of the new ships here; brain_fleet_take_ship does that.
void merge_brain_fleets(Scene& scene, std::size_t into, std::size_t from) {
    if (into == from || brain_fleet(scene, into) == nullptr || brain_fleet(scene, from) == nullptr)
        return;
    auto& fleets = scene.script.brain->fleets;
    std::vector<ObjectId> moved = std::move(fleets[from].ships);
    // A moved-from vector has no specified content, so it is emptied explicitly.
    fleets[from].ships.clear();
    fleets[into].ships.insert(fleets[into].ships.end(), moved.begin(), moved.end());
}

std::vector<ObjectId> fleet_ships(const Scene& scene, std::size_t i) {
    if (!scene.script.brain || i >= scene.script.brain->fleets.size()) return {};
    return scene.script.brain->fleets[i].ships;
}

// A gather zone owned by the fleet takes precedence over its mode. Otherwise the mode decides how
// the news arrives: as a notice, not at all in mode 0, or in `joined`, where brain_fleet_move_step
// picks it up for a move in mode 100.
void brain_fleet_take_ship(Scene& scene, std::size_t i, ObjectId ship) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr) return;
    auto& zones = scene.groups.gather_zones;
    const ZoneGroup owner{ZoneGroup::Brain{i}};
    auto zone = std::find_if(zones.begin(), zones.end(),
                             [&](const GatherZone& z) { return z.group == owner; });
    if (zone != zones.end()) {
        if (!holds(zone->ships, ship)) zone->ships.push_back(ship);
        zone->notices.push_back({300, scene.tick.ticks, ship, 0});
        return;
    }
    switch (fleet->block) {
    case 0:
        return;
    case 112:
        if (!fleet->attack || !fleet->attack->freed) fleet->notices.push_back({ship, 300, 0});
        return;
    case 130:
    case 140:
    case 190:
        fleet->notices.push_back({ship, 300, 0});
        return;
    default:
        fleet->joined.push_back(ship);
    }
}

bool fleet_ship_listed(const Scene& scene, std::size_t i) {
    if (!scene.script.brain || i >= scene.script.brain->fleets.size()) return false;
    const Brain& brain = *scene.script.brain;
    const auto& ships = brain.fleets[i].ships;
    return std::any_of(brain.building.begin(), brain.building.end(),
                       [&](const FleetShipBuild& b) { return holds(ships, b.yard); });
}

// List order is priority. Triggers after the one that fires are not tested, so their side effects,
// such as using up `attacked_by`, do not happen in this call.
std::optional<std::uint32_t> brain_fleet_triggers(Scene& scene, std::size_t i,
                                                  const Triggers& triggers, std::uint32_t t) {
    for (const StepTrigger& trigger : triggers) {
        if (brain_fleet(scene, i) == nullptr) return std::nullopt;
        const bool fires = std::visit(
            [&](const auto& k) {
                using K = std::decay_t<decltype(k)>;
                if constexpr (std::is_same_v<K, StepTrigger::ShipCount>)
                    return ship_count_fires(scene.script.brain->fleets[i], k, t);
                else if constexpr (std::is_same_v<K, StepTrigger::HumanIn>)
                    return human_in_fires(scene, i, k);
                else if constexpr (std::is_same_v<K, StepTrigger::AttackedByHuman>)
                    return attacked_fires(scene, i, k, t);
                else
                    return object_at_fires(scene, k);
            },
            trigger.value);
        if (fires) return std::visit([](const auto& k) { return k.next; }, trigger.value);
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> move_order_status(const Scene& scene,
                                                                         std::size_t i) {
    if (!scene.script.brain || i >= scene.script.brain->fleets.size()) return std::nullopt;
    const Fleet& fleet = scene.script.brain->fleets[i];
    if (!fleet.move_order) return std::nullopt;
    if (fleet.ships.empty()) return std::pair{501U, 1U};
    const MoveOrder& order = *fleet.move_order;
    // `named` counts the listed ships that still exist, so lost ones do not hold up the arrival of
    // the rest.
    std::size_t named = 0;
    std::size_t arrived = 0;
    std::size_t moving = 0;
    for (ObjectId id : fleet.ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        ++named;
        if (!object->ship) continue;
        const Cell goal = slot_of(order, id);
        const Cell at = position_cell(*object);
        const std::int64_t dx = std::abs(std::int64_t{at.x} - goal.x);
        const std::int64_t dy = std::abs(std::int64_t{at.y} - goal.y);
        // The longer side plus half the shorter, rounded down: 3 and 2 cells give (6 + 2) / 2 = 4,
        // while 3 and 1 give 7 / 2 = 3. With a tolerance of 3 only the second has arrived.
        const std::int64_t distance = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
        if (distance <= std::int64_t{order.tol})
            ++arrived;
        else if (object->ship->goal || !object->ship->path.empty())
            ++moving;
    }
    // Ships still moving keep the order open. Once none moves, a single arrival is enough: of five
    // ships, three there and two stopped short counts as arrived.
    if (arrived == named) return std::pair{501U, 11U};
    if (moving > 0) return std::pair{500U, 0U};
    return arrived > 0 ? std::pair{501U, 11U} : std::pair{501U, 1U};
}

// A result of 0 tells the callers that no order was queued and that they must send ships
// themselves.
std::size_t brain_fleet_formation(Scene& scene, std::size_t i) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr || !fleet->move_order) return 0;
    const std::vector<ObjectId> ships = fleet->ships;
    const Cell to = fleet->move_order->to;
    // The old slots are taken out and handed to the layout, which works on them in place. The
    // fleet is looked up again afterwards, because that call gets the whole scene and could
    // invalidate the pointer.
    std::vector<std::pair<ObjectId, Cell>> slots = std::move(fleet->move_order->slots);
    fleet->move_order->slots.clear();
    const std::size_t sent = plain_move_targets(scene, ships, to.x, to.y, slots);
    if (Fleet* again = brain_fleet(scene, i); again != nullptr && again->move_order)
        again->move_order->slots = std::move(slots);
    return sent;
}

void brain_fleet_move_step(Scene& scene, std::size_t i) {
    Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr || !fleet->move_order) return;
    const Cell to = fleet->move_order->to;
    std::vector<ObjectId> joined = std::move(fleet->joined);
    fleet->joined.clear();
    bool fresh = true;
    // Latest joined first. Ships that have since left the fleet or no longer exist are skipped and
    // do not put off the drift check below.
    for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
        const ObjectId id = *it;
        if (!holds(scene.script.brain->fleets[i].ships, id) ||
            object_by_id(scene.objects, id) == nullptr)
            continue;
        fresh = false;
        // The whole fleet is laid out anew for the newcomer; only if that queues nothing does it
        // get its own move and behaviour.
        if (brain_fleet_formation(scene, i) > 0) continue;
        const BehaviourValue b = fleet_behaviour(scene.script.brain->fleets[i]);
        send_order(scene, Order{Order::MoveKeep{id, cell_centre(to.x), cell_centre(to.y)}});
        send_order(scene, Order{Order::BehaviourCommand{id, 1, b[0], b[1], b[2]}});
    }
    Fleet& f = scene.script.brain->fleets[i];
    // Skipped in a call that placed a newcomer; `elapsed` keeps growing, so the check comes in the
    // next call without one. As the count is raised after the reset, checks are 101 calls apart.
    if (fresh && f.elapsed >= 101 && f.move_order) {
        f.elapsed = 0;
        const std::vector<ObjectId> ships = f.ships;
        const std::optional<BehaviourValue> b = f.behaviour;
        const MoveOrder order = *f.move_order;
        for (ObjectId id : ships) {
            const Object* object = object_by_id(scene.objects, id);
            if (object == nullptr || !object->ship) continue;
            const Behaviour& own = object->ship->behaviour;
            // Only the first two values are compared; a difference in the third alone sends
            // nothing.
            if (b && ((*b)[0] != own.players || (*b)[1] != own.classes))
                send_order(scene, Order{Order::BehaviourCommand{id, 1, (*b)[0], (*b)[1], (*b)[2]}});
            // Only ships whose move state is the default one are sent back, so those in the middle
            // of a move are not disturbed. Being one cell off on either axis is tolerated, two is
            // not.
            if (object->ship->move_state != MoveState{}) continue;
            const Cell goal = slot_of(order, id);
            const Cell at = position_cell(*object);
            if (std::abs(std::int64_t{at.x} - goal.x) >= 2 ||
                std::abs(std::int64_t{at.y} - goal.y) >= 2)
                send_order(scene, Order{Order::Move{id, cell_centre(goal.x), cell_centre(goal.y)}});
        }
    }
    scene.script.brain->fleets[i].elapsed += 1;
}

} // namespace saltmarch
