/*
 * Runs the per-step ship work that follows movement: healing at sea, mending and refitting at a
 * dock, and selling a ship for its worth. The last function drives it all. One walk over the ships
 * heals them and lists by id those with a repair or sell task, then the healed ships' speeds are
 * reset, then repairs run, then sales. A repair or sale is a small state machine kept in the
 * ship's landing or task. Each step copies that state, advances it and writes it back if the ship
 * is still there. The order matters because repairs and sales may move or erase objects, which
 * would spoil the places noted during the walk.
 */
#include "game/scene/economy/ship_work.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/battle_phases.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/kind_places.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/self_checks.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace saltmarch {

namespace {

// Hit points in fifteenths: round(hull × 15), saturated, NaN as 0.
std::int64_t fifteenths(float hull) {
    // Hull sums are done on whole fifteenths and turned back by dividing by 15, so that
    // percentages and prices use integer arithmetic. A hull of 100 becomes 1500.
    return round_half_away<std::int32_t>(hull * 15.0F);
}

bool is_healing_kind(std::uint8_t kind) {
    return kind == 15 || kind == 16;
}

// Raises each entry below 100 by the units, capped at 100; whether any rose.
bool raise_conditions(Ship& ship, std::size_t categories, std::uint32_t units) {
    bool raised = false;
    for (std::size_t k = 0; k < categories; ++k) {
        for (std::uint8_t& c : ship.conditions[k]) {
            if (c >= 100) continue;
            // The sum is taken in 64 bits and capped before it is narrowed, so a large unit count
            // cannot wrap the byte. 95 with 8 units gives 100, not 103.
            c = static_cast<std::uint8_t>(std::min<std::uint64_t>(std::uint64_t{c} + units, 100));
            raised = true;
        }
    }
    return raised;
}

// Raises the hull by `units` percent of the class maximum while below it.
bool raise_hull(std::int64_t& h, std::int64_t full, std::uint32_t units) {
    if (h >= full) return false;
    // The division drops the remainder: with a full hull of 1950, one unit adds 19 fifteenths, not
    // 19.5.
    h = std::min(full, h + std::int64_t{units} * full / 100);
    return true;
}

// Whether the ship healed: crew, hull or both.
bool heal_one(Object& object) {
    // Heals from carried treasures and from hero 5, each through a counter in thousandths of a
    // unit that carries its remainder to the next step. The caller must have checked that the
    // object has both a ship and a combat part, since both are dereferenced at once.
    Ship& ship = *object.ship;
    Combatant& combat = *object.combat;
    // The slots run parallel to the treasures by position. Slots that already existed keep their
    // count and mark; new ones start at zero and are marked from the kind of the treasure at that
    // place. Surplus slots are cut off.
    const std::size_t kept = std::min(ship.heal_slots.size(), ship.treasures.size());
    ship.heal_slots.resize(ship.treasures.size());
    for (std::size_t i = kept; i < ship.heal_slots.size(); ++i)
        ship.heal_slots[i] = HealSlot{.count = 0, .mends = is_healing_kind(ship.treasures[i].kind)};
    const bool argus = contains_byte(ship.heroes, 5);
    // Only the first two slots can open the way to healing. A healing treasure further back does
    // nothing by itself, but once the gate is open the loop below counts every healing treasure,
    // wherever it lies.
    const bool flagged =
        std::any_of(ship.heal_slots.begin(),
                    ship.heal_slots.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min<std::size_t>(ship.heal_slots.size(), 2)),
                    [](const HealSlot& s) { return s.mends; });
    // Returning here leaves the counters as they are, so a ship that fails the gate gains nothing
    // towards its next unit.
    if (!argus && !flagged) return false;

    const std::int64_t full = class_full_hull(ship_class_of(ship));
    std::int64_t h = fifteenths(combat.hull);
    bool hull_changed = false;
    bool healed = false;
    for (std::size_t i = 0; i < ship.treasures.size(); ++i) {
        const Treasure& t = ship.treasures[i];
        if (!is_healing_kind(t.kind)) continue;
        HealSlot& slot = ship.heal_slots[i];
        // A thousand counts make one unit, which is one percent. An amount of 300 gives counts of
        // 300, 600, 900 and 1200: the fourth step yields one unit and leaves 200.
        slot.count = wrapping_add(slot.count, t.amount);
        const std::uint32_t units = slot.count / 1000U;
        slot.count %= 1000U;
        if (units == 0) continue;
        // Kind 15 raises conditions in the first three arms categories only; kind 16 raises them
        // in all categories and the hull as well.
        if (t.kind == 15) {
            healed |= raise_conditions(ship, 3, units);
        } else {
            healed |= raise_conditions(ship, arms_category_count, units);
            if (raise_hull(h, full, units)) hull_changed = true;
        }
    }
    if (argus) {
        // At 20 a step this gives one percent of the full hull every 50 steps. It touches no
        // conditions.
        ship.argus_count = wrapping_add(ship.argus_count, 20);
        const std::uint32_t units = ship.argus_count / 1000U;
        ship.argus_count %= 1000U;
        if (units != 0 && raise_hull(h, full, units)) hull_changed = true;
    }
    // Written back only after a change, so an unhealed hull does not drift through rounding to
    // fifteenths.
    if (hull_changed) combat.hull = static_cast<float>(h) / 15.0F;
    return healed || hull_changed;
}

