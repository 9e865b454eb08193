/*
 * Takes an order from a seat and prepares it for the ship checks. apply_order refuses orders that
 * act through another side's objects, clears a facing given with a building, and carries out the
 * group orders on the spot. For the others detach_rule decides whether the ship first leaves its
 * group. The order then goes to check_ship_order, or in the first two ticks into
 * scene.orders.outbox with its seat noted beside it, where run_queued_orders picks it up.
 */
#include "game/scene/orders/order_entry.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/orders/order_checks.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// Whether an order takes its ship out of its group; UnlessKept spares a ship listed in
// scene.groups.human_groups.
enum class Detach : std::uint8_t { Never, UnlessKept, Always };

// A variant not named here falls to Never, as GatherZone, LoadCrew and LoadObject do. One that is
// added to the other arms must also give its ship through detached_ship, or no_object would be
// released.
Detach detach_rule(const Order& order) {
    return std::visit(
        [](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Order::Move> || std::is_same_v<T, Order::Stop> ||
                          std::is_same_v<T, Order::Take>) {
                return Detach::UnlessKept;
            } else if constexpr (std::is_same_v<T, Order::MoveKeep> ||
                                 std::is_same_v<T, Order::Waypoint> ||
                                 std::is_same_v<T, Order::Attack> ||
                                 std::is_same_v<T, Order::Close> ||
                                 std::is_same_v<T, Order::Scout> ||
                                 std::is_same_v<T, Order::Zone> ||
                                 std::is_same_v<T, Order::Convoy> ||
                                 std::is_same_v<T, Order::Unload> ||
                                 std::is_same_v<T, Order::Gather> ||
                                 std::is_same_v<T, Order::Follow> ||
                                 std::is_same_v<T, Order::Found> ||
                                 std::is_same_v<T, Order::Repair> ||
                                 std::is_same_v<T, Order::Sell>) {
                return Detach::Always;
            } else {
                return Detach::Never;
            }
        },
        order.value);
}

// Stop is read apart because one_ship_of gives none for it.
ObjectId detached_ship(const Order& order) {
    if (const auto* stop = std::get_if<Order::Stop>(&order.value)) return stop->id;
    return one_ship_of(order).value_or(no_object);
}

bool in_kept_group(const Scene& scene, ObjectId ship) {
    return std::any_of(scene.groups.human_groups.begin(), scene.groups.human_groups.end(),
                       [ship](const HumanGroup& group) {
                           return std::find(group.ships.begin(), group.ships.end(), ship) !=
                                  group.ships.end();
                       });
}

// The objects a seat's order acts through. Targets (what is attacked, mended
// or loaded at) are the handlers' business.
struct Actors {
    // May hold the same id twice, or ids of objects that are gone; check_sender looks each one up.
    std::vector<ObjectId> ids;
};

// Takes the three shapes an acting field comes in: a list, an optional id that may be empty, and a
// plain id.
template <typename T>
void add_field(Actors& actors, const T& value) {
    if constexpr (std::is_same_v<T, std::vector<ObjectId>>) {
        actors.ids.insert(actors.ids.end(), value.begin(), value.end());
    } else if constexpr (std::is_same_v<T, std::optional<ObjectId>>) {
        if (value) actors.ids.push_back(*value);
    } else {
        actors.ids.push_back(value);
    }
}

// Fields are found by name, so a new variant is covered as soon as it uses one of these names. An
// acting object under another name would go unchecked until it gets its own line here.
Actors actors_of(const Order& order) {
    Actors actors;
    std::visit(
        [&](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (requires { o.ship; } && !std::is_same_v<T, Order::TownSpell>) {
                add_field(actors, o.ship);
            }
            if constexpr (requires { o.ships; }) add_field(actors, o.ships);
            if constexpr (requires { o.member; }) add_field(actors, o.member);
            if constexpr (requires { o.site; }) add_field(actors, o.site);
            if constexpr (requires { o.smithy; }) add_field(actors, o.smithy);
            if constexpr (requires { o.workshop; }) add_field(actors, o.workshop);
            if constexpr (requires { o.holder; }) add_field(actors, o.holder);
            if constexpr (requires { o.from; }) add_field(actors, o.from);
            // Chosen by variant and not by name, because in other orders a target is what is acted
            // upon and need not belong to the sender.
            if constexpr (std::is_same_v<T, Order::SellObject>) add_field(actors, o.target);
            if constexpr (requires { o.id; }) add_field(actors, o.id);
        },
        order.value);
    return actors;
}

