// One step of an attack zone: its notices, newest first, then after about
// seventy quiet steps a check of the whole group.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/targets.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

// Twice the longer axis plus the shorter one, so a straight step counts 2 and a diagonal step 3:
// cells 3 and 1 apart give 2 * 3 + 1 = 7. Thresholds compared with it are therefore about double a
// distance in cells. The subtraction is widened to 64 bits so that far-apart coordinates can't
// overflow.
std::int64_t octagon(Cell a, Cell b) {
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    return 2 * std::max(dx, dy) + std::min(dx, dy);
}

// Gives an index into scene.objects, or nothing; callers also check it against the size before
// use. A zone without an owner searches as Side{0, 0}.
std::optional<std::size_t> strongest(const Scene& scene, const HumanAttack& attack) {
    const Side side = attack.owner.value_or(Side{0, 0});
    return strongest_target(scene, side, attack.players, attack.classes, attack.rect);
}

// Takes n slots, k of them in place; n must not be 0, since it divides. Ten or more slots need all
// in place, four to nine may lack one, and one to three need all: 3 of 4 starts, 2 of 3 doesn't.
bool attack_starts(std::size_t n, std::size_t k) {
    const std::size_t pct = k * 100 / n;
    const std::size_t missing = n > k ? n - k : k - n;
    if (n >= 10) return pct == 100;
    if (n >= 7) return pct == 100 || missing < 2;
    return pct == 100 || (n >= 4 && missing < 2);
}

// Leaving Approaching also ends the arrival test and the approach check, which run only in that
// mode.
void start_attack(Scene& scene, HumanAttack& attack) {
    assign_attack_targets(scene, attack);
    attack.mode = AttackMode::Attacking;
}

// Moves an approaching group forward in stages. It measures how far the living ships are strung
// out in the search field around the present formation cell, then starts the attack, lays the
// formation out at the next waypoint, or first waits for stragglers.
void approach_check(Scene& scene, HumanAttack& attack) {
    const SeaView sea = sea_view(scene);
    SeaGrid grid = collect_attack_cells(sea, false);
    const WalkGrid view{sea.width, sea.height, grid};
    walk_search(view, CellRect::from_corners(0, 0, sea.width - 1, sea.height - 1), attack.formation,
                {-1, -1}, 5000, no_direction, 0);
    // Cells off the map read as 0, so ship and formation cells need no check before the lookup.
    const auto field = [&](Cell c) -> std::int32_t {
        return view.inside(c.x, c.y) ? view.at(c.x, c.y) : 0;
    };
    std::size_t n = 0;
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();
    std::optional<ObjectId> lead;
    // Sunken ships are left out of n and of the range. The comparison is strict, so on equal
    // values the lead stays with the later slot.
    for (std::size_t k = attack.slots.size(); k-- > 0;) {
        const Object* ship = living_ship(scene, attack.slots[k].ship);
        if (ship == nullptr) continue;
        const std::int32_t v = field(position_cell(*ship));
        ++n;
        if (v < low) {
            low = v;
            lead = attack.slots[k].ship;
        }
        high = std::max(high, v);
    }
    bool near = true;
    std::int32_t spread = 0;
    // One ship or none has nobody to wait for. The spread stays 0, so no waypoint is sought below.
    if (n < 2) {
        start_attack(scene, attack);
    } else {
        near = std::abs(std::int64_t{field(attack.formation)} - high) < 20;
        // The halving rounds down: field values 10 and 17 give 3, which five ships still count as
        // together, while 10 and 18 give 4, which they don't.
        spread = (high - low) / 2;
    }
    if (attack.formation == attack.goal && near) {
        start_attack(scene, attack);
        return;
    }
    if (spread <= 0) return;
    std::optional<Cell> lead_cell;
    if (lead)
        if (const Object* ship = living_ship(scene, *lead)) lead_cell = position_cell(*ship);
    const auto ni = static_cast<std::int64_t>(n);
    // Larger groups may be looser. Ten ships count as spread out only from a spread of 22, since
    // 22 / 2 = 11 is the first result above 10; that is a field gap of 44.
    const bool spread_out = (ni <= 5 && spread > 3) || (ni >= 6 && ni <= 9 && spread > 4) ||
                            (ni >= 10 && ni < spread / 2);
    // Lays the formation out before changing anything, so a failure leaves orders, formation and
    // phase as they were. On success the next replan waits 300 ticks per unit of formation spread:
    // a spread of 4 gives 1200 ticks.
    const auto move_on = [&](Cell w, bool set_phase) {
        auto formation = lay_out_attack_formation(scene, attack.slots, w, 0);
        if (!formation) return false;
        send_to_formation(scene, attack, formation->moves);
        attack.formation = w;
        if (set_phase) attack.phase = AttackPhase::OnTheWay;
        attack.replan_at = wrapping_add(
            scene.tick.ticks, wrapping_mul(300, static_cast<std::uint32_t>(formation->spread)));
        return true;
    };
    if (!spread_out) {
        if (!lead_cell) return;
        const auto next = next_attack_waypoint(scene, *lead_cell, attack.goal);
        if (!next) return;
        // A near waypoint means the path to the goal is short enough to attack from here, without
        // another formation.
        if (!next->far)
            start_attack(scene, attack);
        else
            move_on(next->cell, true);
        return;
    }
    // A scattered group keeps its present orders until the replan time, unless the phase is
    // already AtTarget.
    if (attack.phase != AttackPhase::AtTarget && attack.replan_at > scene.tick.ticks) return;
    if (!lead_cell) {
        attack.phase = AttackPhase::OnTheWay;
        return;
    }
    // This layout around the lead ship is only measured, never sent. It shows whether the group
    // could gather tightly there.
    const auto trial = lay_out_attack_formation(scene, attack.slots, *lead_cell, 0);
    if (!trial) {
        attack.phase = AttackPhase::OnTheWay;
        return;
    }
    // A layout with no moves keeps 0 and so passes as compact.
    std::int32_t d = 0;
    if (!trial->moves.empty()) {
        std::int32_t lo = std::numeric_limits<std::int32_t>::max();
        std::int32_t hi = std::numeric_limits<std::int32_t>::min();
        for (const FormationMove& m : trial->moves) {
            lo = std::min(lo, field(m.to));
            hi = std::max(hi, field(m.to));
        }
        d = hi - lo;
    }
    // With ten ships, d may reach 43, since 43 / 4 rounds down to 10; 44 gives 11 and fails.
    const bool compact =
        (ni <= 5 && d <= 7) || (ni >= 6 && ni <= 9 && d <= 9) || (ni >= 10 && ni >= d / 4);
    if (!compact) {
        attack.phase = AttackPhase::OnTheWay;
        return;
    }
    const auto next = next_attack_waypoint(scene, *lead_cell, attack.goal);
    // Unlike the gathered case above, a near waypoint doesn't start the attack here. It only sets
    // the phase, as a missing path or a failed layout does.
    if (!next || !next->far || !move_on(next->cell, false)) attack.phase = AttackPhase::OnTheWay;
}

} // namespace