Point object_point(const Object& object) {
    return {object.x, object.y};
}

// The barbarians pay what they can, as the seated sides do.
bool plays_side(const Scene& scene, const std::optional<Side>& side) {
    return seated_side(scene, side) || side == barbarian_side;
}

// ---- The refit at a Dock ----

constexpr std::array<std::array<std::int64_t, 3>, 6> refit_weights{{
    {100, 60, 80},
    {100, 10, 30},
    {0, 50, 100},
    {100, 50, 0},
    {100, 50, 0},
    {0, 100, 50},
}};

// Indexed by item number divided by three, so items 0 to 2 cost 30, 3 to 5 cost 50 and 6 to 8 cost
// 70. Both the refit and the mending of worn items in a berth take their prices from here.
constexpr std::array<std::int64_t, 3> amber_per_item{30, 50, 70};

using Loadout = std::array<std::uint32_t, 9>;

// The three values of a loadout of items of condition 100.
std::array<std::int64_t, 3> loadout_values(const Loadout& counts, const Levels& levels) {
    // Each value sums, over the items, the count times a damage rate at the level of the item's
    // group of three. The rate is truncated before it is multiplied: with a reload rate of 20 and
    // damage 30, h is 300 and the rate 100 * 30 / 300 = 10, so four such items add 40.
    std::array<std::int64_t, 3> values{};
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // The damage and reload tables are read with three levels per entry, so a higher level is
        // capped to the last one.
        const std::uint32_t level = std::min<std::uint32_t>(levels.arms[k / 3], 2);
        const std::uint32_t h = 6000U / std::max(reload_rate[k][level], 1U);
        for (std::size_t j = 0; j < 3; ++j)
            values[j] += std::int64_t{counts[k]} * (100U * weapon_damage[k][j * 3 + level] / h);
    }
    return values;
}

// The settlement is standing and at work for the refit.
bool settlement_may_supply(const Scene& scene, const Object& settlement) {
    // Ruined, sold, selling, sleeping or ownerless settlements supply nothing, nor does one whose
    // position lies off the map.
    if (!settlement.owner || settlement.asleep) return false;
    if (scene.economy.ruins.contains(settlement.id) ||
        scene.economy.selling.contains(settlement.id) ||
        std::find(scene.economy.sold.begin(), scene.economy.sold.end(), settlement.id) !=
            scene.economy.sold.end())
        return false;
    const Cell cell = position_cell(settlement);
    if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= scene.width() ||
        static_cast<std::uint32_t>(cell.y) >= scene.height())
        return false;
    const bool going_up =
        std::any_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                    [&](const Construction& c) { return c.site == settlement.id; });
    const auto* building = std::get_if<ObjectKind::Building>(&settlement.kind.value);
    // A settlement under construction is refused unless its type is Town, which goes on supplying
    // while it is being built.
    return !going_up || (building != nullptr && is_type(building->type, BuildingType::Town));
}

