/*
 * Puts a computer flotilla's current order into effect. apply_fleet_order switches the flotilla's
 * mode, then makes a gather zone or ends the one it had, and starts the guard, attack, docking or
 * treasure task, or sends the ships off one by one. For gathering, the base's ports and the
 * deposits in the area are ranked by the routes between them: a cost field is flooded from each
 * port's berth and every deposit is traced down it. The flooded fields are kept in the scene's
 * memos, and the zone is filed under the computer's side and the flotilla's index.
 */
#include "game/scene/computer/fleet_orders.hpp"

#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/docking.hpp"
#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/flotilla_block.hpp"
#include "game/scene/economy/candidate_sort.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/site_search.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::size_t most_deposits = 4;
// A route that leaves the area scores this, below every route inside it.
constexpr std::int32_t outside_route = -50000;

// Dock and Sell share mode 200; what tells them apart is the DockMode handed to start_docking.
// std::visit needs an overload for every kind of order, so a new kind without one here does not
// compile.
struct ModeOf {
    std::uint32_t operator()(const FleetOrder::None&) const { return 0; }
    std::uint32_t operator()(const FleetOrder::Move&) const { return 100; }
    std::uint32_t operator()(const FleetOrder::Guard&) const { return 110; }
    std::uint32_t operator()(const FleetOrder::Attack&) const { return 112; }
    std::uint32_t operator()(const FleetOrder::Gather&) const { return 120; }
    std::uint32_t operator()(const FleetOrder::Found&) const { return 140; }
    std::uint32_t operator()(const FleetOrder::Treasure&) const { return 190; }
    std::uint32_t operator()(const FleetOrder::Dock&) const { return 200; }
    std::uint32_t operator()(const FleetOrder::Sell&) const { return 200; }
};

// The same key makes the zone and later ends it, so the flotilla's index has to mean the same
// flotilla both times.
ZoneGroup owner_group(const Computer& computer, std::size_t flotilla) {
    return ZoneGroup{ZoneGroup::Computer{side_code(computer.owner), flotilla}};
}

// The kind of deposit object a resource is gathered from.
bool deposit_of(const Object& o, Resource resource) {
    // No default case; a value outside the three resources drops through to false and matches
    // nothing.
    switch (resource) {
    case Resource::Amber:
        return std::holds_alternative<ObjectKind::Amber>(o.kind.value);
    case Resource::Fish:
        return std::holds_alternative<ObjectKind::FishZone>(o.kind.value);
    case Resource::Leviathan:
        return std::holds_alternative<ObjectKind::WhaleZone>(o.kind.value);
    }
    return false;
}

bool any_deposit(const Object& o) {
    return deposit_of(o, Resource::Amber) || deposit_of(o, Resource::Fish) ||
           deposit_of(o, Resource::Leviathan);
}

// An Amber whose record has at least 8 fields is placed by its own cell, every other deposit by
// position_cell. DepositCells files objects under this cell, so its lookups must use the same one.
Cell deposit_cell(const Object& o) {
    if (std::holds_alternative<ObjectKind::Amber>(o.kind.value) && o.record.fields.size() >= 8)
        return o.cell;
    return position_cell(o);
}

// The first deposit object of every cell, in list order, found in one pass
// over the list and kept row by row: an area reads its deposits from it
// rather than asking each of its cells.
class DepositCells {
public:
    // The entries point into scene.objects, so the index must not outlive a change to that list.
    explicit DepositCells(const Scene& scene) {
        for (const Object& o : scene.objects)
            if (any_deposit(o)) first_.emplace_back(deposit_cell(o), &o);
        // Row by row, as an area is read; a cell's later deposits go after
        // its first and are dropped.
        std::stable_sort(first_.begin(), first_.end(), [](const Entry& a, const Entry& b) {
            return row_first(a.first, b.first);
        });
        // The sort is stable, so of equal cells the earliest in the object list survives. If an
        // Amber is listed before a FishZone on the same cell, the cell counts as Amber and a
        // search for Fish finds nothing there.
        first_.erase(std::unique(first_.begin(), first_.end(),
                                 [](const Entry& a, const Entry& b) { return a.first == b.first; }),
                     first_.end());
    }

    // The first deposit object at the cell, when it is of the resource's kind.
    const Object* at(Cell cell, Resource resource) const {
        // The binary search works only because the constructor sorted by this same row_first.
        const auto it =
            std::lower_bound(first_.begin(), first_.end(), cell,
                             [](const Entry& e, Cell c) { return row_first(e.first, c); });
        if (it == first_.end() || it->first != cell) return nullptr;
        return deposit_of(*it->second, resource) ? it->second : nullptr;
    }

