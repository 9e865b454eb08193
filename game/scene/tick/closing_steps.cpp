/*
 * Lets sight points run out, swaps ship pictures when their look changes, and gives ships on
 * standing tasks their next route. Tasks are handled in passes, convoys before zones before scouts
 * and patrols, and each pass looks ships up by id again because routing works on the scene itself.
 * New routes go through one helper that leaves the old route in place when planning fails.
 */
#include "game/scene/tick/closing_steps.hpp"

#include "game/scene/combat/combat.hpp"
#include "game/scene/ids_format.hpp"
#include "game/scene/movement/movement.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace saltmarch {

namespace {

// Ids rather than indices, so that the passes can look each ship up afresh and skip one that is no
// longer there.
std::vector<ObjectId> ship_ids(const Scene& scene) {
    std::vector<ObjectId> ids;
    for (const Object& o : scene.objects)
        if (o.ship) ids.push_back(o.id);
    return ids;
}

template <class Kind>
bool holds(const Ship& ship) {
    return ship.task && std::holds_alternative<Kind>(ship.task->value);
}

template <class Test>
bool any_ship(const Scene& scene, Test test) {
    return std::ranges::any_of(scene.objects,
                               [&](const Object& o) { return o.ship && test(*o.ship); });
}

float distance(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A found route is set; a failed plan leaves the route as it was.
bool route_to(Scene& scene, std::size_t index, Point goal) {
    const Object& o = scene.objects[index];
    std::optional<PlannedRoute> route = plan_route(scene, index, o.x, o.y, goal.x, goal.y,
                                                   CellSet{}, RouteMode::ToCellOrApproach, 0);
    if (!route) return false;
    set_route(scene, index, *route);
    return true;
}

// The task comes by value, because the reset below destroys the one held by the ship.
void keep_convoy(Scene& scene, std::size_t index, Task::Convoy convoy) {
    const Object* ward = object_by_id(scene.objects, convoy.ward);
    Object& o = scene.objects[index];
    // A convoy whose ward no longer exists ends; the ship keeps whatever path it has.
    if (ward == nullptr) {
        o.ship->task.reset();
        return;
    }
    const Cell a = position_cell(o);
    const Cell b = position_cell(*ward);
    const std::int64_t dx = std::llabs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::llabs(std::int64_t{a.y} - b.y);
    // Distance in cells is the longer side plus half the shorter, rounded down: 3 and 4 cells
    // apart gives (3 + 8) / 2 = 5. A ship exactly at its range stays put.
    if ((std::min(dx, dy) + 2 * std::max(dx, dy)) / 2 <= convoy.range) return;
    const Point at{ward->x, ward->y};
    // A path already ending within one cell of the ward is kept, which spares a new plan for every
    // small move of the ward.
    if (!o.ship->path.empty() && distance(o.ship->path.back(), at) <= 64.0F) return;
    route_to(scene, index, at);
}

void keep_zone(Scene& scene, std::size_t index, Task::Zone zone) {
    // A true result ends the step, leaving the task and path as zone_fire_target left them.
    if (zone_fire_target(scene, index, zone.rect, zone.attack)) return;
    Object& o = scene.objects[index];
    // An attack zone is finished once no target is found; a guarded one lasts, and an idle ship
    // returns to its centre.
    if (zone.attack) {
        o.ship->task.reset();
        return;
    }
    const Point centre{(zone.rect[0] + zone.rect[2]) / 2.0F, (zone.rect[1] + zone.rect[3]) / 2.0F};
    // Within 64 units, one cell, the ship counts as back, so it is not routed again and again
    // around the centre.
    if (o.ship->path.empty() && distance({o.x, o.y}, centre) > 64.0F)
        route_to(scene, index, centre);
}

} // namespace

void step_sight_points(Scene& scene, float dt) {
    auto& points = scene.combat.sight_points;
    for (SightPoint& p : points)
        p.time -= dt;
    const std::size_t before = points.size();
    std::erase_if(points, [](const SightPoint& p) { return p.time <= 0.0F; });
    // Sight is worked out anew only when a point has run out, not on every tick.
    if (points.size() != before) update_sight(scene);
}

std::uint8_t damage_stage(const Object& object) {
    if (!object.combat) return 1;
    const float hull = std::max(object.combat->hull, 0.0F);
    // The floor of 1 keeps the division below from meeting a zero maximum.
    const float max_hull = std::max(object.combat->max_hull, 1.0F);
    // The percentage is cut to a whole number, so 70.9 % counts as 70 and gives stage 2.
    const std::int64_t pct = saturating_cast<std::int64_t>(hull * 100.0F / max_hull);
    if (pct >= 71) return 1;
    if (pct >= 36) return 2;
    return 3;
}

void redraw_ships(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (Object& o : scene.objects) {
        // Ships without frames and those with build set are passed over, and their key stays as it
        // was.
        if (!o.ship || o.frames.empty() || o.ship->build) continue;
        Ship& ship = *o.ship;
        // Holds everything that chooses the picture here besides the kind and record words; frames
        // are loaded only when one of the four changes.
        const std::array<std::uint8_t, 4> key{static_cast<std::uint8_t>(ship.argo ? 1 : 0),
                                              damage_stage(o), ship.ram, ship.armour};
        if (ship.picture_key == key) continue;
        // One byte each, from the low end: argo, stage, ram, armour. An argo at stage 2 with ram 1
        // and armour 0 gives 0x00010201.
        const std::uint32_t flags = std::uint32_t{key[0]} | std::uint32_t{key[1]} << 8 |
                                    std::uint32_t{key[2]} << 16 | std::uint32_t{key[3]} << 24;
        auto frames = load_ship_frames(data, sprites, ship.kind, o.word(5), o.word(6), flags);
        if (frames)
            o.frames = std::move(*frames);
        else
            std::cerr << fmt::format("could not redraw ship {}: {}\n", o.id,
                                     frames.error().display());
        // Stored after a failed load too, so the old picture stays and the load is not tried
        // again, nor the error printed, on every tick.
        ship.picture_key = key;
    }
}

void keep_task_routes(Scene& scene) {
    const std::vector<ObjectId> ids = ship_ids(scene);
    // Each pass acts only on ships holding its kind of task; when no ship
    // holds one the pass is skipped, sparing a lookup per ship.
    if (any_ship(scene, holds<Task::Convoy>)) {
        for (ObjectId id : ids) {
            std::optional<std::size_t> index = find_object(scene.objects, id);
            if (!index || !scene.objects[*index].ship) continue;
            const auto& task = scene.objects[*index].ship->task;
            if (task && std::holds_alternative<Task::Convoy>(task->value))
                keep_convoy(scene, *index, std::get<Task::Convoy>(task->value));
        }
    }
    if (any_ship(scene, holds<Task::Zone>)) {
        for (ObjectId id : ids) {
            std::optional<std::size_t> index = find_object(scene.objects, id);
            if (!index || !scene.objects[*index].ship) continue;
            const auto& task = scene.objects[*index].ship->task;
            if (task && std::holds_alternative<Task::Zone>(task->value))
                keep_zone(scene, *index, std::get<Task::Zone>(task->value));
        }
    }
    // Scouts and patrols wait until their path is used up; only then is a new leg chosen.
    const auto sends_home = [](const Ship& ship) {
        return ship.path.empty() && (holds<Task::Scout>(ship) || holds<Task::Patrol>(ship));
    };
    if (!any_ship(scene, sends_home)) return;
    for (ObjectId id : ids) {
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
        // The ends trade places, so that the next time the path is empty the ship heads for the
        // other one.
        if (patrols) turned = Task::Patrol{patrol->to, patrol->from};
        const bool sent = route_to(scene, *index, goal);
        // Taken again by the same index, which relies on routing not adding or removing objects.
        Ship& again = *scene.objects[*index].ship;
        // A scout loses its task as soon as it is sent home, so it sails back without one. A
        // patrol that finds no route ends too.
        if (!sent || !patrols)
            again.task.reset();
        else
            again.task = Task{turned};
    }
}

} // namespace saltmarch