// Fills the ship's free weapon room with the best of five randomly drawn loadouts, then pays for
// it and adds the items. The ship class must be 2 to 7, because the weight table is indexed by
// class minus two; mend_in_berth checks this before calling.
void dock_refit(Scene& scene, std::size_t index, ObjectId dock) {
    Object& object = scene.objects[index];
    const std::uint32_t c = ship_class_of(*object.ship);
    const std::uint32_t slots = free_weapon_room(object);
    if (slots == 0) return;
    auto town = scene.economy.towns.of.find(dock);
    if (town == scene.economy.towns.of.end()) return;
    const Object* settlement = object_by_id(scene.objects, town->second);
    if (settlement == nullptr || !settlement->owner) return;
    const std::optional<Side> owner = object.owner;
    // When the settlement may not supply, all limits below stay zero, the candidates stay empty
    // and no items are added.
    const bool supplies = settlement_may_supply(scene, *settlement);

    MendChoice choice{};
    choice.flag = 1;
    choice.ship = index;
    const auto& w = refit_weights[c - 2];
    for (std::size_t j = 0; j < 3; ++j)
        choice.percentages[j] = static_cast<std::uint32_t>(w[j]);
    const Levels levels = research_levels_of(scene, owner);
    bool strong_supply = false;
    for (std::uint32_t k = 0; k < 9; ++k) {
        choice.group_level[k] = levels.arms[k / 3];
        if (!supplies || !can_make_item(scene, settlement->id, owner, k)) continue;
        // Items 6 to 8 take two slots each, so their limit is half the room. With 5 free slots at
        // most 2 of them fit.
        choice.limit[k] = k < 6 ? slots : slots / 2;
        choice.values[k].assign(choice.limit[k], 100);
        if (k >= 6 && choice.limit[k] > 0) strong_supply = true;
    }

    Loadout best{};
    std::array<std::int64_t, 3> best_values{};
    for (int candidate = 0; candidate < 5; ++candidate) {
        Loadout taken{};
        std::uint32_t strong = 0;
        if (slots >= 2 && strong_supply) {
            // Draws how many two-slot items to try, from 0 to half the room: with 5 slots the
            // result is 0, 1 or 2. The number is drawn from the generator once per candidate, so
            // changing the candidate count or this condition shifts later draws.
            strong = next_ship_random(scene, index) % (slots / 2 + 1);
            for (std::uint32_t i = 0; i < strong; ++i)
                pick_mend_slot(choice, scene, taken, 6, 9);
        }
        // Finds the first one-slot item that can be had; 6 means there is none and keeps the
        // filling loop from running.
        std::uint32_t lowest = 6;
        for (std::uint32_t k = 0; k < 6; ++k)
            if (choice.limit[k] > 0) {
                lowest = k;
                break;
            }
        // The room left after the two-slot items goes to one-slot items: 5 slots with 2 strong
        // items leave 1. A failed pick ends the filling early.
        for (std::uint32_t left = slots - 2 * strong; left > 0 && lowest < 6; --left)
            if (!pick_mend_slot(choice, scene, taken, lowest, 6)) break;
        const auto values = loadout_values(taken, levels);
        std::int64_t gain = 0;
        // The gain weighs the differences from the best loadout so far with the class's three
        // weights. Since it must reach 1, an equal candidate never replaces an earlier one, and
        // the first is measured against zero.
        for (std::size_t j = 0; j < 3; ++j)
            gain += (values[j] - best_values[j]) * w[j];
        if (gain >= 1) {
            best = taken;
            best_values = values;
        }
    }

    // Two of item 0 and one of item 6 cost 2 * 30 + 70 = 130 amber and 2 * 2 = 4 fish. Only items
    // 0 to 2 cost fish.
    std::int64_t amber = 0;
    std::int64_t fish = 0;
    for (std::size_t k = 0; k < best.size(); ++k) {
        amber += amber_per_item[k / 3] * best[k];
        if (k <= 1) fish += 2 * std::int64_t{best[k]};
        if (k == 2) fish += 3 * std::int64_t{best[k]};
    }
    const auto held = [](std::int64_t v) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 0xFFFFFFFF));
    };
    // A purse that holds both sums is charged. Otherwise an unseated side gets the arms without
    // payment, while a playing side or a ship without an owner gets nothing.
    if (purse_holds(scene, owner, held(amber), held(fish))) {
        credit_purse(scene, owner, -amber, -fish);
    } else if (!is_unseated_side(scene, owner)) {
        return;
    }
    Object& ship = scene.objects[index];
    fit_arms_conditions(ship);
    for (std::size_t k = 0; k < best.size(); ++k)
        for (std::uint32_t i = 0; i < best[k]; ++i)
            add_arms(ship, static_cast<std::uint8_t>(k), 100);
}

// ---- Mending in a berth ----

void leave_berth(Ship& ship, Landing& landing) {
    // Clearing the dock step ends the mending clock; the slide off the berth is run by dock_step
    // through the landing state.
    landing.state = LandingState::SlidingOff;
    ship.dock_step.reset();
}

