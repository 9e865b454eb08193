#include "game/scene/orders/dispatch.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/combat.hpp"
#include "game/scene/computer/computer.hpp"
#include "game/scene/economy/economy.hpp"
#include "game/scene/movement/movement.hpp"
#include "game/scene/orders/cargo_transfer.hpp"
#include "game/scene/orders/halt.hpp"
#include "game/scene/orders/loading.hpp"
#include "game/scene/orders/repair.hpp"
#include "game/scene/orders/ship_orders.hpp"
#include "game/scene/orders/town_study.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace saltmarch {

namespace {

using SoundList = std::span<const std::string_view>;

constexpr std::array<std::string_view, 5> amber_sounds{"am4", "am1", "am3", "come4", "come5a"};
constexpr std::array<std::string_view, 6> fish_sounds{"fi3",   "fi1",   "fi4",
                                                      "fish1", "fish2", "fish3"};
constexpr std::array<std::string_view, 8> leviathan_sounds{"lev3",  "lev1",  "lev4",  "levi1",
                                                           "levi2", "levi3", "levi4", "levi5"};

Refusal moved(bool ok) {
    return ok ? Refusal{} : refuse(texts::cannot_go);
}

Refusal move_keep(Scene& scene, const Order::MoveKeep& o) {
    const Object* object = object_by_id(scene.objects, o.ship);
    if (object == nullptr || !object->ship) return moved(move_order(scene, o.ship, o.x, o.y));
    std::uint8_t priority = object->ship->priority;
    if (!move_order(scene, o.ship, o.x, o.y)) return refuse(texts::cannot_go);
    if (Object* again = object_by_id(scene.objects, o.ship); again != nullptr && again->ship)
        again->ship->priority = priority;
    return std::nullopt;
}

Refusal behaviour_command(Scene& scene, const Order::BehaviourCommand& o) {
    std::optional<std::size_t> index = find_object(scene.objects, o.ship);
    if (!index) return refuse(texts::not_a_ship);
    if (is_fort(scene, *index))
        return order_fort_behaviour(scene, o.ship, o.sub, o.players, o.classes, o.third);
    Object& object = scene.objects[*index];
    if (!object.ship) return refuse(texts::not_a_ship);
    set_behaviour(object.ship->behaviour, o.sub, o.players, o.classes, o.third,
                  object.ship->firing);
    return std::nullopt;
}

Ship* ship_part(Scene& scene, ObjectId id) {
    Object* object = object_by_id(scene.objects, id);
    return object != nullptr && object->ship ? &*object->ship : nullptr;
}

Refusal then_launch(Scene& scene, Refusal result, const GameData& data, SpriteTables& images) {
    launch_new_ships(scene, data, images);
    return result;
}

} // namespace

bool is_fort(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    return !object.ship && object.combat && is_fort_type(object.kind.class_id);
}

void gather_ack_sound(Scene& scene, ObjectId ship, ObjectId deposit) {
    const Object* vessel = object_by_id(scene.objects, ship);
    const Object* site = object_by_id(scene.objects, deposit);
    if (vessel == nullptr || site == nullptr || !scene.has_human()) return;
    if (!scene.is_human(vessel->owner)) return;
    if (vessel->owner->nation != 1 && vessel->owner->nation != 3) return;
    if (!site->deposit) return;
    SoundList names;
    switch (site->deposit->resource) {
    case Resource::Amber:
        names = amber_sounds;
        break;
    case Resource::Fish:
        names = fish_sounds;
        break;
    case Resource::Leviathan:
        names = leviathan_sounds;
        break;
    }
    std::uint32_t pick = draw_below(scene.tick.gull_rng, static_cast<std::uint32_t>(names.size()));
    queue_sound(scene, names[pick], std::nullopt, owner_seat(scene, vessel->owner));
}

