/*
 * Sends a fleet's ships to found at a list of sites, one at a time, with the current site copied
 * into the block's area, third and class_. start_founding sets that site and assigns the ships;
 * fleet_found_step then answers notices and, when none counted as action, assigns idle ships again
 * once the counter passes 100. With a route, ships sail its waypoints first and get their founding
 * order at the end. A landed party strikes its site off the list and moves the block on to the
 * next, or marks it done when none is left.
 */
#include "game/scene/computer/fleet_found.hpp"

#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// Stands for having no waypoint as goal. Its signed index is negative, so a check for a valid cell
// has to test for it separately.
constexpr Cell no_cell{-1, -1};

bool is_founding_type(std::uint32_t type) {
    return type == 50 || type == 52 || type == 53 || type == 54;
}

std::int64_t signed_index(const Scene& scene, Cell cell) {
    auto [x, y] = cell;
    return std::int64_t{y} * scene.width() + x;
}

// The index of cell (−1, −1), as a notice carries it.
std::uint32_t no_cell_index(const Scene& scene) {
    // With a width of 100 this is 0 - 101, which wraps to 4294967195, the same 32 bits as the
    // signed index -101.
    return wrapping_sub(0U, wrapping_add(scene.width(), 1U));
}

// Feeds an arrival back through the fleet's own notices, so that on_reached handles it like a
// reported one.
void post_reached(Scene& scene, FoundingFleet& fleet, ObjectId ship, std::uint32_t cell) {
    fleet.post_notice({notice::reached_cell, scene.tick.ticks, ship, cell});
}

// Queues Order::Found for the block's site when it can be founded.
bool give_found_order(Scene& scene, const FoundBlock& block, ObjectId ship) {
    const Object* object = living_ship(scene, ship);
    auto [x, y, w, h] = block.area;
    // Areas larger than a single cell are turned down, and so is type 51, which the accepted set
    // leaves out.
    if (object == nullptr || w != 1 || h != 1 || !is_founding_type(block.class_)) return false;
    if (!site_rules(scene, block.class_, x, y, true)) return false;
    send_order(scene, Order{Order::Found{ship, x, y, block.class_}});
    return true;
}

void start_on_route(Scene& scene, FoundingFleet& fleet, const Object& ship) {
    if (set_ship_goal(*fleet.route_mut(), ship.id, position_cell(ship), no_cell, false, 1))
        post_reached(scene, fleet, ship.id, no_cell_index(scene));
}

// The landing cell of the ship's own founding task, as the reference the
// route is weighed against; −1 when there is none.
std::optional<std::int32_t> route_reference(const Scene& scene, FoundingFleet& fleet,
                                            std::size_t index, const FoundBlock& block) {
    if (!fleet.is_player_group()) return -1;
    const Object& object = scene.objects[index];
    // A player group's ship without a founding task of its own gives nullopt, and assign_ship then
    // leaves it alone, not even adding it to waiting.
    if (!object.ship || !object.ship->task) return std::nullopt;
    const auto* found = std::get_if<Task::Found>(&object.ship->task->value);
    if (found == nullptr || !is_founding_type(found->class_id)) return std::nullopt;
    auto [x, y, w, h] = block.area;
    // The class comes from the ship's own task, the position from the block.
    const auto cells = landing_cell_for_site(scene, index, found->class_id, x, y);
    if (!cells) return std::nullopt;
    return static_cast<std::int32_t>(signed_index(scene, cells->berth));
}

