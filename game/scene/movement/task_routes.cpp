#include "game/scene/movement/task_routes.hpp"

#include "game/scene/combat/zone_fire.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace saltmarch {

namespace {

template <class Kind>
bool has_task(const Ship& ship) {
    return ship.task && std::holds_alternative<Kind>(ship.task->value);
}

// A found route is set; a failed plan leaves the route as it was.
bool route_to(Scene& scene, std::size_t index, Point goal) {
    const Object& o = scene.objects[index];
    std::optional<PlannedRoute> route = plan_route(scene, index, o.x, o.y, goal.x, goal.y,
                                                   CellSet{}, RouteMode::ToCellOrApproach, 0);
    if (!route) return false;
    set_route(scene, index, std::move(*route));
    return true;
}

void keep_convoy(Scene& scene, std::size_t index, Task::Convoy convoy) {
    const Object* ward = object_by_id(scene.objects, convoy.ward);
    Object& o = scene.objects[index];
    if (ward == nullptr) {
        o.ship->task.reset();
        return;
    }
    const Cell a = position_cell(o);
    const Cell b = position_cell(*ward);
    const std::int64_t dx = std::llabs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::llabs(std::int64_t{a.y} - b.y);
    if ((std::min(dx, dy) + 2 * std::max(dx, dy)) / 2 <= convoy.range) return;
    const Point at{ward->x, ward->y};
    if (!o.ship->path.empty() && distance(o.ship->path.back(), at) <= 64.0F) return;
    route_to(scene, index, at);
}

void keep_zone(Scene& scene, std::size_t index, Task::Zone zone) {
    if (zone_fire_target(scene, index, zone.rect, zone.attack)) return;
    Object& o = scene.objects[index];
    if (zone.attack) {
        o.ship->task.reset();
        return;
    }
    const Point centre{(zone.rect[0] + zone.rect[2]) / 2.0F, (zone.rect[1] + zone.rect[3]) / 2.0F};
    if (o.ship->path.empty() && distance({o.x, o.y}, centre) > 64.0F)
        route_to(scene, index, centre);
}

// Keeps the task of each listed ship that still holds one of the kind.
template <class Kind>
void keep_each(Scene& scene, const std::vector<ObjectId>& ids,
               void (*keep)(Scene&, std::size_t, Kind)) {
    for (ObjectId id : ids) {
        const std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        const auto& task = scene.objects[*index].ship->task;
        if (task && std::holds_alternative<Kind>(task->value))
            keep(scene, *index, std::get<Kind>(task->value));
    }
}

} // namespace

void keep_task_routes(Scene& scene) {
    // The task first: the route lies a line further into the ship, and only
    // the few scouts and patrols are sent home by it.
    const auto sends_home = [](const Ship& ship) {
        return (has_task<Task::Scout>(ship) || has_task<Task::Patrol>(ship)) && ship.path.empty();
    };
    // The tick's only lists of the convoy ships, of the zone ships and of
    // the scouts and patrols whose route is used up. Each pass acts only on
    // ships holding its kind of task, and its ships are listed in one walk
    // before the first: a pass touches only its own
    // ships, whose task it keeps or drops and whose route it sets, so none of
    // them comes to hold a later pass's task or to be sent home. Each ship's
    // task is still looked at when its turn comes.
    // Kept from one step to the next, cleared, not freed.
    thread_local std::vector<ObjectId> convoys;
    thread_local std::vector<ObjectId> zones;
    thread_local std::vector<ObjectId> home;
    convoys.clear();
    zones.clear();
    home.clear();
    // Only ships hold tasks: the walk reads the ships alone, each ship's
    // task asked for some ships ahead.
    const auto& objects = scene.objects;
    walk_ships(
        objects, [](const Object& ahead) { fetch_line(&ahead.ship->task); },
        [&](const Object& o, std::size_t) {
            if (!o.ship->task) return;
            if (has_task<Task::Convoy>(*o.ship)) convoys.push_back(o.id);
            if (has_task<Task::Zone>(*o.ship)) zones.push_back(o.id);
            if (sends_home(*o.ship)) home.push_back(o.id);
        });
    keep_each<Task::Convoy>(scene, convoys, keep_convoy);
    keep_each<Task::Zone>(scene, zones, keep_zone);
    for (ObjectId id : home) {
        std::optional<std::size_t> index = find_object(scene.objects, id);
        if (!index || !scene.objects[*index].ship) continue;
        Ship& ship = *scene.objects[*index].ship;
        if (!ship.task || !ship.path.empty()) continue;
        const auto* scout = std::get_if<Task::Scout>(&ship.task->value);
        const auto* patrol = std::get_if<Task::Patrol>(&ship.task->value);
        if (scout == nullptr && patrol == nullptr) continue;
        const Point goal = scout != nullptr ? scout->home : patrol->from;
        // Copied before the route is set, which may move the ship's task.
        const bool patrols = patrol != nullptr;
        Task::Patrol turned{};
        if (patrols) turned = Task::Patrol{patrol->to, patrol->from};
        const bool sent = route_to(scene, *index, goal);
        Ship& again = *scene.objects[*index].ship;
        if (!sent || !patrols)
            again.task.reset();
        else
            again.task = Task{turned};
    }
}

} // namespace saltmarch