// Returns 0 if the ship is lost or must not be disturbed, otherwise 1, even when no target was
// found. The step adds the result to its count of activity when handling a joined ship.
std::int32_t retarget_attack_ship(Scene& scene, HumanAttack& attack, ObjectId id) {
    const Object* ship = living_ship(scene, id);
    if (ship == nullptr) return 0;
    const Ship& s = *ship->ship;
    if (s.firing) {
        const bool aiming =
            std::any_of(s.behaviour.aims.begin(), s.behaviour.aims.end(),
                        [](const Aim& aim) { return aim.state == AimState::Committed; });
        // A firing ship may be redirected while its fire state is Free, or Aimed with no aim
        // committed yet.
        if (!(s.behaviour.fire_state == FireState::Free ||
              (s.behaviour.fire_state == FireState::Aimed && !aiming)))
            return 0;
    }
    // Ramming and boarding are left to finish, since a new order would compete with them.
    if (s.task && (std::holds_alternative<Task::Ram>(s.task->value) ||
                   std::holds_alternative<Task::Board>(s.task->value)))
        return 0;
    if (const auto index = strongest(scene, attack); index && *index < scene.objects.size()) {
        const Object& target = scene.objects[*index];
        // Ships of kind 10 are sent to the target's cell instead of getting an attack order.
        if (s.kind == 10)
            send_move(scene, id, targeting_cell(target));
        else
            send_order(scene, Order{Order::Attack{id, target.id}});
    }
    return 1;
}

