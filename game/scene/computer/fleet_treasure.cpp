/*
 * Runs a fleet's treasure hunt: the ships go for one treasure, and once a ship has it aboard that
 * ship sails to a port while the others follow it. start_treasure_hunt fills the fleet's treasure
 * block with area, kinds, ports and targets and sends the ships out. After that
 * fleet_treasure_step is called again and again; it answers notices about ships that joined, left
 * or took cargo, and from time to time sets idle ships going again. The block's ship records,
 * which say who is seeking, carrying or escorting, are the state all these steps share.
 */
#include "game/scene/computer/fleet_treasure.hpp"

#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/order.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <tuple>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint32_t port_type = 57;
constexpr std::uint32_t barbarian_port_type = 64;

bool is_barbarian_port(const Object& o) {
    return barbarian_number(o) == barbarian_port_type;
}

// A busy port does not count as open, so the same building can serve at one time and not at
// another.
bool is_open_port(const Object& o) {
    return building_number(o) == port_type && !building_busy(o);
}

// Ports and barbarian havens stand on a cell of their own.
bool port_like(const Object& o) {
    // Barbarian buildings are judged by their own number and may be busy; those of any other owner
    // must be open ports.
    if (!is_building_like(o)) return false;
    if (o.owner == barbarian_side) return is_barbarian_port(o);
    return is_open_port(o);
}

// Multiplied in 64 bits, row by row: on a map 100 wide, (5, 2) is 205.
std::int32_t index_of(const Scene& scene, Cell cell) {
    return static_cast<std::int32_t>(std::int64_t{cell.y} * scene.width() + cell.x);
}

// Undoes index_of for cells on the map: 205 on a width of 100 gives (5, 2). The width is taken as
// at least 1 to keep the division valid.
Cell cell_of_index(const Scene& scene, std::int32_t index) {
    const std::int32_t w = std::max<std::int32_t>(static_cast<std::int32_t>(scene.width()), 1);
    return {index % w, index / w};
}

// Creates the block on first use. Code that goes through here may rely on it afterwards; code
// reading treasure_block() directly has to check it first or know that this has run.
TreasureBlock& block_of(TreasureFleet& fleet) {
    auto& block = fleet.treasure_block_mut();
    if (!block) block = TreasureBlock{};
    return *block;
}

// Keeps one record per ship. A known ship's record is replaced whole and keeps its place, a new
// one goes to the end, which may move the list and leave pointers from record_of or first_carrier
// dangling.
void write_record(TreasureFleet& fleet, const TreasureRec& rec) {
    auto& ships = block_of(fleet).ships;
    const auto it = std::find_if(ships.begin(), ships.end(),
                                 [&](const TreasureRec& r) { return r.ship == rec.ship; });
    if (it != ships.end())
        *it = rec;
    else
        ships.push_back(rec);
}

const TreasureRec* record_of(const TreasureBlock& block, ObjectId ship) {
    const auto it = std::find_if(block.ships.begin(), block.ships.end(),
                                 [&](const TreasureRec& r) { return r.ship == ship; });
    return it == block.ships.end() ? nullptr : &*it;
}

// With several carriers, the one whose record stands first is the one newcomers and idle ships
// follow.
const TreasureRec* first_carrier(const TreasureBlock& block) {
    const auto it = std::find_if(block.ships.begin(), block.ships.end(), [](const TreasureRec& r) {
        return r.state == HuntState::Carrying;
    });
    return it == block.ships.end() ? nullptr : &*it;
}

