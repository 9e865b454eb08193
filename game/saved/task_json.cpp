/*
 * Gives the saved forms of a ship's task and of its gathering phase. Both types wrap a variant in
 * `value`, so the public codecs only pass that member on, and the tables here decide the tag and
 * the keys of each alternative. Keeping the tables in this source file means other files see just
 * the three codec functions of each type.
 */
#include "game/saved/task_json.hpp"

#include "game/json/json_record.hpp"
#include "game/json/tagged_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/ship_parts_json.hpp"

#include <array>

namespace saltmarch {

using TaskVariant = decltype(Task::value);
using PhaseVariant = decltype(GatherPhase::value);

// The first two phases carry no data and are saved as a bare tag. The other two wrap their port
// directly under the tag, with no inner key for it.
template <>
struct JsonEnum<PhaseVariant> {
    static constexpr std::string_view name = "GatherPhase";
    static constexpr auto variants = std::tuple{
        unit_variant<GatherPhase::ToDeposit>("ToDeposit"),
        unit_variant<GatherPhase::Collecting>("Collecting"),
        newtype_variant("ToPort", &GatherPhase::ToPort::port),
        newtype_variant("Unloading", &GatherPhase::Unloading::port),
    };
};

// Stands before the task table, whose `Take` entry has a step that may be left out.
template <>
struct JsonEnum<TakeStep> : NumberedEnum {};

template <>
struct JsonEnum<TaskVariant> {
    using T = Task;
    using Rect = std::array<float, 4>;
    using Land = std::array<Cell, 2>;
    static constexpr std::string_view name = "Task";
    // The order of the keys within an alternative matters, since the array form is matched by
    // position: for `Patrol`, the first element is `from` and the second `to`. A new key therefore
    // belongs at the end, marked as defaulted, as `jam` is in `Attack`. `Zone` and `Take` name
    // tuple codecs for `rect` and `land`, so these are saved as lists of four floats and of two
    // cells.
    static constexpr auto variants = std::tuple{
        struct_variant("Gather", field("deposit", &T::Gather::deposit),
                       field("phase", &T::Gather::phase)),
        struct_variant("Attack", field("target", &T::Attack::target),
                       field("jam", &T::Attack::jam).defaulted()),
        struct_variant("Found", field("cx", &T::Found::cx), field("cy", &T::Found::cy),
                       field("class", &T::Found::class_id).defaulted(),
                       field("berth", &T::Found::berth).defaulted(),
                       field("land", &T::Found::land).defaulted()),
        struct_variant("Ram", field("target", &T::Ram::target)),
        struct_variant("Board", field("target", &T::Board::target),
                       field("thrown", &T::Board::thrown).defaulted(),
                       field("hooking", &T::Board::hooking).defaulted()),
        struct_variant("Repair", field("dock", &T::Repair::dock),
                       field("sell", &T::Repair::sell).defaulted()),
        newtype_variant("Sell", &T::Sell::sale),
        struct_variant("Fetch", field("site", &T::Fetch::site), field("item", &T::Fetch::item)),
        struct_variant("Scout", field("home", &T::Scout::home)),
        struct_variant("Patrol", field("from", &T::Patrol::from), field("to", &T::Patrol::to)),
        struct_variant("Zone", field<AsTuple<Rect>>("rect", &T::Zone::rect),
                       field("attack", &T::Zone::attack)),
        struct_variant("Convoy", field("ward", &T::Convoy::ward),
                       field("range", &T::Convoy::range).defaulted()),
        struct_variant(
            "Take", field("target", &T::Take::target), field("at", &T::Take::at).defaulted(),
            field<OptionalOf<Land, AsTuple<Land>>>("land", &T::Take::land).defaulted(),
            field("site", &T::Take::site).defaulted(), field("step", &T::Take::step).defaulted(),
            field("hero", &T::Take::hero).defaulted()),
        struct_variant("LoadAt", field("target", &T::LoadAt::target)),
        struct_variant("LoadRuins", field("target", &T::LoadRuins::target)),
    };
};

void JsonCodec<Task>::write(JsonWriter& out, const Task& task) {
    JsonCodec<TaskVariant>::write(out, task.value);
}
// Reads straight into the caller's task and hands any error back unchanged.
JsonResult<void> JsonCodec<Task>::read(JsonReader& in, Task& task) {
    return JsonCodec<TaskVariant>::read(in, task.value);
}
std::string JsonCodec<Task>::expected() {
    return JsonCodec<TaskVariant>::expected();
}

// The same forwarding for the phase, which has its own codec because it is a separate wrapper
// type.
void JsonCodec<GatherPhase>::write(JsonWriter& out, const GatherPhase& phase) {
    JsonCodec<PhaseVariant>::write(out, phase.value);
}
JsonResult<void> JsonCodec<GatherPhase>::read(JsonReader& in, GatherPhase& phase) {
    return JsonCodec<PhaseVariant>::read(in, phase.value);
}
std::string JsonCodec<GatherPhase>::expected() {
    return JsonCodec<PhaseVariant>::expected();
}

} // namespace saltmarch
