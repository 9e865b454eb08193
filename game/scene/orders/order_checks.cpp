/*
 * Stands between an order and dispatch_order: it refuses what a ship cannot do in its present
 * state, then settles which of several orders to one ship within a window keeps its effect.
 * check_ship_order tests command bits or busy states, then sends ranked variants through
 * ranked_order, Stop through stop_order_record and the others straight to the handler. Both record
 * paths share scene.orders.tick_orders, one entry per ship: Ran keeps a rank and the ship from
 * before, Dropped the ship before it was halted, Stopped nothing. run_queued_orders clears that
 * map from tick count 2 on, which opens the next window.
 */
#include "game/scene/orders/order_checks.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/economy/order_tables.hpp"
#include "game/scene/orders/dispatch.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/stop_ship.hpp"

#include <cassert>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace saltmarch {

namespace {

// The variants whose ship field one_ship_of may read. Every variant that order_rank gives a rank
// must be listed here too, because check_ship_order dereferences one_ship_of as soon as it has a
// rank.
template <typename T>
constexpr bool is_one_ship_variant =
    std::is_same_v<T, Order::Move> || std::is_same_v<T, Order::MoveKeep> ||
    std::is_same_v<T, Order::Waypoint> || std::is_same_v<T, Order::Attack> ||
    std::is_same_v<T, Order::Close> || std::is_same_v<T, Order::Scout> ||
    std::is_same_v<T, Order::Zone> || std::is_same_v<T, Order::GatherZone> ||
    std::is_same_v<T, Order::Convoy> || std::is_same_v<T, Order::Unload> ||
    std::is_same_v<T, Order::Gather> || std::is_same_v<T, Order::Follow> ||
    std::is_same_v<T, Order::Take> || std::is_same_v<T, Order::Found> ||
    std::is_same_v<T, Order::Repair> || std::is_same_v<T, Order::Sell> ||
    std::is_same_v<T, Order::LoadCrew> || std::is_same_v<T, Order::LoadObject>;

// The command bits a variant needs (all of them), or none for the variants
// that get the busy checks instead.
std::optional<std::uint32_t> needed_bits(const Scene& scene, const Order& order) {
    return std::visit(
        [&](const auto& o) -> std::optional<std::uint32_t> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Order::Move> || std::is_same_v<T, Order::MoveKeep>) {
                return command_move;
            } else if constexpr (std::is_same_v<T, Order::Attack>) {
                return command_attack;
            } else if constexpr (std::is_same_v<T, Order::Close>) {
                // One variant covers two manoeuvres, and its board flag picks which bit is needed.
                return o.board ? command_board : command_ram;
            } else if constexpr (std::is_same_v<T, Order::Unload> ||
                                 std::is_same_v<T, Order::LoadObject>) {
                return command_load;
            } else if constexpr (std::is_same_v<T, Order::Gather>) {
                // The kind of the deposit decides: amber needs two bits at once, a fish zone needs
                // the fish bit instead of the gather bit. A deposit that no longer exists falls
                // back to the plain gather bit.
                const Object* deposit = object_by_id(scene.objects, o.deposit);
                if (deposit != nullptr &&
                    std::holds_alternative<ObjectKind::Amber>(deposit->kind.value))
                    return command_gather | command_gather_amber;
                if (deposit != nullptr &&
                    std::holds_alternative<ObjectKind::FishZone>(deposit->kind.value))
                    return command_fish;
                return command_gather;
            } else if constexpr (std::is_same_v<T, Order::Take>) {
                return command_take;
            } else if constexpr (std::is_same_v<T, Order::Found>) {
                return command_found;
            } else if constexpr (std::is_same_v<T, Order::Repair> ||
                                 std::is_same_v<T, Order::Sell>) {
                return command_repair_or_sell;
            } else {
                return std::nullopt;
            }
        },
        order.value);
}

bool is_sell_task(const Ship& ship) {
    return ship.task && std::holds_alternative<Task::Sell>(ship.task->value);
}

// True for a ship being sold as well as for one being built, so a caller that must tell them apart
// asks is_sell_task first.
bool in_yard(const Ship& ship) {
    return ship.build.has_value() || is_sell_task(ship);
}

// The first state that matches gives the text. The sale has to be tested before in_yard, which is
// true for it too and would answer being_built.
Refusal busy_check(const Ship& ship, bool load_crew) {
    if (is_sell_task(ship)) return refuse(texts::being_sold);
    if (in_yard(ship)) return refuse(texts::being_built);
    if (ship.hunt && ship.hunt->held) return refuse(texts::hunting);
    if (ship.landing) return refuse(texts::landing);
    // A load run blocks other orders except in its Hook stage; LoadCrew passes in every stage.
    if (ship.load_run && ship.load_run->stage != LoadRunStage::Hook && !load_crew)
        return refuse(texts::reloading);
    return std::nullopt;
}

// A Take task at Done counts as finished: it neither gets the ship stopped in caught_mid_step nor
// is dropped by undone.
bool take_unfinished(const Task& task) {
    const auto* take = std::get_if<Task::Take>(&task.value);
    return take != nullptr && take->step != TakeStep::Done;
}

