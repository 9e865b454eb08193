/*
 * Gives each command a list of keys and member pointers, and leaves the reading and writing to
 * JsonCompiled. Nested records such as targets, slots and escorts are declared before the command
 * that owns them, so that their specializations are known when the owner's codec is instantiated.
 * Routes, notices and the task blocks get their forms from the included headers. Each extern line
 * is matched by one definition, in group_json.cpp or group_json_part_0.cpp. Moving an entry within
 * a list changes the array form, even though the object form, which goes by key, stays the same.
 */
#pragma once
// The saved form of the human player's group commands: attacks, fleet
// attacks, gathering zones, guards, founding expeditions, kept groups with
// their plain moves, and waypoint moves.
//
// What each may leave out differs between the two read forms: an optional
// field declared plainly is none when its key is absent but holds its place
// (as null) in the array form; one declared defaulted may also be cut off the
// end of an array, and is stepped over when a later field is still required,
// which then reports the short array.

#include "game/json/json_record.hpp"
#include "game/saved/fleet_task_json.hpp"
#include "game/saved/group_route_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/job_json.hpp"
#include "game/saved/resource_json.hpp"
#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/movement/waypoint_move.hpp"

namespace saltmarch {

namespace group_json {
// x, y, width, height: "a tuple of size 4".
using CellBox = AsTuple<CellRect>;
} // namespace group_json

// The alias T only shortens the member pointers. The key "class" stands for the member class_, as
// class is reserved in C++.
template <>
struct JsonRecord<HumanAttack::Target> {
    using T = HumanAttack::Target;
    static constexpr std::string_view name = "Target";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),     field("class", &T::class_), field("strength", &T::strength),
        field("cell", &T::cell), field("value", &T::value),
    };
};
// The definition is in group_json_part_0.cpp, as for the other attack records below, and not in
// group_json.cpp.
extern template struct JsonCompiled<HumanAttack::Target>;

// The entries target and target_id are saved side by side as separate fields; neither is worked
// out from the other on reading.
template <>
struct JsonRecord<HumanAttack::Slot> {
    using T = HumanAttack::Slot;
    static constexpr std::string_view name = "Slot";
    static constexpr auto fields = std::tuple{
        field("ship", &T::ship),
        field("target", &T::target),
        field("target_id", &T::target_id),
        field("cell", &T::cell),
    };
};
extern template struct JsonCompiled<HumanAttack::Slot>;

// These specializations must stay above the records that follow: once a codec that uses an
// enumeration has been instantiated, it is too late to specialize it.
template <>
struct JsonEnum<AttackMode> : NumberedEnum {};
template <>
struct JsonEnum<AttackPhase> : NumberedEnum {};
template <>
struct JsonEnum<EscortState> : NumberedEnum {};

// Only route is defaulted, and it is the last of 24 entries, so an array of 23 that ends after
// strength still reads. The filter-like fields players, classes and third are three entries of
// this record, not one nested array, and area_players and area_classes are separate again. The
// rect goes through CellBox and so takes a single place holding four numbers.
template <>
struct JsonRecord<HumanAttack> {
    using T = HumanAttack;
    static constexpr std::string_view name = "HumanAttack";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),
        field("owner", &T::owner),
        field("ships", &T::ships),
        field("notices", &T::notices),
        field("elapsed", &T::elapsed),
        field("players", &T::players),
        field("classes", &T::classes),
        field("third", &T::third),
        field("made", &T::made),
        field<group_json::CellBox>("rect", &T::rect),
        field("mode", &T::mode),
        field("phase", &T::phase),
        field("goal", &T::goal),
        field("formation", &T::formation),
        field("targets", &T::targets),
        field("slots", &T::slots),
        field("replan_at", &T::replan_at),
        field("flag", &T::flag),
        field("kind", &T::kind),
        field("area_players", &T::area_players),
        field("area_classes", &T::area_classes),
        field("armed", &T::armed),
        field("strength", &T::strength),
        field("route", &T::route).defaulted(),
    };
};
extern template struct JsonCompiled<HumanAttack>;

// All three places are needed in an array, in the order target, command, extra.
template <>
struct JsonRecord<FleetAttack::Queued> {
    using T = FleetAttack::Queued;
    static constexpr std::string_view name = "Queued";
    static constexpr auto fields = std::tuple{
        field("target", &T::target),
        field("command", &T::command),
        field("extra", &T::extra),
    };
};
extern template struct JsonCompiled<FleetAttack::Queued>;

// Here extra comes before sub, while FleetAttack itself lists sub before extra. Copying the order
// from one list to the other would swap the two values in the array form.
template <>
struct JsonRecord<FleetAttack::Held> {
    using T = FleetAttack::Held;
    static constexpr std::string_view name = "Held";
    static constexpr auto fields = std::tuple{
        field("ship", &T::ship),       field("target", &T::target), field("cell", &T::cell),
        field("command", &T::command), field("extra", &T::extra),   field("sub", &T::sub),
    };
};
extern template struct JsonCompiled<FleetAttack::Held>;

// The three defaulted fields are at the end, so an array may stop after queue (11 entries), held
// (12) or route (13). They can be dropped only from the back: an array that gives behaviour must
// also hold places for held and route.
template <>
struct JsonRecord<FleetAttack> {
    using T = FleetAttack;
    static constexpr std::string_view name = "FleetAttack";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),
        field("ships", &T::ships),
        field("notices", &T::notices),
        field("elapsed", &T::elapsed),
        field("made", &T::made),
        field("target", &T::target),
        field("cell", &T::cell),
        field("command", &T::command),
        field("sub", &T::sub),
        field("extra", &T::extra),
        field("queue", &T::queue),
        field("held", &T::held).defaulted(),
        field("route", &T::route).defaulted(),
        field("behaviour", &T::behaviour).defaulted(),
    };
};
extern template struct JsonCompiled<FleetAttack>;