// The ship part is asked first, so an object that has one gets the ship text whatever else it is.
std::string_view not_owned_text(const Object& object) {
    if (object.ship) return texts::not_your_ship;
    if (is_settlement_object(object)) return texts::not_your_settlement;
    return texts::not_yours;
}

} // namespace

bool is_computer_only(const Order& order) {
    return std::holds_alternative<Order::StructureShip>(order.value) ||
           std::holds_alternative<Order::YardShip>(order.value) ||
           std::holds_alternative<Order::TownStudy>(order.value) ||
           std::holds_alternative<Order::TownLearn>(order.value) ||
           std::holds_alternative<Order::TownSpell>(order.value) ||
           std::holds_alternative<Order::TownBerths>(order.value);
}

Refusal check_sender(const Scene& scene, const Order& order) {
    if (is_computer_only(order)) return refuse(texts::not_yours);
    for (ObjectId id : actors_of(order).ids) {
        const Object* object = object_by_id(scene.objects, id);
        // An object that is gone does not refuse the order. With ships 4 and 9, where 4 is gone
        // and 9 is another side's ship, the answer is not_your_ship because of 9.
        if (object == nullptr) continue;
        if (!scene.is_human(object->owner)) return refuse(not_owned_text(*object));
    }
    return std::nullopt;
}

Refusal apply_order(Scene& scene, const Order& order, const GameData& data, SpriteTables& images) {
    // A seat speaks only for its own side; the answer is the same on every
    // machine of a lockstep game, so the games stay in step.
    if (Refusal refused = check_sender(scene, order)) return refused;
    // Only the building planner's own orders may skip the site test; from a
    // seat or a peer a facing is not taken on trust.
    if (const auto* place = std::get_if<Order::PlaceBuilding>(&order.value);
        place && place->facing) {
        // The order is const, so a copy loses its facing. The second call finds none and passes
        // this branch, which ends the recursion after one step.
        Order tested = order;
        std::get<Order::PlaceBuilding>(tested.value).facing.reset();
        return apply_order(scene, tested, data, images);
    }

    // The four group orders return before the detaching and the tick test below, so they take
    // effect even in the first two ticks and never enter the outbox.
    if (const auto* keep = std::get_if<Order::KeepGroup>(&order.value)) {
        order_keep_group(scene, keep->ships);
        return std::nullopt;
    }
    if (const auto* fresh = std::get_if<Order::NewGroup>(&order.value)) {
        order_new_group(scene, fresh->ships);
        return std::nullopt;
    }
    if (const auto* join = std::get_if<Order::JoinGroup>(&order.value)) {
        order_join_group(scene, join->member, join->ship);
        return std::nullopt;
    }
    if (const auto* leave = std::get_if<Order::LeaveGroup>(&order.value)) {
        release_ships(scene, {leave->ship});
        return std::nullopt;
    }

    // Done before the ship checks and before queueing: the ship has left its group even if the
    // order is refused later or still waits in the outbox.
    switch (detach_rule(order)) {
    case Detach::UnlessKept:
        if (!in_kept_group(scene, detached_ship(order)))
            release_ships(scene, {detached_ship(order)});
        break;
    case Detach::Always:
        release_ships(scene, {detached_ship(order)});
        break;
    case Detach::Never:
        break;
    }

    // The limit must match the one in run_queued_orders, which leaves the outbox alone below 2.
    // DefaultArming does not wait.
    if (std::holds_alternative<Order::DefaultArming>(order.value) || scene.tick.ticks >= 2)
        return check_ship_order(scene, order, data, images);
    // Before the push, so that the size is the index the order is about to get: with two orders
    // waiting, the seat is noted for 2 and the order becomes outbox[2]. run_queued_orders walks
    // both lists forward and relies on these indexes rising.
    scene.orders.outbox_seats.emplace_back(scene.orders.outbox.size(), scene.sides.acting_seat);
    scene.orders.outbox.push_back(order);
    // Means only that the order was queued; run_queued_orders discards a refusal that comes later.
    return std::nullopt;
}

} // namespace saltmarch
