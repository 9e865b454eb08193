/*
 * Runs one step of one computer flotilla. flotilla_step first steps the flotilla's gather zone,
 * then step_kind tells whether the task has nothing to do, only counts time, or must act. For an
 * acting task the Computer is moved out of the scene, run_flotilla_task picks the task by `block`,
 * and the record is moved back afterwards. Moving and docking are worked out here, while the other
 * tasks reach the flotilla through views. Tasks steer ships by sending orders and pace themselves
 * by `elapsed`. FlotillaZones remembers which gather zone belongs to which flotilla and must be
 * told to forget whenever zones may change.
 */
#include "game/scene/computer/flotilla_step.hpp"

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/docking.hpp"
#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/computer/planner.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/fleet/fleet_step.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

// A step that starts with `elapsed` at 100 still only counts; one that starts at 101 sends again.
// That step sets the count to 0 and then counts itself, leaving 1, so the next sending comes 101
// steps later.
constexpr std::uint32_t move_resend_after = 101;
// Works like the move's limit: the acting step leaves `elapsed` at 1, so ships are admitted every
// 96 steps while no notice holds it up.
constexpr std::uint32_t admit_every = 96;
// Counted in records whose state is Sent, not in ships found standing at the dock.
constexpr std::size_t dock_places = 2;

// A flotilla with no behaviour set yields three zeros, and ships that join it are sent those
// zeros.
BehaviourValue masks_of(const Flotilla& flotilla) {
    return flotilla.behaviour.value_or(BehaviourValue{});
}

void send_behaviour(Scene& scene, ObjectId ship, const BehaviourValue& masks) {
    send_order(scene, Order{Order::BehaviourCommand{ship, 1, masks[0], masks[1], masks[2]}});
}

void send_to_centre(Scene& scene, ObjectId ship, Cell cell) {
    send_order(scene, Order{Order::Move{ship, cell_centre(cell.x), cell_centre(cell.y)}});
}

bool on_map(const Scene& scene, Cell cell) {
    return cell.x >= 0 && cell.y >= 0 && std::uint32_t(cell.x) < scene.width() &&
           std::uint32_t(cell.y) < scene.height();
}

// The walk compares the computer's groups' fields alone, as the groups'
// equality would, rather than the whole variant zone by zone.
std::optional<std::size_t> flotilla_zone(const Scene& scene, const Computer& computer,
                                         std::size_t flotilla) {
    const std::uint32_t side = side_code(computer.owner);
    const auto& zones = scene.groups.gather_zones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const auto* group = std::get_if<ZoneGroup::Computer>(&zones[i].group.value);
        // The first match wins. FlotillaZones::keep has to give the same answer, so a change to
        // this test must be made there and in its `holds` as well.
        if (group != nullptr && group->flotilla == flotilla && group->side == side) return i;
    }
    return std::nullopt;
}

// Answers joined notices where no task block does so. The whole list is taken at once, so notices
// skipped below are used up too: those queued under an earlier mode, those with another code, and
// those of ships that have since left the flotilla.
void handle_joined(Scene& scene, Computer& computer, std::size_t f) {
    Flotilla& flotilla = computer.flotillas[f];
    const std::uint32_t mode = flotilla.block;
    const std::vector<FlotillaNotice> joined = std::exchange(flotilla.joined, {});
    const BehaviourValue masks = masks_of(flotilla);
    for (const FlotillaNotice& entry : joined) {
        if (entry.block != mode || entry.code != notice::joined ||
            !holds(computer.flotillas[f].ships, entry.ship))
            continue;
        // In gather mode the ship gets no behaviour order from here; its notice goes on to the
        // flotilla's zone, stamped with the current tick. With no zone the notice is dropped.
        if (mode != task_mode::gather) {
            send_behaviour(scene, entry.ship, masks);
        } else if (const auto zone = flotilla_zone(scene, computer, f)) {
            scene.groups.gather_zones[*zone].notices.push_back(
                {notice::joined, scene.tick.ticks, entry.ship, 0});
        }
    }
}

