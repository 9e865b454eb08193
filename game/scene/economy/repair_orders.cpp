/*
 * Turns repair orders into state that later ticks work from. A ship gets a Repair task and a route
 * to the cell in front of the dock; a building gets its id on scene.orders.mending, with a record
 * of the tick and hull percent it started from. order_mend passes a settlement's order to
 * order_town_mend, which asks building_repair_bar whether the target may be mended, while
 * order_self_mend goes without that test. Both ways end in start_mend, which also lists a fort's
 * pieces through fort_damage. A handler returns nothing when it accepts and a refusal otherwise.
 */
#include "game/scene/economy/repair_orders.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

constexpr std::array<std::string_view, 3> fort_sounds{"re_o2a", "re_o4a", "re_o6a"};

// How far a cell lies outside the two cells a settlement covers on one axis:
// 0 from s to s + 1, growing on either side. Taken in 64 bits.
std::int64_t axis_gap(std::int32_t target, std::int32_t site) {
    std::int64_t t = target;
    std::int64_t s = site;
    // With the site at 10, targets 10 and 11 give 0, 9 gives 1 and 14 gives 3.
    return std::max({t - s - 1, s - t, std::int64_t{0}});
}

// Appends without looking for a duplicate, so callers ask in_mending first. An object with no
// combat part is still listed, but gets neither a step record nor a list of pieces.
void start_mend(Scene& scene, ObjectId id) {
    scene.orders.mending.push_back(id);
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].combat) return;
    scene.orders.mend_steps[id] = {scene.tick.ticks,
                                   hull_percent_of(*scene.objects[*index].combat)};
    fort_damage(scene, *index);
}

} // namespace

std::uint32_t hull_percent_of(const Combatant& combat) {
    // The floor of 1 keeps a maximum of 0 from dividing by zero. A hull of 150 out of 200 gives
    // 75.
    float percent = combat.hull / std::max(combat.max_hull, 1.0F) * 100.0F;
    return saturating_cast<std::uint32_t>(std::clamp(percent, 0.0F, 100.0F));
}

std::optional<std::uint8_t> next_damaged(const ArmsConditions& lists) {
    // The first hit wins, not the lowest: lists of {100, 80} and {40} give 80.
    for (const auto& list : lists)
        for (std::uint8_t condition : list)
            if (condition < 100) return condition;
    return std::nullopt;
}

Refusal order_repair(Scene& scene, ObjectId ship_id, ObjectId dock_id, bool sell) {
    std::optional<std::size_t> index = find_object(scene.objects, ship_id);
    if (!index) return refuse(texts::no_such_ship);
    std::optional<std::size_t> dock_index = find_object(scene.objects, dock_id);
    if (!dock_index) return refuse(texts::choose_dock);
    const Object& dock = scene.objects[*dock_index];
    if (is_building_like(dock) && !dock.combat && !dock.owner) return refuse("");
    std::optional<std::uint32_t> type = building_kind_of(dock);
    if (!type || !is_yard(*type)) return refuse(texts::choose_dock);
    const Object& object = scene.objects[*index];
    if (dock.owner != object.owner) return refuse(texts::choose_dock);
    if (under_construction(scene, dock_id)) return refuse(texts::choose_dock);
    if (!object.combat) return refuse(texts::not_a_ship);
    // A sale goes through undamaged; a repair needs a piece below 100 or a hull below its maximum.
    if (!sell && !next_damaged(ship_arms_conditions(object)) &&
        !(object.combat->hull < object.combat->max_hull))
        return refuse(texts::needs_no_repair);
    std::optional<Cell> front = building_front_cell(scene.objects, *dock_index);
    if (!front) return refuse(texts::choose_dock);
    std::optional<PlannedRoute> route =
        route_to_cell(scene, *index, cell_centre(front->x), cell_centre(front->y));
    if (!route) return refuse(texts::cannot_reach_dock);
    // Found again after the route is planned, so the writes below don't rest on a position taken
    // before that call. The task changes after the last refusal, so a refused order leaves the
    // ship's present task alone.
    index = find_object(scene.objects, ship_id);
    if (!index || !scene.objects[*index].ship) return refuse(texts::not_a_ship);
    Ship& ship = *scene.objects[*index].ship;
    ship.task = Task{Task::Repair{dock_id, sell}};
    // Docking begins at step 0, whatever step an earlier visit had reached.
    ship.dock_step = 0;
    set_route(scene, *index, std::move(*route));
    return std::nullopt;
}

