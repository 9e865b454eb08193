/*
 * Maps each record a ship holds to JSON by specialising the record templates: a record gives a
 * name and a tuple pairing keys with member pointers, an enum gives either a table of names or the
 * numbered base. The tables are constexpr data without logic, and the same table serves writing
 * and reading, so one edit changes both directions. Each record is followed by an extern template
 * line, which keeps the files that include this header from generating the same code again; the
 * definitions sit in the matching source file. A new key needs the defaulted mark if saves made
 * before it are still to load.
 */
#pragma once
// The saved form of the records a ship holds: crew and healing slots, magic,
// gathering, sale and build, behaviour and aims, closing and approach, the
// boarding link, ramming, loading runs, landings and hunting. Each record's
// keys are its field names; what may be left out on reading is declared here.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/scene/combat/behaviour.hpp"
#include "game/scene/combat/closing.hpp"
#include "game/scene/combat/grapple.hpp"
#include "game/scene/combat/ram_run.hpp"
#include "game/scene/combat/ship_magic.hpp"
#include "game/scene/crew.hpp"
#include "game/scene/economy/build.hpp"
#include "game/scene/economy/gathered.hpp"
#include "game/scene/economy/sale.hpp"
#include "game/scene/movement/hunt.hpp"
#include "game/scene/movement/landing.hpp"
#include "game/scene/movement/load_run.hpp"
#include "game/scene/treasure.hpp"

