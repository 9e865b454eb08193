// The warship flotillas' tasks: the home guard, the guard that strikes an
// area it is given, and the raid that gathers, waits, picks an enemy target
// and strikes it.

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/computer/planner_core.hpp"
#include "game/scene/computer/ship_requests.hpp"
#include "game/scene/computer/task_common.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/computer/valuation.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// With a base index outside the list, the flotilla keeps its old zone and home, and just the
// behaviour is set. State 2 of each task calls this before it tests the zone.
void zone_refresh(Scene& scene, Computer& computer, std::size_t i) {
    set_flotilla_behaviour(scene, computer, i, all_bits);
    Flotilla& f = computer.flotillas[i];
    if (f.base >= computer.bases.size()) return;
    copy_role_zone(computer, i);
    f.home = computer.bases[f.base].rect;
}

// apply_fleet_order is given an index and no order, so the order has to be in the flotilla before
// the call.
void put_order(Scene& scene, Computer& computer, std::size_t i, FleetOrder order) {
    computer.flotillas[i].order = std::move(order);
    apply_fleet_order(scene, computer, i);
}

void start_guard(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    start_phase(computer.flotillas[i], tick, 0);
    put_order(scene, computer, i, FleetOrder{FleetOrder::Guard{{computer.flotillas[i].zone}}});
}

// The caller must have filled area first: the strike copies it from its parameters, the raid sets
// it in choose_raid_settlement or in state 10.
void start_flotilla_attack(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick,
                           std::uint32_t len) {
    Flotilla& f = computer.flotillas[i];
    start_phase(f, tick, len);
    f.order = FleetOrder{FleetOrder::Attack{{f.area}}};
    set_flotilla_behaviour(scene, computer, i, all_bits);
    apply_fleet_order(scene, computer, i);
}

bool zone_open(const CellRect& zone, std::int32_t least) {
    return zone.w >= least && zone.h >= least;
}

// An object without a building type gives an empty optional, which equals neither 50 nor 51, so it
// is refused.
bool settlement_like(const Object& o) {
    const bool kind = std::holds_alternative<ObjectKind::Building>(o.kind.value) ||
                      std::holds_alternative<ObjectKind::Barbarian>(o.kind.value);
    const std::optional<std::uint32_t> type = building_type(o);
    return kind && (type == 50U || type == 51U);
}

// The enemy is kept as one number and split by 4: 6 becomes Side{1, 2}. Without an enemy the side
// is empty.
std::optional<Side> enemy_side(const Computer& computer) {
    if (!computer.enemy) return std::nullopt;
    return Side{*computer.enemy / 4, *computer.enemy % 4};
}

// Writes area and returns true when something was found; otherwise the old area stands.
// Settlements less guarded than the flotilla is strong come first, and the building list is used
// when none qualifies.
bool choose_raid_settlement(const Scene& scene, Computer& computer, std::size_t i) {
    const std::int32_t strength = flotilla_threat(scene, computer.flotillas[i]);
    const std::optional<Side> enemy = enemy_side(computer);
    if (strength <= 0 || !enemy) return false;
    std::vector<CellRect> windows;
    std::vector<std::uint32_t> weights;
    for (const Object& o : scene.objects) {
        if (o.owner != enemy || !settlement_like(o)) continue;
        const CellRect window = window_at(scene, object_cell(o), 8);
        // A tie is refused: at strength 40, a window with threat 40 is left out and one with 39
        // stays.
        if (enemy_threat_in(scene, computer.owner.nation, computer.owner.player, window) >=
            strength)
            continue;
        windows.push_back(window);
        weights.push_back(building_type(o) == 51U ? 100 : 50);
    }
    if (windows.empty())
        for (const BuildingTarget& b : building_targets(scene, *computer.enemy, 10)) {
            windows.push_back(b.rect);
            weights.push_back(b.weight);
        }
    if (windows.empty()) return false;
    computer.flotillas[i].area = windows[weighted_pick(computer, weights)];
    return true;
}