// A step in which the flotilla only counts its time.
void count_step(Flotilla& flotilla) {
    flotilla.elapsed = wrapping_add(flotilla.elapsed, 1);
}

// A move's step with no notices before its time to send the ships again
// only counts.
bool move_step_only_counts(const Flotilla& flotilla) {
    return flotilla.move_order && flotilla.joined.empty() && flotilla.elapsed < move_resend_after;
}

// A dock's step with no notices before its time to admit ships only counts.
bool dock_step_only_counts(const Flotilla& flotilla) {
    return flotilla.dock_block && flotilla.joined.empty() && flotilla.elapsed < admit_every;
}

// Needs `move_order` to be set, which run_flotilla_task checks before calling. A step either
// answers newly joined ships or sends the stragglers again, not both.
void flotilla_move_step(Scene& scene, Computer& computer, std::size_t f) {
    if (move_step_only_counts(computer.flotillas[f])) {
        count_step(computer.flotillas[f]);
        return;
    }
    // A copy, so the goal stays the one the step began with whatever the calls below do to the
    // flotilla.
    const Cell to = computer.flotillas[f].move_order->to;
    const std::vector<FlotillaNotice> joined = std::exchange(computer.flotillas[f].joined, {});
    bool fresh = true;
    // Newest notice first. A notice counts only if it was queued in move mode and its ship is
    // still in the flotilla and still among the scene's objects.
    for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
        if (it->block != task_mode::move || it->code != notice::joined ||
            !holds(computer.flotillas[f].ships, it->ship) ||
            object_by_id(scene.objects, it->ship) == nullptr)
            continue;
        // One valid notice puts off the sending below without resetting its time: with `elapsed`
        // at 101 this step ends at 102, and the next step without a valid notice sends.
        fresh = false;
        // Only a result of 0 makes this step send the joined ship on by itself, with its
        // behaviour; after any other result neither order is sent from here.
        if (flotilla_plain_move(scene, computer, f) == 0) {
            send_order(scene,
                       Order{Order::MoveKeep{it->ship, cell_centre(to.x), cell_centre(to.y)}});
            send_behaviour(scene, it->ship, masks_of(computer.flotillas[f]));
        }
    }
    Flotilla& flotilla = computer.flotillas[f];
    if (fresh && flotilla.elapsed >= move_resend_after && flotilla.move_order) {
        flotilla.elapsed = 0;
        const BehaviourValue masks = masks_of(flotilla);
        // Orders go out only where a ship differs from what is wanted, so one with matching masks,
        // no `blow` and a place near its goal gets none.
        for (ObjectId id : flotilla.ships) {
            const Object* ship = living_ship(scene, id);
            if (ship == nullptr) continue;
            if (flotilla.behaviour && (ship->ship->behaviour.players != masks[0] ||
                                       ship->ship->behaviour.classes != masks[1]))
                send_behaviour(scene, id, masks);
            if (ship->ship->blow) send_order(scene, Order{Order::ClearBlow{id}});
            // A ship under way keeps its course; only one at rest is looked at for being short of
            // its goal.
            if (ship->ship->move_state != MoveState::Still) continue;
            // A ship with a slot in the move order heads for that slot, and one without, such as a
            // late joiner, for the common destination.
            Cell goal = to;
            for (const auto& [slot_ship, slot] : flotilla.move_order->slots)
                if (slot_ship == id) {
                    goal = slot;
                    break;
                }
            const Cell at = position_cell(*ship);
            // Within one cell on both axes counts as arrived. For a goal of (10, 10) a ship at
            // (11, 9) stays, while one at (12, 10) is sent. The 64-bit subtraction keeps far apart
            // coordinates from overflowing.
            if (std::abs(std::int64_t{at.x} - goal.x) >= 2 ||
                std::abs(std::int64_t{at.y} - goal.y) >= 2)
                send_to_centre(scene, id, goal);
        }
    }
    count_step(flotilla);
}

