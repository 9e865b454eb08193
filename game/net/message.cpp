/*
 * Binds the network messages and the game set-up to the JSON templates: tables of member pointers
 * and names say how each type is written and read, and the codecs for Setup and the message
 * variant are instantiated here. Writing and reading both follow these tables, so a change to a
 * name or an order changes what the other machine must understand.
 */
#include "game/net/message.hpp"

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/order_json.hpp"

namespace saltmarch {

using MsgVariant = decltype(Msg::value);

// Has no field names: the seat and the order are told apart by position alone.
template <>
struct JsonTuple<TurnItem> {
    static constexpr auto members = std::tuple{&TurnItem::seat, &TurnItem::order};
};

template <>
struct JsonRecord<Setup> {
    static constexpr std::string_view name = "Setup";
    static constexpr auto fields =
        std::tuple{field("mission", &Setup::mission), field("seats", &Setup::seats),
                   field("difficulty", &Setup::difficulty), field("fog", &Setup::fog),
                   field("brain_seed", &Setup::brain_seed).only_when_held()};
};

template <>
struct JsonEnum<MsgVariant> {
    using M = Msg;
    static constexpr std::string_view name = "Msg";
    static constexpr auto variants = std::tuple{
        unit_variant<M::Start>("Start"),
        struct_variant("Chat", field("seat", &M::Chat::seat), field("text", &M::Chat::text)),
        struct_variant("Hello", field("version", &M::Hello::version)),
        struct_variant("Welcome", field("seat", &M::Welcome::seat),
                       field("setup", &M::Welcome::setup)),
        struct_variant("Orders", field("orders", &M::Orders::orders)),
        struct_variant("Turn", field("turn", &M::Turn::turn), field("orders", &M::Turn::orders)),
        struct_variant("Ack", field("turn", &M::Ack::turn), field("check", &M::Ack::check)),
        struct_variant("Refused", field("reason", &M::Refused::reason)),
    };
};

template struct JsonCompiled<Setup>;
template struct JsonCompiled<MsgVariant>;

// An empty `out` takes over the writer's buffer, which spares a copy; otherwise the text goes
// behind what is there, so several messages can gather in one string.
void write_message(const Msg& message, std::string& out) {
    JsonWriter writer;
    JsonCodec<Msg>::write(writer, message);
    if (out.empty())
        out = writer.take();
    else
        out.append(writer.text());
}

JsonResult<Msg> read_message(std::string_view text) {
    return from_json<Msg>(text);
}

// Compares the two texts rather than the two orders, since the text is what the other machines
// get. An order whose text cannot be read at all fails before the comparison.
bool travels_whole(const Order& order) {
    JsonWriter writer;
    write_order(writer, order);
    auto back = from_json<Order>(writer.text());
    if (!back) return false;
    JsonWriter again;
    write_order(again, *back);
    return again.text() == writer.text();
}

} // namespace saltmarch