// Without a route the founding order goes out at once. With one, a ship not yet under way is sent
// to the closest waypoint and put on the waiting list, unless the comparison is nonzero, in which
// case it is told to found directly.
void assign_ship(Scene& scene, FoundingFleet& fleet, ObjectId ship) {
    if (!fleet.found_block()) return;
    if (!fleet.route()) {
        give_found_order(scene, *fleet.found_block(), ship);
        return;
    }
    const auto index = find_object(scene.objects, ship);
    if (!index) return;
    const Progress* progress = progress_of(*fleet.route(), ship);
    const bool on_route =
        progress != nullptr && (progress->at == no_cell || signed_index(scene, progress->at) >= 0);
    if (!on_route) {
        const auto reference = route_reference(scene, fleet, *index, *fleet.found_block());
        if (!reference) return;
        const ClosestCell closest =
            closest_listed_cell(scene, fleet.route()->waypoints, *index, *reference);
        if (closest.comparison != 0) {
            const FoundBlock copy = *fleet.found_block();
            give_found_order(scene, copy, ship);
            return;
        }
        if (closest.index && *closest.index < fleet.route()->waypoints.size()) {
            send_move(scene, ship, fleet.route()->waypoints[*closest.index]);
            start_on_route(scene, fleet, scene.objects[*index]);
        }
    }
    auto& waiting = fleet.found_block_mut()->waiting;
    // Erasing first keeps a ship from being listed twice when it is assigned again.
    std::erase(waiting, ship);
    waiting.push_back(ship);
}

void on_founded(Scene& scene, FoundingFleet& fleet, const TaskNotice& n) {
    // The other ships drop what they were doing for the old site; the periodic pass assigns ships
    // again once they stand still.
    for (ObjectId other : std::vector<ObjectId>(fleet.ships()))
        if (other != n.ship && object_by_id(scene.objects, other) != nullptr)
            send_order(scene, Order{Order::Stop{other}});
    // The low 24 bits hold the cell index and the top 8 the type: 0x34000105 gives cell index 261
    // and type 52.
    auto [x, y] = index_cell(scene, n.parameter & 0xFFFFFFU);
    const std::uint32_t type = n.parameter >> 24;
    auto& block = fleet.found_block_mut();
    if (!block) return;
    auto& sites = block->sites;
    // The far edges are exclusive and added in 64 bits, so a large area cannot overflow. The type
    // has to match as well as the place.
    const auto site = std::find_if(sites.begin(), sites.end(), [&](const FoundSite& s) {
        auto [sx, sy, sw, sh] = s.area;
        return sx <= x && std::int64_t{x} < std::int64_t{sx} + sw && sy <= y &&
               std::int64_t{y} < std::int64_t{sy} + sh && s.class_ == type;
    });
    if (site != sites.end()) sites.erase(site);
    if (sites.empty()) {
        block->done = true;
        return;
    }
    block->area = sites.front().area;
    block->third = sites.front().third;
    block->class_ = sites.front().class_;
}

// A route cell reached: on to the next waypoint, or found at the route's end.
std::uint32_t on_reached(Scene& scene, FoundingFleet& fleet, const TaskNotice& n) {
    if (!fleet.route()) return 0;
    const auto index = find_object(scene.objects, n.ship);
    const Route& route = *fleet.route();
    const auto k = waypoint_index(route, index_cell(scene, n.parameter));
    if (!k) return 0;
    const Cell ship_cell = index ? position_cell(scene.objects[*index]) : Cell{0, 0};
    bool ended = true;
    if (const auto next = next_waypoint(route, n.ship, *k)) {
        const Cell cell = route.waypoints[next->index];
        const std::int64_t i = signed_index(scene, cell);
        // Cell (0, 0) is a waypoint like any other.
        if (i >= 0 && i < std::int64_t{scene.width()} * scene.height()) {
            send_move(scene, n.ship, cell);
            if (set_ship_goal(*fleet.route_mut(), n.ship, ship_cell, cell, next->wrapped, 0))
                post_reached(scene, fleet, n.ship, cell_index(scene, cell));
            return 0;
        }
        // A next waypoint off the map ends the route only if its wrapped flag is set; otherwise
        // the ship gets no new goal.
        ended = next->wrapped;
    }
    if (!ended) return 0;
    if (set_ship_goal(*fleet.route_mut(), n.ship, ship_cell, no_cell, true, 0))
        post_reached(scene, fleet, n.ship, no_cell_index(scene));
    if (!fleet.found_block()) return 0;
    const FoundBlock copy = *fleet.found_block();
    const bool given = give_found_order(scene, copy, n.ship);
    auto& waiting = fleet.found_block_mut()->waiting;
    // A waiting ship's arrival returns 0 even if the founding order went out, so it does not hold
    // back the periodic pass. Only a ship that was not waiting counts as action.
    if (holds(waiting, n.ship)) {
        std::erase(waiting, n.ship);
        return 0;
    }
    return given ? 1 : 0;
}

} // namespace