// Works on the computer taken out of the scene. Move, guard and dock fall back to handle_joined
// while their block is not set, so that joining ships still get their behaviour; the other named
// modes always run their own step. The choice made here must match the one in step_kind.
void run_flotilla_task(Scene& scene, Computer& computer, std::size_t f, TargetPlaces& places) {
    Flotilla& flotilla = computer.flotillas[f];
    const FlotillaRef ref{computer, f};
    switch (flotilla.block) {
    case task_mode::move:
        if (flotilla.move_order)
            flotilla_move_step(scene, computer, f);
        else
            handle_joined(scene, computer, f);
        return;
    case task_mode::guard:
        if (flotilla.guard) {
            FlotillaGuarding view{ref};
            fleet_guard_step(scene, view, &places);
        } else {
            handle_joined(scene, computer, f);
        }
        return;
    case task_mode::zone_attack: {
        FlotillaZone view{ref};
        fleet_zone_attack_step(scene, view, &places);
        return;
    }
    case task_mode::found: {
        FlotillaFounding view{ref};
        fleet_found_step(scene, view);
        return;
    }
    case task_mode::treasure: {
        FlotillaTreasure view{ref};
        fleet_treasure_step(scene, view);
        return;
    }
    case task_mode::dock:
        if (flotilla.dock_block)
            flotilla_dock_step(scene, computer, f);
        else
            handle_joined(scene, computer, f);
        return;
    // Gather mode ends here too: its zone has already had its step in flotilla_step, so only the
    // joined notices are left to pass on.
    default:
        handle_joined(scene, computer, f);
        return;
    }
}

// What a flotilla's step does, as far as can be told before the computer is
// lent out: nothing (its task would only read its joined notices and has
// none), only count its time (no notices to read and its time to act not
// come yet), or act. The first two are most flotillas on most steps, and
// lending the computer out and back costs more than such a step. Each
// test is its task's own, or for the guard and the zone attack a copy of it
// read off the flotilla, which the checked build holds to the task's.
enum class StepKind : std::uint8_t { idle, counts, acts };

// The guard's and the zone attack's tests read straight off the flotilla:
// they are asked of most flotillas every step, and through their views each
// read is a call. The views' tests, which the tasks' own steps use, give the
// same answer.
// Asked only of a flotilla that guards.
bool guard_only_counts(Computer& computer, std::size_t f) {
    const Flotilla& flotilla = computer.flotillas[f];
    assert(flotilla.guard);
    // The period itself still counts: with a period of 50, a step starting at 50 only counts and
    // one starting at 51 acts. With no ships the time does not matter, and with `no_notices` set,
    // waiting notices do not make the step act.
    const bool counts = (flotilla.no_notices || flotilla.joined.empty()) &&
                        (flotilla.ships.empty() ||
                         flotilla.elapsed <= FlotillaGuarding{FlotillaRef{computer, f}}.period());
    // With NDEBUG the whole assert is gone, so the comparison inside must have no effect that the
    // step relies on.
    assert(!self_check_due() || ([&] {
        FlotillaGuarding view{FlotillaRef{computer, f}};
        return counts == guard_step_only_counts(view);
    }()));
    return counts;
}

// Unlike the guard's test this needs no task block, since the zone attack runs its own step
// whenever the mode is set.
bool zone_attack_only_counts(Computer& computer, std::size_t f) {
    const Flotilla& flotilla = computer.flotillas[f];
    const bool counts = (flotilla.no_notices || flotilla.joined.empty()) &&
                        (flotilla.ships.empty() ||
                         flotilla.elapsed <= FlotillaZone{FlotillaRef{computer, f}}.period());
    // Compares the copy above with the task's own test when a self check is due; a change to
    // either one alone trips it.
    assert(!self_check_due() || ([&] {
        FlotillaZone view{FlotillaRef{computer, f}};
        return counts == zone_attack_step_only_counts(view);
    }()));
    return counts;
}