// Does one round of mending: a tenth of the full hull at most, then the worn items, then, once the
// hull is full, a missing weapon or a refit. The landing passed in is the caller's working copy,
// so a state set here takes effect when dock_step writes it back.
void mend_in_berth(Scene& scene, std::size_t index, Landing& landing) {
    Object& object = scene.objects[index];
    Ship& ship = *object.ship;
    // Rounds are at least 9 ticks apart. The wrapping subtraction keeps the distance right when
    // the tick counter overflows.
    if (wrapping_sub(scene.tick.ticks, ship.dock_step.value_or(0)) < 9) return;
    if (!object.combat || !object.owner) {
        leave_berth(ship, landing);
        return;
    }
    ship.dock_step = scene.tick.ticks;
    const std::optional<Side> owner = object.owner;
    const std::uint32_t c = ship_class_of(ship);
    const std::int64_t full = class_full_hull(c);
    const std::int64_t price = hull_repair_price[c];
    const std::int64_t h = fifteenths(object.combat->hull);

    // The price is for a whole hull and is charged in proportion. With a full hull of 6500 and a
    // price of 200, a round mends up to 650 and costs 650 * 200 / 6500 = 20 amber.
    const std::int64_t amount = std::min(full / 10, full - h);
    const std::int64_t cost = amount * price / full;
    const std::int64_t available = purse_of(scene, owner).amber;
    std::int64_t mended = h;
    if (cost <= available) {
        mended = h + amount;
        credit_purse(scene, owner, -cost, 0);
    } else if (plays_side(scene, owner)) {
        // A playing side that cannot pay the round spends all it has: 10 amber at a price of 200
        // mends 10 * 6500 / 200 = 325. With no amber the hull stays as it is and the ship waits in
        // the berth for a later round. The price cannot be zero here, since the cost exceeded what
        // was available.
        mended = std::min(full, h + available * full / price);
        credit_purse(scene, owner, -available, 0);
    } else {
        // A side that does not play leaves the berth rather than mend in part.
        leave_berth(ship, landing);
        return;
    }
    object.combat->hull = static_cast<float>(mended) / 15.0F;

    ArmsConditions lists = ship_arms_conditions(object);
    bool changed = false;
    // Goes from the highest item category down, so the dearest items have first call on the amber
    // left after the hull.
    for (std::size_t k = lists.size(); k-- > 0;) {
        for (std::uint8_t& e : lists[k]) {
            if (e >= 100) continue;
            // Restoring an item costs nine tenths of its price for the share that is worn: an item
            // of category 6 at 50 costs 50 * 70 * 9 / 1000 = 31 amber. The purse is read again for
            // each item, so one that is too dear is skipped while a cheaper one may still be
            // mended.
            const std::int64_t piece = (100 - std::int64_t{e}) * amber_per_item[k / 3] * 9 / 1000;
            if (std::int64_t{purse_of(scene, owner).amber} < piece) continue;
            e = 100;
            credit_purse(scene, owner, -piece, 0);
            changed = true;
        }
    }
    if (changed) {
        ship.conditions = lists;
        fit_arms_conditions(object);
    }

    // Only the hull decides when the ship is done; worn items that could not be paid for do not
    // hold it in the berth.
    const bool whole = mended == full;
    if (whole) {
        auto has_weapon = [&](std::uint8_t kind) {
            return contains_byte(object.combat->weapons, kind);
        };
        // Class 0 regains weapon 3 and class 1 weapon 4 without charge, and the conditions are
        // fitted to the changed weapons. Classes 2 to 7 go through the paid refit, and only at a
        // finished Dock.
        if (c == 0 && !has_weapon(3)) {
            object.combat->weapons.push_back(3);
            fit_arms_conditions(object);
        } else if (c == 1 && !has_weapon(4)) {
            object.combat->weapons.push_back(4);
            fit_arms_conditions(object);
        } else if (c >= 2 && c <= 7 && landing.dock) {
            const Object* dock = object_by_id(scene.objects, *landing.dock);
            const auto* building =
                dock != nullptr ? std::get_if<ObjectKind::Building>(&dock->kind.value) : nullptr;
            if (building != nullptr && is_type(building->type, BuildingType::Dock) && dock->built)
                dock_refit(scene, index, dock->id);
        }
    }
    Object& after = scene.objects[index];
    // Speed depends on the hull, so it is worked out again after every round, not just the last.
    reset_ship_accel(after);
    if (whole) leave_berth(*after.ship, landing);
}

// ---- Docking ----