// Adds ports to the block from one of three sources: the given candidates, the fleet's home sites,
// or, when the home sites yield none, the whole map. It updates and appends but removes nothing;
// bring_treasure_home does the weeding.
void collect_treasure_ports(Scene& scene, TreasureFleet& fleet,
                            const std::optional<std::vector<ObjectId>>& candidates) {
    std::vector<std::size_t> kept;
    if (candidates) {
        for (ObjectId id : *candidates)
            if (const auto i = find_object(scene.objects, id); i && port_like(scene.objects[*i]))
                kept.push_back(*i);
    } else {
        const bool barbarian = fleet.owner() == barbarian_side;
        for (ObjectId site : fleet.home_sites(scene)) {
            const auto i = find_object(scene.objects, site);
            if (!i) continue;
            const Object& o = scene.objects[*i];
            // For a barbarian fleet the home sites are themselves the ports, so no member list is
            // read.
            if (barbarian) {
                if (is_barbarian_port(o) && is_building_like(o)) kept.push_back(*i);
                continue;
            }
            const auto type = building_number(o);
            if (type != 50U && type != 51U) continue;
            // Busy ports are taken here as well; whether a port is open is checked when a ship is
            // about to sail home.
            for (ObjectId member : settlement_members(scene, site))
                if (const auto m = find_object(scene.objects, member);
                    m && building_number(scene.objects[*m]) == port_type &&
                    is_building_like(scene.objects[*m]))
                    kept.push_back(*m);
        }
        // Reached only without a candidate list. Besides the fleet's own open ports it takes in
        // barbarian ones.
        if (kept.empty()) {
            for (std::size_t i = 0; i < scene.objects.size(); ++i) {
                const Object& o = scene.objects[i];
                if (!o.owner || !is_building_like(o)) continue;
                if ((o.owner == fleet.owner() && is_open_port(o)) ||
                    (o.owner == barbarian_side && is_barbarian_port(o)))
                    kept.push_back(i);
            }
            // Puts the ports in map order, row by row; the order counts later, as the earlier port
            // wins a tie.
            std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
                return index_of(scene, scene.objects[a].cell) <
                       index_of(scene, scene.objects[b].cell);
            });
        }
    }
    auto& ports = block_of(fleet).ports;
    // The entries are indices into scene.objects, which stay valid because only the fleet's block
    // is written here.
    for (std::size_t i : kept) {
        const Object& o = scene.objects[i];
        const std::int32_t cell = index_of(scene, o.cell);
        const auto it = std::find_if(ports.begin(), ports.end(),
                                     [&](const auto& p) { return p.first == o.id; });
        if (it != ports.end())
            it->second = cell;
        else
            ports.emplace_back(o.id, cell);
    }
}

// The treasures of the rectangle written into the targets, one per cell;
// with first_only the position (plus 1) of the first written.
std::int32_t collect_treasure_targets(Scene& scene, TreasureFleet& fleet, const CellRect& rect,
                                      bool first_only) {
    const auto [x, y, w, h] = rect;
    const std::int64_t width = scene.width();
    const std::int64_t height = scene.height();
    // A rectangle that starts off the map gives nothing at all, whereas one that runs over the far
    // edge is cut: x = 98 and w = 5 on a map 100 wide leave columns 98 and 99.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::int64_t x1 = std::min(width, std::int64_t{x} + w);
    const std::int64_t y1 = std::min(height, std::int64_t{y} + h);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::size_t>> found;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (!std::holds_alternative<ObjectKind::Treasure>(scene.objects[i].kind.value)) continue;
        const Cell c = object_cell(scene.objects, i);
        if (c.x >= x && c.x < x1 && c.y >= y && c.y < y1) found.emplace_back(c.y, c.x, i);
    }
    // Stable, so treasures on the same cell stay in object-list order and the first listed stands
    // for the cell.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    TreasureBlock& block = block_of(fleet);
    std::int32_t written = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        auto [cy, cx, i] = found[k];
        // Compares with the entry before it even if that one was refused, so a second treasure on
        // a cell is not tried when the first is of an unwanted kind.
        if (k > 0 && std::get<0>(found[k - 1]) == cy && std::get<1>(found[k - 1]) == cx) continue;
        const Object& o = scene.objects[i];
        const std::uint32_t kind = o.treasure ? o.treasure->kind : 0U;
        // Kinds are bits of a 32-bit mask: a mask of 5 accepts kinds 0 and 2. The test for 32 must
        // come first, since a shift that wide is undefined. A treasure without details counts as
        // kind 0.
        if (kind >= 32 || ((block.kinds >> kind) & 1U) == 0) continue;
        const TreasureTarget target{o.id, kind, index_of(scene, {cx, cy})};
        auto& targets = block.targets;
        auto it = std::find_if(targets.begin(), targets.end(),
                               [&](const TreasureTarget& t) { return t.id == o.id; });
        if (it != targets.end())
            *it = target;
        else
            it = targets.insert(targets.end(), target);
        ++written;
        // One more than the index, so that 0 can mean none found: the target at index 2 gives 3,
        // and the caller takes the 1 off again.
        if (first_only) return static_cast<std::int32_t>(it - targets.begin()) + 1;
    }
    // Counts targets that were already listed and merely rewritten as well as new ones.
    return written;
}

