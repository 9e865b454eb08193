#include "game/saved/order_json.hpp"

#include "game/saved/order_variants.hpp"

namespace saltmarch {

template struct JsonCompiled<OrderVariant>;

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
    return identify_variant(name, json_variant_names<decltype(Order::value)>());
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