void approach_dock(Scene& scene, std::size_t index, const Task::Repair& repair,
                   std::optional<RouteHazards>& hazards) {
    const Object& ship = scene.objects[index];
    const ObjectId id = ship.id;
    // A ship still under way is left alone; the checks on the dock wait until it has stopped.
    if (!ship.ship->path.empty() || ship.ship->move_state != MoveState::Still) return;
    auto dock_index = find_object(scene.objects, repair.dock);
    if (!dock_index) {
        scene.objects[index].ship->task.reset();
        notify_ship_group(scene, id, notice::cannot_repair, 0);
        return;
    }
    const Object& dock = scene.objects[*dock_index];
    auto quay = quay_cell(dock);
    if (!quay) return;
    if (position_cell(ship) != *quay) {
        // The hazards are found only when a route is needed and then kept for the other ships of
        // this step.
        if (!hazards) hazards = route_hazards(scene);
        auto route = plan_route(scene, index, ship.x, ship.y, cell_centre(quay->x),
                                cell_centre(quay->y), {}, RouteMode::Approach, 0, *hazards);
        if (route) set_route(scene, index, std::move(*route));
        return;
    }
    if (std::holds_alternative<ObjectKind::Building>(dock.kind.value) && !dock.combat &&
        !dock.owner) {
        scene.objects[index].ship->task.reset();
        notify_ship_group(scene, id, notice::cannot_repair, 0);
        return;
    }
    if (dock.owner != ship.owner) {
        notify_ship_group(scene, id, notice::cannot_repair, 0);
        return;
    }
    if (!mend_due(scene, *dock_index)) return;
    Ship& s = *scene.objects[index].ship;
    // Arriving in order to sell swaps the repair task for a sale. The list of sellers was drawn up
    // before the repairs ran, so the sale's first step comes in the next call.
    if (repair.sell) {
        s.task = Task{Task::Sell{Sale{.state = SaleState::Starting}}};
        s.path.clear();
        s.dock_step.reset();
        return;
    }
    const Cell berth = scene.objects[*dock_index].cell;
    auto landing = start_shore_landing(scene, index, berth, true);
    if (!landing) return;
    Ship& berthing = *scene.objects[index].ship;
    berthing.landing = *landing;
    // The berth runs its own states from the turn on.
    berthing.landing->state = LandingState::Turning;
    // The dock is remembered in the landing so that dock_step can tell when it has gone.
    berthing.landing->dock = repair.dock;
    berthing.dock_step.reset();
}

void dock_step(Scene& scene, std::size_t index) {
    Object& object = scene.objects[index];
    const ObjectId id = object.id;
    Ship& ship = *object.ship;
    // All states work on this copy. It goes back into the ship at the end, except on the paths
    // that return early because the landing is over.
    Landing l = *ship.landing;
    l.hull_ticks += 1;
    const bool dock_exists = l.dock && object_by_id(scene.objects, *l.dock) != nullptr;
    switch (l.state) {
    case LandingState::Turning:
        if (landing_turn_step(object, l, 2)) {
            // An aborted berthing hands the turn it had reached to the close-in state, then drops
            // the landing and the task. It returns so that the copy does not bring the landing
            // back.
            if (l.abort) {
                ship.furl = 0.0F;
                ship.rotation.reset();
                ship.landing.reset();
                ship.task.reset();
                ship.close_in.face = l.face;
                ship.close_in.turn = l.turn;
                ship.close_in.count = l.count;
                return;
            }
            l.state = dock_exists ? LandingState::Furling : LandingState::SlidingOff;
        }
        break;
    case LandingState::Furling:
        // One furl stage every three steps: the shown furl goes 1.5, 2.5, 3.5, and the fourth
        // stage keeps 3.5 and berths the ship. The dock step is set at that moment, so the first
        // mending comes 9 ticks later.
        if (l.hull_ticks >= 3) {
            l.hull_ticks = 0;
            const std::int32_t next = std::max(l.furl, 0) + 1;
            l.furl = std::min(next, 3);
            ship.rotation.reset();
            ship.furl = static_cast<float>(l.furl) + 0.5F;
            if (next >= 4) {
                l.state = LandingState::Berthed;
                ship.dock_step = scene.tick.ticks;
            }
        }
        break;
    case LandingState::Berthed:
        // A vanished dock or an abort sends the ship off without another round of mending.
        if (dock_exists && !l.abort) {
            mend_in_berth(scene, index, l);
        } else {
            reset_ship_accel(object);
            leave_berth(ship, l);
        }
        break;
    case LandingState::SlidingOff:
        if (landing_slide_step(object, l, l.hull_ticks >= 3)) {
            object.ship->task.reset();
            step_aside(scene, index, 81);
            notify_ship_group(scene, id, notice::left_berth, 0);
            if (auto handed = mission_hooks(scene).ship_handed) handed(scene, id);
            return;
        }
        break;
    default:
        break;
    }
    // The steps above may have changed the object list, so the ship is looked up by id and not by
    // the index passed in.
    if (auto at = find_object(scene.objects, id); at && scene.objects[*at].ship)
        scene.objects[*at].ship->landing = l;
}

// A dock step does much (mending, refits, a ship stepping aside, fleets): the
// hazards are found again after one. Approaching changes only the ship's own
// route, task, landing and place (x, y) and the groups' notices, none of them
// a whirlpool's or reef's kind, cell or state, so the hazards found for one
// approach serve the next.
void repair_step(Scene& scene, ObjectId id, std::optional<RouteHazards>& hazards) {
    auto index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship) return;
    const Ship& ship = *scene.objects[*index].ship;
    const auto* repair = ship.task ? std::get_if<Task::Repair>(&ship.task->value) : nullptr;
    if (repair == nullptr) return;
    if (ship.landing) {
        dock_step(scene, *index);
        hazards.reset();
    } else {
        // The task is copied because approach_dock may reset or replace the ship's task, which
        // would leave a reference into it dangling.
        const Task::Repair copy = *repair;
        approach_dock(scene, *index, copy, hazards);
    }
}