    // The cells of columns x0 to x1 and rows y0 to y1 whose first deposit is
    // of the resource's kind, row by row.
    std::vector<Cell> cells_in(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                               Resource resource) const {
        // Both ends are included, and the bounds are 64-bit so that the caller's x + w cannot
        // overflow. Bounds that cross, as from an area one cell wide, give no cells.
        std::vector<Cell> cells;
        for (const auto& [cell, o] : first_)
            if (cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1 &&
                deposit_of(*o, resource))
                cells.push_back(cell);
        return cells;
    }

private:
    using Entry = std::pair<Cell, const Object*>;

    // Rows count before columns: (9, 2) comes before (0, 3).
    static bool row_first(Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

    std::vector<Entry> first_;
};

// The berth is both the cell the flood started from and the cell a trace must end on, so the two
// members belong together.
struct PortField {
    Cell berth{};
    std::vector<std::int16_t> cells;
};

// A port's cost field, flooded over the plain sea from its berth. It depends
// on the grid, the berth and the map's size alone, so one kept over the same
// grid is the one a new flood would write; the kept fields go whenever the
// grid's bytes differ.
std::vector<std::int16_t> port_field(const Scene& scene, const SeaGrid& plain, Cell berth,
                                     std::int32_t width, std::int32_t height) {
    auto& kept = scene.memos.port_fields;
    // Must come before the lookup: the key holds only berth and size, so a field flooded over
    // another grid would otherwise be found as a match.
    kept.over({std::as_bytes(std::span(plain))});
    const std::tuple<Cell, std::int32_t, std::int32_t> key{berth, width, height};
    if (const std::vector<std::int16_t>* field = kept.find(key)) return *field;
    // The search writes its costs into this copy; the plain grid has to stay as it was for the
    // next port's flood and for the byte comparison above.
    std::vector<std::int16_t> cells = plain;
    const WalkGrid grid{width, height, cells};
    walk_search(grid, CellRect::from_corners(0, 0, width - 1, height - 1), berth, {-1, -1},
                width + height, no_direction, 0);
    kept.keep(key, cells);
    return cells;
}

// Makes the zone in every case. Without a valid base, ports or an owned site the deposit list is
// simply empty; only the ranking is skipped.
void make_gather_zone_for(Scene& scene, Computer& computer, std::size_t flotilla,
                          const FleetOrder::Gather& gather) {
    const Flotilla& f = computer.flotillas[flotilla];
    const std::vector<ObjectId> ships = f.ships;
    const std::vector<ObjectId> ports = base_ports(scene, computer, flotilla);
    std::vector<DepositCandidate> deposits;
    if (f.base < computer.bases.size() && !ports.empty()) {
        // The ranking uses the owner of the base's site, not the computer's own side, so a site
        // that is gone or has no owner yields no deposits.
        const ComputerBase& base = computer.bases[static_cast<std::size_t>(f.base)];
        const Object* site = base.site ? object_by_id(scene.objects, *base.site) : nullptr;
        if (site != nullptr && site->owner)
            deposits = choose_gather_deposits(scene, *site->owner, ports, gather.area.cells,
                                              gather.resource);
    }
    new_gather_zone(scene, owner_group(computer, flotilla), ships, gather.area.cells,
                    gather.resource, 0, false, ports, deposits, false);
}

} // namespace

// Walks from the flotilla to its base, the base's site and that site's member list; a gap anywhere
// on the way gives an empty list. Only the building type is asked, so a busy port is returned too.
std::vector<ObjectId> base_ports(const Scene& scene, const Computer& computer,
                                 std::size_t flotilla) {
    const std::uint64_t base = computer.flotillas[flotilla].base;
    if (base >= computer.bases.size()) return {};
    const auto& site = computer.bases[static_cast<std::size_t>(base)].site;
    if (!site || ship_leaves_fleet(scene, *site)) return {};
    const auto members = scene.economy.towns.lists.find(*site);
    if (members == scene.economy.towns.lists.end()) return {};
    std::vector<ObjectId> ports;
    for (ObjectId id : members->second)
        if (const Object* o = object_by_id(scene.objects, id)) {
            const auto* b = std::get_if<ObjectKind::Building>(&o->kind.value);
            if (b != nullptr && b->type == 57) ports.push_back(id);
        }
    return ports;
}

