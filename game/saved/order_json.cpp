#include "game/saved/order_json.hpp"

#include "game/json/json_record.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/saved_enum_names.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

using OrderVariant = decltype(Order::value);

template <>
struct JsonEnum<OrderVariant> {
    using O = Order;
    using Area = std::array<std::int32_t, 4>;
    static constexpr std::string_view name = "Order";
    static constexpr auto variants = std::tuple{
        struct_variant("Move", field("ship", &O::Move::ship), field("x", &O::Move::x),
                       field("y", &O::Move::y)),
        struct_variant("MoveKeep", field("ship", &O::MoveKeep::ship), field("x", &O::MoveKeep::x),
                       field("y", &O::MoveKeep::y)),
        struct_variant("Waypoint", field("ship", &O::Waypoint::ship), field("x", &O::Waypoint::x),
                       field("y", &O::Waypoint::y)),
        struct_variant("Stop", field("id", &O::Stop::id)),
        struct_variant("KeepGroup", field("ships", &O::KeepGroup::ships)),
        struct_variant("NewGroup", field("ships", &O::NewGroup::ships)),
        struct_variant("JoinGroup", field("member", &O::JoinGroup::member),
                       field("ship", &O::JoinGroup::ship)),
        struct_variant("LeaveGroup", field("ship", &O::LeaveGroup::ship)),
        struct_variant("DefaultArming", field("on", &O::DefaultArming::on)),
        struct_variant("Attack", field("ship", &O::Attack::ship),
                       field("target", &O::Attack::target)),
        struct_variant("Close", field("ship", &O::Close::ship), field("target", &O::Close::target),
                       field("board", &O::Close::board)),
        struct_variant("Behaviour", field("ship", &O::Behaviour::ship),
                       field("command", &O::Behaviour::command)),
        struct_variant("BehaviourCommand", field("ship", &O::BehaviourCommand::ship),
                       field("sub", &O::BehaviourCommand::sub),
                       field("players", &O::BehaviourCommand::players),
                       field("classes", &O::BehaviourCommand::classes),
                       field("third", &O::BehaviourCommand::third)),
        struct_variant("Scout", field("ship", &O::Scout::ship), field("x", &O::Scout::x),
                       field("y", &O::Scout::y)),
        struct_variant("Patrol", field("ships", &O::Patrol::ships), field("x", &O::Patrol::x),
                       field("y", &O::Patrol::y)),
        struct_variant("Zone", field("ship", &O::Zone::ship), field("a", &O::Zone::a),
                       field("b", &O::Zone::b), field("attack", &O::Zone::attack)),
        struct_variant("GatherZone", field("ship", &O::GatherZone::ship),
                       field("a", &O::GatherZone::a), field("b", &O::GatherZone::b),
                       field("resource", &O::GatherZone::resource)),
        struct_variant("Convoy", field("ship", &O::Convoy::ship), field("a", &O::Convoy::a),
                       field("b", &O::Convoy::b)),
        struct_variant("Unload", field("ship", &O::Unload::ship), field("port", &O::Unload::port),
                       field("prio", &O::Unload::prio).defaulted()),
        struct_variant("Gather", field("ship", &O::Gather::ship),
                       field("deposit", &O::Gather::deposit),
                       field("port", &O::Gather::port).defaulted()),
        struct_variant("ZoneWaypoint", field("ships", &O::ZoneWaypoint::ships),
                       field("x", &O::ZoneWaypoint::x), field("y", &O::ZoneWaypoint::y)),
        struct_variant("ShiftMove", field("ships", &O::ShiftMove::ships),
                       field("x", &O::ShiftMove::x), field("y", &O::ShiftMove::y)),
        struct_variant("FleetMove", field("ships", &O::FleetMove::ships),
                       field("x", &O::FleetMove::x), field("y", &O::FleetMove::y)),
        struct_variant("AttackZone", field("ships", &O::AttackZone::ships),
                       field("a", &O::AttackZone::a), field("b", &O::AttackZone::b)),
        struct_variant("GuardZone", field("ships", &O::GuardZone::ships),
                       field("a", &O::GuardZone::a), field("b", &O::GuardZone::b)),
        struct_variant("FleetAttack", field("ships", &O::FleetAttack::ships),
                       field("target", &O::FleetAttack::target),
                       field("command", &O::FleetAttack::command),
                       field("keys", &O::FleetAttack::keys)),
        struct_variant("FleetFound", field("ships", &O::FleetFound::ships),
                       field("x", &O::FleetFound::x), field("y", &O::FleetFound::y),
                       field("code", &O::FleetFound::code), field("keys", &O::FleetFound::keys)),
        struct_variant("GatherAt", field("ships", &O::GatherAt::ships),
                       field("deposit", &O::GatherAt::deposit),
                       field("keys", &O::GatherAt::keys).defaulted()),
        struct_variant("GatherArea", field("ships", &O::GatherArea::ships),
                       field("a", &O::GatherArea::a), field("b", &O::GatherArea::b),
                       field("resource", &O::GatherArea::resource)),
        struct_variant("Follow", field("ship", &O::Follow::ship), field("ward", &O::Follow::ward),
                       field("range", &O::Follow::range)),
        struct_variant("ClearBlow", field("ship", &O::ClearBlow::ship)),
        struct_variant("Remember", field("ship", &O::Remember::ship),
                       field("cell", &O::Remember::cell)),
        struct_variant("Take", field("ship", &O::Take::ship), field("target", &O::Take::target)),
        struct_variant("Found", field("ship", &O::Found::ship), field("cx", &O::Found::cx),
                       field("cy", &O::Found::cy), field("class", &O::Found::class_id)),
        struct_variant("Repair", field("ship", &O::Repair::ship), field("dock", &O::Repair::dock)),
        struct_variant("Sell", field("ship", &O::Sell::ship), field("dock", &O::Sell::dock)),
        struct_variant("Mend", field("site", &O::Mend::site), field("target", &O::Mend::target)),
        struct_variant("LoadCrew", field("ship", &O::LoadCrew::ship)),
        struct_variant("LoadItem", field("site", &O::LoadItem::site),
                       field("ship", &O::LoadItem::ship), field("item", &O::LoadItem::item)),
        struct_variant("LoadObject", field("ship", &O::LoadObject::ship),
                       field("target", &O::LoadObject::target)),
        struct_variant("Transfer", field("from", &O::Transfer::from), field("to", &O::Transfer::to),
                       field("cargo", &O::Transfer::cargo)),
        struct_variant("Discard", field("holder", &O::Discard::holder),
                       field("cargo", &O::Discard::cargo)),
        struct_variant("EndLoad", field("id", &O::EndLoad::id)),
        struct_variant("SellItem", field("site", &O::SellItem::site),
                       field("item", &O::SellItem::item)),
        struct_variant("SellFitting", field("site", &O::SellFitting::site),
                       field("ram", &O::SellFitting::ram), field("level", &O::SellFitting::level)),
        struct_variant("SellObject", field("site", &O::SellObject::site),
                       field("target", &O::SellObject::target)),
        struct_variant("SellTown", field("site", &O::SellTown::site)),
        struct_variant("RepairStock", field("workshop", &O::RepairStock::workshop)),
        struct_variant("SelfMend", field("id", &O::SelfMend::id)),
        struct_variant("StructureShip", field("site", &O::StructureShip::site),
                       field("kind", &O::StructureShip::kind)),
        struct_variant("Halt", field("id", &O::Halt::id)),
        struct_variant("FortBehaviour", field("site", &O::FortBehaviour::site),
                       field("sub", &O::FortBehaviour::sub)),
        struct_variant("FortRepair", field("site", &O::FortRepair::site)),
        struct_variant("FortCast", field("site", &O::FortCast::site),
                       field("spell", &O::FortCast::spell), field("cx", &O::FortCast::cx),
                       field("cy", &O::FortCast::cy), field("target", &O::FortCast::target)),
        struct_variant("ShipCast", field("ship", &O::ShipCast::ship),
                       field("spell", &O::ShipCast::spell), field("cx", &O::ShipCast::cx),
                       field("cy", &O::ShipCast::cy), field("target", &O::ShipCast::target)),
        struct_variant("BuildShip", field("site", &O::BuildShip::site),
                       field("kind", &O::BuildShip::kind)),
        struct_variant("YardShip", field("site", &O::YardShip::site),
                       field("kind", &O::YardShip::kind), field("pay", &O::YardShip::pay),
                       field("arm", &O::YardShip::arm)),
        struct_variant("TownMend", field("site", &O::TownMend::site),
                       field("target", &O::TownMend::target)),
        struct_variant("TownSpell", field("site", &O::TownSpell::site),
                       field("kind", &O::TownSpell::kind), field("cell", &O::TownSpell::cell),
                       field<OptionalOf<Area, AsTuple<Area>>>("rect", &O::TownSpell::rect),
                       field("ship", &O::TownSpell::ship),
                       field("discount", &O::TownSpell::discount)),
        struct_variant("TownStudy", field("site", &O::TownStudy::site),
                       field("owner", &O::TownStudy::owner),
                       field("upgrade", &O::TownStudy::upgrade)),
        struct_variant("TownLearn", field("site", &O::TownLearn::site),
                       field("owner", &O::TownLearn::owner),
                       field("temple", &O::TownLearn::temple)),
        struct_variant("TownBerths", field("site", &O::TownBerths::site),
                       field("owner", &O::TownBerths::owner)),
        struct_variant("BuildArgo", field("site", &O::BuildArgo::site)),
        struct_variant("CancelShip", field("site", &O::CancelShip::site),
                       field("kind", &O::CancelShip::kind)),
        struct_variant("Train", field("site", &O::Train::site), field("item", &O::Train::item)),
        struct_variant("CancelTrain", field("site", &O::CancelTrain::site),
                       field("item", &O::CancelTrain::item)),
        struct_variant("CancelRefit", field("smithy", &O::CancelRefit::smithy),
                       field("upgrade", &O::CancelRefit::upgrade),
                       field("level", &O::CancelRefit::level)),
        struct_variant("Refit", field("smithy", &O::Refit::smithy),
                       field("upgrade", &O::Refit::upgrade), field("level", &O::Refit::level)),
        struct_variant("Research", field("site", &O::Research::site),
                       field("upgrade", &O::Research::upgrade)),
        struct_variant("Upgrade", field("id", &O::Upgrade::id)),
        struct_variant("PlaceBuilding", field("site", &O::PlaceBuilding::site),
                       field("class", &O::PlaceBuilding::class_id),
                       field("cx", &O::PlaceBuilding::cx), field("cy", &O::PlaceBuilding::cy),
                       field("facing", &O::PlaceBuilding::facing).defaulted()),
        struct_variant("LearnSpell", field("temple", &O::LearnSpell::temple),
                       field("site", &O::LearnSpell::site).defaulted()),
        struct_variant("CastFlame", field("site", &O::CastFlame::site).defaulted()),
        struct_variant("CastWind", field("direction", &O::CastWind::direction)),
        struct_variant("CastOn", field("spell", &O::CastOn::spell),
                       field("target", &O::CastOn::target)),
        struct_variant("CastArea", field("spell", &O::CastArea::spell),
                       field("cx", &O::CastArea::cx), field("cy", &O::CastArea::cy)),
        struct_variant("CastHazard", field("spell", &O::CastHazard::spell),
                       field("cx", &O::CastHazard::cx), field("cy", &O::CastHazard::cy)),
    };
};
static_assert(declares_names<Order>(saved_enum_names::order));

