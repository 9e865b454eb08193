/*
 * Ties the members of each creature record to JSON keys, so that one table serves both reading and
 * writing. States go by number, areas and grids name a codec explicitly, and the animation clocks
 * of some creatures are flattened into the creature's own object. Fields marked as defaulted may
 * be absent from a save and then keep the value of a fresh object. State that only serves the
 * loaded pictures is left out of the tables. The extern template lines leave the building of the
 * codecs to .cpp files, so a record added here needs a definition there as well.
 */
#pragma once
// The creatures of land, air and sea declared to the record engine: walkers
// with their jams and lairs, flyers and nests, leviathans, sea monsters,
// floating chests, sirens and gorgons, charms and castles.

#include "game/json/json_record.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/world_parts_json.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/creatures/charm.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/creatures/sea_monster.hpp"
#include "game/scene/creatures/siren.hpp"
#include "game/scene/creatures/walkers.hpp"

namespace saltmarch {

// WalkerState has no table of names, so its numeric values are part of the saved form. Add new
// states after the existing ones and never reuse a number, or walkers in existing saves will wake
// up in a different state.
template <>
struct JsonEnum<WalkerState> : NumberedEnum {};

template <>
struct JsonRecord<Walker> {
    static constexpr std::string_view name = "Walker";
    // Only id and lair are expected; a walker saved with just those two starts with defaults
    // everywhere else. The seven keys from frame to drawn reach through the clock member, so a
    // clock at frame 3 is saved as "frame": 3 on the walker itself and not inside a nested clock
    // object. Those names are therefore taken: a new Walker member must not use "first", "last",
    // "count" or another of them as its key.
    static constexpr auto fields = std::tuple{
        field("id", &Walker::id),
        field("lair", &Walker::lair),
        field<OptionalRectCodec>("grid", &Walker::grid).defaulted(),
        field("halves", &Walker::halves).defaulted(),
        field("state", &Walker::state).defaulted(),
        field("back", &Walker::back).defaulted(),
        field("half", &Walker::half).defaulted(),
        field("heading", &Walker::heading).defaulted(),
        field("turn_to", &Walker::turn_to).defaulted(),
        field("rng", &Walker::rng).defaulted(),
        field("frame", &Walker::clock, &AnimationClock::frame).defaulted(),
        field("first", &Walker::clock, &AnimationClock::first).defaulted(),
        field("end", &Walker::clock, &AnimationClock::end).defaulted(),
        field("count", &Walker::clock, &AnimationClock::count).defaulted(),
        field("delay", &Walker::clock, &AnimationClock::delay).defaulted(),
        field("last", &Walker::clock, &AnimationClock::last).defaulted(),
        field("drawn", &Walker::clock, &AnimationClock::drawn).defaulted(),
        field("pos", &Walker::pos).defaulted(),
        field("from", &Walker::from).defaulted(),
        field("to", &Walker::to).defaulted(),
        field("path", &Walker::path).defaulted(),
        field("step", &Walker::step).defaulted(),
        field("moving", &Walker::moving).defaulted(),
        field("blocked", &Walker::blocked).defaulted(),
        field("target", &Walker::target).defaulted(),
        field("crowded", &Walker::crowded).defaulted(),
        field("pursue", &Walker::pursue).defaulted(),
        field("pursue_to", &Walker::pursue_to).defaulted(),
        field("dest", &Walker::dest).defaulted(),
        field("wake", &Walker::wake).defaulted(),
        field("scan", &Walker::scan).defaulted(),
        field("sound_at", &Walker::sound_at).defaulted(),
        field("jam", &Walker::jam).defaulted(),
        field("life", &Walker::life).defaulted(),
        field("pct", &Walker::pct).defaulted(),
        field("hit", &Walker::hit).defaulted(),
        field("queue", &Walker::queue).defaulted(),
        field("target_cell", &Walker::target_cell).defaulted(),
        field("prio", &Walker::prio).defaulted(),
        field("target_id", &Walker::target_id).defaulted(),
        field("throwing", &Walker::throwing).defaulted(),
        field("throw_at", &Walker::throw_at).defaulted(),
        field("thrown", &Walker::thrown).defaulted(),
        field("gone", &Walker::gone).defaulted(),
    };
};
extern template struct JsonCompiled<Walker>;

template <>
struct JsonRecord<Jam> {
    static constexpr std::string_view name = "Jam";
    // None of the keys has a default, so a jam is expected to be saved whole, its members
    // included.
    static constexpr auto fields = std::tuple{
        field("id", &Jam::id),
        field("cell", &Jam::cell),
        field("members", &Jam::members),
    };
};
extern template struct JsonCompiled<Jam>;

template <>
struct JsonRecord<Lair> {
    static constexpr std::string_view name = "Lair";
    // Both keys are defaulted, so an empty object reads as a fresh lair.
    static constexpr auto fields = std::tuple{
        field("creatures", &Lair::creatures).defaulted(),
        field("last", &Lair::last).defaulted(),
    };
};
extern template struct JsonCompiled<Lair>;

// The same rule holds as for the walkers: the number is what a save keeps, so existing values must
// not move.
template <>
struct JsonEnum<FlyerState> : NumberedEnum {};

template <>
struct JsonRecord<Flyer> {
    static constexpr std::string_view name = "Flyer";
    // Only id and nest are expected. has_nest is defaulted although nest is not, so a save can
    // name a nest and leave the flag at the struct's default; keep that default right for such
    // saves. As with Walker, the clock is flattened into seven keys of the flyer's own object, and
    // "last" or "delay" here mean the clock's values. The flyer's own timing members therefore go
    // by other names, such as rest, idle_at and rest_end.
    static constexpr auto fields = std::tuple{
        field("id", &Flyer::id),
        field("nest", &Flyer::nest),
        field("has_nest", &Flyer::has_nest).defaulted(),
        field("rng", &Flyer::rng).defaulted(),
        field("state", &Flyer::state).defaulted(),
        field("heading", &Flyer::heading).defaulted(),
        field("cell", &Flyer::cell).defaulted(),
        field("home", &Flyer::home).defaulted(),
        field("range", &Flyer::range).defaulted(),
        field("rest", &Flyer::rest).defaulted(),
        field("pos", &Flyer::pos).defaulted(),
        field("orphan_at", &Flyer::orphan_at).defaulted(),
        field("orphan_hp", &Flyer::orphan_hp).defaulted(),
        field("homing", &Flyer::homing).defaulted(),
        field("hit", &Flyer::hit).defaulted(),
        field("forced", &Flyer::forced).defaulted(),
        field("forced_done", &Flyer::forced_done).defaulted(),
        field("turn_to", &Flyer::turn_to).defaulted(),
        field("turned", &Flyer::turned).defaulted(),
        field("back", &Flyer::back).defaulted(),
        field("sub", &Flyer::sub).defaulted(),
        field("stepped", &Flyer::stepped).defaulted(),
        field("e4", &Flyer::e4).defaulted(),
        field("fired", &Flyer::fired).defaulted(),
        field("struck", &Flyer::struck).defaulted(),
        field("idle_at", &Flyer::idle_at).defaulted(),
        field("rest_end", &Flyer::rest_end).defaulted(),
        field("route", &Flyer::route).defaulted(),
        field("index", &Flyer::index).defaulted(),
        field("from", &Flyer::from).defaulted(),
        field("to", &Flyer::to).defaulted(),
        field("flap", &Flyer::flap).defaulted(),
        field("frame", &Flyer::clock, &AnimationClock::frame).defaulted(),
        field("first", &Flyer::clock, &AnimationClock::first).defaulted(),
        field("end", &Flyer::clock, &AnimationClock::end).defaulted(),
        field("count", &Flyer::clock, &AnimationClock::count).defaulted(),
        field("delay", &Flyer::clock, &AnimationClock::delay).defaulted(),
        field("last", &Flyer::clock, &AnimationClock::last).defaulted(),
        field("drawn", &Flyer::clock, &AnimationClock::drawn).defaulted(),
        field("gone", &Flyer::gone).defaulted(),
    };
};
extern template struct JsonCompiled<Flyer>;

template <>
struct JsonRecord<Nest> {
    static constexpr std::string_view name = "Nest";
    // creature and hit_at may be absent from a saved nest. The first four keys are expected, so a
    // nest's remaining count and its waiting times are not silently replaced by defaults.
    static constexpr auto fields = std::tuple{
        field("id", &Nest::id),
        field("left", &Nest::left),
        field("delay", &Nest::delay),
        field("wait", &Nest::wait),
        field("creature", &Nest::creature).defaulted(),
        field("hit_at", &Nest::hit_at).defaulted(),
    };
};
extern template struct JsonCompiled<Nest>;

// Leviathan states are stored by number, so their order is fixed by the saves.
template <>
struct JsonEnum<LeviathanState> : NumberedEnum {};

template <>
struct JsonRecord<Leviathan> {
    static constexpr std::string_view name = "Leviathan";
    // Live only: which state's pictures are on the object.
    static constexpr std::size_t unsaved = 2;
    // No key is defaulted here, unlike most of the walker and flyer fields, so adding a member
    // without a default mark would make the reader expect a key that existing saves do not have.
    // The animation values are members of Leviathan itself and not of a nested clock. bounds names
    // SpansTuple, the codec also used for the areas of the sea monster, siren and gorgon, so a
    // change to that codec touches all four records.
    static constexpr auto fields = std::tuple{
        field("state", &Leviathan::state),       field("life", &Leviathan::life),
        field("max_life", &Leviathan::max_life), field("refill_life", &Leviathan::refill_life),
        field("shown", &Leviathan::shown),       field("shows", &Leviathan::shows),
        field("f40", &Leviathan::f40),           field("cell", &Leviathan::cell),
        field("in_slot", &Leviathan::in_slot),   field<SpansTuple>("bounds", &Leviathan::bounds),
        field("weights", &Leviathan::weights),   field("heading", &Leviathan::heading),
        field("since", &Leviathan::since),       field("wait", &Leviathan::wait),
        field("picture", &Leviathan::picture),   field("last", &Leviathan::last),
        field("delay", &Leviathan::delay),       field("frame", &Leviathan::frame),
        field("first", &Leviathan::first),       field("end", &Leviathan::end),
        field("forward", &Leviathan::forward),   field("drawn", &Leviathan::drawn),
        field("loops", &Leviathan::loops),       field("wanted", &Leviathan::wanted),
        field("comes_up", &Leviathan::comes_up), field("hurried", &Leviathan::hurried),
        field("lcg", &Leviathan::lcg),
    };
};
extern template struct JsonCompiled<Leviathan>;

// The kind of prey is kept by number; it is a separate numbering from the sea monster's states and
// modes.
template <>
struct JsonEnum<PreyKind> : NumberedEnum {};

template <>
struct JsonRecord<Prey> {
    static constexpr std::string_view name = "Prey";
    // All three keys are expected whenever a prey is saved.
    static constexpr auto fields = std::tuple{
        field("kind", &Prey::kind),
        field("cell", &Prey::cell),
        field("from", &Prey::from),
    };
};
extern template struct JsonCompiled<Prey>;

// state and mode are two enums with separate numberings, so a saved 1 in one says nothing about
// the other. Both must keep their existing values.
template <>
struct JsonEnum<SeaMonsterState> : NumberedEnum {};
template <>
struct JsonEnum<SeaMonsterMode> : NumberedEnum {};

template <>
struct JsonRecord<SeaMonster> {
    static constexpr std::string_view name = "SeaMonster";
    // Here "clock" is a plain member with a key of its own, not a flattened AnimationClock; the
    // frame, first, last and delay keys beside it are members of SeaMonster too. No field is
    // defaulted, so a saved sea monster is expected to hold every key in this list. prey carries
    // no explicit codec and takes the one its type has.
    static constexpr auto fields = std::tuple{
        field("state", &SeaMonster::state),
        field("now", &SeaMonster::now),
        field("clock", &SeaMonster::clock),
        field("start", &SeaMonster::start),
        field("wait", &SeaMonster::wait),
        field("last", &SeaMonster::last),
        field("delay", &SeaMonster::delay),
        field("frame", &SeaMonster::frame),
        field("first", &SeaMonster::first),
        field("loops", &SeaMonster::loops),
        field("wanted", &SeaMonster::wanted),
        field("hurried", &SeaMonster::hurried),
        field("must_move", &SeaMonster::must_move),
        field("mode", &SeaMonster::mode),
        field("heading", &SeaMonster::heading),
        field("kind", &SeaMonster::kind),
        field<SpansTuple>("area", &SeaMonster::area),
        field("scan", &SeaMonster::scan),
        field("attacker", &SeaMonster::attacker),
        field("prey", &SeaMonster::prey),
        field("rng", &SeaMonster::rng),
    };
};
extern template struct JsonCompiled<SeaMonster>;

// Four more enums kept by number. They stand before the records that follow because a
// specialization has to be declared before anything makes the compiler instantiate the general
// template for that type.
template <>
struct JsonEnum<SirenState> : NumberedEnum {};
template <>
struct JsonEnum<GorgonState> : NumberedEnum {};
template <>
struct JsonEnum<ChestState> : NumberedEnum {};
template <>
struct JsonEnum<CastleState> : NumberedEnum {};

template <>
struct JsonRecord<Chest> {
    static constexpr std::string_view name = "Chest";
    // Every key is defaulted, so a chest can be read from an object with any of them missing. The
    // price is that a misspelt or renamed key raises no complaint about a missing field: the
    // member just keeps its default. Rename a key only together with a way to read the old one.
    static constexpr auto fields = std::tuple{
        field("cell", &Chest::cell).defaulted(),
        field("value", &Chest::value).defaulted(),
        field("kind", &Chest::kind).defaulted(),
        field("rng", &Chest::rng).defaulted(),
        field("state", &Chest::state).defaulted(),
        field("frame", &Chest::frame).defaulted(),
        field("drawn", &Chest::drawn).defaulted(),
        field("first", &Chest::first).defaulted(),
        field("last", &Chest::last).defaulted(),
        field("passes", &Chest::passes).defaulted(),
        field("target", &Chest::target).defaulted(),
        field("hurried", &Chest::hurried).defaulted(),
        field("stepped", &Chest::stepped).defaulted(),
    };
};
extern template struct JsonCompiled<Chest>;

template <>
struct JsonRecord<Siren> {
    static constexpr std::string_view name = "Siren";
    // The siren's clock is a LoopClock, and five of its members are flattened into the siren's
    // object: last, delay, frame, end and drawn. They are mixed in with the siren's own members,
    // and start is one of those, although end beside it belongs to the clock. Check which object a
    // key reaches into before moving or renaming it.
    static constexpr auto fields = std::tuple{
        field("rng", &Siren::rng).defaulted(),
        field("state", &Siren::state).defaulted(),
        field("hp", &Siren::hp).defaulted(),
        field("latch", &Siren::latch).defaulted(),
        field<SpansTuple>("area", &Siren::area).defaulted(),
        field("last", &Siren::clock, &LoopClock::last).defaulted(),
        field("delay", &Siren::clock, &LoopClock::delay).defaulted(),
        field("since", &Siren::since).defaulted(),
        field("rest", &Siren::rest).defaulted(),
        field("done", &Siren::done).defaulted(),
        field("cut", &Siren::cut).defaulted(),
        field("killer", &Siren::killer).defaulted(),
        field("cell", &Siren::cell).defaulted(),
        field("picture", &Siren::picture).defaulted(),
        field("frame", &Siren::clock, &LoopClock::frame).defaulted(),
        field("start", &Siren::start).defaulted(),
        field("end", &Siren::clock, &LoopClock::end).defaulted(),
        field("drawn", &Siren::clock, &LoopClock::drawn).defaulted(),
    };
};
extern template struct JsonCompiled<Siren>;

template <>
struct JsonRecord<Gorgon> {
    static constexpr std::string_view name = "Gorgon";
    // Live only, never saved: the state whose animation is loaded.
    static constexpr std::size_t unsaved = 1;
    // The clock is flattened with the same five keys as the siren's, but the rest differs: there
    // is no start or done here, and loops, wanted and target are added. The two tables cannot be
    // swapped or merged without changing what is saved. The live-only state has no key, so code
    // that runs after a load cannot take it from the save.
    static constexpr auto fields = std::tuple{
        field("rng", &Gorgon::rng).defaulted(),
        field("state", &Gorgon::state).defaulted(),
        field("hp", &Gorgon::hp).defaulted(),
        field("latch", &Gorgon::latch).defaulted(),
        field<SpansTuple>("area", &Gorgon::area).defaulted(),
        field("last", &Gorgon::clock, &LoopClock::last).defaulted(),
        field("delay", &Gorgon::clock, &LoopClock::delay).defaulted(),
        field("since", &Gorgon::since).defaulted(),
        field("rest", &Gorgon::rest).defaulted(),
        field("loops", &Gorgon::loops).defaulted(),
        field("wanted", &Gorgon::wanted).defaulted(),
        field("cut", &Gorgon::cut).defaulted(),
        field("killer", &Gorgon::killer).defaulted(),
        field("target", &Gorgon::target).defaulted(),
        field("cell", &Gorgon::cell).defaulted(),
        field("picture", &Gorgon::picture).defaulted(),
        field("frame", &Gorgon::clock, &LoopClock::frame).defaulted(),
        field("end", &Gorgon::clock, &LoopClock::end).defaulted(),
        field("drawn", &Gorgon::clock, &LoopClock::drawn).defaulted(),
    };
};
extern template struct JsonCompiled<Gorgon>;

template <>
struct JsonRecord<Charm> {
    static constexpr std::string_view name = "Charm";
    // cell, share and acc are expected, while since, len and sent may be absent. A charm saved
    // without those three begins with their defaults, so code using since and len must cope with
    // the pair being unset.
    static constexpr auto fields = std::tuple{
        field("cell", &Charm::cell),
        field("share", &Charm::share),
        field("acc", &Charm::acc),
        field("since", &Charm::since).defaulted(),
        field("len", &Charm::len).defaulted(),
        field("sent", &Charm::sent).defaulted(),
    };
};
extern template struct JsonCompiled<Charm>;

template <>
struct JsonRecord<Castle> {
    static constexpr std::string_view name = "Castle";
    // Live only, never saved: the loaded picture's state and level.
    static constexpr std::size_t unsaved = 1;
    // The saved state and level are the castle's own; those of the loaded picture are not written.
    // After a load the two can therefore differ, and the picture has to be chosen again from the
    // saved values. Each key is defaulted, so an empty object gives a fresh castle.
    static constexpr auto fields = std::tuple{
        field("state", &Castle::state).defaulted(),
        field("next", &Castle::next).defaulted(),
        field("attacker", &Castle::attacker).defaulted(),
        field("attacked", &Castle::attacked).defaulted(),
        field("sound", &Castle::sound).defaulted(),
        field("frame", &Castle::frame).defaulted(),
        field("drawn", &Castle::drawn).defaulted(),
        field("last", &Castle::last).defaulted(),
        field("stepped", &Castle::stepped).defaulted(),
        field("level", &Castle::level).defaulted(),
    };
};
extern template struct JsonCompiled<Castle>;

} // namespace saltmarch