void step_human_attack(Scene& scene, HumanAttack& attack) {
    std::int32_t count = 0;
    while (!attack.notices.empty()) {
        const Notice notice = attack.notices.back();
        attack.notices.pop_back();
        const ObjectId s = notice.ship;
        const bool member =
            std::find(attack.ships.begin(), attack.ships.end(), s) != attack.ships.end();
        const bool living = living_ship(scene, s) != nullptr;
        // A ship taken away may no longer be living or a member, yet its slot must still be
        // cleared, so that notice alone passes this filter.
        if (!(member && living) && notice.code != notice::taken_away) continue;
        switch (notice.code) {
        case notice::joined: {
            // Needs at least one slot, because the draw is reduced modulo their number; both
            // callers check that first.
            const auto random_slot_move = [&] {
                const std::uint32_t r = navy_draw(scene);
                const HumanAttack::Slot& slot =
                    attack.slots[r % static_cast<std::uint32_t>(attack.slots.size())];
                send_move(scene, slot.ship, slot.cell);
                ++count;
            };
            if (attack.mode == AttackMode::Approaching) {
                if (attack.slots.empty())
                    count += plan_attack(scene, attack);
                else
                    random_slot_move();
            } else if (attack.mode == AttackMode::Attacking) {
                count += retarget_attack_ship(scene, attack, s);
            } else if (attack.mode == AttackMode::Holding && !attack.slots.empty()) {
                random_slot_move();
            }
            send_order(scene, Order{Order::BehaviourCommand{s, 1, attack.players, attack.classes,
                                                            attack.third}});
            ++count;
            break;
        }
        case notice::reached_cell: {
            const std::size_t n = attack.slots.size();
            if (attack.mode != AttackMode::Approaching || n == 0) break;
            std::size_t k = 0;
            // Tests where each slot's cell lies, within one cell of the goal on both axes, not
            // where the ship is now. A lost ship's slot still counts in n until it is erased, so
            // it weighs as missing.
            for (const HumanAttack::Slot& slot : attack.slots)
                if (living_ship(scene, slot.ship) != nullptr &&
                    std::abs(std::int64_t{slot.cell.x} - attack.goal.x) <= 1 &&
                    std::abs(std::int64_t{slot.cell.y} - attack.goal.y) <= 1)
                    ++k;
            if (attack_starts(n, k)) {
                start_attack(scene, attack);
                count = -1;
            }
            break;
        }
        case notice::taken_away: {
            // The id may belong to a ship of the group or to a target, so both lists are searched.
            // The ships list is not changed here.
            auto slot = std::find_if(attack.slots.begin(), attack.slots.end(),
                                     [&](const HumanAttack::Slot& x) { return x.ship == s; });
            if (slot != attack.slots.end()) attack.slots.erase(slot);
            auto target = std::find_if(attack.targets.begin(), attack.targets.end(),
                                       [&](const HumanAttack::Target& t) { return t.id == s; });
            if (target != attack.targets.end()) attack.targets.erase(target);
            break;
        }
        case notice::target_taken: {
            // In this notice class_ carries the lost target's id, while ship names the attacker
            // that needs a new one.
            auto target = std::find_if(
                attack.targets.begin(), attack.targets.end(),
                [&](const HumanAttack::Target& t) { return t.id == ObjectId{notice.class_}; });
            if (target != attack.targets.end()) attack.targets.erase(target);
            if (const auto index = strongest(scene, attack); index && *index < scene.objects.size())
                send_order(scene, Order{Order::Attack{s, scene.objects[*index].id}});
            ++count;
            break;
        }
        default:
            break;
        }
    }
    // Busy steps postpone the check but don't reset elapsed, so it runs on the first step with a
    // zero count once 71 is reached. A check leaves elapsed at 1, putting the next one at least 70
    // steps later.
    if (count == 0 && attack.elapsed >= 71) {
        attack.elapsed = 0;
        // Looping over a copy keeps the iteration valid even if a call below changes the group's
        // list.
        const std::vector<ObjectId> ships = attack.ships;
        for (ObjectId id : ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr) continue;
            // Ships under way are left to their moves, except that in an attack they may be given
            // a newer target.
            if (ship->ship->move_state != MoveState::Still) {
                if (attack.mode == AttackMode::Attacking) retarget_attack_ship(scene, attack, id);
                continue;
            }
            auto slot = std::find_if(attack.slots.begin(), attack.slots.end(),
                                     [&](const HumanAttack::Slot& x) { return x.ship == id; });
            if (slot == attack.slots.end()) continue;
            // A -1 in either coordinate marks a goal not yet chosen; an approaching zone is then
            // planned again below.
            const bool has_goal = attack.goal.x != -1 && attack.goal.y != -1;
            if (attack.mode == AttackMode::Holding ||
                (attack.mode == AttackMode::Approaching && has_goal)) {
                // A ship one cell off, even diagonally at 3, stays put; two cells off gives 4 and
                // sends it back.
                if (octagon(slot->cell, position_cell(*ship)) >= 4)
                    send_move(scene, id, slot->cell);
            } else if (attack.mode == AttackMode::Attacking) {
                retarget_attack_ship(scene, attack, id);
            } else if (attack.mode == AttackMode::Approaching) {
                plan_attack(scene, attack);
            }
        }
        if (attack.mode == AttackMode::Approaching && attack.slots.size() >= 2)
            approach_check(scene, attack);
    }
    attack.elapsed = wrapping_add(attack.elapsed, 1);
}

} // namespace saltmarch
