// Guard zones: the human player's ships guard a rectangle of the map. The
// guard-zone task the computer players share does the guarding; the record
// carries its state.

#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

// Gives the ships a guard record, found again or newly made, and starts the shared guard task on
// it. An existing record keeps its serial, ships and behaviour; just its zone is started anew.
Refusal order_guard_zone(Scene& scene, const std::vector<ObjectId>& ships, Point a, Point b) {
    const CellRect zone = zone_of_corners(scene, a, b);
    const std::vector<ObjectId> living = living_ids(scene, ships);
    std::optional<Side> owner;
    // The owner is that of the first living ship that has one. The lookup is not tested for null,
    // so living_ids must give ids that are still in the object list.
    for (ObjectId id : living)
        if (const Object* ship = object_by_id(scene.objects, id); ship->owner) {
            owner = ship->owner;
            break;
        }
    // This also refuses an order in which no ship is left alive.
    if (!owner) return refuse(texts::no_such_ship);
    std::optional<std::size_t> found = find_human_guard(scene, living);
    if (!found) {
        const TakenCommand taken = take_or_release(scene, living);
        scene.groups.human_guards.push_back({.serial = taken.serial,
                                             .owner = *owner,
                                             .ships = living,
                                             .notices = {},
                                             .elapsed = taken.elapsed,
                                             .behaviour = taken.behaviour,
                                             .block = std::nullopt,
                                             .route = std::nullopt});
        found = scene.groups.human_guards.size() - 1;
    }
    // The record is reached by index after the push, which may have moved the whole list.
    HumanGuarding view{scene.groups.human_guards[*found]};
    start_guard(scene, view, zone, CellRect::from_size(0, 0, 0, 0), 0, 2);
    return std::nullopt;
}

// Hands the notices over in the order they were posted and empties the list, so each is given out
// once.
std::vector<std::pair<ObjectId, std::uint32_t>> take_notices(HumanGuard& guard) {
    std::vector<std::pair<ObjectId, std::uint32_t>> taken;
    for (const Notice& n : guard.notices)
        taken.push_back({n.ship, n.code});
    guard.notices.clear();
    return taken;
}

// Works like the one for guards, but each notice also carries its class.
std::vector<std::tuple<ObjectId, std::uint32_t, std::uint32_t>> take_notices(HumanFound& found) {
    std::vector<std::tuple<ObjectId, std::uint32_t, std::uint32_t>> taken;
    for (const Notice& n : found.notices)
        taken.push_back({n.ship, n.code, n.class_});
    found.notices.clear();
    return taken;
}

void post_notice(HumanFound& found, const Notice& notice) {
    found.notices.push_back(notice);
}

} // namespace saltmarch
