// Plain moves: a group of ships sent to one cell in formation, each to its own
// cell around it.

#include "game/scene/movement/group_orders.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

struct Unit {
    ObjectId ship = no_object;
    Cell cell{};
    bool plain = true;
};

// Ids that no longer resolve, or that name an object without a ship, are dropped. The result can
// therefore be shorter than ships, and cells must be paired with these units, never with the ids
// passed in.
std::vector<Unit> plain_move_units(const Scene& scene, const std::vector<ObjectId>& ships) {
    std::vector<Unit> units;
    for (ObjectId id : ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship) continue;
        units.push_back({id, position_cell(*object), !needs_clear_water(object->ship->kind)});
    }
    return units;
}

} // namespace

// Either grid may be null when no unit needs it. Mind the order: clear comes first here, but
// lay_out_formation takes plain first. A failed layout is passed on as its error, with no partial
// slots.
std::expected<std::vector<Cell>, FormationFailure>
plain_move_formation(const FieldGrid* clear, const FieldGrid* plain, std::int32_t width,
                     std::int32_t height, Cell target, const std::vector<FormationUnit>& units) {
    std::vector<FormationShip> ships;
    for (const FormationUnit& u : units)
        ships.push_back({u.cell, 0, static_cast<std::uint8_t>(u.big ? 1 : 0)});
    const FormationResult layout = lay_out_formation(plain, clear, width, height, target, ships);
    if (!layout) return std::unexpected(layout.error());
    return layout->slots;
}

// Returns how many ships were given a cell and an order. With no usable ship or a failed layout it
// returns 0 before touching slots or sending anything, which lets order_fleet_move fall back to
// another order.
std::size_t plain_move_targets(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                               std::int32_t y, std::vector<std::pair<ObjectId, Cell>>& slots) {
    const std::vector<Unit> units = plain_move_units(scene, ships);
    if (units.empty()) return 0;
    std::vector<Cell> cells;
    // A lone ship gets the target cell itself, with no grid built and no layout tried.
    if (units.size() == 1) {
        cells.push_back({x, y});
    } else {
        const SeaView sea = sea_view(scene);
        const bool any_big =
            std::any_of(units.begin(), units.end(), [](const Unit& u) { return !u.plain; });
        const bool any_plain =
            std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.plain; });
        // A grid is built only if some unit sails by it. The empty one is never read, because the
        // layout gets a null pointer in its place.
        const FieldGrid clear = any_big ? sea_grid(sea, true) : FieldGrid{};
        const FieldGrid plain = any_plain ? sea_grid(sea, false) : FieldGrid{};
        std::vector<FormationUnit> formation;
        for (const Unit& u : units)
            formation.push_back({u.cell, !u.plain});
        auto laid = plain_move_formation(any_big ? &clear : nullptr, any_plain ? &plain : nullptr,
                                         sea.width, sea.height, {x, y}, formation);
        if (!laid) return 0;
        cells = std::move(*laid);
    }
    const std::size_t n = std::min(units.size(), cells.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Slots are keyed by ship, so a repeated move overwrites instead of piling up. If slots
        // hold ships 4 and 7 and the units are 7 and 9, then 7 gets its new cell, 9 is appended
        // and 4 keeps its old entry.
        auto slot = std::find_if(slots.begin(), slots.end(),
                                 [&](const auto& s) { return s.first == units[i].ship; });
        if (slot != slots.end())
            slot->second = cells[i];
        else
            slots.push_back({units[i].ship, cells[i]});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = cell_point(cells[i]);
        send_order(scene, Order{Order::Move{units[i].ship, p.x, p.y}});
    }
    return n;
}

// Lays out the group's stored move again and sends its orders; 0 also means that the group has no
// plain move. The slots are taken out of the record for the work and put back whatever the count,
// so a failed layout loses none of them.
std::size_t plain_move_step(Scene& scene, std::size_t group) {
    HumanGroup& record = scene.groups.human_groups[group];
    if (!record.plain_move) return 0;
    const std::vector<ObjectId> ships = record.ships;
    std::vector<std::pair<ObjectId, Cell>> slots = std::move(record.plain_move->slots);
    record.plain_move->slots.clear();
    const Cell to = record.plain_move->to;
    const std::size_t count = plain_move_targets(scene, ships, to.x, to.y, slots);
    // The record is looked up again: the orders went to the outbox only.
    scene.groups.human_groups[group].plain_move->slots = std::move(slots);
    return count;
}

// Refuses only when none of the ships is living. Otherwise the move is stored on the ships' group,
// which is made if need be, and carried out at once.
Refusal order_fleet_move(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                         std::int32_t y) {
    const std::vector<ObjectId> living = living_ids(scene, ships);
    if (living.empty()) return refuse(texts::no_such_ship);
    std::optional<std::size_t> group = find_human_group(scene, living);
    if (group) {
        auto& move = scene.groups.human_groups[*group].plain_move;
        if (!move) move = PlainMove{};
        move->flags = 1;
    } else {
        // Settled before order_keep_group runs, so that it tells of the tasks the ships had when
        // the order came. A new group's flags are 0 if there was such a task and 1 if not.
        const bool other = find_gather_zone(scene, living) || find_human_attack(scene, living) ||
                           find_fleet_attack(scene, living) || find_human_guard(scene, living) ||
                           find_human_found(scene, living);
        order_keep_group(scene, living);
        group = find_human_group(scene, living);
        if (!group) return std::nullopt;
        scene.groups.human_groups[*group].plain_move = PlainMove{.flags = other ? 0 : 1};
    }
    PlainMove& move = *scene.groups.human_groups[*group].plain_move;
    move.made = scene.tick.ticks;
    move.to = {x, y};
    move.tol = 0;
    // Without a formation, each ship of the group that still exists is sent to the same target
    // point by MoveKeep.
    if (plain_move_step(scene, *group) == 0) {
        const Point p = cell_point({x, y});
        for (ObjectId id : scene.groups.human_groups[*group].ships)
            if (object_by_id(scene.objects, id) != nullptr)
                send_order(scene, Order{Order::MoveKeep{id, p.x, p.y}});
    }
    return std::nullopt;
}

} // namespace saltmarch