// Has to follow run_flotilla_task case by case. A mode added there but not here would land in the
// default, be called idle whenever no notices wait, and so not get its step.
StepKind step_kind(Computer& computer, std::size_t f) {
    const Flotilla& flotilla = computer.flotillas[f];
    // Role 0 runs the land agenda, which is not paced by the flotilla's `elapsed`, so none of its
    // steps may be skipped.
    if (flotilla.role == 0) return StepKind::acts;
    // The answer for a task whose block is not set: it would only run handle_joined, which does
    // nothing with an empty list.
    const StepKind unset = flotilla.joined.empty() ? StepKind::idle : StepKind::acts;
    const auto counted = [](bool only) { return only ? StepKind::counts : StepKind::acts; };
    switch (flotilla.block) {
    case task_mode::move:
        return flotilla.move_order ? counted(move_step_only_counts(flotilla)) : unset;
    case task_mode::guard:
        return flotilla.guard ? counted(guard_only_counts(computer, f)) : unset;
    case task_mode::zone_attack:
        return counted(zone_attack_only_counts(computer, f));
    // The view is built on the computer still in its place among the players, which spares moving
    // the record just to ask.
    case task_mode::found: {
        FlotillaFounding view{FlotillaRef{computer, f}};
        return counted(found_step_only_counts(view));
    }
    case task_mode::treasure: {
        FlotillaTreasure view{FlotillaRef{computer, f}};
        return counted(treasure_step_only_counts(view));
    }
    case task_mode::dock:
        return flotilla.dock_block ? counted(dock_step_only_counts(flotilla)) : unset;
    default:
        return unset;
    }
}

// The orders and the first members saved games held on the computer move
// into its land agenda.
void hand_over_land(Computer& computer) {
    // Called on every step of the land flotilla. After the first call the computer's own list is
    // empty and its counter 0, so later calls add nothing unless something fills them again.
    LandFleet& land = computer.land;
    std::vector<TownOrder> orders = std::exchange(computer.orders, {});
    land.orders.insert(land.orders.end(), std::make_move_iterator(orders.begin()),
                       std::make_move_iterator(orders.end()));
    // The larger counter is kept. With 7 in the land and 12 on the computer the result is 12, and
    // on the next step the computer's 0 leaves it at 12.
    land.next_order = std::max(land.next_order, computer.next_order);
    computer.next_order = 0;
    // `listed` lets the members be built from the bases once only; later changes to the land's own
    // list are not overwritten from here.
    if (land.listed) return;
    land.members.clear();
    for (const ComputerBase& base : computer.bases)
        if (base.site) land.members.push_back(*base.site);
    land.listed = true;
}

// ---- Docking ----

DockRec* first_record(DockBlock& block, ObjectId ship) {
    // The pointer leads into `block.ships` and is good only until a record is added or erased.
    // Null means the ship has no record.
    for (DockRec& record : block.ships)
        if (record.ship == ship) return &record;
    return nullptr;
}

// Does nothing for a ship without a record, so notices about ships already dropped do no harm.
void erase_first_record(DockBlock& block, ObjectId ship) {
    const auto it = std::find_if(block.ships.begin(), block.ships.end(),
                                 [ship](const DockRec& r) { return r.ship == ship; });
    if (it != block.ships.end()) block.ships.erase(it);
}

// An existing record is replaced where it stands. The ship keeps its place in the list, which
// decides between equals in admit_ships.
void set_record(DockBlock& block, const DockRec& record) {
    if (DockRec* first = first_record(block, record.ship))
        *first = record;
    else
        block.ships.push_back(record);
}

// The berth as a cell, none when the index lies outside the map (a saved
// index, or no map at all).
std::optional<Cell> berth_cell(const Scene& scene, const DockBlock& block) {
    // The 64-bit width keeps the product from overflowing. On a map of no size `cells` is 0, so
    // every berth is refused before the division by the width. With a width of 100, berth 250 is
    // cell (50, 2).
    const std::int64_t width = scene.width();
    const std::int64_t cells = width * scene.height();
    if (block.berth < 0 || block.berth >= cells) return std::nullopt;
    return Cell{static_cast<std::int32_t>(block.berth % width),
                static_cast<std::int32_t>(block.berth / width)};
}

// Any mode other than Sell asks for a repair.
void send_dock_order(Scene& scene, const DockBlock& block, ObjectId ship) {
    if (block.mode == DockMode::Sell)
        send_order(scene, Order{Order::Sell{ship, block.dock}});
    else
        send_order(scene, Order{Order::Repair{ship, block.dock}});
}