// Collects the area's deposit cells, scores each by its best route to a port, sorts them and
// returns the first few. A route's score is the sum of the site scores of the cells it crosses.
std::vector<DepositCandidate> choose_gather_deposits(const Scene& scene, Side owner,
                                                     const std::vector<ObjectId>& ports,
                                                     const CellRect& area, Resource resource) {
    const auto [x, y, w, h] = area;
    const auto width = static_cast<std::int32_t>(scene.width());
    const auto height = static_cast<std::int32_t>(scene.height());
    const DepositCells deposits_here(scene);
    // The area's last column and row hold no candidate; cells off the map
    // hold no deposit.
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w - 2, width - 1);
    // With y = 10 and h = 5 the area covers rows 10 to 14, but the limit is 10 + 5 − 2 = 13.
    // Routes are judged by in_area, which does include row 14.
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h - 2, height - 1);
    const std::vector<Cell> candidates =
        deposits_here.cells_in(std::max(x, 0), std::max(y, 0), x1, y1, resource);
    // The scores and the port fields only rank candidates, and reading them
    // changes nothing: an area without a deposit skips them.
    if (candidates.empty()) return {};
    const std::vector<std::int32_t> scores = search_sites(
        scene, static_cast<std::uint8_t>(owner.nation), static_cast<std::uint8_t>(owner.player),
        fleet_order_profile, {x, y, w, h}, x, [](std::int32_t, std::int32_t) { return false; });
    const SeaView sea = sea_view(scene);
    const SeaGrid plain = sea_grid_alt(sea);
    // The computer players' cost fields in front of buildings and their
    // traces down them are these: each port's field flooded from its quay
    // cell, and a candidate's route to the port the trace down that field.
    std::vector<PortField> fields;
    for (ObjectId id : ports) {
        const Object* o = object_by_id(scene.objects, id);
        if (o == nullptr) continue;
        const auto berth = quay_cell(*o);
        // A berth off the map (a port on the edge facing out) has no field.
        if (!berth || berth->x < 0 || berth->y < 0 || berth->x >= width || berth->y >= height)
            continue;
        // A port without a usable berth has been passed over by now, so there may be fewer fields
        // than ports, or none.
        fields.push_back({*berth, port_field(scene, plain, *berth, width, height)});
    }
    const auto in_area = [&](Cell c) {
        return c.x >= x && std::int64_t{c.x} < std::int64_t{x} + w && c.y >= y &&
               std::int64_t{c.y} < std::int64_t{y} + h;
    };
    // Scores lie row by row: on a map 100 wide, (5, 2) reads index 205. The check on x matters
    // because (100, 2) would otherwise read index 300, which is (0, 3). Cells off the map add 0.
    const auto score_at = [&](Cell c) -> std::int64_t {
        const std::int64_t i = std::int64_t{c.y} * width + c.x;
        return c.x >= 0 && c.y >= 0 && c.x < width && i < std::int64_t(scores.size())
                   ? scores[static_cast<std::size_t>(i)]
                   : 0;
    };
    std::vector<RankedRecord> records;
    for (const Cell cell : candidates) {
        std::optional<std::pair<std::int32_t, std::int32_t>> best; // (length, score)
        for (PortField& field : fields) {
            const WalkGrid grid{width, height, field.cells};
            WalkPath path;
            // A deposit on the berth itself needs no trace and keeps an empty path: length 0, sum
            // 0, inside the area. When the trace fails, this port is left out for this deposit.
            if (cell != field.berth && !trace_down(grid, cell, field.berth, no_direction, path))
                continue;
            std::int64_t sum = 0;
            bool inside = true;
            for (const WalkStep& step : path) {
                // One step outside the area marks the whole route as outside; the sum is still
                // added up but no longer used.
                inside = inside && in_area(Cell{step.x, step.y});
                sum += score_at(Cell{step.x, step.y});
            }
            const auto length = static_cast<std::int32_t>(path.size());
            // Inside routes are held at −49999 or more, so that even the worst of them beats one
            // that leaves the area: a sum of −70000 becomes −49999, against −50000 for outside.
            const std::int32_t score =
                inside ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                             sum, outside_route + 1, std::numeric_limits<std::int32_t>::max()))
                       : outside_route;
            // The higher score wins, then the shorter route; on a full tie the port listed earlier
            // stays.
            if (!best || score > best->second || (score == best->second && length < best->first))
                best = std::pair{length, score};
        }
        // A deposit that no port's field leads to stays in the list with length 0 and score 0.
        const auto [length, score] = best.value_or(std::pair{0, 0});
        records.push_back({cell.x, cell.y, 0, length, score});
    }
    sort_ranked_records(records);
    std::vector<DepositCandidate> deposits;
    for (std::size_t k = 0; k < records.size() && k < most_deposits; ++k) {
        const Cell cell{records[k][0], records[k][1]};
        // The cells came from this same index for this same resource, so the lookup finds the
        // object again and supplies the id that the record does not carry.
        if (const Object* o = deposits_here.at(cell, resource))
            deposits.push_back({o->id, cell.x, cell.y});
    }
    return deposits;
}

