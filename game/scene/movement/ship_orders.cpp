/*
 * Gives one ship an order by writing its route, its task or both into the scene. Each function
 * looks the object up by id and checks that the order may be taken; apart from stop_order, each
 * reports a refusal, by false or by a text, and an empty Refusal means the order stands. Orders to
 * sail to a point have plan_route find the way before they touch the ship, while the two escort
 * orders leave a Convoy task that names the ward.
 */
#include "game/scene/movement/ship_orders.hpp"

#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/stop_ship.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// A ship still being built or being sold: add_waypoint turns it away, and stop_order treats it
// apart.
bool in_yard(const Ship& ship) {
    return ship.build || (ship.task && std::holds_alternative<Task::Sell>(ship.task->value));
}

// One side of the dragged rectangle; a NaN corner gives way to the other.
std::pair<float, float> span_of(float a, float b) {
    // With a = 3 and b NaN both become 3, so the side shrinks to that one value; with two NaN
    // corners the bounds stay NaN and no coordinate compares as inside them.
    if (std::isnan(a)) a = b;
    if (std::isnan(b)) b = a;
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

bool move_order(Scene& scene, ObjectId id, float x, float y) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return false;
    if (scene.objects[*index].ship && (command_bits(scene, *index) & command_move) == 0)
        return false;
    // The cell of an order's point is taken in 64 bits, so no coordinate of a
    // peer's order wraps into the map.
    if (!in_map(scene, cell_of(x), cell_of(y))) return false;
    const Object& object = scene.objects[*index];
    std::optional<PlannedRoute> route = plan_route(scene, *index, object.x, object.y, x, y,
                                                   CellSet{}, RouteMode::ToCellOrApproach, 0);
    Object& moving = scene.objects[*index];
    if (!moving.ship) return false;
    if (route) set_route(scene, *index, std::move(*route));
    Ship& ship = *scene.objects[*index].ship;
    ship.planned = 0;
    // With a route, an older pending point is dropped; without one, the ordered point itself is
    // kept in `pending` and the wait starts at 0.04.
    if (route) {
        ship.pending.reset();
        ship.waited = 0;
    } else {
        ship.pending = Point{x, y};
        ship.waited = 0.04F;
    }
    // The old task ends even when no route was found, since the pending point counts as a taken
    // order too.
    ship.task.reset();
    ship.priority = 0;
    ship.patience = 5;
    ship.order_tag = 0;
    return true;
}

bool add_waypoint(Scene& scene, ObjectId id, float x, float y) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index || !scene.objects[*index].ship || in_yard(*scene.objects[*index].ship)) return false;
    const Object& object = scene.objects[*index];
    // The new leg starts where the present path ends, or at the ship if the path is empty, so
    // waypoints given one after another form a chain.
    Point start = object.ship->path.empty() ? Point{object.x, object.y} : object.ship->path.back();
    std::optional<PlannedRoute> route =
        plan_route(scene, *index, start.x, start.y, x, y, CellSet{}, RouteMode::NearestOpen, 0);
    if (!route) return false;
    Ship& ship = *scene.objects[*index].ship;
    ship.path.insert(ship.path.end(), route->begin(), route->end());
    ship.task.reset();
    return true;
}

void stop_order(Scene& scene, ObjectId id) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return;
    Object& object = scene.objects[*index];
    if (object.ship) {
        if ((command_bits(scene, *index) & command_stop) == 0) return;
        // A ship in build is only marked as cancelled and one being sold carries on; neither
        // reaches stop_ship.
        if (in_yard(*object.ship)) {
            if (object.ship->build) object.ship->build->cancelled = true;
            return;
        }
    }
    stop_ship(scene.objects, *index);
}

Refusal order_follow(Scene& scene, ObjectId id, ObjectId ward, std::uint8_t range) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || object_by_id(scene.objects, ward) == nullptr)
        return refuse(texts::no_such_ship);
    if (!object->ship) return refuse(texts::not_a_ship);
    // The path stays as it is here, while order_convoy clears it.
    object->ship->task = Task{Task::Convoy{ward, range}};
    object->ship->priority = 0;
    return std::nullopt;
}

Refusal order_scout(Scene& scene, ObjectId id, float x, float y) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    if (!index) return refuse(texts::no_such_ship);
    // Taken when the order is given, so the Scout task remembers where the ship set out from.
    Point home{scene.objects[*index].x, scene.objects[*index].y};
    std::optional<PlannedRoute> route =
        plan_route(scene, *index, home.x, home.y, x, y, CellSet{}, RouteMode::NearestOpen, 0);
    if (!route) return refuse(texts::cannot_sail);
    if (!scene.objects[*index].ship) return refuse(texts::not_a_ship);
    // Reached only with a route in hand, so a refused scout keeps its earlier task.
    scene.objects[*index].ship->task = Task{Task::Scout{home}};
    set_route(scene, *index, std::move(*route));
    return std::nullopt;
}

Refusal order_convoy(Scene& scene, ObjectId id, Point a, Point b) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return refuse(texts::no_such_ship);
    std::optional<ObjectId> ward;
    if (scene.has_human()) {
        auto [x0, x1] = span_of(a.x, b.x);
        auto [y0, y1] = span_of(a.y, b.y);
        // The first match in object order becomes the ward, and ships on the rectangle's edge
        // count. The ordered ship is skipped, or it could become its own ward.
        for (const Object& other : scene.objects) {
            if (other.id == id || !other.ship || !scene.is_human(other.owner)) continue;
            if (other.x >= x0 && other.x <= x1 && other.y >= y0 && other.y <= y1) {
                ward = other.id;
                break;
            }
        }
    }
    if (!ward) return refuse(texts::drag_rectangle);
    if (!object->ship) return refuse(texts::not_a_ship);
    object->ship->task = Task{Task::Convoy{*ward, 2}};
    object->ship->path.clear();
    return std::nullopt;
}

} // namespace saltmarch
