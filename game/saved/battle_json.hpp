/*
 * Describes how a battle is saved, as tables that pair each key with a member. `Battle` is the
 * outer record; fireballs and wizards have their tables here, and the included headers bring in
 * further saved forms. The order of declarations matters, because a specialisation must be seen
 * before the first code that would use the general template.
 */
#pragma once
// The battle record and the saved-only records it holds, declared to the
// record engine.

#include "game/json/json_record.hpp"
#include "game/saved/creature_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/saved_battle.hpp"
#include "game/saved/saved_shot_json.hpp"
#include "game/saved/world_json.hpp"

namespace saltmarch {

// No names are listed for the states, so the saved form rests on the enumerators' values;
// renumbering them would change what existing saves mean. It stands ahead of `Fireball`, whose
// `state` field needs it.
template <>
struct JsonEnum<FireballState> : NumberedEnum {};

template <>
struct JsonRecord<Fireball> {
    // The name the saved game's messages have always given the record.
    static constexpr std::string_view name = "SavedFireball";
    static constexpr auto fields = std::tuple{
        field("cell", &Fireball::cell),     field("owner", &Fireball::owner),
        field("state", &Fireball::state),   field("frame", &Fireball::frame),
        field("clock", &Fireball::clock),   field("strikes", &Fireball::strikes),
        field("struck", &Fireball::struck),
    };
};
extern template struct JsonCompiled<Fireball>;

template <>
struct JsonRecord<Wizard> {
    static constexpr std::string_view name = "Wizard";
    // Neither field is defaulted, unlike the list of wizards itself in `Battle`.
    static constexpr auto fields = std::tuple{
        field("next", &Wizard::next),
        field("attacker", &Wizard::attacker),
    };
};
extern template struct JsonCompiled<Wizard>;

template <>
struct JsonRecord<Battle> {
    static constexpr std::string_view name = "Battle";
    // Every field is defaulted, so a battle record may lack any of them. A field added later
    // should be marked the same way, so that saves without it still load.
    static constexpr auto fields = std::tuple{
        field("shots", &Battle::shots).defaulted(),
        field("fireballs", &Battle::fireballs).defaulted(),
        field("lightning", &Battle::lightning).defaulted(),
        field("lightning_by", &Battle::lightning_by).defaulted(),
        field("sight_points", &Battle::sight_points).defaulted(),
        field("charmed", &Battle::charmed).defaulted(),
        field("sirens", &Battle::sirens).defaulted(),
        field("gorgons", &Battle::gorgons).defaulted(),
        field("sea_monsters", &Battle::sea_monsters).defaulted(),
        field("sea_monster_states", &Battle::sea_monster_states).defaulted(),
        field("wizards", &Battle::wizards).defaulted(),
        field("castles", &Battle::castles).defaulted(),
        field("chests", &Battle::chests).defaulted(),
        field("sink_drops", &Battle::sink_drops).defaulted(),
        field("sinkings", &Battle::sinkings).defaulted(),
        field("parties", &Battle::parties).defaulted(),
    };
};
extern template struct JsonCompiled<Battle>;

} // namespace saltmarch
