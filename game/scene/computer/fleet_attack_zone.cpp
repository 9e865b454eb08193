/*
 * Drives a fleet's attack on a rectangular zone through the ZoneFleet interface, so one step
 * function serves computer flotillas and script fleets alike. A step either just counts, or
 * answers the waiting notices and then, if none was acted on and the period has run out, picks the
 * strongest target anew and orders the ships at it. Target, elapsed counter and freed flag live in
 * the fleet's own record behind the view, which is how they last from step to step. When the
 * periodic pass finds no target, the fleet is released and its notices are no longer read.
 */
#include "game/scene/computer/fleet_attack_zone.hpp"

#include "game/scene/combat/shots.hpp"
#include "game/scene/computer/close_combat.hpp"
#include "game/scene/computer/targets.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t zone_mode = 112;
// Indexed by difficulty, with 2 and above sharing the last entry. The counter has to exceed the
// period and stands at 1 after a pass, so with 60 the next pass is due 61 steps later.
constexpr std::array<std::uint32_t, 3> flotilla_periods{120, 75, 60};

const Flotilla& flotilla_of(const FlotillaRef& ref) {
    return ref.computer.flotillas[ref.index];
}
Flotilla& flotilla_of(FlotillaRef& ref) {
    return ref.computer.flotillas[ref.index];
}

// Yields no_object both without a zone and when nothing in it qualifies. The index is turned into
// an id because the result is kept between steps, while an index is just a position in
// scene.objects.
ObjectId pick_target(const Scene& scene, const ZoneFleet& fleet, TargetPlaces* places = nullptr) {
    const auto zone = fleet.zone();
    if (!zone) return no_object;
    const BehaviourValue b = fleet.behaviour().value_or(BehaviourValue{});
    const auto index = strongest_target(scene, fleet.owner(), b[0], b[1], *zone, places);
    return index ? scene.objects[*index].id : no_object;
}

bool busy_closing(const Ship& ship) {
    return ship.task && (std::holds_alternative<Task::Ram>(ship.task->value) ||
                         std::holds_alternative<Task::Board>(ship.task->value));
}

void attack_target(Scene& scene, ObjectId ship, ObjectId target) {
    if (target != no_object) send_order(scene, Order{Order::Attack{ship, target}});
}

// The periodic pass over the ships: behaviour, blows, the chance draw, then
// a close-combat victim or the target.
void order_fleet_at(Scene& scene, ZoneFleet& fleet, ObjectId target, TargetPlaces* places) {
    const std::optional<BehaviourValue> behaviour = fleet.behaviour();
    const std::uint32_t rule = fleet.masks() >> 16;
    std::optional<Cell> cache;
    // The pass only draws and queues orders: the targets about the fleet
    // stay what they were, and one walk serves every ship's victim.
    std::optional<std::vector<RectTarget>> about;
    const std::vector<ObjectId> ships = fleet.ships();
    for (ObjectId id : ships) {
        const auto index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        const Object& object = scene.objects[*index];
        const Ship& ship = *object.ship;
        if (behaviour) {
            auto [players, classes, third] = *behaviour;
            // The third value is not compared; it goes along when one of the first two differs.
            if (ship.behaviour.players != players || ship.behaviour.classes != classes)
                send_order(scene, Order{Order::BehaviourCommand{id, 1, players, classes, third}});
        }
        if (ship.blow) send_order(scene, Order{Order::ClearBlow{id}});
        // Drawn before the skips below, so each ship found uses up one draw whatever happens to it
        // next; moving this line would change the draws later ships get.
        const std::uint32_t value = navy_draw(scene) % 100U;
        // Rule 1, which flotillas of difficulty 0 get from their mask 0x10000, lets values 0 to 60
        // through, 61 in 100. Rule 2 lets 0 to 30 through, and other rules stop no ship.
        if ((rule == 1 && value >= 61) || (rule == 2 && value >= 31)) continue;
        if ((object.combat && object.combat->phantom > 0.0F) || busy_closing(ship)) continue;
        if ((command_bits(scene, *index) & 0x1000U) != 0) {
            if (!about) about = targets_about(scene, ships, places);
            const CloseTarget victim = close_target_near(scene, *index, false, 0, *about);
            if (victim.target != no_object && (victim.board > 100 || victim.ram > 100)) {
                // The last argument follows board alone: with board 120 and ram 300 it is still
                // true.
                send_order(scene, Order{Order::Close{id, victim.target, victim.board > 100}});
                continue;
            }
        }
        order_ship_at_object(scene, *index, target, cache);
    }
}

} // namespace

// ---- Computer flotilla ----

const std::vector<ObjectId>& FlotillaZone::ships() const {
    return flotilla_of(ref_).ships;
}
std::optional<CellRect> FlotillaZone::zone() const {
    if (const auto* attack = std::get_if<FleetOrder::Attack>(&flotilla_of(ref_).order.value))
        return attack->area.cells;
    return std::nullopt;
}
ObjectId& FlotillaZone::target_mut() {
    return flotilla_of(ref_).target;
}
std::uint32_t FlotillaZone::masks() const {
    return ref_.computer.difficulty == 0 ? 0x10000U : 0U;
}
std::optional<BehaviourValue> FlotillaZone::behaviour() const {
    return flotilla_of(ref_).behaviour;
}
std::uint32_t& FlotillaZone::elapsed_mut() {
    return flotilla_of(ref_).elapsed;
}
Side FlotillaZone::owner() const {
    return ref_.computer.owner;
}
std::uint32_t FlotillaZone::period() const {
    return flotilla_periods[std::min<std::uint64_t>(ref_.computer.difficulty, 2)];
}
bool FlotillaZone::freed() const {
    return flotilla_of(ref_).no_notices;
}
bool FlotillaZone::has_notices() const {
    return !flotilla_of(ref_).joined.empty();
}
std::vector<TaskNotice> FlotillaZone::take_notices() {
    return take_joined(flotilla_of(ref_).joined, zone_mode);
}
void FlotillaZone::release() {
    Flotilla& f = flotilla_of(ref_);
    f.no_notices = true;
    f.joined.clear();
}