// The first order of a window finds the ship in a step that an order must
// not cut short: it is stopped instead.
bool caught_mid_step(const Ship& ship) {
    if (!ship.task) return false;
    const auto& task = ship.task->value;
    if (std::holds_alternative<Task::Gather>(task) && ship.net_busy) return true;
    if (take_unfinished(*ship.task) && ship.net_busy) return true;
    // These four tasks block only while the hook is busy, as Gather and an unfinished Take do only
    // while the net is. With the gear idle the order goes ahead.
    bool hooked =
        std::holds_alternative<Task::Ram>(task) || std::holds_alternative<Task::Board>(task) ||
        std::holds_alternative<Task::LoadAt>(task) || std::holds_alternative<Task::LoadRuins>(task);
    return hooked && ship.hook_busy;
}

// A ship that was firing at will has its aims set back to be chosen again,
// so the order starts from a settled firing state.
void settle_firing(Ship& ship) {
    if (!ship.firing || ship.behaviour.fire_state == FireState::Free) return;
    ship.behaviour.fire_state = FireState::Aimed;
    std::uint8_t cls = ship.kind % 12;
    // Classes 8 and 9 have four aims to go through, the others three: kind 20 gives 20 % 12 = 8
    // and i runs from 0 to 3, kind 14 gives class 2 and i stops at 2.
    std::size_t count = cls == 8 || cls == 9 ? 4 : 3;
    for (std::size_t i = 0; i < count; ++i) {
        Aim& aim = ship.behaviour.aims[i];
        // An aim without a target, or in another state than Committed, stays as it is.
        if (aim.target != no_object && aim.state == AimState::Committed)
            aim.state = AimState::Released;
    }
}

// What a refused order leaves: the ship as before the window, without the
// tasks that the refused order may have half set up.
Ship undone(const Ship& before) {
    Ship ship = before;
    if (ship.task) {
        const auto& task = ship.task->value;
        // Wider than caught_mid_step: Found and Repair go too, and it does not matter whether net
        // or hook is busy. Other tasks, a finished Take among them, survive the refusal.
        bool drop = std::holds_alternative<Task::Gather>(task) ||
                    std::holds_alternative<Task::Found>(task) ||
                    std::holds_alternative<Task::Ram>(task) ||
                    std::holds_alternative<Task::Board>(task) ||
                    std::holds_alternative<Task::Repair>(task) ||
                    std::holds_alternative<Task::LoadAt>(task) ||
                    std::holds_alternative<Task::LoadRuins>(task) || take_unfinished(*ship.task);
        if (drop) ship.task.reset();
    }
    return ship;
}

// Runs an order that competes with others of the same window. The id must name an existing object
// with a ship part, since both are dereferenced unchecked; check_ship_order makes sure of it.
Refusal ranked_order(Scene& scene, const Order& order, ObjectId id, std::uint8_t rank,
                     const GameData& data, SpriteTables& images) {
    std::size_t index = *find_object(scene.objects, id);
    Ship& ship = *scene.objects[index].ship;
    auto found = scene.orders.tick_orders.find(id);
    // The ship as the window found it, copied once into the box the record
    // keeps: a ship is large.
    std::unique_ptr<Ship> kept;
    if (found != scene.orders.tick_orders.end()) {
        if (const auto* ran = std::get_if<TickOrder::Ran>(&found->second.value)) {
            // The weaker order is passed over without a refusal: Attack (4) after Take (1) stops
            // here, as 1 < 4. Move (3) after Attack goes on, and so does an equal rank, so of two
            // Moves the later one holds.
            if (ran->rank < rank) return std::nullopt;
            // The ship as it was, crew and lists, beside weapons that stay
            // as they are now.
            ship = *ran->before;
            arms_changed(scene, id);
            // Copied from the record and not from the ship after this order, so that after Attack,
            // Move and Take the kept state is still the one before Attack.
            kept = std::make_unique<Ship>(*ran->before);
        } else {
            // The ship was halted or stopped earlier in this window, so further ranked orders have
            // no effect until the record is cleared.
            return std::nullopt;
        }
    } else {
        if (caught_mid_step(ship)) {
            // Copied before stop_ship changes the ship, because a later Stop in the same window
            // puts this state back. The order itself is not carried out.
            Boxed<Ship> before(std::make_unique<Ship>(ship));
            stop_ship(scene.objects, index);
            scene.orders.tick_orders[id] = TickOrder{TickOrder::Dropped{std::move(before)}};
            return std::nullopt;
        }
        // Must come before the copy: a later rewind then returns to the settled firing state too.
        settle_firing(ship);
        kept = std::make_unique<Ship>(ship);
    }
    Ship& before = *kept;
    Refusal result = dispatch_order(scene, order, data, images);
    // The handler may have added or removed objects: the ship is found again.
    if (result) {
        if (Ship* now = ship_part(scene, id)) {
            *now = undone(before);
            arms_changed(scene, id);
        }
    }
    // Written for a refused order as well, so a refused Take still holds off a later Attack. The
    // box is given away here, after its last use through before.
    scene.orders.tick_orders[id] = TickOrder{TickOrder::Ran{rank, Boxed<Ship>(std::move(kept))}};
    return result;
}