// ---- Sales ----

std::int32_t wrap_turn(std::int32_t d) {
    // Brings a difference in 24ths of a circle into -11 to 12, the shorter way round: 21 becomes
    // -3, and -12 becomes 12.
    d %= 24;
    if (d > 12) d -= 24;
    if (d <= -12) d += 24;
    return d;
}

std::int32_t sign_of(std::int32_t v) {
    return (v > 0) - (v < 0);
}

std::int32_t slide_length(const Sale& sale) {
    const float d =
        std::max(std::fabs(sale.to.x - sale.from.x), std::fabs(sale.to.y - sale.from.y));
    return round_half_away<std::int32_t>(d);
}

// Prepares the slide to the centre of the ship's own cell and the turn to heading 0 or 6,
// whichever is nearer. Path, landing and dock step are cleared so that no earlier movement carries
// on during the sale.
void start_sale(Object& object, Sale& sale) {
    Ship& ship = *object.ship;
    ship.path.clear();
    ship.caps = 0;
    ship.landing.reset();
    ship.dock_step.reset();
    const Cell cell = position_cell(object);
    sale.from = object_point(object);
    sale.to = {cell_centre(cell.x), cell_centre(cell.y)};
    const std::int32_t d = slide_length(sale);
    // The slide advances by 2 and needs a last step that reaches the end. A distance of 5 gives a
    // count of 6, and the place runs 2, 4, 5; a ship already at the centre gets 0 and does not
    // move.
    sale.count = sale.from == sale.to ? 0 : (d & ~1) + 2;
    sale.at = 0;
    const std::int32_t facing = ship.rotation ? std::int32_t{*ship.rotation}
                                              : static_cast<std::int32_t>(ship.heading % 8) * 3;
    const std::int32_t to_east = wrap_turn(0 - facing);
    const std::int32_t to_south = wrap_turn(18 - facing);
    // On a tie the ship turns to heading 6. From heading 1, which is 3 on the 24-part circle,
    // heading 0 is 3 away and heading 6 is 9 away, so it turns back to 0.
    const bool east = std::abs(to_east) < std::abs(to_south);
    sale.face = east ? 0 : 6;
    sale.turn = static_cast<std::int8_t>(sign_of(east ? to_east : to_south));
    if (sale.turn != 0 && !ship.rotation)
        ship.rotation = static_cast<std::uint8_t>((ship.heading % 8) * 3);
    sale.state = SaleState::Sliding;
}

void set_sale_frame(Object& object, std::int32_t frame) {
    const auto n = static_cast<float>(std::max<std::size_t>(object.frames.size(), 1));
    // The frame is stored as a fraction of the frame count, aimed at the middle of the frame:
    // frame 39 of 80 gives 39.5 / 80. An empty frame list counts as one, which avoids a division
    // by zero.
    object.fixed_frame = (static_cast<float>(std::max(frame, 0)) + 0.5F) / n;
}

void slide_to_sale(Object& object, Sale& sale, const LoadedAnimations& animations) {
    Ship& ship = *object.ship;
    if (sale.turn != 0) {
        const std::int32_t r =
            ((ship.rotation ? std::int32_t{*ship.rotation} : 0) + sale.turn + 24) % 24;
        ship.rotation = static_cast<std::uint8_t>(r);
        // Rounds the 24-part rotation to the nearest of eight headings: 2, 3 and 4 give heading 1,
        // and 23 gives heading 0.
        ship.heading = static_cast<std::uint8_t>(((r + 1) / 3) % 8);
        if (r == std::int32_t{sale.face} * 3) sale.turn = 0;
    }
    const bool reached = sale.at >= sale.count - 2;
    // Once the end is reached the place stays at count - 1, so a ship that is still turning waits
    // there.
    sale.at = sale.at < sale.count - 2 ? sale.at + 2 : sale.count - 1;
    const std::int32_t d = slide_length(sale);
    if (sale.at >= 0 && sale.at < sale.count && d != 0) {
        const float t = static_cast<float>(std::min(sale.at, d)) / static_cast<float>(d);
        object.x = sale.from.x + (sale.to.x - sale.from.x) * t;
        object.y = sale.from.y + (sale.to.y - sale.from.y) * t;
    }
    // Sliding and turning run side by side, and both must finish before the frames are exchanged.
    if (!reached || sale.turn != 0) return;
    const std::uint32_t level = object.record.fields.size() < 6 ? 1 : object.record.fields[5];
    if (auto frames = load_ship_animation(animations, ship.kind, level, ship.argo))
        object.frames = std::move(*frames);
    ship.rotation.reset();
    ship.furl = 0.0F;
    // The taking apart plays backwards: heading 6 starts from frame 79 and heading 0 from 39, each
    // using its own run of 40 frames.
    sale.frame = ship.heading % 8 == 6 ? 79 : 39;
    set_sale_frame(object, sale.frame);
    sale.state = SaleState::TakingApart;
}