// In an array the order is ship, a, class, b, code, and all five places are needed.
template <>
struct JsonRecord<GatherZone::Deferred> {
    using T = GatherZone::Deferred;
    static constexpr std::string_view name = "Deferred";
    static constexpr auto fields = std::tuple{
        field("ship", &T::ship), field("a", &T::a),       field("class", &T::class_),
        field("b", &T::b),       field("code", &T::code),
    };
};
extern template struct JsonCompiled<GatherZone::Deferred>;

// An array of three entries, [ship, ward, state], still reads, with target at its default.
template <>
struct JsonRecord<GatherZone::Escort> {
    using T = GatherZone::Escort;
    static constexpr std::string_view name = "Escort";
    static constexpr auto fields = std::tuple{
        field("ship", &T::ship),
        field("ward", &T::ward),
        field("state", &T::state),
        field("target", &T::target).defaulted(),
    };
};
extern template struct JsonCompiled<GatherZone::Escort>;

// Four defaulted fields, escorts to deferred, stand in the middle, before the required elapsed and
// done. In an object each may simply be missing. An array cannot skip them: one that stops after
// notices has 10 entries, the four are stepped over, and elapsed then reports it as short. The
// shortest array that reads has 16 entries and lacks only behaviour.
template <>
struct JsonRecord<GatherZone> {
    using T = GatherZone;
    static constexpr std::string_view name = "GatherZone";
    static constexpr auto fields = std::tuple{
        field("group", &T::group),
        field("owner", &T::owner),
        field<group_json::CellBox>("rect", &T::rect),
        field("class", &T::class_),
        field("flags", &T::flags),
        field("first_only", &T::first_only),
        field("deposits", &T::deposits),
        field("ports", &T::ports),
        field("ships", &T::ships),
        field("notices", &T::notices),
        field("escorts", &T::escorts).defaulted(),
        field("wrecks", &T::wrecks).defaulted(),
        field("route", &T::route).defaulted(),
        field("deferred", &T::deferred).defaulted(),
        field("elapsed", &T::elapsed),
        field("done", &T::done),
        field("behaviour", &T::behaviour).defaulted(),
    };
};
extern template struct JsonCompiled<GatherZone>;

// Two fields are defaulted, but only route is at the end. An array of seven entries, ending after
// block, reads; one of five steps over behaviour and then fails at block. The block is the same
// GuardBlock form that the other guarding tasks use.
template <>
struct JsonRecord<HumanGuard> {
    using T = HumanGuard;
    static constexpr std::string_view name = "HumanGuard";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),   field("owner", &T::owner),
        field("ships", &T::ships),     field("notices", &T::notices),
        field("elapsed", &T::elapsed), field("behaviour", &T::behaviour).defaulted(),
        field("block", &T::block),     field("route", &T::route).defaulted(),
    };
};
extern template struct JsonCompiled<HumanGuard>;

// The required block comes last, so the defaults of route and behaviour help only the object form.
// An array has to fill all seven places.
template <>
struct JsonRecord<HumanFound> {
    using T = HumanFound;
    static constexpr std::string_view name = "HumanFound";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),
        field("ships", &T::ships),
        field("notices", &T::notices),
        field("elapsed", &T::elapsed),
        field("route", &T::route).defaulted(),
        field("behaviour", &T::behaviour).defaulted(),
        field("block", &T::block),
    };
};
extern template struct JsonCompiled<HumanFound>;

// The order here is tol and then slots, the reverse of MoveOrder, and tol is not defaulted. An
// array saved for one of these records does not fit the other.
template <>
struct JsonRecord<PlainMove> {
    using T = PlainMove;
    static constexpr std::string_view name = "PlainMove";
    static constexpr auto fields = std::tuple{
        field("made", &T::made), field("to", &T::to),       field("flags", &T::flags),
        field("tol", &T::tol),   field("slots", &T::slots), field("notices", &T::notices),
    };
};
extern template struct JsonCompiled<PlainMove>;

// Unlike in the other commands here, behaviour is not defaulted, so an array must hold its place;
// only plain_move may be cut off, leaving four entries.
template <>
struct JsonRecord<HumanGroup> {
    using T = HumanGroup;
    static constexpr std::string_view name = "HumanGroup";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),
        field("ships", &T::ships),
        field("elapsed", &T::elapsed),
        field("behaviour", &T::behaviour),
        field("plain_move", &T::plain_move).defaulted(),
    };
};
extern template struct JsonCompiled<HumanGroup>;

// The route is declared without a default, unlike in the attack, gathering, guard and founding
// records, so an array needs its place. Only behaviour may be cut off, leaving eight entries.
template <>
struct JsonRecord<WaypointMove> {
    using T = WaypointMove;
    static constexpr std::string_view name = "WaypointMove";
    static constexpr auto fields = std::tuple{
        field("serial", &T::serial),
        field("ships", &T::ships),
        field("notices", &T::notices),
        field("elapsed", &T::elapsed),
        field("made", &T::made),
        field("cell", &T::cell),
        field("way", &T::way),
        field("route", &T::route),
        field("behaviour", &T::behaviour).defaulted(),
    };
};
extern template struct JsonCompiled<WaypointMove>;

} // namespace saltmarch
