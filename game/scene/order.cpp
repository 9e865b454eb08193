/*
 * Compiles the members of Order in one place, so the code that handles all 77 alternatives of its
 * std::variant is generated here and other units only call it. Copy, move, comparison and
 * destruction go straight to the variant. The converting constructor is a template whose body is
 * visible only here, so other units can use it only through the instantiations listed below it.
 */
#include "game/scene/order.hpp"

#include <utility>
#include <variant>

namespace saltmarch {

// A variant starts as its first alternative, so an Order made from nothing is a real Move with
// no_object at 0, 0. No kind stands for "no order".
Order::Order() = default;
Order::Order(const Order& other) = default;
// The source keeps its kind after the move: a moved-from KeepGroup is still a KeepGroup, with an
// empty ship list.
Order::Order(Order&& other) noexcept = default;
Order& Order::operator=(const Order& other) = default;
Order& Order::operator=(Order&& other) noexcept = default;
Order::~Order() = default;

// The kinds are compared first and the fields after, so a Move and a Scout for the same ship and
// point are unequal.
bool Order::operator==(const Order& other) const {
    return value == other.value;
}

// The kind is taken by value and moved in, so a temporary's ship list is not copied again.
// Choosing the alternative by type works only while each kind stands once in the variant.
template <typename Kind>
    requires order_variants::is_kind<Kind, Order::Variant>
Order::Order(Kind kind) : value(std::in_place_type<Kind>, std::move(kind)) {}

// One conversion for each kind: a kind added to the variant and left out here
// fails the build below rather than at the link of every user.
static_assert(std::variant_size_v<Order::Variant> == 77);
// The assertion above checks the count alone, so a new kind needs both the number raised and a
// line in this list. Without the line, a unit that converts that kind would not link. The sequence
// here has no effect on the wire order.
template Order::Order(Order::Move);
template Order::Order(Order::MoveKeep);
template Order::Order(Order::Waypoint);
template Order::Order(Order::Stop);
template Order::Order(Order::KeepGroup);
template Order::Order(Order::NewGroup);
template Order::Order(Order::JoinGroup);
template Order::Order(Order::LeaveGroup);
template Order::Order(Order::DefaultArming);
template Order::Order(Order::Attack);
template Order::Order(Order::Close);
template Order::Order(Order::Behaviour);
template Order::Order(Order::BehaviourCommand);
template Order::Order(Order::Scout);
template Order::Order(Order::Patrol);
template Order::Order(Order::Zone);
template Order::Order(Order::GatherZone);
template Order::Order(Order::Convoy);
template Order::Order(Order::Unload);
template Order::Order(Order::Gather);
template Order::Order(Order::ZoneWaypoint);
template Order::Order(Order::ShiftMove);
template Order::Order(Order::FleetMove);
template Order::Order(Order::AttackZone);
template Order::Order(Order::GuardZone);
template Order::Order(Order::FleetAttack);
template Order::Order(Order::FleetFound);
template Order::Order(Order::GatherAt);
template Order::Order(Order::GatherArea);
template Order::Order(Order::Follow);
template Order::Order(Order::ClearBlow);
template Order::Order(Order::Remember);
template Order::Order(Order::Take);
template Order::Order(Order::Found);
template Order::Order(Order::Repair);
template Order::Order(Order::Sell);
template Order::Order(Order::Mend);
template Order::Order(Order::LoadCrew);
template Order::Order(Order::LoadItem);
template Order::Order(Order::LoadObject);
template Order::Order(Order::Transfer);
template Order::Order(Order::Discard);
template Order::Order(Order::EndLoad);
template Order::Order(Order::SellItem);
template Order::Order(Order::SellFitting);
template Order::Order(Order::SellObject);
template Order::Order(Order::SellTown);
template Order::Order(Order::RepairStock);
template Order::Order(Order::SelfMend);
template Order::Order(Order::StructureShip);
template Order::Order(Order::Halt);
template Order::Order(Order::FortBehaviour);
template Order::Order(Order::FortRepair);
template Order::Order(Order::FortCast);
template Order::Order(Order::ShipCast);
template Order::Order(Order::BuildShip);
template Order::Order(Order::YardShip);
template Order::Order(Order::TownMend);
template Order::Order(Order::TownSpell);
template Order::Order(Order::TownStudy);
template Order::Order(Order::TownLearn);
template Order::Order(Order::TownBerths);
template Order::Order(Order::BuildArgo);
template Order::Order(Order::CancelShip);
template Order::Order(Order::Train);
template Order::Order(Order::CancelTrain);
template Order::Order(Order::CancelRefit);
template Order::Order(Order::Refit);
template Order::Order(Order::Research);
template Order::Order(Order::Upgrade);
template Order::Order(Order::PlaceBuilding);
template Order::Order(Order::LearnSpell);
template Order::Order(Order::CastFlame);
template Order::Order(Order::CastWind);
template Order::Order(Order::CastOn);
template Order::Order(Order::CastArea);
template Order::Order(Order::CastHazard);

} // namespace saltmarch
