/*
 * Describes the computer players' state to the JSON record engine as a tree: the shared Computers
 * record holds the players, and a player holds its bases, requests, flotillas and land agenda.
 * Most types are objects with named keys, two small ones are bare tuples, and the state enums go
 * by number. Rectangles name their codec explicitly. The codecs are compiled in three .cpp files,
 * and each extern template line here has its definition in exactly one of them.
 */
#pragma once
// The saved form of the computer players: their shared record, each player,
// its bases, requests, spell requests, flotillas and land agenda.

#include "game/json/json_record.hpp"
#include "game/saved/fleet_task_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/job_json.hpp"
#include "game/saved/saved_join.hpp"
#include "game/saved/world_json.hpp"
#include "game/scene/computer/computers.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

namespace saltmarch {

template <>
struct JsonRecord<AgendaEntry> {
    // The record name is a string of its own and need not match the C++ type: AgendaEntry is
    // "Entry", ComputerBase is "Base" and ComputerRequest is "Request". Renaming a type therefore
    // does not change it by itself.
    static constexpr std::string_view name = "Entry";
    static constexpr auto fields = std::tuple{
        field("prio", &AgendaEntry::prio),
        field("job", &AgendaEntry::job),
    };
};
extern template struct JsonCompiled<AgendaEntry>;

template <>
struct JsonRecord<TownOrder> {
    static constexpr std::string_view name = "TownOrder";
    // flags and state may be missing from a saved order; the other five keys are expected.
    static constexpr auto fields = std::tuple{
        field("id", &TownOrder::id),
        field("prio", &TownOrder::prio),
        field("flags", &TownOrder::flags).defaulted(),
        field("base", &TownOrder::base),
        field("fleet", &TownOrder::fleet),
        field("parts", &TownOrder::parts),
        field("state", &TownOrder::state).defaulted(),
    };
};
extern template struct JsonCompiled<TownOrder>;

template <>
struct JsonRecord<LandFleet> {
    static constexpr std::string_view name = "LandFleet";
    // The town orders and next_order belong to the fleet here, while the Computer record below
    // reads keys of the same names but no longer writes them. A save that keeps its orders at the
    // player's level has none here, so these two must stay defaulted.
    static constexpr auto fields = std::tuple{
        field("last", &LandFleet::last),
        field("started", &LandFleet::started),
        field("woken", &LandFleet::woken),
        field("queue", &LandFleet::queue),
        field("orders", &LandFleet::orders).defaulted(),
        field("next_order", &LandFleet::next_order).defaulted(),
        field("members", &LandFleet::members).defaulted(),
        field("listed", &LandFleet::listed).defaulted(),
    };
};
extern template struct JsonCompiled<LandFleet>;

template <>
struct JsonRecord<ComputerBase> {
    static constexpr std::string_view name = "Base";
    // rect names RectCodec because the field's form is chosen here and not by its type. ask is the
    // one key that a saved base may lack.
    static constexpr auto fields = std::tuple{
        field("site", &ComputerBase::site),
        field("state", &ComputerBase::state),
        field("started", &ComputerBase::started),
        field("at", &ComputerBase::at),
        field("step", &ComputerBase::step),
        field("rounds", &ComputerBase::rounds),
        field("order", &ComputerBase::order),
        field("progress", &ComputerBase::progress),
        field("ended", &ComputerBase::ended),
        field("ask", &ComputerBase::ask).defaulted(),
        field<RectCodec>("rect", &ComputerBase::rect),
        field("cell", &ComputerBase::cell),
        field("zones", &ComputerBase::zones),
    };
};
extern template struct JsonCompiled<ComputerBase>;

// These enums list no names and rely on NumberedEnum, so a save ties each state to its number.
// Inserting or reordering enumerators would give existing saves another meaning: if a state moved
// from 2 to 3, a saved 2 would read as its new neighbour. Add new states at the end.
template <>
struct JsonEnum<RequestState> : NumberedEnum {};
template <>
struct JsonEnum<BaseState> : NumberedEnum {};
template <>
struct JsonEnum<TownOrderState> : NumberedEnum {};
template <>
struct JsonEnum<StepProgress> : NumberedEnum {};

template <>
struct JsonRecord<ComputerRequest> {
    static constexpr std::string_view name = "Request";
    // As with a base, only ask may be missing; a request saved without it reads with the member's
    // default.
    static constexpr auto fields = std::tuple{
        field("kind", &ComputerRequest::kind),   field("count", &ComputerRequest::count),
        field("flag", &ComputerRequest::flag),   field("prio", &ComputerRequest::prio),
        field("fleet", &ComputerRequest::fleet), field("base", &ComputerRequest::base),
        field("key", &ComputerRequest::key),     field("state", &ComputerRequest::state),
        field("delay", &ComputerRequest::delay), field("at", &ComputerRequest::at),
        field("ended", &ComputerRequest::ended), field("ask", &ComputerRequest::ask).defaulted(),
    };
};
extern template struct JsonCompiled<ComputerRequest>;

template <>
struct JsonRecord<SpellAsk> {
    static constexpr std::string_view name = "SpellAsk";
    // The rectangle is optional, so RectCodec is wrapped in OptionalOf: the wrapper deals with the
    // empty case and the inner codec with the four-sided value. The key itself has no default
    // mark, so having no rectangle is a value to be saved, not a missing key.
    static constexpr auto fields = std::tuple{
        field("letter", &SpellAsk::letter),
        field("urgent", &SpellAsk::urgent),
        field("base", &SpellAsk::base),
        field("cell", &SpellAsk::cell),
        field<OptionalOf<CellRect, RectCodec>>("rect", &SpellAsk::rect),
        field("flotilla", &SpellAsk::flotilla),
        field("enemies", &SpellAsk::enemies),
        field("kind", &SpellAsk::kind),
    };
};
extern template struct JsonCompiled<SpellAsk>;

template <>
struct JsonRecord<Mail> {
    static constexpr std::string_view name = "Mail";
    static constexpr auto fields = std::tuple{
        field("kind", &Mail::kind),
        field("at", &Mail::at),
        field("task", &Mail::task),
        field("p", &Mail::p),
    };
};
extern template struct JsonCompiled<Mail>;

template <>
struct JsonRecord<Flotilla> {
    static constexpr std::string_view name = "Flotilla";
    // The keys down to clocks make up the part each saved flotilla is expected to have; those from
    // behaviour on are defaulted, so a save without them still loads. The three rectangles share
    // RectCodec, and joined has its own codec, JoinedEntries, in place of the one its type would
    // get. Keep new members defaulted, or existing saves will lack a key the reader expects.
    static constexpr auto fields = std::tuple{
        field("role", &Flotilla::role),
        field("base", &Flotilla::base),
        field("ships", &Flotilla::ships),
        field("period", &Flotilla::period),
        field("last", &Flotilla::last),
        field("started", &Flotilla::started),
        field("task", &Flotilla::task),
        field("p", &Flotilla::p),
        field("state", &Flotilla::state),
        field("stack", &Flotilla::stack),
        field("sp", &Flotilla::sp),
        field("step", &Flotilla::step),
        field("len", &Flotilla::len),
        field("since", &Flotilla::since),
        field("wants", &Flotilla::wants),
        field("worn", &Flotilla::worn),
        field("worn_at", &Flotilla::worn_at),
        field("count", &Flotilla::count),
        field<RectCodec>("area", &Flotilla::area),
        field<RectCodec>("zone", &Flotilla::zone),
        field<RectCodec>("home", &Flotilla::home),
        field("mail", &Flotilla::mail),
        field("order", &Flotilla::order),
        field("clocks", &Flotilla::clocks),
        field("behaviour", &Flotilla::behaviour).defaulted(),
        field("block", &Flotilla::block).defaulted(),
        field<JoinedEntries>("joined", &Flotilla::joined).defaulted(),
        field("move_order", &Flotilla::move_order).defaulted(),
        field("elapsed", &Flotilla::elapsed).defaulted(),
        field("target", &Flotilla::target).defaulted(),
        field("no_notices", &Flotilla::no_notices).defaulted(),
        field("dock_block", &Flotilla::dock_block).defaulted(),
        field("guard", &Flotilla::guard).defaulted(),
        field("treasure", &Flotilla::treasure).defaulted(),
        field("founding", &Flotilla::founding).defaulted(),
    };
};
extern template struct JsonCompiled<Flotilla>;

// Saved by position and without keys, so the order of this list is the format. An order for
// shipyard 3, ship class 5 and flotilla 1 is [3, 5, 1]; swapping two members would still read old
// saves, but into the wrong places.
template <>
struct JsonTuple<YardOrder> {
    static constexpr auto members =
        std::tuple{&YardOrder::shipyard, &YardOrder::ship_class, &YardOrder::flotilla};
};

// The attacked side comes first and the attacker second, so a pair [12, 30] means that 30 attacked
// 12.
template <>
struct JsonTuple<SeenAttack> {
    static constexpr auto members = std::tuple{&SeenAttack::attacked, &SeenAttack::attacker};
};

template <>
struct JsonRecord<Computer> {
    static constexpr std::string_view name = "Computer";
    // orders and next_order are kept so that older saves can still be read, but they are not
    // written, since each LandFleet now saves its own. Removing them would lose the orders of
    // those saves. After a load they may hold values that the next save will not contain at this
    // level.
    static constexpr auto fields = std::tuple{
        field("owner", &Computer::owner),
        field("difficulty", &Computer::difficulty),
        field("rng", &Computer::rng),
        field("bases", &Computer::bases),
        field("flotillas", &Computer::flotillas),
        field("requests", &Computer::requests),
        field("helps", &Computer::helps),
        field("enemy", &Computer::enemy),
        field("hits", &Computer::hits),
        field("hitter", &Computer::hitter),
        field("spared", &Computer::spared).defaulted(),
        field("helped_at", &Computer::helped_at),
        field("manager", &Computer::manager),
        field("forts", &Computer::forts),
        field("reserve", &Computer::reserve),
        field("commander", &Computer::commander),
        field("by_role", &Computer::by_role),
        field("building", &Computer::building),
        field("orders", &Computer::orders).not_written(),
        field("next_order", &Computer::next_order).not_written(),
        field("land", &Computer::land).defaulted(),
        field("known", &Computer::known),
        field("attacks", &Computer::attacks),
        field("magic", &Computer::magic).defaulted(),
        field("flame", &Computer::flame).defaulted(),
        field("asks", &Computer::asks).defaulted(),
    };
};
extern template struct JsonCompiled<Computer>;

template <>
struct JsonRecord<Computers> {
    static constexpr std::string_view name = "Computers";
    // levels and off may be missing, in which case the players are described by the single level
    // and the defaults of those two members. The other five keys are expected.
    static constexpr auto fields = std::tuple{
        field("on", &Computers::on),
        field("level", &Computers::level),
        field("levels", &Computers::levels).defaulted(),
        field("off", &Computers::off).defaulted(),
        field("tick", &Computers::tick),
        field("started", &Computers::started),
        field("players", &Computers::players),
    };
};
extern template struct JsonCompiled<Computers>;

} // namespace saltmarch