// True when the ship is gone.
bool take_down(Scene& scene, std::size_t index, Sale& sale) {
    Object& object = scene.objects[index];
    sale.frame -= 1;
    set_sale_frame(object, sale.frame);
    const bool south = object.ship->heading % 8 == 6;
    if (sale.frame >= (south ? 40 : 1)) return false;
    const ObjectId id = object.id;
    // The worth and the owner are read while the ship is still in the list. Payment, the record of
    // the loss and the group's notice all come before the erasure.
    const ShipWorth worth = ship_value(scene.objects, index);
    constexpr std::uint64_t most = std::numeric_limits<std::int64_t>::max();
    credit_purse(scene, object.owner, static_cast<std::int64_t>(std::min(worth.amber, most)),
                 static_cast<std::int64_t>(std::min(worth.fish, most)));
    record_destruction(scene, index, std::nullopt);
    notify_ship_group(scene, id, notice::sold, 0);
    // The ship is found again by id, in case the calls above have changed its place.
    if (auto at = find_object(scene.objects, id))
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

void sale_step(Scene& scene, ObjectId id, const GameData&, SpriteTables&) {
    auto index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship) return;
    Ship& ship = *scene.objects[*index].ship;
    auto* sell = ship.task ? std::get_if<Task::Sell>(&ship.task->value) : nullptr;
    if (sell == nullptr) return;
    // The step works on a copy of the sale. It is stored again only if the ship still exists and
    // still has a sell task, and after take_down reports the ship gone nothing more is touched.
    Sale sale = sell->sale;
    switch (sale.state) {
    case SaleState::Starting:
        start_sale(scene.objects[*index], sale);
        break;
    case SaleState::Sliding:
        slide_to_sale(scene.objects[*index], sale, tick_animations(scene));
        break;
    case SaleState::TakingApart:
        if (take_down(scene, *index, sale)) return;
        break;
    default:
        break;
    }
    if (auto at = find_object(scene.objects, id); at && scene.objects[*at].ship) {
        auto& task = scene.objects[*at].ship->task;
        if (task && std::holds_alternative<Task::Sell>(task->value))
            std::get<Task::Sell>(task->value).sale = sale;
    }
}

} // namespace

// The result is in fifteenths of a hit point, the same scale as the mending sums. The remainder by
// 12 keeps the table index in range for any class number.
std::int64_t class_full_hull(std::uint32_t ship_class) {
    return 650 * std::int64_t{ship_class_table[ship_class % 12U].hull};
}

bool is_unseated_side(const Scene& scene, std::optional<Side> side) {
    // No side at all is not an unseated side, so ownerless objects give false here.
    return side && !plays_side(scene, side);
}

void reset_ship_accel(Object& object) {
    if (!object.ship || !object.combat) return;
    const std::uint32_t c = ship_class_of(*object.ship);
    const float full = static_cast<float>(class_full_hull(c));
    // Scales the current share of the object's own maximum to the class's full hull: 200 of 400
    // with a full hull of 6500 gives 3250. A maximum below 1 is taken as 1, so the division cannot
    // fail.
    const float hull = full * object.combat->hull / std::max(object.combat->max_hull, 1.0F);
    object.ship->accel = class_speed(c, round_half_away<std::int32_t>(hull), object.ship->armour);
}