// The raid's target and the size of its window.
std::optional<std::pair<Cell, std::int64_t>> raid_target(const Scene& scene, Computer& computer) {
    // The caller has to make sure an enemy is set. With an empty side, the owner test below would
    // match objects that have no owner.
    const std::optional<Side> enemy = enemy_side(computer);
    std::vector<Cell> settlements;
    std::vector<std::uint32_t> settlement_weights;
    std::vector<Cell> others;
    std::vector<std::uint32_t> other_weights;
    for (const Object& o : scene.objects) {
        if (o.owner != enemy || !o.combat) continue;
        const Cell cell = floored_cell(o);
        if (settlement_like(o)) {
            settlements.push_back(cell);
            settlement_weights.push_back(building_type(o) == 51U ? 100 : 50);
        }
        others.push_back(cell);
        // One ship or building weighs as much as a hundred other objects. This list is drawn from
        // when no settlement was found.
        const bool heavy = o.ship || std::holds_alternative<ObjectKind::Building>(o.kind.value);
        other_weights.push_back(heavy ? 100 : 1);
    }
    if (!settlements.empty())
        return std::pair{settlements[weighted_pick(computer, settlement_weights)], 8};
    if (others.empty()) return std::nullopt;
    return std::pair{others[weighted_pick(computer, other_weights)], 7};
}

} // namespace

// The states run 0, 2, 5: note the start tick, wait for a zone of at least one cell, then guard
// it. p[0] is the time limit, p[1] the start tick and p[2] the value handed on when time is up.
void home_guard_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    switch (f.state) {
    case 0:
        f.p[1] = tick_word(tick);
        push_flotilla_state(computer.flotillas, i, 2);
        break;
    case 2:
        zone_refresh(scene, computer, i);
        if (zone_open(computer.flotillas[i].zone, 1)) push_flotilla_state(computer.flotillas, i, 5);
        break;
    case 5:
        if (!f.step) start_guard(scene, computer, i, tick);
        computer.flotillas[i].worn = true;
        break;
    default:
        break;
    }
    const Flotilla& now = computer.flotillas[i];
    if (time_up(now.p[0], now.p[1], tick)) end_flotilla_task(computer, i, now.p[2]);
}

// A negative p[0] means no strike is asked for, and the flotilla guards its zone; otherwise it
// attacks the area in p[1] to p[4]. p[5] and p[6] hold the limit and start tick of the whole task,
// p[7] the length of the attack phase.
void strike_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    switch (f.state) {
    case 0:
        f.p[6] = tick_word(tick);
        push_flotilla_state(computer.flotillas, i, f.p[0] < 0 ? 2 : 12);
        break;
    case 2:
        zone_refresh(scene, computer, i);
        if (zone_open(computer.flotillas[i].zone, 1)) push_flotilla_state(computer.flotillas, i, 5);
        // Tested after the zone, so a strike that is asked for is pushed last even when the zone
        // has just opened.
        if (computer.flotillas[i].p[0] >= 0) push_flotilla_state(computer.flotillas, i, 12);
        break;
    case 5:
        if (!f.step) {
            start_phase(f, tick, 0);
            f.order = FleetOrder{FleetOrder::Guard{{f.zone}}};
            set_flotilla_behaviour(scene, computer, i, all_bits);
            apply_fleet_order(scene, computer, i);
        } else {
            f.worn = true;
            if (f.p[0] >= 0) push_flotilla_state(computer.flotillas, i, 12);
        }
        break;
    case 12:
        if (!f.step) {
            f.area = CellRect::from_size(f.p[1], f.p[2], f.p[3], f.p[4]);
            start_flotilla_attack(scene, computer, i, tick, static_cast<std::uint32_t>(f.p[7]));
            break;
        }
        f.wants = false;
        if (const bool done = fleet_order_done(scene, computer, i); done || phase_over(f, tick)) {
            // Setting p[0] to -1 uses up the request, so state 0 would next lead to guarding. A
            // finished attack hands on p[9], one that ran out of time p[8], and finished wins when
            // both hold. The return keeps the time check below from ending the task a second time.
            f.p[0] = -1;
            release_helper(computer.helps, i);
            end_flotilla_task(computer, i, done ? f.p[9] : f.p[8]);
            return;
        }
        break;
    default:
        break;
    }
    const Flotilla& now = computer.flotillas[i];
    if (time_up(now.p[5], now.p[6], tick)) end_flotilla_task(computer, i, now.p[8]);
}