namespace {

template <typename Alt>
std::size_t field_of(std::string_view key) {
    return struct_variant_field<OrderVariant, Alt>(key);
}

} // namespace

void JsonCodec<Order>::write(JsonWriter& out, const Order& order) {
    JsonCodec<OrderVariant>::write(out, order.value);
}

JsonResult<void> JsonCodec<Order>::read(JsonReader& in, Order& order) {
    return JsonCodec<OrderVariant>::read(in, order.value);
}

std::string JsonCodec<Order>::expected() {
    return JsonCodec<OrderVariant>::expected();
}

void write_order(JsonWriter& out, const Order& order) {
    JsonCodec<Order>::write(out, order);
}

JsonResult<Order> read_saved_order(JsonReader& in) {
    Order order;
    SALTMARCH_CHECK(JsonCodec<Order>::read(in, order));
    return order;
}

JsonResult<std::size_t> identify_order_variant(std::string_view name) {
    return identify_variant(name, saved_enum_names::order);
}

std::size_t identify_behaviour_command_field(std::string_view key) {
    return field_of<Order::BehaviourCommand>(key);
}
std::size_t identify_fort_cast_field(std::string_view key) {
    return field_of<Order::FortCast>(key);
}
std::size_t identify_ship_cast_field(std::string_view key) {
    return field_of<Order::ShipCast>(key);
}
std::size_t identify_town_spell_field(std::string_view key) {
    return field_of<Order::TownSpell>(key);
}
std::size_t identify_place_building_field(std::string_view key) {
    return field_of<Order::PlaceBuilding>(key);
}

} // namespace saltmarch
