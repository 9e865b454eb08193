/*
 * Reads and writes an order by handing its `value` to the codec of OrderVariant, whose results and
 * expected text pass through unchanged. The variant's compiled form is instantiated here.
 */
#include "game/saved/order_json.hpp"

#include "game/saved/order_variants.hpp"

namespace saltmarch {

template struct JsonCompiled<OrderVariant>;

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

} // namespace saltmarch
