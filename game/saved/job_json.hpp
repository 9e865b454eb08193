#pragma once
// The saved form of the land-side jobs, their settlement-order steps, the
// spell requests they carry and the standing orders of computer fleets.

#include <string_view>
#include <tuple>

#include "game/saved/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/job.hpp"

namespace saltmarch {

// A struct whose one member `value` is the enumeration: read and written as
// that enumeration.
template <typename Holder>
struct HeldVariant {
    using Variant = decltype(Holder::value);
    static void write(JsonWriter& out, const Holder& holder) { JsonCodec<Variant>::write(out, holder.value); }
    static JsonResult<void> read(JsonReader& in, Holder& holder) {
        return JsonCodec<Variant>::read(in, holder.value);
    }
    static std::string expected() { return JsonCodec<Variant>::expected(); }
};

template <>
struct JsonEnum<Resource> {
    static constexpr std::string_view name = "Resource";
    static constexpr auto names = saved_enum_names::resource;
};

template <>
struct JsonEnum<decltype(PartOp::value)> {
    static constexpr std::string_view name = "PartOp";
    static constexpr auto variants = std::tuple{
        newtype_variant("Build", &PartOp::Build::building),
        newtype_variant("Ship", &PartOp::Ship::ship_class),
        newtype_variant("Upgrade", &PartOp::Upgrade::building),
        newtype_variant("Study", &PartOp::Study::code),
        unit_variant<PartOp::Repair>("Repair"),
        unit_variant<PartOp::Other>("Other"),
    };
};
template <>
struct JsonCodec<PartOp> : HeldVariant<PartOp> {};

template <>
struct JsonEnum<decltype(PartAfter::value)> {
    static constexpr std::string_view name = "PartAfter";
    static constexpr auto variants = std::tuple{
        unit_variant<PartAfter::Nothing>("Nothing"),
        newtype_variant("Part", &PartAfter::Part::part),
        unit_variant<PartAfter::All>("All"),
        unit_variant<PartAfter::Again>("Again"),
    };
};
template <>
struct JsonCodec<PartAfter> : HeldVariant<PartAfter> {};

template <>
struct JsonRecord<Part> {
    static constexpr std::string_view name = "Part";
    static constexpr auto fields = std::tuple{
        field("op", &Part::op),
        field("once", &Part::once),
        field("free", &Part::free).defaulted(),
        field("after", &Part::after),
        field("state", &Part::state),
        field("tries", &Part::tries),
        field("before", &Part::before),
        field("berths", &Part::berths).defaulted(),
        field("refused", &Part::refused).defaulted(),
        field("at", &Part::at).defaulted(),
        field("town", &Part::town).defaulted(),
    };
};

template <>
struct JsonRecord<CastAsk> {
    static constexpr std::string_view name = "CastAsk";
    static constexpr auto fields = std::tuple{
        field("kind", &CastAsk::kind),
        field("town", &CastAsk::town),
        field("cell", &CastAsk::cell),
        field("rect", &CastAsk::rect),
        field("ship", &CastAsk::ship),
        field("discount", &CastAsk::discount),
    };
};

// An ask reference is always the four-element array.
template <>
struct JsonTuple<computer::AskKey> {
    static constexpr auto members = std::tuple{&computer::AskKey::kind, &computer::AskKey::priority,
                                               &computer::AskKey::base, &computer::AskKey::flotilla};
};

template <>
struct JsonEnum<decltype(computer::Job::value)> {
    using Job = computer::Job;
    static constexpr std::string_view name = "Job";
    static constexpr auto variants = std::tuple{
        struct_variant("Ask", field("ask", &Job::Ask::ask), field("flags", &Job::Ask::flags),
                       field("state", &Job::Ask::state), field("order", &Job::Ask::order),
                       field("town", &Job::Ask::town)),
        struct_variant("Part", field("order", &Job::Part::order), field("index", &Job::Part::index),
                       field("base", &Job::Part::base), field("fleet", &Job::Part::fleet),
                       field("part", &Job::Part::part)),
        struct_variant("Cast", field("ask", &Job::Cast::ask), field("fleet", &Job::Cast::fleet),
                       field("state", &Job::Cast::state), field("tries", &Job::Cast::tries),
                       field("keep", &Job::Cast::keep)),
    };
};
template <>
struct JsonCodec<computer::Job> : HeldVariant<computer::Job> {};

template <>
struct JsonEnum<decltype(brain::Job::value)> {
    using Job = brain::Job;
    static constexpr std::string_view name = "Job";
    static constexpr auto variants = std::tuple{
        struct_variant("FullTown", field("fleet", &Job::FullTown::fleet),
                       field("forts", &Job::FullTown::forts)),
        struct_variant("Repair", field("fleet", &Job::Repair::fleet), field("idle", &Job::Repair::idle)),
        struct_variant("Mended", field("target", &Job::Mended::target), field("tries", &Job::Mended::tries),
                       field("fresh", &Job::Mended::fresh)),
    };
};
template <>
struct JsonCodec<brain::Job> : HeldVariant<brain::Job> {};

template <>
struct JsonEnum<decltype(FleetOrder::value)> {
    static constexpr std::string_view name = "FleetOrder";
    static constexpr auto variants = std::tuple{
        unit_variant<FleetOrder::None>("None"),
        tuple_variant("Gather", &FleetOrder::Gather::area, &FleetOrder::Gather::resource),
        newtype_variant("Guard", &FleetOrder::Guard::area),
        newtype_variant("Attack", &FleetOrder::Attack::area),
        newtype_variant("Move", &FleetOrder::Move::to),
        tuple_variant("Found", &FleetOrder::Found::first, &FleetOrder::Found::cell,
                      &FleetOrder::Found::second),
        unit_variant<FleetOrder::Dock>("Dock"),
        newtype_variant("Treasure", &FleetOrder::Treasure::area),
        unit_variant<FleetOrder::Sell>("Sell"),
    };
};
template <>
struct JsonCodec<FleetOrder> : HeldVariant<FleetOrder> {};

} // namespace saltmarch