namespace saltmarch {

// The key is `class` but the member is `class_`, because the bare word is reserved in C++. Saved
// files hold the key, so the member could be renamed freely while the string has to stay.
template <>
struct JsonRecord<Crew> {
    static constexpr std::string_view name = "Crew";
    static constexpr auto fields = std::tuple{
        field("class", &Crew::class_),
        field("squads", &Crew::squads),
    };
};
// Suppresses implicit instantiation in the including files and relies on the one definition in
// ship_parts_json.cpp. A new record needs both lines; with only this one, the linker may find no
// code for it.
extern template struct JsonCompiled<Crew>;

template <>
struct JsonRecord<HealSlot> {
    static constexpr std::string_view name = "HealSlot";
    // Neither key is marked as defaulted, so a saved slot is expected to carry both `count` and
    // `mends`.
    static constexpr auto fields = std::tuple{
        field("count", &HealSlot::count),
        field("mends", &HealSlot::mends),
    };
};
extern template struct JsonCompiled<HealSlot>;

template <>
struct JsonRecord<ShipMagic> {
    static constexpr std::string_view name = "ShipMagic";
    static constexpr auto fields = std::tuple{
        field("counts", &ShipMagic::counts),
        field("owner", &ShipMagic::owner),
    };
};
extern template struct JsonCompiled<ShipMagic>;

template <>
struct JsonRecord<Gathered> {
    static constexpr std::string_view name = "Gathered";
    // `rect` names its codec, CornersTuple, while the other two leave the choice to the member's
    // type. Dropping that argument would hand the rectangle to its type's own codec, and saves
    // already written might no longer match.
    static constexpr auto fields = std::tuple{
        field("class", &Gathered::class_),
        field("cell", &Gathered::cell),
        field<CornersTuple>("rect", &Gathered::rect),
    };
};
extern template struct JsonCompiled<Gathered>;

// The saved form comes from the numbered base, so no table of words is kept for this enum. It
// stands ahead of the record because C++ does not allow a template to be specialised after
// something has already instantiated it.
template <>
struct JsonEnum<SaleState> : NumberedEnum {};

template <>
struct JsonRecord<Sale> {
    static constexpr std::string_view name = "Sale";
    // The entries wrap three to a row, and tuple order runs along a row before going down: state,
    // from, to, count, at, face, turn, frame. None of the eight is marked as defaulted.
    static constexpr auto fields = std::tuple{
        field("state", &Sale::state), field("from", &Sale::from),   field("to", &Sale::to),
        field("count", &Sale::count), field("at", &Sale::at),       field("face", &Sale::face),
        field("turn", &Sale::turn),   field("frame", &Sale::frame),
    };
};
extern template struct JsonCompiled<Sale>;

// The picture flag of a build is live state only: never written, and a
// build read back has it false.
template <>
struct JsonRecord<Build> {
    static constexpr std::string_view name = "Build";
    // Live only, never saved: the building pictures are loaded on the next tick.
    static constexpr std::size_t unsaved = 1;
    // The count above stands for the one member that has no entry here, so the two must change
    // together when a live-only member is added or one becomes saved. The last three keys may be
    // missing: a save that stops after `price` still reads as a build.
    static constexpr auto fields = std::tuple{
        field("yard", &Build::yard),
        field("since", &Build::since),
        field("frame", &Build::frame),
        field("cancelled", &Build::cancelled),
        field("price", &Build::price),
        field("hits", &Build::hits).defaulted(),
        field("hit_count", &Build::hit_count).defaulted(),
        field("pending_move", &Build::pending_move).defaulted(),
    };
};
extern template struct JsonCompiled<Build>;

template <>
struct JsonRecord<Treasure> {
    static constexpr std::string_view name = "Treasure";
    static constexpr auto fields = std::tuple{
        field("kind", &Treasure::kind),
        field("param", &Treasure::param),
        field("amount", &Treasure::amount),
    };
};
extern template struct JsonCompiled<Treasure>;

template <>
struct JsonEnum<AimState> : NumberedEnum {};

template <>
struct JsonRecord<Aim> {
    static constexpr std::string_view name = "Aim";
    // Only `player` may be left out, so an aim saved with just `target` and `state` still reads.
    static constexpr auto fields = std::tuple{
        field("target", &Aim::target),
        field("state", &Aim::state),
        field("player", &Aim::player).defaulted(),
    };
};
extern template struct JsonCompiled<Aim>;

// Needed although `fire_state` itself may be absent: a save that does carry the key still has to
// be read, and writing needs the form too.
template <>
struct JsonEnum<FireState> : NumberedEnum {};

template <>
struct JsonRecord<Behaviour> {
    static constexpr std::string_view name = "Behaviour";
    // The first four keys are the fixed core, and the five after them are defaulted. A behaviour
    // saved with only `guard`, `ram`, `board` and `aggressor` therefore loads, and the rest take
    // their defaults.
    static constexpr auto fields = std::tuple{
        field("guard", &Behaviour::guard),
        field("ram", &Behaviour::ram),
        field("board", &Behaviour::board),
        field("aggressor", &Behaviour::aggressor),
        field("positions", &Behaviour::positions).defaulted(),
        field("players", &Behaviour::players).defaulted(),
        field("classes", &Behaviour::classes).defaulted(),
        field("fire_state", &Behaviour::fire_state).defaulted(),
        field("aims", &Behaviour::aims).defaulted(),
    };
};
extern template struct JsonCompiled<Behaviour>;

template <>
struct JsonRecord<Closing> {
    static constexpr std::string_view name = "Closing";
    // The eight keys up to `first_plan` are expected in a save; the five from `contact_wait` on
    // may be missing. Taking the mark off one of those five would turn away saves that lack it.
    static constexpr auto fields = std::tuple{
        field("target", &Closing::target),
        field("near", &Closing::near),
        field("from", &Closing::from),
        field("contact", &Closing::contact),
        field("planned", &Closing::planned),
        field("plan_from", &Closing::plan_from),
        field("plan_goal", &Closing::plan_goal),
        field("first_plan", &Closing::first_plan),
        field("contact_wait", &Closing::contact_wait).defaulted(),
        field("by_id", &Closing::by_id).defaulted(),
        field("thrown", &Closing::thrown).defaulted(),
        field("hook_cell", &Closing::hook_cell).defaulted(),
        field("called_off", &Closing::called_off).defaulted(),
    };
};
extern template struct JsonCompiled<Closing>;

template <>
struct JsonRecord<RoutePlan> {
    static constexpr std::string_view name = "RoutePlan";
    // These are the same four plan keys that Closing and Hunt list among their own. Each record
    // spells them out separately, so renaming a key here leaves the other two unchanged, and a
    // change meant for all of them has to be made three times.
    static constexpr auto fields = std::tuple{
        field("planned", &RoutePlan::planned),
        field("plan_from", &RoutePlan::plan_from),
        field("plan_goal", &RoutePlan::plan_goal),
        field("first_plan", &RoutePlan::first_plan),
    };
};
extern template struct JsonCompiled<RoutePlan>;

template <>
struct JsonRecord<CloseIn> {
    static constexpr std::string_view name = "CloseIn";
    // No key has a default, so a save that holds this record is expected to hold all five values.
    static constexpr auto fields = std::tuple{
        field("dir", &CloseIn::dir),     field("group", &CloseIn::group),
        field("face", &CloseIn::face),   field("turn", &CloseIn::turn),
        field("count", &CloseIn::count),
    };
};
extern template struct JsonCompiled<CloseIn>;

// Saved by name rather than by number, with the words taken from the shared table in
// saved_enum_names. Those words are part of the file format: changing one there changes what is
// written and which saves can be read.
template <>
struct JsonEnum<GrappleStage> {
    static constexpr std::string_view name = "GrappleStage";
    static constexpr auto names = saved_enum_names::grapple_stage;
};

template <>
struct JsonRecord<Grapple> {
    static constexpr std::string_view name = "Grapple";
    // None of the thirteen keys is defaulted, so a link is restored from a full set of values or
    // not at all. A field added later without the mark would make every save that holds a grapple
    // from before it unreadable.
    static constexpr auto fields = std::tuple{
        field("with", &Grapple::with),   field("boarder", &Grapple::boarder),
        field("stage", &Grapple::stage), field("at", &Grapple::at),
        field("home", &Grapple::home),   field("from", &Grapple::from),
        field("face", &Grapple::face),   field("facing", &Grapple::facing),
        field("ticks", &Grapple::ticks), field("clock", &Grapple::clock),
        field("fight", &Grapple::fight), field("won", &Grapple::won),
        field("rope", &Grapple::rope),
    };
};
extern template struct JsonCompiled<Grapple>;

// Uses a names table like GrappleStage, but its own one, so the two stage enums can gain or rename
// words independently.
template <>
struct JsonEnum<RamStage> {
    static constexpr std::string_view name = "RamStage";
    static constexpr auto names = saved_enum_names::ram_stage;
};

template <>
struct JsonRecord<RamRun> {
    static constexpr std::string_view name = "RamRun";
    // `ticks`, `clock` and `frames` are saved next to the stage, so a loaded run takes up the
    // values it had instead of starting its stage afresh. All six keys are expected.
    static constexpr auto fields = std::tuple{
        field("target", &RamRun::target), field("stage", &RamRun::stage),
        field("home", &RamRun::home),     field("ticks", &RamRun::ticks),
        field("clock", &RamRun::clock),   field("frames", &RamRun::frames),
    };
};
extern template struct JsonCompiled<RamRun>;

// Takes the numbered base, unlike RamStage just above, which is saved by name. The choice is part
// of the format, so moving from one form to the other would change what existing saves mean to the
// reader.
template <>
struct JsonEnum<RockStep> : NumberedEnum {};

template <>
struct JsonRecord<RamHit> {
    static constexpr std::string_view name = "RamHit";
    // The seven entries run left to right and then down: rock, frame, step, from, to, ticks,
    // clock. None may be left out.
    static constexpr auto fields = std::tuple{
        field("rock", &RamHit::rock),   field("frame", &RamHit::frame),
        field("step", &RamHit::step),   field("from", &RamHit::from),
        field("to", &RamHit::to),       field("ticks", &RamHit::ticks),
        field("clock", &RamHit::clock),
    };
};
extern template struct JsonCompiled<RamHit>;

// LoadRun depends on two named enums, this one and HookFlight below. Each points at its own table,
// and both stand before the record so that they are visible when its code is instantiated.
template <>
struct JsonEnum<LoadRunStage> {
    static constexpr std::string_view name = "LoadRunStage";
    static constexpr auto names = saved_enum_names::load_run_stage;
};

template <>
struct JsonEnum<HookFlight> {
    static constexpr std::string_view name = "HookFlight";
    static constexpr auto names = saved_enum_names::hook_flight;
};

template <>
struct JsonRecord<LoadRun> {
    static constexpr std::string_view name = "LoadRun";
    // This is the longest list here without a single default: all nineteen keys are expected. An
    // entry forgotten when a member is added would lose that value on loading, so the list has to
    // follow the struct.
    static constexpr auto fields = std::tuple{
        field("target", &LoadRun::target),     field("building", &LoadRun::building),
        field("stage", &LoadRun::stage),       field("contact", &LoadRun::contact),
        field("released", &LoadRun::released), field("thrown", &LoadRun::thrown),
        field("flight", &LoadRun::flight),     field("at", &LoadRun::at),
        field("home", &LoadRun::home),         field("from", &LoadRun::from),
        field("face", &LoadRun::face),         field("facing", &LoadRun::facing),
        field("point", &LoadRun::point),       field("count", &LoadRun::count),
        field("ticks", &LoadRun::ticks),       field("plank", &LoadRun::plank),
        field("sail", &LoadRun::sail),         field("rope", &LoadRun::rope),
        field("hook_at", &LoadRun::hook_at),
    };
};
extern template struct JsonCompiled<LoadRun>;

// Numbered form, so no word list is kept here and the value is not readable by name in the file.
template <>
struct JsonEnum<LandingState> : NumberedEnum {};

template <>
struct JsonRecord<Landing> {
    static constexpr std::string_view name = "Landing";
    // Four of the twenty-one keys may be missing: `walk_dir`, `line`, `dock` and `load`. The first
    // two sit in the middle of the list, so the defaulted keys are not simply a tail; check the
    // mark on each entry rather than its position. The other seventeen are expected in a save.
    static constexpr auto fields = std::tuple{
        field("state", &Landing::state),
        field("abort", &Landing::abort),
        field("dir", &Landing::dir),
        field("group", &Landing::group),
        field("walk_dir", &Landing::walk_dir).defaulted(),
        field("line", &Landing::line).defaulted(),
        field("from", &Landing::from),
        field("to", &Landing::to),
        field("count", &Landing::count),
        field("at", &Landing::at),
        field("back", &Landing::back),
        field("face", &Landing::face),
        field("turn", &Landing::turn),
        field("furl", &Landing::furl),
        field("hull_ticks", &Landing::hull_ticks),
        field("plank", &Landing::plank),
        field("porters", &Landing::porters),
        field("plank_at", &Landing::plank_at),
        field("clock", &Landing::clock),
        field("dock", &Landing::dock).defaulted(),
        field("load", &Landing::load).defaulted(),
    };
};
extern template struct JsonCompiled<Landing>;

template <>
struct JsonRecord<Net> {
    static constexpr std::string_view name = "Net";
    // No defaults: `frame`, `shown`, `facing` and `at` are all expected once a net is present in
    // the save.
    static constexpr auto fields = std::tuple{
        field("frame", &Net::frame),
        field("shown", &Net::shown),
        field("facing", &Net::facing),
        field("at", &Net::at),
    };
};
extern template struct JsonCompiled<Net>;

// Has to precede the record below, whose instantiation looks up the form of its step.
template <>
struct JsonEnum<HuntStep> : NumberedEnum {};

template <>
struct JsonRecord<Hunt> {
    static constexpr std::string_view name = "Hunt";
    // The key `catch` maps to `catch_`, again because the plain word is reserved in C++. `gear`,
    // `called_off` and `net` may be missing, but `held`, which stands between the last two, may
    // not. A save without those three keys still loads with the other twelve.
    static constexpr auto fields = std::tuple{
        field("step", &Hunt::step),
        field("planned", &Hunt::planned),
        field("plan_from", &Hunt::plan_from),
        field("plan_goal", &Hunt::plan_goal),
        field("first_plan", &Hunt::first_plan),
        field("catch", &Hunt::catch_),
        field("turn_to", &Hunt::turn_to),
        field("turn", &Hunt::turn),
        field("frame", &Hunt::frame),
        field("line", &Hunt::line),
        field("haul", &Hunt::haul),
        field("gear", &Hunt::gear).defaulted(),
        field("called_off", &Hunt::called_off).defaulted(),
        field("held", &Hunt::held),
        field("net", &Hunt::net).defaulted(),
    };
};
extern template struct JsonCompiled<Hunt>;

} // namespace saltmarch