// The Sent state is what takes up one of the dock's places, and the stored berth cell is where
// approach_dock steers the ship if it is later marked Lost.
void send_into_dock(Scene& scene, DockBlock& block, ObjectId ship, Cell berth) {
    set_record(block, {ship, block.dock, block.berth, berth.x, berth.y, DockShipState::Sent});
    send_dock_order(scene, block, ship);
}

// The gathering cell of the block's area, when it is open water on the map.
std::optional<Cell> gathering_cell(const Scene& scene, const DockBlock& block) {
    const std::int32_t c = first_open_cell_in(scene, block.area);
    const std::int64_t width = scene.width();
    if (c < 0 || c >= width * scene.height()) return std::nullopt;
    const Cell cell{static_cast<std::int32_t>(c % width), static_cast<std::int32_t>(c / width)};
    const std::size_t i = static_cast<std::size_t>(c);
    // An index past the end of the sea mask counts as no water rather than being read.
    if (i >= scene.map.masks.sea.size() || scene.map.masks.sea[i] == 0) return std::nullopt;
    return cell;
}

// Whether a lost ship may step onto the record's cell: open water of the
// terrain, deep enough for its class, and no other ship on it.
bool free_berth_water(const Scene& scene, Cell cell, std::uint8_t ship_class) {
    // Bounds come from the terrain grid's own width and height, which also give the index, not
    // from the scene's.
    const TerrainGrid& terrain = scene.map.terrain;
    if (cell.x < 0 || cell.y < 0 || std::uint32_t(cell.x) >= terrain.width ||
        std::uint32_t(cell.y) >= terrain.height)
        return false;
    const std::size_t i = static_cast<std::size_t>(cell.x) +
                          static_cast<std::size_t>(cell.y) * std::size_t{terrain.width};
    if (i >= terrain.words.size()) return false;
    const std::uint32_t t = terrain.words[i];
    // The kind is bits 4 to 7 and the blocking flag is bit 3. A word of 0x35 gives kind 3 with the
    // flag clear, so only classes 2, 3 and 5 are turned away; 0x38 has the flag set and is refused
    // to every class.
    const std::uint32_t kind = (t >> 4) & 15U;
    if ((t & 8U) != 0 || kind == 4 || kind == 5 || kind == 6) return false;
    if (kind == 3 && (ship_class == 2 || ship_class == 3 || ship_class == 5)) return false;
    return !cell_has_ship(scene.objects, cell.x, cell.y);
}

// Handles the dock's notices newest first and returns what the last one to set `r` left there: the
// result of a gathering move, or the number of ships marked Lost. Anything but 0 makes
// flotilla_dock_step put off admitting ships.
std::uint32_t take_dock_notices(Scene& scene, Computer& computer, std::size_t f) {
    std::uint32_t r = 0;
    const std::vector<FlotillaNotice> joined = std::exchange(computer.flotillas[f].joined, {});
    for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
        if (it->block != task_mode::dock) continue;
        const ObjectId s = it->ship;
        const bool member =
            holds(computer.flotillas[f].ships, s) && object_by_id(scene.objects, s) != nullptr;
        // Fetched again for each notice, because the calls below are handed the whole computer.
        // The dock block must stay set throughout the loop.
        DockBlock& block = *computer.flotillas[f].dock_block;
        switch (it->code) {
        case notice::joined:
            if (!member) break;
            // Replaces any earlier record, so a ship that joins again loses its Sent state and
            // frees its place. The dock and cell are only filled in when it is admitted.
            set_record(block, {s, no_object, 0, 0, 0, DockShipState::Waiting});
            if (flotilla_pick_target(scene, computer, f) >= 1) {
                // With no open cell to gather on nothing is sent.
                if (const auto cell = gathering_cell(scene, *computer.flotillas[f].dock_block))
                    r = flotilla_move_to(scene, computer.flotillas, f, *cell);
            }
            send_behaviour(scene, s, masks_of(computer.flotillas[f]));
            break;
        case notice::left_berth:
            // With its record gone the ship is neither a candidate in admit_ships nor given a
            // course by approach_dock, so it is not called back to the dock.
            erase_first_record(block, s);
            if (member) send_order(scene, Order{Order::Halt{s}});
            break;
        case notice::taken_away:
        case notice::sold:
            erase_first_record(block, s);
            break;
        // One refusal turns back every ship on its way, not just the one named. Their records keep
        // the berth cell, both places become free, and as Lost ships they are candidates again at
        // the next admission.
        case notice::cannot_repair: {
            if (!member) break;
            std::uint32_t lost = 0;
            for (DockRec& record : block.ships)
                if (record.state == DockShipState::Sent) {
                    record.state = DockShipState::Lost;
                    ++lost;
                }
            r = lost;
            flotilla_pick_target(scene, computer, f);
            break;
        }
        default:
            break;
        }
    }
    return r;
}