std::optional<std::string_view> building_repair_bar(const Scene& scene, ObjectId site_id,
                                                    ObjectId target_id) {
    const Object* site = object_by_id(scene.objects, site_id);
    if (site == nullptr) return texts::no_such_building;
    const Object* target = object_by_id(scene.objects, target_id);
    if (target == nullptr) return texts::choose_building;
    std::optional<std::uint32_t> type = building_kind_of(*site);
    if (!type || !is_settlement(*type)) return texts::settlements_repair;
    if (!std::holds_alternative<ObjectKind::Building>(target->kind.value) ||
        target->owner != site->owner)
        return texts::choose_building;
    // A settlement may mend itself, so distance counts for other targets alone. The larger axis
    // gap makes the reach a square: a site at cell 10 takes in 8 to 13 on both axes, while 7 or 14
    // gives a gap of 3 and is refused.
    if (target_id != site_id) {
        std::int64_t gap = std::max(axis_gap(target->cell.x, site->cell.x),
                                    axis_gap(target->cell.y, site->cell.y));
        if (gap >= 3) return texts::not_settlement_building;
    }
    if (!target->combat) return texts::nothing_to_repair;
    if (!(target->combat->hull < target->combat->max_hull) || under_construction(scene, target_id))
        return texts::it_needs_no_repair;
    return std::nullopt;
}

Refusal order_mend(Scene& scene, ObjectId site, ObjectId target) {
    const Object* object = object_by_id(scene.objects, site);
    if (object == nullptr) return refuse(texts::no_such_building);
    if (!scene.is_human(object->owner)) return refuse(texts::settlements_repair);
    // Played before the target is tested, so a refused mend is acknowledged too.
    settlement_ack_sound(scene, site);
    return order_town_mend(scene, site, target);
}

Refusal order_town_mend(Scene& scene, ObjectId site, ObjectId target) {
    if (const auto bar = building_repair_bar(scene, site, target)) return refuse(*bar);
    // A repeated order is accepted but changes nothing, which keeps the list free of duplicates
    // and the first start record intact.
    if (in_mending(scene, target)) return std::nullopt;
    start_mend(scene, target);
    return std::nullopt;
}

Refusal order_self_mend(Scene& scene, ObjectId id) {
    if (object_by_id(scene.objects, id) == nullptr) return refuse(texts::no_such_building);
    // A building going up or already being mended is left as it is, yet the order still counts as
    // accepted and the fort sound is still asked for.
    if (!under_construction(scene, id) && !in_mending(scene, id)) start_mend(scene, id);
    fort_ack_sound(scene, id);
    return std::nullopt;
}

void fort_damage(Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    if (!object.combat || object.ship || !is_fort_type(object.kind.class_id)) return;
    UnitMend mend{};
    mend.site = object.id;
    mend.start = hull_percent_of(*object.combat);
    ArmsConditions lists = fort_arms_conditions(object);
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        // A fort's list never holds more pieces than a byte counts; a longer
        // one from a damaged saved game is mended as far as that.
        std::size_t count = std::min<std::size_t>(lists[kind].size(), 256);
        for (std::size_t j = 0; j < count; ++j) {
            std::uint8_t c = lists[kind][j];
            // kind and j are the piece's place in the lists, and j stops at 255, so both fit a
            // byte. from and last start out equal.
            mend.units.push_back(
                MendingUnit{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(j), c, c});
        }
    }
    // Drops the site's earlier record first, so a site has one UnitMend at most.
    std::erase_if(scene.orders.unit_mends, [&](const UnitMend& m) { return m.site == mend.site; });
    scene.orders.unit_mends.push_back(std::move(mend));
}

void fort_ack_sound(Scene& scene, ObjectId id) {
    const Object* fort = object_by_id(scene.objects, id);
    if (fort == nullptr) return;
    std::optional<std::uint32_t> type = building_kind_of(*fort);
    if (!type || !is_fortress(*type) || !scene.is_human(fort->owner)) return;
    std::uint32_t nation = fort->owner->nation;
    if (nation == 0 || nation == 2) return;
    queue_answer(scene, fort_sounds, Point{fort->x, fort->y}, fort->owner);
}

} // namespace saltmarch
