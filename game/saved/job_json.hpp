/*
 * Maps tagged unions and plain records to their saved forms. A union is described by a JsonEnum
 * whose variants tuple pairs each saved tag with one alternative, and a record by a JsonRecord
 * with a list of fields. The union specializations are keyed on the type of the wrapper's value
 * member, not on the wrapper itself. Steps and spell requests are declared before the jobs that
 * carry them, so that their forms are known when the job codecs are instantiated. The tags and
 * keys are what saves contain, so renaming a C++ type is harmless while changing a string is not.
 */
#pragma once
// The saved forms of the land-side jobs of computer players and the mission
// script, the settlement-order steps and spell requests they carry, the
// standing orders of computer fleets and the owners of gathering zones.
// Brain jobs are only ever read: the mission script's writer leaves them out.

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/job.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

template <>
struct JsonEnum<JobState> : NumberedEnum {};

// The helper follows the payload: newtype_variant takes the pointer to the one member to save,
// from which the alternative's type follows, while unit_variant has no member to point to and so
// names the type in angle brackets.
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
extern template struct JsonCompiled<decltype(PartOp::value)>;

// Only Part carries a value; the other three are told apart by their tags alone.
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
extern template struct JsonCompiled<decltype(PartAfter::value)>;

// Only the tail can be cut off an array: with seven entries, op to before, it reads and the last
// four fields take defaults. The defaulted free is third, so an array must keep its place; if it
// were left out, the value for after would land in free.
template <>
struct JsonRecord<OrderStep> {
    // The declared name is Part, not the C++ name OrderStep.
    static constexpr std::string_view name = "Part";
    static constexpr auto fields = std::tuple{
        field("op", &OrderStep::op),
        field("once", &OrderStep::once),
        field("free", &OrderStep::free).defaulted(),
        field("after", &OrderStep::after),
        field("state", &OrderStep::state),
        field("tries", &OrderStep::tries),
        field("before", &OrderStep::before),
        // Older saves end a step here; the rest then take their defaults.
        field("berths", &OrderStep::berths).defaulted(),
        field("refused", &OrderStep::refused).defaulted(),
        field("at", &OrderStep::at).defaulted(),
        field("town", &OrderStep::town).defaulted(),
    };
};
extern template struct JsonCompiled<OrderStep>;

// The rect is declared without AsTuple, so its form is that of its own type's codec, unlike the
// areas of the fleet-task blocks.
template <>
struct JsonRecord<CastAsk> {
    static constexpr std::string_view name = "CastAsk";
    static constexpr auto fields = std::tuple{
        field("kind", &CastAsk::kind), field("town", &CastAsk::town),
        field("cell", &CastAsk::cell), field("rect", &CastAsk::rect),
        field("ship", &CastAsk::ship), field("discount", &CastAsk::discount),
    };
};
extern template struct JsonCompiled<CastAsk>;

// Saved as a bare array without keys, so the order kind, priority, base, flotilla is the only
// thing that tells the four values apart.
template <>
struct JsonTuple<computer::AskKey> {
    using K = computer::AskKey;
    static constexpr auto members = std::tuple{&K::kind, &K::priority, &K::base, &K::flotilla};
};

// A struct variant saves its fields under keys of their own. Ask may lack town and Cast may lack
// keep, each the last of its list, while Part needs all five of its fields. The Part tag here is a
// job and has nothing to do with the Part name that OrderStep declares.
template <>
struct JsonEnum<decltype(computer::Job::value)> {
    using J = computer::Job;
    static constexpr std::string_view name = "Job";
    static constexpr auto variants = std::tuple{
        struct_variant("Ask", field("ask", &J::Ask::ask), field("flags", &J::Ask::flags),
                       field("state", &J::Ask::state), field("order", &J::Ask::order),
                       field("town", &J::Ask::town).defaulted()),
        struct_variant("Part", field("order", &J::Part::order), field("index", &J::Part::index),
                       field("base", &J::Part::base), field("fleet", &J::Part::fleet),
                       field("part", &J::Part::part)),
        struct_variant("Cast", field("ask", &J::Cast::ask), field("fleet", &J::Cast::fleet),
                       field("state", &J::Cast::state), field("tries", &J::Cast::tries),
                       field("keep", &J::Cast::keep).defaulted()),
    };
};
extern template struct JsonCompiled<decltype(computer::Job::value)>;

// This specialization shares the name Job with the computer players' one, but they stay distinct
// because the two value members have different types. The last fields forts and fresh are
// defaulted; Repair has no such field.
template <>
struct JsonEnum<decltype(brain::Job::value)> {
    using J = brain::Job;
    static constexpr std::string_view name = "Job";
    static constexpr auto variants = std::tuple{
        struct_variant("FullTown", field("fleet", &J::FullTown::fleet),
                       field("forts", &J::FullTown::forts).defaulted()),
        struct_variant("Repair", field("fleet", &J::Repair::fleet),
                       field("idle", &J::Repair::idle)),
        struct_variant("Mended", field("target", &J::Mended::target),
                       field("tries", &J::Mended::tries),
                       field("fresh", &J::Mended::fresh).defaulted()),
    };
};
extern template struct JsonCompiled<decltype(brain::Job::value)>;

// Four numbers, read as a tuple of exactly four.
template <>
struct JsonCodec<FleetArea> {
    using Cells = CellRect;
    // Writes the inner rectangle directly, so FleetArea adds no level or key of its own: cells at
    // x 2, y 3, six wide and four high give [2,3,6,4].
    static void write(JsonWriter& out, const FleetArea& area) {
        AsTuple<Cells>::write(out, area.cells);
    }
    // Reads straight into area.cells and hands back the rectangle codec's result unchanged, so a
    // failure is reported just as for a plain rectangle.
    static JsonResult<void> read(JsonReader& in, FleetArea& area) {
        return AsTuple<Cells>::read(in, area.cells);
    }
    // Must name the same form that read accepts, hence the call to the same codec.
    static std::string expected() { return AsTuple<Cells>::expected(); }
};

// Gather and Found carry several members and use tuple_variant, where the order of the pointers is
// the order in the save: Found is first, cell, second. The orders with one member use
// newtype_variant, and None, Dock and Sell carry nothing.
template <>
struct JsonEnum<decltype(FleetOrder::value)> {
    using F = FleetOrder;
    static constexpr std::string_view name = "FleetOrder";
    static constexpr auto variants = std::tuple{
        unit_variant<F::None>("None"),
        tuple_variant("Gather", &F::Gather::area, &F::Gather::resource),
        newtype_variant("Guard", &F::Guard::area),
        newtype_variant("Attack", &F::Attack::area),
        newtype_variant("Move", &F::Move::to),
        tuple_variant("Found", &F::Found::first, &F::Found::cell, &F::Found::second),
        unit_variant<F::Dock>("Dock"),
        newtype_variant("Treasure", &F::Treasure::area),
        unit_variant<F::Sell>("Sell"),
    };
};
extern template struct JsonCompiled<decltype(FleetOrder::value)>;

// A human or brain owner is saved as one value, but a computer owner takes two, the side and then
// the flotilla.
template <>
struct JsonEnum<decltype(ZoneGroup::value)> {
    using Z = ZoneGroup;
    static constexpr std::string_view name = "ZoneGroup";
    static constexpr auto variants = std::tuple{
        newtype_variant("Human", &Z::Human::serial),
        newtype_variant("Brain", &Z::Brain::fleet),
        tuple_variant("Computer", &Z::Computer::side, &Z::Computer::flotilla),
    };
};
extern template struct JsonCompiled<decltype(ZoneGroup::value)>;

} // namespace saltmarch