// Fills the free dock places from the records that are not Sent, Lost ships included. It needs a
// target picked and a berth on the map, and otherwise sends nothing.
void admit_ships(Scene& scene, Computer& computer, std::size_t f) {
    DockBlock* block = &*computer.flotillas[f].dock_block;
    const auto busy = static_cast<std::size_t>(
        std::count_if(block->ships.begin(), block->ships.end(),
                      [](const DockRec& r) { return r.state == DockShipState::Sent; }));
    // A full dock returns before a target is picked. This test also keeps `dock_places - busy`
    // below from wrapping around.
    if (busy >= dock_places || flotilla_pick_target(scene, computer, f) < 1) return;
    // Taken again because picking a target may have changed the flotilla's block, and the berth
    // read next has to be the new one.
    block = &*computer.flotillas[f].dock_block;
    const std::optional<Cell> berth = berth_cell(scene, *block);
    if (!berth) return;
    std::vector<std::pair<ObjectId, std::int32_t>> candidates;
    for (const DockRec& record : block->ships)
        if (record.state != DockShipState::Sent) candidates.emplace_back(record.ship, 0);
    // The reach from the berth only ranks the waiting ships: with none, or
    // one, the flood over the whole map would decide nothing.
    if (candidates.size() >= 2) {
        const auto reach = water_reach(scene, berth->x, berth->y, false, 5000);
        // The other grid is built only when the reach gives none. `field` refers to one of these
        // two locals, so both must live until the ranking is done.
        const SeaGrid plain = reach ? SeaGrid{} : sea_grid_alt(sea_view(scene));
        const SeaGrid& field = reach ? *reach : plain;
        // A ship that is gone, off the map or outside the grid is worth 0, the same as a cell
        // holding 0; it stays a candidate.
        const auto value_at = [&](ObjectId ship) -> std::int32_t {
            const Object* object = object_by_id(scene.objects, ship);
            if (object == nullptr) return 0;
            const Cell at = position_cell(*object);
            if (!on_map(scene, at)) return 0;
            const std::size_t i =
                static_cast<std::size_t>(at.x) + static_cast<std::size_t>(at.y) * scene.width();
            return i < field.size() ? field[i] : 0;
        };
        for (auto& [ship, value] : candidates)
            value = value_at(ship);
        // Larger values go first, and the stable sort leaves equals in the order of their records,
        // so the same state gives the same choice.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    // With five candidates and one ship already sent, min(5, 2 - 1) lets one more go.
    const std::size_t places = std::min(candidates.size(), dock_places - busy);
    for (std::size_t k = 0; k < places; ++k)
        send_into_dock(scene, *block, candidates[k].first, *berth);
}

// Nudges ships that have come to rest before reaching the dock. It runs after admit_ships, so it
// sees the records as just updated.
void approach_dock(Scene& scene, Flotilla& flotilla) {
    const DockBlock& block = *flotilla.dock_block;
    for (ObjectId id : flotilla.ships) {
        const Object* ship = living_ship(scene, id);
        if (ship == nullptr) continue;
        if (ship->ship->blow) send_order(scene, Order{Order::ClearBlow{id}});
        const DockRec* record = nullptr;
        for (const DockRec& r : block.ships)
            if (r.ship == id) {
                record = &r;
                break;
            }
        // The `blow` above is cleared for moving ships as well; only the course below is kept for
        // ships at rest that have a record.
        if (ship->ship->move_state != MoveState::Still || record == nullptr) continue;
        // A Waiting record holds only zeros here. The distance is still worked out, but neither
        // branch below uses it.
        const Cell at{record->x, record->y};
        const std::int64_t d = cell_steps(position_cell(*ship), at);
        if (record->state == DockShipState::Sent) {
            send_dock_order(scene, block, id);
        } else if (record->state == DockShipState::Lost) {
            // From four steps away a Lost ship needs only a cell on the map. At two or three the
            // cell must also be free water fit for its class, and nearer than that it stays where
            // it is.
            const bool go = d >= 4 ? on_map(scene, at)
                                   : d >= 2 && free_berth_water(scene, at, ship->ship->kind);
            if (go) send_to_centre(scene, id, at);
        }
    }
}

} // namespace