// States 2 and 5 gather, 7 waits, 10 picks a target and 12 attacks, then the round starts again at
// 2. p[1] and p[2] are the lengths of the gathering and the attack, p[3] the wanted number of
// ships, p[4] the number at which an attack is broken off.
void raid_task(Scene& scene, Computer& computer, std::size_t i, std::uint32_t tick) {
    Flotilla& f = computer.flotillas[i];
    const bool heavy = f.task == 10;
    switch (f.state) {
    case 0:
        f.p[5] = tick_word(tick);
        push_flotilla_state(computer.flotillas, i, 2);
        break;
    case 2:
        zone_refresh(scene, computer, i);
        computer.flotillas[i].p[3] =
            static_cast<std::int32_t>(raid_size(scene, computer, i, heavy));
        if (zone_open(computer.flotillas[i].zone, 1)) push_flotilla_state(computer.flotillas, i, 5);
        break;
    case 5: {
        if (!f.step) {
            start_phase(f, tick, static_cast<std::uint32_t>(f.p[1]));
            put_order(scene, computer, i, FleetOrder{FleetOrder::Guard{{f.zone}}});
            break;
        }
        f.worn = true;
        // A later test overwrites an earlier one: when the phase is over and there are enough
        // ships as well, the flotilla goes to 7 and not to 10.
        std::optional<std::uint32_t> next;
        if (fleet_order_done(scene, computer, i)) next = 2;
        if (phase_over(f, tick)) next = 10;
        f.count = static_cast<std::int32_t>(f.ships.size());
        if (f.count >= f.p[3]) next = 7;
        // An early attack needs at least p[4] + 2 ships: with p[4] at 3, five may go and four
        // stay. The 64-bit sum cannot overflow at the largest p[4]. choose_raid_settlement stands
        // last because it writes area, which state 12 then attacks without passing through state
        // 10.
        if (!heavy && computer.difficulty >= 1 && std::int64_t{f.p[4]} + 1 < f.count &&
            computer.enemy && choose_raid_settlement(scene, computer, i))
            next = 12;
        if (next) push_flotilla_state(computer.flotillas, i, *next);
        break;
    }
    case 7:
        if (!f.step)
            start_phase(f, tick, heavy ? 1500 : 1000);
        else if (phase_over(f, tick))
            push_flotilla_state(computer.flotillas, i, 10);
        break;
    case 10: {
        set_flotilla_behaviour(scene, computer, i, all_bits);
        // raid_target relies on an enemy being set. With an enemy but no target, the flotilla
        // stays in state 10 and looks again on the next call.
        if (!computer.enemy) return;
        if (const auto target = raid_target(scene, computer)) {
            computer.flotillas[i].area = window_at(scene, target->first, target->second);
            push_flotilla_state(computer.flotillas, i, 12);
        }
        break;
    }
    case 12:
        if (!f.step) {
            start_flotilla_attack(scene, computer, i, tick, static_cast<std::uint32_t>(f.p[2]));
            break;
        }
        f.wants = false;
        if (fleet_order_done(scene, computer, i) || phase_over(f, tick))
            push_flotilla_state(computer.flotillas, i, 2);
        // Counted afresh during the attack: with p[4] at 3, a raid that is down to three ships
        // goes back to gather.
        computer.flotillas[i].count = static_cast<std::int32_t>(computer.flotillas[i].ships.size());
        if (computer.flotillas[i].count <= computer.flotillas[i].p[4])
            push_flotilla_state(computer.flotillas, i, 2);
        break;
    default:
        break;
    }
    const Flotilla& now = computer.flotillas[i];
    // A zero in either p[6] or p[7] switches this time limit off.
    if (now.p[6] != 0 && now.p[7] != 0 && time_up(now.p[6], now.p[5], tick))
        end_flotilla_task(computer, i, now.p[7]);
}

} // namespace saltmarch