// Ships being built, landing, selling or held by a hunt are not free. A loading run rules a ship
// out only once it is past the Hook stage.
bool free_for_treasure(const Ship& ship) {
    if (ship.build || ship.landing) return false;
    if (ship.task && std::holds_alternative<Task::Sell>(ship.task->value)) return false;
    if (ship.hunt && ship.hunt->held) return false;
    return !(ship.load_run && ship.load_run->stage != LoadRunStage::Hook);
}

bool has_room(const Ship& ship) {
    // The count must be below the class's rooms, so a class with no rooms has none to offer even
    // when empty.
    return ship.treasures.size() < class_facts(ship.kind).treasure_rooms;
}

// Sends every ship of the fleet: those that are free and have room are told to take the treasure,
// the others just sail to its cell. With five ships, two of them full, three get the take order,
// two a move, and the result is 5.
std::uint32_t send_to_treasure(Scene& scene, TreasureFleet& fleet, TreasureTarget target) {
    std::uint32_t count = 0;
    for (ObjectId id : fleet.ships(scene)) {
        // The take below may change the object list: found again each time.
        const auto i = find_object(scene.objects, id);
        if (!i || !scene.objects[*i].ship) continue;
        const Ship& ship = *scene.objects[*i].ship;
        // Decided before any order goes out, because ship refers into the object list that the
        // take may change.
        const bool take = free_for_treasure(ship) && has_room(ship);
        const Cell at = object_cell(scene.objects, *i);
        // A ship that cannot take is recorded with no target and kind 0, though it still seeks the
        // same cell.
        write_record(fleet, {id, at.x, at.y, take ? target.id : no_object, target.cell,
                             HuntState::Seeking, take ? target.kind : 0U});
        if (take)
            (void)order_take(scene, id, target.id);
        else
            send_move(scene, id, cell_of_index(scene, target.cell));
        count = wrapping_add(count, 1);
    }
    return count;
}

void escort_ship(Scene& scene, TreasureFleet& fleet, ObjectId ship, ObjectId escorted,
                 std::int32_t x, std::int32_t y) {
    // In an escort's record the target field holds the ship it follows, and the cell index is −1.
    write_record(fleet, {ship, x, y, escorted, -1, HuntState::Escorting, 0});
    send_order(scene, Order{Order::Follow{ship, escorted, 1}});
}

// The port must still exist on the cell that was noted, belong to the fleet's side and be open, or
// be a barbarian port for a barbarian fleet. This also drops the barbarian ports that the search
// of the whole map gave to other fleets.
bool port_still_serves(const Scene& scene, Side owner, const std::pair<ObjectId, std::int32_t>& p) {
    const Object* o = object_by_id(scene.objects, p.first);
    if (o == nullptr || !is_building_like(*o) || index_of(scene, o->cell) != p.second ||
        o->owner != owner)
        return false;
    return owner == barbarian_side ? is_barbarian_port(*o) : is_open_port(*o);
}

// Refreshes and weeds the port list, picks the best port by water and sends the ship there to
// unload. Returns false, with no record or order written, if the ship is gone or no port is left.
bool bring_treasure_home(Scene& scene, TreasureFleet& fleet, ObjectId ship) {
    collect_treasure_ports(scene, fleet, std::nullopt);
    if (auto& block = fleet.treasure_block_mut())
        std::erase_if(block->ports,
                      [&](const auto& p) { return !port_still_serves(scene, fleet.owner(), p); });
    const auto i = find_object(scene.objects, ship);
    if (!i || !scene.objects[*i].ship) return false;
    const Object& o = scene.objects[*i];
    const Cell at = position_cell(o);
    const auto reach = water_reach(scene, at.x, at.y, needs_clear_water(o.ship->kind), 5000);
    // Reads 0 when there is no reach or the index lies outside it, so every lookup below has a
    // value.
    const auto value = [&](std::int64_t index) -> std::int32_t {
        if (!reach || index < 0 || index >= std::int64_t(reach->size())) return 0;
        return (*reach)[static_cast<std::size_t>(index)];
    };
    const std::int32_t here = in_map(scene, at.x, at.y) ? value(index_of(scene, at)) : 0;
    std::optional<ObjectId> best;
    std::int64_t bound = 100000;
    // The block is sure to exist, as collecting the ports above creates it.
    for (const auto& [port, cell] : fleet.treasure_block()->ports) {
        const std::int64_t d = std::int64_t{here} - value(cell);
        // The smallest difference wins: with here at 900 and ports reading 400 and 700, the
        // differences are 500 and 200 and the second is chosen. Equal ones keep the port listed
        // first.
        if (d < bound) {
            bound = d;
            best = port;
        }
    }
    if (!best) return false;
    // The carrier's record replaces its seeking one; its target field now holds the port instead
    // of a treasure.
    write_record(fleet, {ship, -1, -1, *best, -1, HuntState::Carrying, 0});
    send_order(scene, Order{Order::Unload{ship, *best, 90}});
    return true;
}