Refusal dispatch_order(Scene& scene, const Order& order, const GameData& data,
                       SpriteTables& images) {
    return std::visit(
        [&](const auto& o) -> Refusal {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Order::Move>) {
                return moved(move_order(scene, o.ship, o.x, o.y));
            } else if constexpr (std::is_same_v<T, Order::MoveKeep>) {
                return move_keep(scene, o);
            } else if constexpr (std::is_same_v<T, Order::Waypoint>) {
                return moved(add_waypoint(scene, o.ship, o.x, o.y));
            } else if constexpr (std::is_same_v<T, Order::Stop>) {
                stop_order(scene, o.id);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::KeepGroup>) {
                order_keep_group(scene, o.ships);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::NewGroup>) {
                order_new_group(scene, o.ships);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::JoinGroup>) {
                order_join_group(scene, o.member, o.ship);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::LeaveGroup>) {
                release_ships(scene, {o.ship});
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::DefaultArming>) {
                scene.sides.default_arming = o.on;
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::Attack>) {
                return order_attack(scene, o.ship, o.target);
            } else if constexpr (std::is_same_v<T, Order::Close>) {
                return order_close(scene, o.ship, o.target, o.board);
            } else if constexpr (std::is_same_v<T, Order::Behaviour>) {
                return order_behaviour(scene, o.ship, o.command);
            } else if constexpr (std::is_same_v<T, Order::BehaviourCommand>) {
                return behaviour_command(scene, o);
            } else if constexpr (std::is_same_v<T, Order::Scout>) {
                return order_scout(scene, o.ship, o.x, o.y);
            } else if constexpr (std::is_same_v<T, Order::Patrol>) {
                return order_patrol(scene, o.ships, o.x, o.y);
            } else if constexpr (std::is_same_v<T, Order::Zone>) {
                return o.attack ? order_zone(scene, {o.ship}, o.a, o.b)
                                : order_guard_zone(scene, {o.ship}, o.a, o.b);
            } else if constexpr (std::is_same_v<T, Order::GatherZone>) {
                return order_gather_zone(scene, {o.ship}, o.a, o.b, o.resource);
            } else if constexpr (std::is_same_v<T, Order::Convoy>) {
                return order_convoy(scene, o.ship, o.a, o.b);
            } else if constexpr (std::is_same_v<T, Order::Unload>) {
                return order_unload(scene, o.ship, o.port, o.prio);
            } else if constexpr (std::is_same_v<T, Order::Gather>) {
                return order_gather(scene, o.ship, o.deposit, o.port);
            } else if constexpr (std::is_same_v<T, Order::ZoneWaypoint>) {
                return order_zone_waypoint(scene, o.ships, o.x, o.y);
            } else if constexpr (std::is_same_v<T, Order::ShiftMove>) {
                return order_shift_move(scene, o.ships, o.x, o.y);
            } else if constexpr (std::is_same_v<T, Order::FleetMove>) {
                return order_fleet_move(scene, o.ships, o.x, o.y);
            } else if constexpr (std::is_same_v<T, Order::AttackZone>) {
                return order_zone(scene, o.ships, o.a, o.b);
            } else if constexpr (std::is_same_v<T, Order::GuardZone>) {
                return order_guard_zone(scene, o.ships, o.a, o.b);
            } else if constexpr (std::is_same_v<T, Order::FleetAttack>) {
                return order_fleet_attack(scene, o.ships, o.target, o.command, o.keys);
            } else if constexpr (std::is_same_v<T, Order::FleetFound>) {
                return order_fleet_found(scene, o.ships, o.x, o.y, o.code, o.keys);
            } else if constexpr (std::is_same_v<T, Order::GatherAt>) {
                Refusal result = order_gather_at(scene, o.ships, o.deposit, o.keys);
                if (!result && !o.ships.empty()) gather_ack_sound(scene, o.ships[0], o.deposit);
                return result;
            } else if constexpr (std::is_same_v<T, Order::GatherArea>) {
                return order_gather_zone(scene, o.ships, o.a, o.b, o.resource);
            } else if constexpr (std::is_same_v<T, Order::Follow>) {
                return order_follow(scene, o.ship, o.ward, o.range);
            } else if constexpr (std::is_same_v<T, Order::ClearBlow>) {
                if (Ship* ship = ship_part(scene, o.ship)) ship->blow.reset();
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::Remember>) {
                if (Ship* ship = ship_part(scene, o.ship)) {
                    if (std::find(ship->remembered.begin(), ship->remembered.end(), o.cell) ==
                        ship->remembered.end())
                        ship->remembered.push_back(o.cell);
                }
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::Take>) {
                return order_take(scene, o.ship, o.target);
            } else if constexpr (std::is_same_v<T, Order::Found>) {
                return order_found(scene, o.ship, o.cx, o.cy, o.class_id);
            } else if constexpr (std::is_same_v<T, Order::Repair>) {
                return order_repair(scene, o.ship, o.dock, false);
            } else if constexpr (std::is_same_v<T, Order::Sell>) {
                return order_repair(scene, o.ship, o.dock, true);
            } else if constexpr (std::is_same_v<T, Order::Mend>) {
                return order_mend(scene, o.site, o.target);
            } else if constexpr (std::is_same_v<T, Order::LoadCrew>) {
                return order_load_crew(scene, o.ship);
            } else if constexpr (std::is_same_v<T, Order::LoadItem>) {
                return order_load_item(scene, o.site, o.ship, o.item);
            } else if constexpr (std::is_same_v<T, Order::LoadObject>) {
                return order_load_object(scene, o.ship, o.target);
            } else if constexpr (std::is_same_v<T, Order::Transfer>) {
                return order_transfer(scene, o.from, o.to, o.cargo, data, images);
            } else if constexpr (std::is_same_v<T, Order::Discard>) {
                return order_discard(scene, o.holder, o.cargo, data, images);
            } else if constexpr (std::is_same_v<T, Order::EndLoad>) {
                return order_end_load(scene, o.id);
            } else if constexpr (std::is_same_v<T, Order::SellItem>) {
                return order_sell_item(scene, o.site, o.item);
            } else if constexpr (std::is_same_v<T, Order::SellFitting>) {
                return order_sell_fitting(scene, o.site, o.ram, o.level);
            } else if constexpr (std::is_same_v<T, Order::SellObject>) {
                return order_sell_object(scene, o.site, o.target, data, images);
            } else if constexpr (std::is_same_v<T, Order::SellTown>) {
                return order_sell_town(scene, o.site, data, images);
            } else if constexpr (std::is_same_v<T, Order::RepairStock>) {
                return order_repair_stock(scene, o.workshop);
            } else if constexpr (std::is_same_v<T, Order::SelfMend>) {
                return order_self_mend(scene, o.id);
            } else if constexpr (std::is_same_v<T, Order::StructureShip>) {
                order_structure_ship(scene, o.site, o.kind);
                launch_new_ships(scene, data, images);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::Halt>) {
                return order_halt(scene, o.id, data, images);
            } else if constexpr (std::is_same_v<T, Order::FortBehaviour>) {
                return order_fort_behaviour(scene, o.site, o.sub, 0xFFFFFFFFU, 0xFFFFFFFFU,
                                            0xFFFFU);
            } else if constexpr (std::is_same_v<T, Order::FortRepair>) {
                return order_fort_repair(scene, o.site);
            } else if constexpr (std::is_same_v<T, Order::FortCast>) {
                return order_fort_cast(scene, o.site, o.spell, o.cx, o.cy, o.target, data, images);
            } else if constexpr (std::is_same_v<T, Order::ShipCast>) {
                return order_ship_cast(scene, o.ship, o.spell, o.cx, o.cy, o.target, data, images);
            } else if constexpr (std::is_same_v<T, Order::BuildShip>) {
                Refusal result =
                    order_build_ship(scene, o.site, o.kind, true, scene.sides.default_arming);
                return then_launch(scene, std::move(result), data, images);
            } else if constexpr (std::is_same_v<T, Order::YardShip>) {
                Refusal result = order_build_ship(scene, o.site, o.kind, o.pay, o.arm);
                return then_launch(scene, std::move(result), data, images);
            } else if constexpr (std::is_same_v<T, Order::TownMend>) {
                return order_town_mend(scene, o.site, o.target);
            } else if constexpr (std::is_same_v<T, Order::TownSpell>) {
                order_town_spell(scene, o.site, o.kind, o.cell, o.rect, o.ship, o.discount, data,
                                 images);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::TownStudy>) {
                return order_town_study(scene, o.site, o.owner, o.upgrade);
            } else if constexpr (std::is_same_v<T, Order::TownLearn>) {
                return order_town_learn(scene, o.site, o.owner, o.temple);
            } else if constexpr (std::is_same_v<T, Order::TownBerths>) {
                std::vector<ObjectId> yards = yards_near(scene, o.site, o.owner);
                clear_yard_fronts(scene, o.owner, yards);
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, Order::BuildArgo>) {
                return then_launch(scene, order_build_argo(scene, o.site), data, images);
            } else if constexpr (std::is_same_v<T, Order::CancelShip>) {
                return order_cancel_ship(scene, o.site, o.kind);
            } else if constexpr (std::is_same_v<T, Order::Train>) {
                return order_train(scene, o.site, o.item);
            } else if constexpr (std::is_same_v<T, Order::CancelTrain>) {
                return order_cancel_train(scene, o.site, o.item);
            } else if constexpr (std::is_same_v<T, Order::CancelRefit>) {
                return order_cancel_refit(scene, o.smithy, o.upgrade, o.level);
            } else if constexpr (std::is_same_v<T, Order::Refit>) {
                return order_refit(scene, o.smithy, o.upgrade, o.level);
            } else if constexpr (std::is_same_v<T, Order::Research>) {
                return order_research(scene, o.site, o.upgrade);
            } else if constexpr (std::is_same_v<T, Order::Upgrade>) {
                return order_upgrade(scene, o.id, data, images);
            } else if constexpr (std::is_same_v<T, Order::PlaceBuilding>) {
                return order_place_building(scene, o.site, o.class_id, o.cx, o.cy, o.facing, data,
                                            images);
            } else if constexpr (std::is_same_v<T, Order::LearnSpell>) {
                return order_learn_spell(scene, o.temple, o.site);
            } else if constexpr (std::is_same_v<T, Order::CastFlame>) {
                return order_cast_flame(scene, o.site);
            } else if constexpr (std::is_same_v<T, Order::CastWind>) {
                return order_cast_wind(scene, o.direction);
            } else if constexpr (std::is_same_v<T, Order::CastOn>) {
                return order_cast_on(scene, o.spell, o.target);
            } else if constexpr (std::is_same_v<T, Order::CastArea>) {
                return order_cast_area(scene, o.spell, o.cx, o.cy, data, images);
            } else {
                static_assert(std::is_same_v<T, Order::CastHazard>);
                return order_cast_hazard(scene, o.spell, o.cx, o.cy, data, images);
            }
        },
        order.value);
}

} // namespace saltmarch