namespace {

// The ship at `i` heals, or the first object with its id, which the list's id
// index names: healing moves no object and changes no id. In a list where no
// id repeats that object is the ship itself, and the index is left unread.
// Its place is kept when it healed.
void heal_at_sea(ObjectList& objects, std::size_t i, bool ids_repeat,
                 std::vector<std::size_t>& healed) {
    const std::size_t at = ids_repeat ? objects.find(objects[i].id).value_or(i) : i;
    assert(!self_check_due() || objects.find(objects[i].id).value_or(i) == at);
    Object& object = objects[at];
    if (!object.ship) return;
    // Without a treasure, a heal count or a hero heal_one finds nothing to do
    // and changes nothing: most ships are told apart by these alone, before
    // the fields far into the object are read.
    const Ship& ship = *object.ship;
    // The heal slots are tested too, because a ship that has lost its treasures must still reach
    // heal_one to have its old slots cut off. Otherwise a later treasure would inherit their count
    // and mark.
    if (ship.treasures.empty() && ship.heal_slots.empty() && ship.heroes.empty()) return;
    if (!object.combat) return;
    // Written as a negation so that a hull that is not a number is refused along with an empty
    // one.
    if (!(object.combat->hull > 0.0F) || object.ship->build || limed(object)) return;
    if (heal_one(object)) healed.push_back(at);
}

// Lists a ship that repairs or sells, and drops the dock step of one that
// does not repair. That changes no task, so the ships listed are those the
// list held before.
void list_repair_or_sale(Object& object, Selection& repairing, Selection& selling) {
    Ship& ship = *object.ship;
    const bool repairs = ship.task && std::holds_alternative<Task::Repair>(ship.task->value);
    if (repairs)
        repairing.push_back(object.id);
    else
        ship.dock_step.reset();
    if (ship.task && std::holds_alternative<Task::Sell>(ship.task->value))
        selling.push_back(object.id);
}

void repair_and_sell(Scene& scene, const Selection& repairing, const Selection& selling,
                     const GameData& data, SpriteTables& sprites) {
    // Shared by the repairs in the list, filled by the first approach that needs a route and
    // emptied by each dock step.
    std::optional<RouteHazards> hazards;
    for (ObjectId id : repairing)
        repair_step(scene, id, hazards);
    for (ObjectId id : selling)
        sale_step(scene, id, data, sprites);
}

} // namespace

void renew_fort_draws_heal_ships_then_repair_and_sell(Scene& scene, const GameData& data,
                                                      SpriteTables& sprites) {
    // Healing changes hulls, arms, heal counts and speeds, the listing for
    // the docks reads tasks and drops dock steps: neither touches what the
    // other reads, so one walk does both, and the healed ships' speeds are
    // still set before the first repair step. The forts' draws are renewed
    // first: they change only a fort's own sleep, fire draws and generator,
    // none of which the ships' work reads, and draw from no generator but the
    // fort's own.
    auto& objects = scene.objects;
    // Kept from one step to the next, cleared, not freed.
    thread_local std::vector<std::size_t> healed;
    // Both lists hold ids, not places, because a finished sale erases its ship and shifts the
    // objects after it.
    thread_local Selection selling;
    thread_local Selection repairing;
    healed.clear();
    selling.clear();
    repairing.clear();
    // The forts are read from their kept places, the ships from theirs: the
    // other objects are left unread. A fort's fixed frame, lime, fire
    // generator and draws lie in four lines far apart: they are asked three
    // forts ahead, late in a match one of nearly a hundred.
    thread_local std::vector<std::size_t> forts;
    kind_places(scene, PlacedKind::Fort, forts);
    constexpr std::size_t next_forts = 3;
    for (std::size_t k = 0; k < forts.size(); ++k) {
        if (k + next_forts < forts.size()) {
            const Object& next = objects[forts[k + next_forts]];
            fetch_flag(next.fixed_frame);
            if (next.combat) {
                fetch_line(&next.combat->lime);
                fetch_line(&next.combat->fire.seed);
                fetch_line(&next.combat->fire.draws.back());
            }
        }
        renew_fort_draw(scene, objects[forts[k]]);
    }
    // Each ship's lists and task, far into it, are read, and, in a list where
    // ids repeat, its head line with its id: the head is asked for some ships
    // ahead, the ship's lines a few ahead. Where no id repeats the head is
    // read only of the few ships with something to heal or a dock to go to.
    const std::span<const std::size_t> ships = objects.ship_places();
    // Read once for the whole walk, which changes no id. The places in the span are likewise good
    // only until the repairs begin.
    const bool ids_repeat = objects.ids_repeat();
    constexpr std::size_t soon = 3;
    for (std::size_t k = 0; k < ships.size(); ++k) {
        if (ids_repeat && k + fetch_distance < ships.size())
            fetch_line(&objects[ships[k + fetch_distance]].id);
        if (k + soon < ships.size()) {
            const Ship& next = *objects[ships[k + soon]].ship;
            fetch_line(&next.treasures);
            fetch_line(&next.heroes);
            fetch_line(&next.heal_slots);
            fetch_line(&next.task);
        }
        heal_at_sea(objects, ships[k], ids_repeat, healed);
        list_repair_or_sale(objects[ships[k]], repairing, selling);
    }
    // The noted places are used here, before any repair or sale can move an object. A place listed
    // twice does no harm, since the speed is computed afresh from the hull.
    for (std::size_t at : healed)
        reset_ship_accel(objects[at]);
    repair_and_sell(scene, repairing, selling, data, sprites);
}

} // namespace saltmarch
