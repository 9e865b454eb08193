#pragma once
// The saved forms of what became of the orders of a tick, {"Ran":{"rank":r,
// "before":{…ship…}}}, "Stopped" or {"Dropped":{"before":{…ship…}}}, and of
// the map of them by ship id, {"12":…,"40":…}. A key given twice keeps the
// later value; the earlier one is freed with its ship.

#include "game/json/json_codecs.hpp"
#include "game/saved/ids_json.hpp"
#include "game/scene/boxed.hpp"
#include "game/scene/tick_order.hpp"

#include <string>

namespace saltmarch {

// A boxed record reads and writes as the record itself.
template <typename T>
struct JsonCodec<Boxed<T>> {
    static void write(JsonWriter& out, const Boxed<T>& value) { JsonCodec<T>::write(out, *value); }
    static JsonResult<void> read(JsonReader& in, Boxed<T>& value) {
        return JsonCodec<T>::read(in, *value);
    }
    static std::string expected() { return JsonCodec<T>::expected(); }
};

// Defined once in tick_order_json.cpp, with the ship's readers behind it.
template <>
struct JsonCodec<TickOrder> {
    static void write(JsonWriter& out, const TickOrder& order);
    static JsonResult<void> read(JsonReader& in, TickOrder& order);
    static std::string expected();
};

} // namespace saltmarch