// A sending replaces the count of what was done so far; an escort adds one.
void on_joined(Scene& scene, TreasureFleet& fleet, ObjectId ship, std::uint32_t& acted) {
    // A newcomer escorts the carrier if there is one. Otherwise the area is searched again and the
    // whole fleet, not just the newcomer, is sent to the first target; without any ship records
    // nothing happens.
    const auto& block = fleet.treasure_block();
    if (!block) return;
    if (const TreasureRec* carrier = first_carrier(*block)) {
        escort_ship(scene, fleet, ship, carrier->ship, -1, -1);
        acted = wrapping_add(acted, 1);
        return;
    }
    if (block->ships.empty()) return;
    const std::int32_t n = collect_treasure_targets(scene, fleet, block->area, false);
    const auto& targets = fleet.treasure_block()->targets;
    if (n > 0 && !targets.empty()) acted = send_to_treasure(scene, fleet, targets.front());
}

void on_taken_away(Scene& scene, TreasureFleet& fleet, ObjectId ship, std::uint32_t& acted) {
    auto& block = fleet.treasure_block_mut();
    if (!block) return;
    const auto it = std::find_if(block->ships.begin(), block->ships.end(),
                                 [&](const TreasureRec& r) { return r.ship == ship; });
    if (it == block->ships.end()) return;
    // Read before the erase, which leaves the iterator invalid.
    const bool carried = it->state == HuntState::Carrying;
    block->ships.erase(it);
    const Object* o = object_by_id(scene.objects, ship);
    if (!carried || o == nullptr) return;
    const Cell at = position_cell(*o);
    // A square of 5 by 5 cells with the ship in the middle: for a ship at (10, 10), columns and
    // rows 8 to 12. It is searched only if the ship was carrying and still exists.
    const CellRect around =
        CellRect::from_size(static_cast<std::int32_t>(std::int64_t{at.x} - 2),
                            static_cast<std::int32_t>(std::int64_t{at.y} - 2), 5, 5);
    const std::int32_t m = collect_treasure_targets(scene, fleet, around, true);
    if (m < 1) {
        block_of(fleet).status = HuntStatus::NoneFound;
        return;
    }
    // Copied out, with the 1 taken off the position to get the index.
    const TreasureTarget target = fleet.treasure_block()->targets[static_cast<std::size_t>(m - 1)];
    acted = send_to_treasure(scene, fleet, target);
}

// Sends the ship home and turns the others into its escorts, except those carrying something
// themselves. Returns the ships given orders: with four records, one of them another carrier, that
// is two escorts and the ship itself, 3. Without a port it returns 0 and nobody is redirected.
std::uint32_t on_taken_aboard(Scene& scene, TreasureFleet& fleet, ObjectId ship) {
    if (!bring_treasure_home(scene, fleet, ship)) return 0;
    const Object* carrier = object_by_id(scene.objects, ship);
    const Cell at = carrier != nullptr ? position_cell(*carrier) : Cell{-1, -1};
    std::uint32_t escorts = 0;
    // Loops over a copy, because escort_ship writes to the same list.
    for (const TreasureRec& rec : std::vector<TreasureRec>(fleet.treasure_block()->ships)) {
        if (rec.ship == ship || rec.state == HuntState::Carrying) continue;
        escort_ship(scene, fleet, rec.ship, ship, at.x, at.y);
        escorts = wrapping_add(escorts, 1);
    }
    return wrapping_add(escorts, 1);
}