// Rewinds the ship to where the window found it and then lets the handler stop it: after Move and
// Stop, nothing of the Move is left on the ship. The Stopped entry makes ranked_order pass over
// what follows in the window.
Refusal stop_order_record(Scene& scene, const Order& order, ObjectId id, const GameData& data,
                          SpriteTables& images) {
    std::size_t index = *find_object(scene.objects, id);
    // Without the stop bit neither ship nor record is touched, but the order still reaches its
    // handler below.
    if ((own_command_bits(scene, index) & command_stop) != 0) {
        auto found = scene.orders.tick_orders.find(id);
        if (found != scene.orders.tick_orders.end()) {
            Ship& ship = *scene.objects[index].ship;
            if (const auto* ran = std::get_if<TickOrder::Ran>(&found->second.value)) {
                ship = *ran->before;
                arms_changed(scene, id);
            } else if (const auto* dropped =
                           std::get_if<TickOrder::Dropped>(&found->second.value)) {
                ship = *dropped->before;
                arms_changed(scene, id);
            }
            // Only after the copy back, since ran and dropped point into this entry.
            scene.orders.tick_orders.erase(found);
        }
        scene.orders.tick_orders[id] = TickOrder{TickOrder::Stopped{}};
    }
    return dispatch_order(scene, order, data, images);
}

} // namespace

std::optional<ObjectId> one_ship_of(const Order& order) {
    return std::visit(
        [](const auto& o) -> std::optional<ObjectId> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (is_one_ship_variant<T>) {
                return o.ship;
            } else {
                return std::nullopt;
            }
        },
        order.value);
}

// Variants without a rank, such as Follow or Waypoint, neither replace an earlier order nor are
// held off by one.
std::optional<std::uint8_t> order_rank(const Order& order) {
    return std::visit(
        [](const auto& o) -> std::optional<std::uint8_t> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Order::Found> || std::is_same_v<T, Order::Repair> ||
                          std::is_same_v<T, Order::Sell>) {
                return 0;
            } else if constexpr (std::is_same_v<T, Order::Unload> ||
                                 std::is_same_v<T, Order::Gather> ||
                                 std::is_same_v<T, Order::Take>) {
                return 1;
            } else if constexpr (std::is_same_v<T, Order::Close>) {
                return 2;
            } else if constexpr (std::is_same_v<T, Order::Move> ||
                                 std::is_same_v<T, Order::MoveKeep>) {
                return 3;
            } else if constexpr (std::is_same_v<T, Order::Attack>) {
                return 4;
            } else {
                (void)o;
                return std::nullopt;
            }
        },
        order.value);
}

// Room of either sort is enough: a ship with full treasure rooms and one free hero room passes.
// What is about to be taken is not looked at.
bool room_aboard(const Ship& ship) {
    std::size_t cls = ship.kind % 12;
    return ship.treasures.size() < ship_class_table[cls].treasure_rooms ||
           ship.heroes.size() < ship_class_table[cls].hero_rooms;
}

Refusal check_ship_order(Scene& scene, const Order& order, const GameData& data,
                         SpriteTables& images) {
    if (std::optional<ObjectId> id = one_ship_of(order)) {
        const Object* object = object_by_id(scene.objects, *id);
        // Null for a missing object or one without a ship part. The state checks are then skipped
        // and the order goes on to dispatch_order unrecorded.
        const Ship* ship = object != nullptr && object->ship ? &*object->ship : nullptr;
        std::optional<std::uint32_t> need = needed_bits(scene, order);
        if (ship != nullptr && need) {
            // No order needs the close combat bit, the one that takes a walk
            // of every ship to answer: the ship's own bits decide.
            assert((*need & command_close_combat) == 0);
            std::uint32_t bits = own_command_bits(scene, *find_object(scene.objects, *id));
            bool take = std::holds_alternative<Order::Take>(order.value);
            // Compared with the whole mask, since amber asks for two bits: a ship with only
            // command_gather would pass a plain non-zero test.
            if ((bits & *need) != *need || (take && !room_aboard(*ship)))
                return refuse(texts::cannot_now);
            if (in_yard(*ship)) return refuse(texts::being_built);
        } else if (ship != nullptr) {
            bool load_crew = std::holds_alternative<Order::LoadCrew>(order.value);
            if (Refusal busy = busy_check(*ship, load_crew)) return busy;
        }
    }
    // Reached only by orders that passed the checks above, so an order refused there leaves no
    // record and does not hold off a later one.
    if (std::optional<std::uint8_t> rank = order_rank(order)) {
        ObjectId id = *one_ship_of(order);
        if (ship_part(scene, id) != nullptr)
            return ranked_order(scene, order, id, *rank, data, images);
    } else if (const auto* stop = std::get_if<Order::Stop>(&order.value)) {
        if (ship_part(scene, stop->id) != nullptr)
            return stop_order_record(scene, order, stop->id, data, images);
    }
    return dispatch_order(scene, order, data, images);
}

} // namespace saltmarch
