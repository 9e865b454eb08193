/*
 * Saves what became of an order by forwarding to the variant inside TickOrder. ship_json.hpp is
 * included here and not in the header, so only this file needs the ship's readers.
 */
#include "game/saved/tick_order_json.hpp"

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/ship_json.hpp"

namespace saltmarch {

using TickOrderVariant = decltype(TickOrder::value);

template <>
struct JsonEnum<TickOrderVariant> {
    static constexpr std::string_view name = "TickOrder";
    // `Ran` and `Dropped` keep the ship as it was under `before`; `Stopped` has no data and is a
    // bare string.
    static constexpr auto variants = std::tuple{
        struct_variant("Ran", field("rank", &TickOrder::Ran::rank),
                       field("before", &TickOrder::Ran::before)),
        unit_variant<TickOrder::Stopped>("Stopped"),
        struct_variant("Dropped", field("before", &TickOrder::Dropped::before)),
    };
};

void JsonCodec<TickOrder>::write(JsonWriter& out, const TickOrder& order) {
    JsonCodec<TickOrderVariant>::write(out, order.value);
}
JsonResult<void> JsonCodec<TickOrder>::read(JsonReader& in, TickOrder& order) {
    return JsonCodec<TickOrderVariant>::read(in, order.value);
}
std::string JsonCodec<TickOrder>::expected() {
    return JsonCodec<TickOrderVariant>::expected();
}

} // namespace saltmarch