// Lays all flotillas out in one row, with `starts_` marking where each computer begins. Computers
// with 3 and 2 flotillas give starts of 0, 3 and 5, so flotilla 1 of computer 1 lies at place 4.
void FlotillaZones::keep(const Scene& scene) {
    const auto& players = scene.computer.computers->players;
    sides_.clear();
    starts_.clear();
    keys_.clear();
    std::size_t slots = 0;
    for (const Computer& player : players) {
        sides_.push_back(side_code(player.owner));
        starts_.push_back(slots);
        slots += player.flotillas.size();
    }
    starts_.push_back(slots);
    zones_.assign(slots, none);
    const auto& zones = scene.groups.gather_zones;
    keys_.reserve(zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const auto* group = std::get_if<ZoneGroup::Computer>(&zones[i].group.value);
        if (group == nullptr) {
            // A zone of another kind still gets a blank key. This keeps the keys in step with the
            // zones' places, and lets `holds` notice when such a zone becomes a computer's.
            keys_.push_back({});
            continue;
        }
        keys_.push_back({true, group->side, group->flotilla});
        // Goes through all computers, since two with the same side code would each find this zone
        // in a plain walk.
        for (std::size_t j = 0; j < sides_.size(); ++j) {
            // A zone may name a flotilla its computer does not have; writing that would land in
            // the next computer's places or past the end.
            if (sides_[j] != group->side || group->flotilla >= starts_[j + 1] - starts_[j])
                continue;
            std::size_t& first = zones_[starts_[j] + group->flotilla];
            // Only the first zone is kept, as in flotilla_zone.
            if (first == none) first = i;
        }
    }
    kept_ = true;
    stale_ = false;
}

// Reads everything `keep` built its answers from and nothing else. Anything more that `keep` comes
// to read must be compared here too, or an outdated table would pass.
bool FlotillaZones::holds(const Scene& scene) const {
    const auto& players = scene.computer.computers->players;
    // Equal sizes must be settled first: `starts_` has one entry more than `sides_`, which keeps
    // `j + 1` in range below.
    if (players.size() != sides_.size()) return false;
    for (std::size_t j = 0; j < players.size(); ++j)
        if (side_code(players[j].owner) != sides_[j] ||
            players[j].flotillas.size() != starts_[j + 1] - starts_[j])
            return false;
    const auto& zones = scene.groups.gather_zones;
    if (zones.size() != keys_.size()) return false;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const auto* group = std::get_if<ZoneGroup::Computer>(&zones[i].group.value);
        const Key key = group == nullptr ? Key{} : Key{true, group->side, group->flotilla};
        if (key != keys_[i]) return false;
    }
    return true;
}

// Rebuilds the table if there is none or if it was forgotten and no longer matches. Otherwise it
// clears the mark, so the next `find` reads the table directly.
std::size_t FlotillaZones::find_again(const Scene& scene, std::size_t j, std::size_t f) {
    if (!kept_ || (stale_ && !holds(scene)))
        keep(scene);
    else
        stale_ = false;
    if (j + 1 < starts_.size() && f < starts_[j + 1] - starts_[j]) return zones_[starts_[j] + f];
    // A computer or flotilla that came after the walk.
    const auto walked = flotilla_zone(scene, scene.computer.computers->players[j], f);
    return walked ? *walked : none;
}

