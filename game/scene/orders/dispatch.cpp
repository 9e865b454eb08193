/*
 * Carries out one order on the scene by handing it to the function that knows the rule for it. The
 * order is a variant, and a visitor picks the handler by the type it holds; most handlers just
 * pass the fields on. The result is a Refusal: empty means the order was accepted, otherwise it
 * holds the reason. Some handlers do a little more, such as restoring a ship's priority, launching
 * finished ships or queueing a spoken answer. Handlers whose function yields no result report
 * acceptance whatever happened inside.
 */
#include "game/scene/orders/dispatch.hpp"

#include "formats/overloaded.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/temple_spells.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/economy/cargo_transfer.hpp"
#include "game/scene/economy/crew_loading.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/halt.hpp"
#include "game/scene/economy/launch.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/place_building.hpp"
#include "game/scene/economy/repair_orders.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/fleet/human_commands.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/movement/ship_cast.hpp"
#include "game/scene/movement/ship_orders.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/orders/town_study.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/seats.hpp"
#include "game/scene/sounds.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <variant>

namespace saltmarch {

namespace {

using SoundList = std::span<const std::string_view>;

// A drawn number is used as a position in these lists, so changing their order or length changes
// which sound a given draw picks. They have static storage, so the span that points to one of them
// stays valid.
constexpr std::array<std::string_view, 5> amber_sounds{"am4", "am1", "am3", "come4", "come5a"};
constexpr std::array<std::string_view, 6> fish_sounds{"fi3",   "fi1",   "fi4",
                                                      "fish1", "fish2", "fish3"};
constexpr std::array<std::string_view, 8> leviathan_sounds{"lev3",  "lev1",  "lev4",  "levi1",
                                                           "levi2", "levi3", "levi4", "levi5"};

// Turns the yes or no of the movement functions into the form the dispatcher returns.
Refusal moved(bool ok) {
    return ok ? Refusal{} : refuse(texts::cannot_go);
}

// Moves a ship as a plain move does, but leaves it with the priority it had before.
Refusal move_keep(Scene& scene, const Order::MoveKeep& o) {
    const Object* object = object_by_id(scene.objects, o.ship);
    // An id without a ship part has no priority to keep, so it takes the same path as a plain move
    // and gets that answer.
    if (object == nullptr || !object->ship) return moved(move_order(scene, o.ship, o.x, o.y));
    // The value must be read before move_order runs, because it is written back afterwards. If the
    // move is refused, nothing is written back.
    std::uint8_t priority = object->ship->priority;
    if (!move_order(scene, o.ship, o.x, o.y)) return refuse(texts::cannot_go);
    // The ship is looked up again because move_order may change the whole scene, so the earlier
    // pointer is not relied on after it.
    if (Object* again = object_by_id(scene.objects, o.ship); again != nullptr && again->ship)
        again->ship->priority = priority;
    return std::nullopt;
}

// Serves forts and ships alike. An id that is not found, or an object that is neither, is refused
// as not being a ship.
Refusal behaviour_command(Scene& scene, const Order::BehaviourCommand& o) {
    std::optional<std::size_t> index = find_object(scene.objects, o.ship);
    if (!index) return refuse(texts::not_a_ship);
    // This test has to come before the one for a ship part: a fort has none and would be refused
    // there.
    if (is_fort(scene, *index))
        return order_fort_behaviour(scene, o.ship, o.sub, o.players, o.classes, o.third);
    Object& object = scene.objects[*index];
    if (!object.ship) return refuse(texts::not_a_ship);
    // The ship's firing state is handed over along with its behaviour, while the other arguments
    // come straight from the order.
    set_behaviour(object.ship->behaviour, o.sub, o.players, o.classes, o.third,
                  object.ship->firing);
    return std::nullopt;
}

// The caller's order is carried out first, since its result is an argument here; the launch then
// sees the scene the order left behind. The launch runs after a refusal too, and does not alter
// the result.
Refusal then_launch(Scene& scene, Refusal result, const GameData& data, SpriteTables& images) {
    launch_new_ships(scene, data, images);
    return result;
}

} // namespace

// The index must be valid for scene.objects. A fort type alone is not enough: the object must also
// have a combat part and no ship part.
bool is_fort(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    return !object.ship && object.combat && is_fort_type(object.kind.class_id);
}

// Queues a spoken answer when a human player's ship is sent to a deposit. It stays silent if
// either object is gone, if there is no human player, or if the owner's nation is not 1 or 3.
void gather_ack_sound(Scene& scene, ObjectId ship, ObjectId deposit) {
    const Object* vessel = object_by_id(scene.objects, ship);
    const Object* site = object_by_id(scene.objects, deposit);
    if (vessel == nullptr || site == nullptr || !scene.has_human()) return;
    // This check comes before the owner's nation is read through vessel->owner.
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
    // The draw is made after all the checks, so an order that gets no answer takes no number from
    // this generator. For fish the bound is 6, the length of that list.
    std::uint32_t pick = draw_below(scene.tick.gull_rng, static_cast<std::uint32_t>(names.size()));
    // The sound is addressed to the seat of the ship's owner.
    queue_sound(scene, names[pick], std::nullopt, owner_seat(scene, vessel->owner));
}

// Runs a single order. The scene is changed in place, and the caller learns from the result
// whether the order was accepted.
Refusal dispatch_order(Scene& scene, const Order& order, const GameData& data,
                       SpriteTables& images) {
    // There is no catch-all handler, so a new kind of order does not compile until it gets one
    // here. Each lambda spells out its return type because std::visit needs the same type from all
    // of them, and a bare std::nullopt would otherwise give a different one.
    return std::visit(
        Overloaded{
            [&](const Order::Move& o) -> Refusal {
                return moved(move_order(scene, o.ship, o.x, o.y));
            },
            [&](const Order::MoveKeep& o) -> Refusal { return move_keep(scene, o); },
            [&](const Order::Waypoint& o) -> Refusal {
                return moved(add_waypoint(scene, o.ship, o.x, o.y));
            },
            [&](const Order::Stop& o) -> Refusal {
                // Stopping yields no result to pass on, so it counts as accepted.
                stop_order(scene, o.id);
                return std::nullopt;
            },
            [&](const Order::KeepGroup& o) -> Refusal {
                order_keep_group(scene, o.ships);
                return std::nullopt;
            },
            [&](const Order::NewGroup& o) -> Refusal {
                order_new_group(scene, o.ships);
                return std::nullopt;
            },
            [&](const Order::JoinGroup& o) -> Refusal {
                order_join_group(scene, o.member, o.ship);
                return std::nullopt;
            },
            [&](const Order::LeaveGroup& o) -> Refusal {
                // The braces make a list of one, since release_ships takes several ships.
                release_ships(scene, {o.ship});
                return std::nullopt;
            },
            [&](const Order::DefaultArming& o) -> Refusal {
                // This setting lasts beyond the order: BuildShip reads it later to decide on
                // arming.
                scene.sides.default_arming = o.on;
                return std::nullopt;
            },
            [&](const Order::Attack& o) -> Refusal {
                return order_attack(scene, o.ship, o.target);
            },
            [&](const Order::Close& o) -> Refusal {
                return order_close(scene, o.ship, o.target, o.board);
            },
            [&](const Order::Behaviour& o) -> Refusal {
                return order_behaviour(scene, o.ship, o.command);
            },
            [&](const Order::BehaviourCommand& o) -> Refusal {
                // Unlike the order above, this one carries separate values for players and classes
                // and may name a fort, so it goes through the local helper.
                return behaviour_command(scene, o);
            },
            [&](const Order::Scout& o) -> Refusal { return order_scout(scene, o.ship, o.x, o.y); },
            [&](const Order::Patrol& o) -> Refusal {
                return order_patrol(scene, o.ships, o.x, o.y);
            },
            [&](const Order::Zone& o) -> Refusal {
                // One ship is wrapped as a list of one, so it follows the same rules as the
                // AttackZone and GuardZone orders for many ships.
                return o.attack ? order_zone(scene, {o.ship}, o.a, o.b)
                                : order_guard_zone(scene, {o.ship}, o.a, o.b);
            },
            [&](const Order::GatherZone& o) -> Refusal {
                // Shares its function with GatherArea, which passes a whole list of ships.
                return order_gather_zone(scene, {o.ship}, o.a, o.b, o.resource);
            },
            [&](const Order::Convoy& o) -> Refusal {
                return order_convoy(scene, o.ship, o.a, o.b);
            },
            [&](const Order::Unload& o) -> Refusal {
                return order_unload(scene, o.ship, o.port, o.prio);
            },
            [&](const Order::Gather& o) -> Refusal {
                return order_gather(scene, o.ship, o.deposit, o.port);
            },
            [&](const Order::ZoneWaypoint& o) -> Refusal {
                return order_zone_waypoint(scene, o.ships, o.x, o.y);
            },
            [&](const Order::ShiftMove& o) -> Refusal {
                return order_shift_move(scene, o.ships, o.x, o.y);
            },
            [&](const Order::FleetMove& o) -> Refusal {
                return order_fleet_move(scene, o.ships, o.x, o.y);
            },
            [&](const Order::AttackZone& o) -> Refusal {
                return order_zone(scene, o.ships, o.a, o.b);
            },
            [&](const Order::GuardZone& o) -> Refusal {
                return order_guard_zone(scene, o.ships, o.a, o.b);
            },
            [&](const Order::FleetAttack& o) -> Refusal {
                return order_fleet_attack(scene, o.ships, o.target, o.command, o.keys);
            },
            [&](const Order::FleetFound& o) -> Refusal {
                return order_fleet_found(scene, o.ships, o.x, o.y, o.code, o.keys);
            },
            [&](const Order::GatherAt& o) -> Refusal {
                // The order comes first because the spoken answer depends on it: a refused order
                // gets none. The first ship of the list answers for the group, and the check for
                // an empty list protects the access to that ship.
                Refusal result = order_gather_at(scene, o.ships, o.deposit, o.keys);
                if (!result && !o.ships.empty()) gather_ack_sound(scene, o.ships[0], o.deposit);
                return result;
            },
            [&](const Order::GatherArea& o) -> Refusal {
                return order_gather_zone(scene, o.ships, o.a, o.b, o.resource);
            },
            [&](const Order::Follow& o) -> Refusal {
                return order_follow(scene, o.ship, o.ward, o.range);
            },
            [&](const Order::ClearBlow& o) -> Refusal {
                // An id without a ship part is passed over, and the order still counts as
                // accepted.
                if (Ship* ship = ship_part(scene, o.ship)) ship->blow.reset();
                return std::nullopt;
            },
            [&](const Order::Remember& o) -> Refusal {
                if (Ship* ship = ship_part(scene, o.ship)) {
                    // Each cell is added once at most, so repeating the order changes nothing. New
                    // cells go to the end, which keeps the order in which they were first given.
                    if (std::find(ship->remembered.begin(), ship->remembered.end(), o.cell) ==
                        ship->remembered.end())
                        ship->remembered.push_back(o.cell);
                }
                return std::nullopt;
            },
            [&](const Order::Take& o) -> Refusal { return order_take(scene, o.ship, o.target); },
            [&](const Order::Found& o) -> Refusal {
                return order_found(scene, o.ship, o.cx, o.cy, o.class_id);
            },
            [&](const Order::Repair& o) -> Refusal {
                // Repairing and selling a ship at a dock share one function; the last argument is
                // false here and true for Sell.
                return order_repair(scene, o.ship, o.dock, false);
            },
            [&](const Order::Sell& o) -> Refusal {
                return order_repair(scene, o.ship, o.dock, true);
            },
            [&](const Order::Mend& o) -> Refusal { return order_mend(scene, o.site, o.target); },
            [&](const Order::LoadCrew& o) -> Refusal { return order_load_crew(scene, o.ship); },
            [&](const Order::LoadItem& o) -> Refusal {
                return order_load_item(scene, o.site, o.ship, o.item);
            },
            [&](const Order::LoadObject& o) -> Refusal {
                return order_load_object(scene, o.ship, o.target);
            },
            [&](const Order::Transfer& o) -> Refusal {
                return order_transfer(scene, o.from, o.to, o.cargo, data, images);
            },
            [&](const Order::Discard& o) -> Refusal {
                return order_discard(scene, o.holder, o.cargo, data, images);
            },
            [&](const Order::EndLoad& o) -> Refusal { return order_end_load(scene, o.id); },
            [&](const Order::SellItem& o) -> Refusal {
                return order_sell_item(scene, o.site, o.item);
            },
            [&](const Order::SellFitting& o) -> Refusal {
                return order_sell_fitting(scene, o.site, o.ram, o.level);
            },
            [&](const Order::SellObject& o) -> Refusal {
                return order_sell_object(scene, o.site, o.target, data, images);
            },
            [&](const Order::SellTown& o) -> Refusal {
                return order_sell_town(scene, o.site, data, images);
            },
            [&](const Order::RepairStock& o) -> Refusal {
                return order_repair_stock(scene, o.workshop);
            },
            [&](const Order::SelfMend& o) -> Refusal { return order_self_mend(scene, o.id); },
            [&](const Order::StructureShip& o) -> Refusal {
                // No result is taken from the order, so it is reported as accepted. The launch
                // comes second so that it can find a ship the order has made ready.
                order_structure_ship(scene, o.site, o.kind);
                launch_new_ships(scene, data, images);
                return std::nullopt;
            },
            [&](const Order::Halt& o) -> Refusal { return order_halt(scene, o.id, data, images); },
            [&](const Order::FortBehaviour& o) -> Refusal {
                // The short form of a fort's behaviour carries no players or classes, so all bits
                // are set in the three values. BehaviourCommand reaches the same function with
                // values of its own.
                return order_fort_behaviour(scene, o.site, o.sub, 0xFFFFFFFFU, 0xFFFFFFFFU,
                                            0xFFFFU);
            },
            [&](const Order::FortRepair& o) -> Refusal { return order_fort_repair(scene, o.site); },
            [&](const Order::FortCast& o) -> Refusal {
                return order_fort_cast(scene, o.site, o.spell, o.cx, o.cy, o.target, data, images);
            },
            [&](const Order::ShipCast& o) -> Refusal {
                return order_ship_cast(scene, o.ship, o.spell, o.cx, o.cy, o.target, data, images);
            },
            [&](const Order::BuildShip& o) -> Refusal {
                // A plain build order always passes true for payment and takes the arming from the
                // side's default. YardShip calls the same function but brings both choices with
                // it.
                Refusal result =
                    order_build_ship(scene, o.site, o.kind, true, scene.sides.default_arming);
                // The result is moved in and handed back unchanged, so a refusal to build still
                // reaches the caller after the launch.
                return then_launch(scene, std::move(result), data, images);
            },
            [&](const Order::YardShip& o) -> Refusal {
                Refusal result = order_build_ship(scene, o.site, o.kind, o.pay, o.arm);
                return then_launch(scene, std::move(result), data, images);
            },
            [&](const Order::TownMend& o) -> Refusal {
                return order_town_mend(scene, o.site, o.target);
            },
            [&](const Order::TownSpell& o) -> Refusal {
                // The spell function's outcome is not passed on; the order is reported as
                // accepted.
                order_town_spell(scene, o.site, o.kind, o.cell, o.rect, o.ship, o.discount, data,
                                 images);
                return std::nullopt;
            },
            [&](const Order::TownStudy& o) -> Refusal {
                return order_town_study(scene, o.site, o.owner, o.upgrade);
            },
            [&](const Order::TownLearn& o) -> Refusal {
                return order_town_learn(scene, o.site, o.owner, o.temple);
            },
            [&](const Order::TownBerths& o) -> Refusal {
                // The yards are collected first, from the site and the owner, and the clearing
                // then works on that list. The order is never refused, even when the list is
                // empty.
                std::vector<ObjectId> yards = yards_near(scene, o.site, o.owner);
                clear_yard_fronts(scene, o.owner, yards);
                return std::nullopt;
            },
            [&](const Order::BuildArgo& o) -> Refusal {
                // The build order is evaluated as an argument, so it is complete before the launch
                // inside then_launch begins.
                return then_launch(scene, order_build_argo(scene, o.site), data, images);
            },
            [&](const Order::CancelShip& o) -> Refusal {
                // Cancelling does not go through then_launch, unlike the orders that build.
                return order_cancel_ship(scene, o.site, o.kind);
            },
            [&](const Order::Train& o) -> Refusal { return order_train(scene, o.site, o.item); },
            [&](const Order::CancelTrain& o) -> Refusal {
                return order_cancel_train(scene, o.site, o.item);
            },
            [&](const Order::CancelRefit& o) -> Refusal {
                return order_cancel_refit(scene, o.smithy, o.upgrade, o.level);
            },
            [&](const Order::Refit& o) -> Refusal {
                return order_refit(scene, o.smithy, o.upgrade, o.level);
            },
            [&](const Order::Research& o) -> Refusal {
                return order_research(scene, o.site, o.upgrade);
            },
            [&](const Order::Upgrade& o) -> Refusal {
                return order_upgrade(scene, o.id, data, images);
            },
            [&](const Order::PlaceBuilding& o) -> Refusal {
                // Like the other handlers that pass data and images, this one lends both by
                // reference, so they must outlive the call.
                return order_place_building(scene, o.site, o.class_id, o.cx, o.cy, o.facing, data,
                                            images);
            },
            [&](const Order::LearnSpell& o) -> Refusal {
                return order_learn_spell(scene, o.temple, o.site);
            },
            [&](const Order::CastFlame& o) -> Refusal { return order_cast_flame(scene, o.site); },
            [&](const Order::CastWind& o) -> Refusal {
                // The wind takes a direction alone: no site, ship or target is passed.
                return order_cast_wind(scene, o.direction);
            },
            [&](const Order::CastOn& o) -> Refusal {
                return order_cast_on(scene, o.spell, o.target);
            },
            [&](const Order::CastArea& o) -> Refusal {
                return order_cast_area(scene, o.spell, o.cx, o.cy, data, images);
            },
            [&](const Order::CastHazard& o) -> Refusal {
                return order_cast_hazard(scene, o.spell, o.cx, o.cy, data, images);
            },
        },
        order.value);
}

} // namespace saltmarch
