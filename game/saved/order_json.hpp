#pragma once
// The one JSON form of an order: in a saved game's outbox and in the Orders
// and Turn messages. {"Stop":{"id":7}}; read back also from the array form of
// the fields, keys in any order, unknown keys skipped, and the defaults of
// Unload's `prio`, Gather's `port` and GatherAt's `keys`.

#include "game/json/json_codecs.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/order.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace saltmarch {

// Declared here and defined once in order_json.cpp, so that the records that
// hold orders do not each instantiate the 77 variant readers.
template <>
struct JsonCodec<Order> {
    static void write(JsonWriter& out, const Order& order);
    static JsonResult<void> read(JsonReader& in, Order& order);
    static std::string expected();
};

void write_order(JsonWriter& out, const Order& order);

} // namespace saltmarch