void add_found_site(std::vector<FoundSite>& sites, const FoundSite& site) {
    const auto same = std::find_if(sites.begin(), sites.end(),
                                   [&](const FoundSite& s) { return s.area == site.area; });
    if (same != sites.end()) {
        if (*same == site) return;
        sites.erase(same);
    }
    sites.push_back(site);
}

FoundingStatus founding_status(const Scene& scene, const std::vector<ObjectId>& ships,
                               const std::optional<FoundBlock>& block) {
    // Tested before the ships, so a fleet that founded everything and then lost its ships still
    // reports detail 10 and not 1.
    if (block && block->done) return {501, 10};
    for (ObjectId id : ships)
        if (living_ship(scene, id) != nullptr) return {500, 0};
    return {501, 1};
}

std::uint32_t founding_type_of_code(std::uint8_t code) {
    switch (code) {
    case 1:
        return 50;
    case 2:
        return 52;
    case 3:
        return 53;
    case 4:
        return 54;
    // An unknown code such as 0 or 9 gives the same type as code 2, so the result is always one
    // that is_founding_type accepts.
    default:
        return 52;
    }
}

void start_founding(Scene& scene, FoundingFleet& fleet, std::uint32_t class_id,
                    const CellRect& area) {
    auto& block = fleet.found_block_mut();
    // A block already there keeps its other sites, but the new site becomes the current one at
    // once, ahead of those listed before it.
    if (!block) block = FoundBlock{0, {}, 0, false, {}, {}};
    block->class_ = class_id;
    block->area = area;
    block->third = -1;
    // One byte holds the types in use and matches the 8 bits on_founded reads from the notice.
    add_found_site(block->sites, {area, -1, static_cast<std::uint8_t>(class_id & 0xFFU)});
    for (ObjectId ship : std::vector<ObjectId>(fleet.ships()))
        assign_ship(scene, fleet, ship);
}

bool found_step_only_counts(FoundingFleet& fleet) {
    // At 100 the step still counts, at 101 the pass is due, provided there is a block to take a
    // site from.
    return !fleet.has_notices() && !(fleet.elapsed_mut() > 100 && fleet.found_block());
}

void fleet_found_step(Scene& scene, FoundingFleet& fleet) {
    if (found_step_only_counts(fleet)) {
        std::uint32_t& counter = fleet.elapsed_mut();
        counter = wrapping_add(counter, 1);
        return;
    }
    std::uint32_t acted = 0;
    if (fleet.has_notices()) {
        auto [players, classes, third] = fleet.behaviour();
        const std::vector<TaskNotice> notices = fleet.take_notices();
        for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
            if (!holds(fleet.ships(), it->ship)) continue;
            if (it->code == notice::party_landed) {
                // Not added to acted, so the pass below can still run in this same step.
                on_founded(scene, fleet, *it);
            } else if (it->code == notice::reached_cell) {
                acted = wrapping_add(acted, on_reached(scene, fleet, *it));
            } else if (it->code == notice::joined) {
                assign_ship(scene, fleet, it->ship);
                send_order(scene,
                           Order{Order::BehaviourCommand{it->ship, 1, players, classes, third}});
                acted = wrapping_add(acted, 1);
            }
        }
    }
    std::uint32_t& elapsed = fleet.elapsed_mut();
    if (acted == 0 && elapsed > 100 && fleet.found_block()) {
        elapsed = 0;
        for (ObjectId ship : std::vector<ObjectId>(fleet.ships())) {
            const Object* object = living_ship(scene, ship);
            if (object == nullptr) continue;
            if (object->ship->blow) send_order(scene, Order{Order::ClearBlow{ship}});
            // Ships under way or landing keep their task, and once the block is done no ship is
            // assigned.
            if (object->ship->move_state == MoveState::Still && !object->ship->landing &&
                !fleet.found_block()->done)
                assign_ship(scene, fleet, ship);
        }
    }
    std::uint32_t& counter = fleet.elapsed_mut();
    counter = wrapping_add(counter, 1);
}

void fleet_found_step(Scene& scene, HumanFound& found) {
    HumanFounding view{found};
    fleet_found_step(scene, view);
}

} // namespace saltmarch