// ---- Mission-script fleet ----

const std::vector<ObjectId>& BrainZone::ships() const {
    return fleet_.ships;
}
std::optional<CellRect> BrainZone::zone() const {
    if (!fleet_.attack) return std::nullopt;
    return fleet_.attack->area;
}
ObjectId& BrainZone::target_mut() {
    // A reference has to be returned, so a missing block is created here. From then on zone()
    // reports that block's area instead of nothing.
    if (!fleet_.attack) fleet_.attack = AttackBlock{};
    return fleet_.attack->target;
}
std::uint32_t BrainZone::masks() const {
    return fleet_.attack ? fleet_.attack->flags : 0U;
}
std::optional<BehaviourValue> BrainZone::behaviour() const {
    return fleet_.behaviour;
}
std::uint32_t& BrainZone::elapsed_mut() {
    return fleet_.elapsed;
}
Side BrainZone::owner() const {
    return fleet_.player.value_or(no_side);
}
bool BrainZone::freed() const {
    return fleet_.attack && fleet_.attack->freed;
}
bool BrainZone::has_notices() const {
    return !fleet_.notices.empty();
}
std::vector<TaskNotice> BrainZone::take_notices() {
    return take_fleet_notices(fleet_);
}
void BrainZone::release() {
    if (fleet_.attack) fleet_.attack->freed = true;
    fleet_.notices.clear();
}

// ---- The task ----

void order_ship_at_object(Scene& scene, std::size_t ship, ObjectId target,
                          std::optional<Cell>& cache) {
    const ObjectId id = scene.objects[ship].id;
    if (threat_value(scene, ship) != 0) {
        send_order(scene, Order{Order::Attack{id, target}});
        return;
    }
    // Filled by the first ship that needs to move. If the target is gone the cache stays empty and
    // the ship is left without a new order.
    if (!cache) {
        const auto index = find_object(scene.objects, target);
        if (!index) return;
        cache = object_cell(scene.objects, *index);
    }
    send_move(scene, id, *cache);
}

// Picks and orders at once, outside the periodic step: no chance draw, no reset of the counter and
// no release when the zone holds no target.
void retarget_zone_attack(Scene& scene, ZoneFleet& fleet) {
    if (!fleet.zone()) return;
    const ObjectId target = pick_target(scene, fleet);
    fleet.target_mut() = target;
    if (target == no_object) return;
    std::optional<Cell> cache;
    for (ObjectId id : std::vector<ObjectId>(fleet.ships()))
        if (const auto index = find_object(scene.objects, id))
            order_ship_at_object(scene, *index, target, cache);
}

// Must agree with the conditions in fleet_zone_attack_step, which does nothing but count on a true
// answer. With a period of 90, a counter of 90 still counts and 91 is due.
bool zone_attack_step_only_counts(ZoneFleet& fleet) {
    return (fleet.freed() || !fleet.has_notices()) &&
           !(fleet.elapsed_mut() > fleet.period() && !fleet.ships().empty());
}

void fleet_zone_attack_step(Scene& scene, ZoneFleet& fleet, TargetPlaces* places) {
    if (zone_attack_step_only_counts(fleet)) {
        std::uint32_t& counter = fleet.elapsed_mut();
        counter = wrapping_add(counter, 1);
        return;
    }
    // A notice acted on puts the periodic pass off. That does not reset the counter, so the pass
    // stays due for the next step.
    std::uint32_t acted = 0;
    if (!fleet.freed()) {
        const BehaviourValue b = fleet.behaviour().value_or(BehaviourValue{});
        const std::vector<TaskNotice> notices = fleet.take_notices();
        for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
            const auto& ships = fleet.ships();
            if (std::find(ships.begin(), ships.end(), it->ship) == ships.end() ||
                object_by_id(scene.objects, it->ship) == nullptr)
                continue;
            if (it->code == notice::joined) {
                attack_target(scene, it->ship, fleet.target_mut());
                send_order(scene, Order{Order::BehaviourCommand{it->ship, 1, b[0], b[1], b[2]}});
                acted = wrapping_add(acted, 1);
            } else if (it->code == notice::target_taken) {
                // Several ships may report the same target. If 7 is current, the first report
                // re-picks, say 9; the others no longer match and are just sent at 9.
                if (it->parameter == fleet.target_mut().value && fleet.zone())
                    fleet.target_mut() = pick_target(scene, fleet, places);
                attack_target(scene, it->ship, fleet.target_mut());
                acted = wrapping_add(acted, 1);
            }
        }
    }
    std::uint32_t& elapsed = fleet.elapsed_mut();
    if (acted == 0 && elapsed > fleet.period() && !fleet.ships().empty()) {
        // Without a zone the counter stays where it is.
        if (!fleet.zone()) return;
        const ObjectId target = pick_target(scene, fleet, places);
        fleet.target_mut() = target;
        if (target == no_object) {
            // The counter is not reset on this path, so it stays above the period and the next
            // step looks for a target again.
            fleet.release();
        } else {
            fleet.elapsed_mut() = 0;
            order_fleet_at(scene, fleet, target, places);
        }
    }
    std::uint32_t& counter = fleet.elapsed_mut();
    counter = wrapping_add(counter, 1);
}

} // namespace saltmarch