void periodic_pass(Scene& scene, TreasureFleet& fleet) {
    // The step adds 1 afterwards, so counting resumes at 1 and, with no notices between, the next
    // pass comes 91 steps later.
    fleet.elapsed_mut() = 0;
    for (ObjectId id : fleet.ships(scene)) {
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr || !o->ship) continue;
        if (o->ship->blow) send_order(scene, Order{Order::ClearBlow{id}});
        const auto& block = fleet.treasure_block();
        // Only ships in the default move state are given something new, so those under way are not
        // disturbed. Clearing the blow above applies to all ships, with or without a hunt.
        if (o->ship->move_state != MoveState{} || !block || block->ships.empty()) continue;
        const TreasureRec* own = record_of(*block, id);
        if (own == nullptr) continue;
        // A carrier lying idle with its cargo still aboard gets a port chosen afresh, which covers
        // a port that has since closed or changed hands.
        if (own->state == HuntState::Carrying && !o->ship->treasures.empty()) {
            bring_treasure_home(scene, fleet, id);
        } else if (const TreasureRec* carrier = first_carrier(*block)) {
            escort_ship(scene, fleet, id, carrier->ship, -1, -1);
        }
    }
}

} // namespace

// Can be called on a fleet that already has a block: area, kinds, manager and status are replaced,
// while its ship records, ports and targets are kept and added to.
void start_treasure_hunt(Scene& scene, TreasureFleet& fleet, const CellRect& area,
                         std::uint32_t kinds, const std::optional<std::vector<ObjectId>>& ports,
                         std::optional<std::uint64_t> manager) {
    TreasureBlock& block = block_of(fleet);
    block.area = area;
    // Has to be set before the targets are collected, as the search tests each treasure against
    // it.
    block.kinds = kinds;
    block.manager = manager;
    block.status = HuntStatus::Hunting;
    collect_treasure_ports(scene, fleet, ports);
    const std::int32_t n = collect_treasure_targets(scene, fleet, area, false);
    if (n <= 0) {
        block_of(fleet).status = HuntStatus::NoneFound;
        return;
    }
    const auto& targets = fleet.treasure_block()->targets;
    if (!targets.empty()) send_to_treasure(scene, fleet, targets.front());
}

bool treasure_step_only_counts(TreasureFleet& fleet) {
    // True while there are no notices and no pass is due. A fleet without a block stays in this
    // state however far the counter has run.
    return !fleet.has_notices() && !(fleet.elapsed_mut() > 90 && fleet.treasure_block());
}

// Either just counts, or handles the notices and then perhaps the periodic pass. Both ways the
// counter goes up by exactly one per call.
void fleet_treasure_step(Scene& scene, TreasureFleet& fleet) {
    if (treasure_step_only_counts(fleet)) {
        std::uint32_t& counter = fleet.elapsed_mut();
        counter = wrapping_add(counter, 1);
        return;
    }
    std::uint32_t acted = 0;
    if (fleet.has_notices()) {
        const BehaviourValue b = fleet.behaviour();
        const std::vector<TaskNotice> notices = fleet.take_notices();
        // Notices are handled from the last in the list to the first.
        for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
            const ObjectId ship = it->ship;
            switch (it->code) {
            case notice::joined:
                // The ship may have left the fleet again since the notice was written.
                if (!holds(fleet.ships(scene), ship)) break;
                on_joined(scene, fleet, ship, acted);
                // Sent after on_joined, so the newcomer gets the fleet's behaviour whether or not
                // it was given a place in the hunt.
                send_order(scene, Order{Order::BehaviourCommand{ship, 1, b[0], b[1], b[2]}});
                break;
            case notice::taken_away:
                on_taken_away(scene, fleet, ship, acted);
                break;
            case notice::cargo_taken: {
                const Object* o = object_by_id(scene.objects, ship);
                if (o == nullptr || !o->ship || !holds(fleet.ships(scene), ship)) break;
                acted = wrapping_add(acted, on_taken_aboard(scene, fleet, ship));
                break;
            }
            case notice::treasure_used:
                block_of(fleet).status = HuntStatus::TakenUndelivered;
                break;
            default:
                break;
            }
        }
    }
    // Skipped when the notices have already led to orders, which the pass could overrule. The
    // counter then stays above 90, so the pass is still due on the next step.
    if (acted == 0 && fleet.elapsed_mut() > 90 && fleet.treasure_block())
        periodic_pass(scene, fleet);
    std::uint32_t& counter = fleet.elapsed_mut();
    counter = wrapping_add(counter, 1);
}

} // namespace saltmarch