// Sets up the dock block, picks a target, resets a record for every living ship and then moves the
// flotilla into its zone. An existing block is reused, and records of ships no longer in the
// flotilla stay in it.
void start_docking(Scene& scene, Computer& computer, std::size_t flotilla, DockMode mode) {
    Flotilla& f = computer.flotillas[flotilla];
    if (!f.dock_block) f.dock_block = DockBlock{};
    DockBlock& b = *f.dock_block;
    b.dock = no_object;
    b.hand = static_cast<std::int32_t>(computer.manager & 0xFFFFFFFFU);
    b.area = f.zone;
    b.mode = mode;
    flotilla_pick_target(scene, computer, flotilla);
    std::size_t after_first = 0;
    // Flotilla and block are looked up afresh from here on rather than through f and b, since the
    // call above was given the whole computer to work on.
    for (ObjectId id : std::vector<ObjectId>(computer.flotillas[flotilla].ships)) {
        if (object_by_id(scene.objects, id) == nullptr) continue;
        auto& ships = computer.flotillas[flotilla].dock_block->ships;
        auto it = std::find_if(ships.begin(), ships.end(),
                               [&](const DockRec& r) { return r.ship == id; });
        if (it == ships.end()) it = ships.insert(ships.end(), DockRec{});
        *it = DockRec{id, no_object, 0, 0, 0, DockShipState::Waiting};
        // Counts ships whose record is not the first. With a new block, three ships give 2 and the
        // formation moves; a lone ship gives 0 and is left where it is.
        if (it != ships.begin()) ++after_first;
    }
    if (after_first == 0) return;
    const std::int32_t c = first_open_cell_in(scene, computer.flotillas[flotilla].dock_block->area);
    // At least 1, so the division below holds on an empty map. On a map 100 wide, c = 205 gives
    // the cell (5, 2).
    const std::int32_t width = std::max<std::int32_t>(static_cast<std::int32_t>(scene.width()), 1);
    // −1 gives (−1, 0), which the formation refuses: nothing moves.
    flotilla_move_to(scene, computer.flotillas, flotilla, {c % width, c / width});
}

// Expects a valid flotilla index. A None order leaves the mode alone but still ends the gather
// zone; a Found order gets its mode and has its gather zone ended, and no task is started here.
void apply_fleet_order(Scene& scene, Computer& computer, std::size_t flotilla) {
    assert(flotilla < computer.flotillas.size());
    // Works on a copy, so the pointers taken from it below stay good whatever the calls do to the
    // flotilla.
    const FleetOrder order = computer.flotillas[flotilla].order;
    if (!std::holds_alternative<FleetOrder::None>(order.value))
        set_flotilla_block(scene, computer.flotillas, flotilla, std::visit(ModeOf{}, order.value));
    // Must return before the zone is ended below, or the zone just made would go at once, as both
    // use the same key.
    if (const auto* gather = std::get_if<FleetOrder::Gather>(&order.value)) {
        make_gather_zone_for(scene, computer, flotilla, *gather);
        return;
    }
    end_gather_zone_of(scene, owner_group(computer, flotilla));
    Flotilla& f = computer.flotillas[flotilla];
    if (std::holds_alternative<FleetOrder::Guard>(order.value)) {
        // Bit 0 stands for task 7 and bit 16 for difficulty 0; both together give 0x10001.
        const std::uint32_t flags =
            (f.task == 7 ? 1U : 0U) + (computer.difficulty == 0 ? 0x10000U : 0U);
        FlotillaGuarding view{FlotillaRef{computer, flotilla}};
        start_guard(scene, view, f.home, f.zone, flags, 3);
    } else if (std::holds_alternative<FleetOrder::Attack>(order.value)) {
        FlotillaZone view{FlotillaRef{computer, flotilla}};
        retarget_zone_attack(scene, view);
    } else if (std::holds_alternative<FleetOrder::Dock>(order.value)) {
        start_docking(scene, computer, flotilla, DockMode::Dock);
    } else if (std::holds_alternative<FleetOrder::Sell>(order.value)) {
        start_docking(scene, computer, flotilla, DockMode::Sell);
    } else if (const auto* treasure = std::get_if<FleetOrder::Treasure>(&order.value)) {
        const std::vector<ObjectId> ports = base_ports(scene, computer, flotilla);
        FlotillaTreasure view{FlotillaRef{computer, flotilla}};
        // All 32 kind bits are set, so no kind below 32 is refused. The port list is passed even
        // when empty, and an empty list does not set off the search of the whole map that
        // std::nullopt would.
        start_treasure_hunt(scene, view, treasure->area.cells, 0xFFFFFFFFU, ports, std::nullopt);
    } else if (const auto* move = std::get_if<FleetOrder::Move>(&order.value)) {
        // Loops over a copy, as the moves work on the scene while the list is being read; ids
        // without an object are skipped.
        for (ObjectId id : std::vector<ObjectId>(f.ships))
            if (object_by_id(scene.objects, id) != nullptr) send_move(scene, id, move->to);
    }
}

} // namespace saltmarch
