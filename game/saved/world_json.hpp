/*
 * Describes the world and economy records to the record engine as tables of keys and member
 * pointers, which serve writing and reading alike. Beyond plain keys, the tables carry marks:
 * defaulted keys may be missing from a save, aliases accept a second spelling, and some keys are
 * listed but not written. Members that are live only have no entry and are counted in `unsaved`.
 * The small enum and tuple specialisations stand before the record that needs them, and each
 * record ends with an extern template whose definition is in world_json.cpp.
 */
#pragma once
// The world and economy records declared to the record engine: sinkings,
// weather and hazards, magic, building effects, planks and landing parties,
// research, deposits and treasure, statistics, construction and training,
// ship orders and refits, repairs and the towns.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/magic_json.hpp"
#include "game/saved/saved_object_json.hpp"
#include "game/saved/ship_parts_json.hpp"
#include "game/saved/world_parts_json.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/hazard.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/combat/sinking.hpp"
#include "game/scene/creatures/volcano.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/economy/ship_order.hpp"
#include "game/scene/economy/towns.hpp"
#include "game/scene/movement/party.hpp"
#include "game/scene/movement/plank.hpp"
#include "game/scene/stats.hpp"
#include "game/scene/wind.hpp"

namespace saltmarch {

// All three keys are defaulted, so even an empty object reads as a sinking.
template <>
struct JsonRecord<Sinking> {
    static constexpr std::string_view name = "Sinking";
    static constexpr auto fields = std::tuple{
        field("id", &Sinking::id).defaulted(),
        field("cell", &Sinking::cell).defaulted(),
        field("until", &Sinking::until).defaulted(),
    };
};
extern template struct JsonCompiled<Sinking>;

template <>
struct JsonRecord<SinkDrop> {
    static constexpr std::string_view name = "SinkDrop";
    // Every key may be missing here too, so a drop saved with only `cell` and `value` loads and
    // the other three members keep their defaults.
    static constexpr auto fields = std::tuple{
        field("at", &SinkDrop::at).defaulted(),
        field("cell", &SinkDrop::cell).defaulted(),
        field("value", &SinkDrop::value).defaulted(),
        field("hull", &SinkDrop::hull).defaulted(),
        field("treasures", &SinkDrop::treasures).defaulted(),
    };
};
extern template struct JsonCompiled<SinkDrop>;

// Saved by position and without keys: left, strength, direction. Swapping two entries would still
// compile but would read existing saves into the wrong members.
template <>
struct JsonTuple<WindSpell> {
    static constexpr auto members =
        std::tuple{&WindSpell::left, &WindSpell::strength, &WindSpell::direction};
};

template <>
struct JsonRecord<Wind> {
    static constexpr std::string_view name = "Wind";
    // An alias is a second key accepted for the same member, so a save with `elapsed_ms` and one
    // with `elapsed` both fill Wind::elapsed. `rng` is saved with the weather, so the generator's
    // state survives loading.
    static constexpr auto fields = std::tuple{
        field("strength", &Wind::strength),
        field("direction", &Wind::direction),
        field("next_strength", &Wind::next_strength),
        field("next_direction", &Wind::next_direction),
        // Older saves name the two times by their unit; the value is the same.
        field("elapsed", &Wind::elapsed).alias("elapsed_ms"),
        field("period", &Wind::period).alias("period_ms"),
        field("rng", &Wind::rng),
        field("forced", &Wind::forced),
    };
};
extern template struct JsonCompiled<Wind>;

// Saved through the numbered base; no names are listed, so the file shows no word for the state.
template <>
struct JsonEnum<HazardState> : NumberedEnum {};

template <>
struct JsonRecord<Hazard> {
    static constexpr std::string_view name = "Hazard";
    // Live only, never saved: the wake marks: a loaded hazard is not woken.
    static constexpr std::size_t unsaved = 2;
    // Ten members are saved, and the two counted above have no entry. Listing one of those two
    // later means lowering the count as well. `lcg` belongs to the saved ten, so a loaded hazard
    // keeps its generator state.
    static constexpr auto fields = std::tuple{
        field("state", &Hazard::state), field("frame", &Hazard::frame),
        field("step", &Hazard::step),   field("stepped", &Hazard::stepped),
        field("since", &Hazard::since), field("wait", &Hazard::wait),
        field("cast", &Hazard::cast),   field("cast_at", &Hazard::cast_at),
        field("ends", &Hazard::ends),   field("lcg", &Hazard::lcg),
    };
};
extern template struct JsonCompiled<Hazard>;

template <>
struct JsonRecord<Volcano> {
    static constexpr std::string_view name = "Volcano";
    // `n` and `once` may be missing, so a save with only the first six keys loads. Those six are
    // expected.
    static constexpr auto fields = std::tuple{
        field("erupting", &Volcano::erupting), field("left", &Volcano::left),
        field("volley", &Volcano::volley),     field("frame", &Volcano::frame),
        field("clock", &Volcano::clock),       field("rng", &Volcano::rng),
        field("n", &Volcano::n).defaulted(),   field("once", &Volcano::once).defaulted(),
    };
};
extern template struct JsonCompiled<Volcano>;

// Placed before HouseFade because that record's instantiation needs the form of its phase.
template <>
struct JsonEnum<HousePhase> : NumberedEnum {};

template <>
struct JsonRecord<HouseFade> {
    static constexpr std::string_view name = "HouseFade";
    // `started` and `wait` are saved along with the frame numbers, so a fade in progress comes
    // back with its timing as well as its picture. None of the six keys is defaulted.
    static constexpr auto fields = std::tuple{
        field("state", &HouseFade::state),     field("frame", &HouseFade::frame),
        field("frames", &HouseFade::frames),   field("shown", &HouseFade::shown),
        field("started", &HouseFade::started), field("wait", &HouseFade::wait),
    };
};
extern template struct JsonCompiled<HouseFade>;

template <>
struct JsonRecord<BuildingFire> {
    // The name the saved game's messages have always given the record.
    static constexpr std::string_view name = "SavedBuildingFire";
    // The record name differs from the C++ type, but the keys follow the members as usual. All
    // four are expected.
    static constexpr auto fields = std::tuple{
        field("building", &BuildingFire::building),
        field("size", &BuildingFire::size),
        field("fire", &BuildingFire::fire),
        field("smoke", &BuildingFire::smoke),
    };
};
extern template struct JsonCompiled<BuildingFire>;

template <>
struct JsonRecord<Plank> {
    // The name the saved game's messages have always given the record.
    static constexpr std::string_view name = "SavedPlank";
    // `age_ms` carries its unit in both key and member, and needs no alias, unlike the two times
    // of Wind.
    static constexpr auto fields = std::tuple{
        field("ship", &Plank::ship),
        field("activity", &Plank::activity),
        field("target", &Plank::target),
        field("age_ms", &Plank::age_ms),
    };
};
extern template struct JsonCompiled<Plank>;

template <>
struct JsonRecord<Party> {
    static constexpr std::string_view name = "Party";
    // The key `class` maps to `class_id`, so the string and the member differ on purpose here.
    // Only `take`, the last entry, may be missing; a party saved without it still loads.
    static constexpr auto fields = std::tuple{
        field("owner", &Party::owner),     field("class", &Party::class_id),
        field("site", &Party::site),       field("point", &Party::point),
        field("route", &Party::route),     field("entry", &Party::entry),
        field("from", &Party::from),       field("to", &Party::to),
        field("dir", &Party::dir),         field("frame", &Party::frame),
        field("walking", &Party::walking), field("started", &Party::started),
        field("arrived", &Party::arrived), field("take", &Party::take).defaulted(),
    };
};
extern template struct JsonCompiled<Party>;

template <>
struct JsonRecord<Levels> {
    static constexpr std::string_view name = "Levels";
    // The first four levels are expected, and the six from `arms` on may be missing. A save
    // holding only `weapons`, `ram`, `armour` and `speed` therefore loads, with the remaining
    // levels at their defaults.
    static constexpr auto fields = std::tuple{
        field("weapons", &Levels::weapons),
        field("ram", &Levels::ram),
        field("armour", &Levels::armour),
        field("speed", &Levels::speed),
        field("arms", &Levels::arms).defaulted(),
        field("rate", &Levels::rate).defaulted(),
        field("reach", &Levels::reach).defaulted(),
        field("special", &Levels::special).defaulted(),
        field("armour_kinds", &Levels::armour_kinds).defaulted(),
        field("ram_kinds", &Levels::ram_kinds).defaulted(),
    };
};
extern template struct JsonCompiled<Levels>;

template <>
struct JsonRecord<Stats> {
    static constexpr std::string_view name = "Stats";
    // `fish_caught`, `amber_earned` and `earlier` name the AsU64 codec, while the other eight use
    // the one that goes with the member's type. Keep the codec when touching these entries, since
    // it settles how the number is stored in the file.
    static constexpr auto fields = std::tuple{
        field("ships_destroyed", &Stats::ships_destroyed),
        field("ships_boarded", &Stats::ships_boarded),
        field("buildings_destroyed", &Stats::buildings_destroyed),
        field("monsters_killed", &Stats::monsters_killed),
        field("lairs_destroyed", &Stats::lairs_destroyed),
        field("ships_lost", &Stats::ships_lost),
        field("buildings_lost", &Stats::buildings_lost),
        field<AsU64>("fish_caught", &Stats::fish_caught),
        field<AsU64>("amber_earned", &Stats::amber_earned),
        field("treasures_found", &Stats::treasures_found),
        field<AsU64>("earlier", &Stats::earlier),
    };
};
extern template struct JsonCompiled<Stats>;

template <>
struct JsonRecord<Construction> {
    static constexpr std::string_view name = "Construction";
    // Only `site` is expected without a mark. `elapsed` and `total` are listed but not written, so
    // a new save does not contain them. This differs from `unsaved`, where the member has no entry
    // at all.
    static constexpr auto fields = std::tuple{
        field("site", &Construction::site),
        field("upgrade", &Construction::upgrade).defaulted(),
        field("frame", &Construction::frame).defaulted(),
        field("frames", &Construction::frames).defaulted(),
        field("started", &Construction::started).defaulted(),
        field("wait", &Construction::wait).defaulted(),
        field("owner", &Construction::owner).defaulted(),
        field("elapsed", &Construction::elapsed).not_written(),
        field("total", &Construction::total).not_written(),
    };
};
extern template struct JsonCompiled<Construction>;

template <>
struct JsonRecord<Training> {
    static constexpr std::string_view name = "Training";
    // `site` and `elapsed` are the plain keys, while `queue` and `head` may be missing. `kind` and
    // `queued` are not written, so any code that needs them after loading a new save must not
    // count on finding them in the file.
    static constexpr auto fields = std::tuple{
        field("site", &Training::site),
        field("queue", &Training::queue).defaulted(),
        field("head", &Training::head).defaulted(),
        field("elapsed", &Training::elapsed),
        field("kind", &Training::kind).not_written(),
        field("queued", &Training::queued).not_written(),
    };
};
extern template struct JsonCompiled<Training>;

template <>
struct JsonRecord<Arming> {
    static constexpr std::string_view name = "Arming";
    // Only `conditions` may be left out; an arming with items, armour and ram is complete enough
    // to read.
    static constexpr auto fields = std::tuple{
        field("items", &Arming::items),
        field("armour", &Arming::armour),
        field("ram", &Arming::ram),
        field("conditions", &Arming::conditions).defaulted(),
    };
};
extern template struct JsonCompiled<Arming>;

template <>
struct JsonRecord<ShipOrder> {
    static constexpr std::string_view name = "ShipOrder";
    // `arming` is not written, whereas `default_arming` is written and may be missing on reading.
    // `argo` may be missing as well, so `site`, `ship` and `paid` form the smallest order that
    // loads.
    static constexpr auto fields = std::tuple{
        field("site", &ShipOrder::site),
        field("ship", &ShipOrder::ship),
        field("argo", &ShipOrder::argo).defaulted(),
        field("default_arming", &ShipOrder::default_arming).defaulted(),
        field("arming", &ShipOrder::arming).not_written(),
        field("paid", &ShipOrder::paid),
    };
};
extern template struct JsonCompiled<ShipOrder>;

template <>
struct JsonRecord<Batch> {
    static constexpr std::string_view name = "Batch";
    // Progress is saved as `elapsed` beside the batch's `ticks`, so both are needed to tell how
    // far it had come. No key has a default.
    static constexpr auto fields = std::tuple{
        field("paid", &Batch::paid),
        field("ticks", &Batch::ticks),
        field("elapsed", &Batch::elapsed),
    };
};
extern template struct JsonCompiled<Batch>;

// Stands before UnitMend, whose `units` are saved below, so that this specialisation is visible
// before anything there could instantiate the template.
template <>
struct JsonRecord<MendingUnit> {
    static constexpr std::string_view name = "MendingUnit";
    static constexpr auto fields = std::tuple{
        field("item", &MendingUnit::item),
        field("index", &MendingUnit::index),
        field("from", &MendingUnit::from),
        field("last", &MendingUnit::last),
    };
};
extern template struct JsonCompiled<MendingUnit>;

template <>
struct JsonRecord<UnitMend> {
    static constexpr std::string_view name = "UnitMend";
    // The three keys have no defaults, so a mend without its `units` key does not match this list.
    static constexpr auto fields = std::tuple{
        field("site", &UnitMend::site),
        field("start", &UnitMend::start),
        field("units", &UnitMend::units),
    };
};
extern template struct JsonCompiled<UnitMend>;

template <>
struct JsonRecord<StockRepair> {
    static constexpr std::string_view name = "StockRepair";
    // `paid` and `progress` may be missing, so a repair saved with only `site`, `elapsed` and
    // `seconds` still loads.
    static constexpr auto fields = std::tuple{
        field("site", &StockRepair::site),
        field("elapsed", &StockRepair::elapsed),
        field("seconds", &StockRepair::seconds),
        field("paid", &StockRepair::paid).defaulted(),
        field("progress", &StockRepair::progress).defaulted(),
    };
};
extern template struct JsonCompiled<StockRepair>;

template <>
struct JsonRecord<Towns> {
    static constexpr std::string_view name = "Towns";
    // `going_up` may be missing; the other three keys are expected. The member counted below has
    // no entry, so it is neither written nor restored from a save.
    static constexpr auto fields = std::tuple{
        field("of", &Towns::of),
        field("pending", &Towns::pending),
        field("lists", &Towns::lists),
        field("going_up", &Towns::going_up).defaulted(),
    };
    // `standing`, a live memo.
    static constexpr std::size_t unsaved = 1;
};
extern template struct JsonCompiled<Towns>;

} // namespace saltmarch