// Serves the assert in `find`. It turns `none` into an empty optional so that both forms of the
// answer can be compared.
bool FlotillaZones::walk_agrees(const Scene& scene, std::size_t j, std::size_t f,
                                std::size_t zone) const {
    return flotilla_zone(scene, scene.computer.computers->players[j], f) ==
           (zone == none ? std::nullopt : std::optional<std::size_t>{zone});
}

bool cell_has_ship(const std::vector<Object>& objects, std::int32_t x, std::int32_t y) {
    for (const Object& o : objects) {
        if (!o.ship || position_cell(o) != Cell{x, y}) continue;
        // Both conditions must hold for a ship to be passed over: one with a repair task that is
        // not yet landing still blocks the cell.
        const bool repairing =
            o.ship->task && std::holds_alternative<Task::Repair>(o.ship->task->value);
        if (o.ship->landing && repairing) continue;
        return true;
    }
    return false;
}

// Notices are answered before the timed part, so admission works on records that already show who
// joined, left or was refused.
void flotilla_dock_step(Scene& scene, Computer& computer, std::size_t f) {
    if (f >= computer.flotillas.size() || !computer.flotillas[f].dock_block) return;
    if (dock_step_only_counts(computer.flotillas[f])) {
        count_step(computer.flotillas[f]);
        return;
    }
    const std::uint32_t r = take_dock_notices(scene, computer, f);
    Flotilla& flotilla = computer.flotillas[f];
    // A nonzero result leaves `elapsed` running. At 96 with two ships just marked Lost the step
    // ends at 97, and the next step admits ships if nothing new holds it up.
    if (r == 0 && flotilla.elapsed >= admit_every) {
        flotilla.elapsed = 0;
        admit_ships(scene, computer, f);
        approach_dock(scene, computer.flotillas[f]);
    }
    count_step(computer.flotillas[f]);
}

void flotilla_step(Scene& scene, std::size_t j, std::size_t f, FlotillaZones& zones,
                   TargetPlaces& places) {
    // Asked again after the zone's step, which is given the whole scene; the indexes are not
    // trusted to have outlived it.
    const auto present = [&] {
        return scene.computer.computers && j < scene.computer.computers->players.size() &&
               f < scene.computer.computers->players[j].flotillas.size();
    };
    if (!present()) return;
    // Comes before step_kind, so the zone is stepped even when the flotilla's own task turns out
    // to be idle.
    if (const std::size_t zone = zones.find(scene, j, f); zone != FlotillaZones::none) {
        gather_zone_step(scene, zone);
        if (!present()) return;
    }
    auto& players = scene.computer.computers->players;
    switch (step_kind(players[j], f)) {
    case StepKind::idle:
        return;
    case StepKind::counts:
        count_step(players[j].flotillas[f]);
        return;
    case StepKind::acts:
        break;
    }
    // From here on the task or the land agenda may add, end or hand over
    // gather zones.
    zones.forget();
    // Role 0 is settled before the mode is looked at, so such a flotilla runs the land agenda
    // whatever its `block` says.
    if (players[j].flotillas[f].role == 0) {
        // The hand-over reads and writes the computer's own record alone,
        // so the record needs no lending out around it. The agenda reaches
        // its computer by index (it lends the agenda out itself).
        hand_over_land(players[j]);
        run_computer_land(scene, j, scene.computer.computers->tick);
        return;
    }
    // The slot is refilled with an empty Computer, so the list keeps its length and the other
    // computers their indexes. Until the record returns, code that looks this computer up through
    // the scene finds the empty one.
    Computer computer = std::move(players[j]);
    players[j] = Computer{};
    run_flotilla_task(scene, computer, f, places);
    // The list is looked up anew instead of through `players`, which may no longer refer to
    // anything after the task. If the slot is gone, the record taken out is dropped with it.
    if (!scene.computer.computers || j >= scene.computer.computers->players.size()) return;
    scene.computer.computers->players[j] = std::move(computer);
}

} // namespace saltmarch
