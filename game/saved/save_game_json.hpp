/*
 * Describes SaveGame to the JSON record engine as a compile-time table that ties each key to a
 * member and says whether it may be missing. The reader and the writer in save_game.cpp both go by
 * it: read_save_game takes a whole document, while write_checked_save_game walks the table by
 * index, writing each value and then reading it back. The extern declarations at the end keep
 * including files from compiling the engine's code for this record again. The specialization has
 * to be seen before anything makes the engine use JsonRecord<SaveGame>, so such files include this
 * header first.
 */
#pragma once
// The saved game's record as declared to the record engine, for the files
// that compile its reader and writer.

#include "game/json/json_record.hpp"
#include "game/saved/ambient_json.hpp"
#include "game/saved/battle_json.hpp"
#include "game/saved/brain_json.hpp"
#include "game/saved/computer_json.hpp"
#include "game/saved/creature_json.hpp"
#include "game/saved/group_json.hpp"
#include "game/saved/ids_json.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/order_json.hpp"
#include "game/saved/save_game.hpp"
#include "game/saved/saved_fire_json.hpp"
#include "game/saved/saved_object_json.hpp"
#include "game/saved/ship_parts_json.hpp"
#include "game/saved/tick_order_json.hpp"
#include "game/saved/world_json.hpp"

namespace saltmarch {

// The 15 fields without which a file is no saved game are required; the
// optional values are none when absent in either form, except `outcome`,
// which the array form must reach; everything else has a default.
template <>
struct JsonRecord<SaveGame> {
    static constexpr std::string_view name = "SaveGame";
    // Its fields' codecs are compiled in four files, save_game_part_0.cpp to
    // save_game_part_3.cpp, so that no one file holds the whole saved game.
    static constexpr std::size_t parts = 4;
    // Position matters as much as the key: the array form goes by it, so entries keep the order of
    // the members in SaveGame. Index 0 is version, 18 is outcome and 21 is rng, the last entry not
    // marked defaulted. A new field needs its member, its entry here and a higher
    // save_game_field_count. The static_assert compares only this table's size with that constant,
    // so swapped entries or a member left out of the table still compile. A defaulted field added
    // at the end leaves the earlier positions alone; one put in the middle shifts all that follow.
    static constexpr auto fields = std::tuple{
        field("version", &SaveGame::version),
        field("mission", &SaveGame::mission),
        field("amber", &SaveGame::amber),
        field("fish", &SaveGame::fish),
        field("objects", &SaveGame::objects),
        field("ship_orders", &SaveGame::ship_orders).defaulted(),
        field("yard_clocks", &SaveGame::yard_clocks).defaulted(),
        field("rnd_init", &SaveGame::rnd_init).defaulted(),
        field("building_lcgs", &SaveGame::building_lcgs).defaulted(),
        field("constructions", &SaveGame::constructions),
        field("standing_frames", &SaveGame::standing_frames).defaulted(),
        field("ruins", &SaveGame::ruins).defaulted(),
        field("trainings", &SaveGame::trainings),
        field("garrisons", &SaveGame::garrisons),
        field("purses", &SaveGame::purses),
        field("summons", &SaveGame::summons),
        field("magic", &SaveGame::magic),
        field("wind", &SaveGame::wind),
        field("outcome", &SaveGame::outcome),
        field("clock", &SaveGame::clock),
        field("ai_timer", &SaveGame::ai_timer),
        field("rng", &SaveGame::rng),
        field("hazards", &SaveGame::hazards).defaulted(),
        field("leviathans", &SaveGame::leviathans).defaulted(),
        field("shoals_gone", &SaveGame::shoals_gone).defaulted(),
        field("shoals_shown", &SaveGame::shoals_shown).defaulted(),
        field("shoals_up", &SaveGame::shoals_up).defaulted(),
        field("default_arming", &SaveGame::default_arming).defaulted(),
        field("research_levels", &SaveGame::research_levels).defaulted(),
        field("research", &SaveGame::research).defaulted(),
        field("sight", &SaveGame::sight).defaulted(),
        field("mending", &SaveGame::mending).defaulted(),
        field("unit_mends", &SaveGame::unit_mends).defaulted(),
        field("stock_conditions", &SaveGame::stock_conditions).defaulted(),
        field("stock_repairs", &SaveGame::stock_repairs).defaulted(),
        field("refit_batches", &SaveGame::refit_batches).defaulted(),
        field("town_fish", &SaveGame::town_fish).defaulted(),
        field("tick_orders", &SaveGame::tick_orders).defaulted(),
        field("outbox", &SaveGame::outbox).defaulted(),
        field("gather_zones", &SaveGame::gather_zones).defaulted(),
        field("human_attacks", &SaveGame::human_attacks).defaulted(),
        field("fleet_attacks", &SaveGame::fleet_attacks).defaulted(),
        field("waypoint_moves", &SaveGame::waypoint_moves).defaulted(),
        field("human_guards", &SaveGame::human_guards).defaulted(),
        field("human_founds", &SaveGame::human_founds).defaulted(),
        field("human_groups", &SaveGame::human_groups).defaulted(),
        field("zone_serial", &SaveGame::zone_serial).defaulted(),
        field("navy_lcg", &SaveGame::navy_lcg).defaulted(),
        field("ticks", &SaveGame::ticks).defaulted(),
        field("start_sites", &SaveGame::start_sites).defaulted(),
        field("delivered", &SaveGame::delivered).defaulted(),
        field("joined", &SaveGame::joined).defaulted(),
        field("had_argo", &SaveGame::had_argo).defaulted(),
        field("woken", &SaveGame::woken).defaulted(),
        field("taken_houses", &SaveGame::taken_houses).defaulted(),
        field("house_fades", &SaveGame::house_fades).defaulted(),
        field("dug", &SaveGame::dug).defaulted(),
        field("strait_struck", &SaveGame::strait_struck).defaulted(),
        field("sold", &SaveGame::sold).defaulted(),
        field("selling", &SaveGame::selling).defaulted(),
        field("strait_checked", &SaveGame::strait_checked).defaulted(),
        field("winning", &SaveGame::winning).defaulted(),
        field("losing", &SaveGame::losing).defaulted(),
        field("held", &SaveGame::held).defaulted(),
        field("fittings", &SaveGame::fittings).defaulted(),
        field("towns", &SaveGame::towns).defaulted(),
        field("loads", &SaveGame::loads).defaulted(),
        field("occupants", &SaveGame::occupants).defaulted(),
        field("site_heroes", &SaveGame::site_heroes).defaulted(),
        field("brain", &SaveGame::brain).defaulted(),
        field("computers", &SaveGame::computers).defaulted(),
        field("human", &SaveGame::human).defaulted(),
        field("permits", &SaveGame::permits).defaulted(),
        field("stats", &SaveGame::stats).defaulted(),
        field("flyers", &SaveGame::flyers).defaulted(),
        field("nests", &SaveGame::nests).defaulted(),
        field("walkers", &SaveGame::walkers).defaulted(),
        field("jams", &SaveGame::jams).defaulted(),
        field("lairs", &SaveGame::lairs).defaulted(),
        field("planks", &SaveGame::planks).defaulted(),
        field("fires", &SaveGame::fires).defaulted(),
        field("building_fires", &SaveGame::building_fires).defaulted(),
        field("refits", &SaveGame::refits).defaulted(),
        field("flame", &SaveGame::flame).defaulted(),
        field("mend_steps", &SaveGame::mend_steps).defaulted(),
        field("creature_clock", &SaveGame::creature_clock).defaulted(),
        field("gull_rng", &SaveGame::gull_rng).defaulted(),
        field("last_attack", &SaveGame::last_attack).defaulted(),
        field("brain_flames", &SaveGame::brain_flames).defaulted(),
        field("brain_brews", &SaveGame::brain_brews).defaulted(),
        field("volcanoes", &SaveGame::volcanoes).defaulted(),
        field("battle", &SaveGame::battle).defaulted(),
        field("game_id", &SaveGame::game_id).defaulted(),
        field("ambient", &SaveGame::ambient).defaulted(),
    };
};
// Declares the instantiation without making it; the matching definition is the explicit `template
// struct` line in save_game.cpp. Files that use the codec link against that one, and if it were
// removed they would fail at link time rather than compile their own. It stands after the
// specialization because the engine's template needs the finished table.
extern template struct JsonCompiled<SaveGame>;
// One line for each part, numbered from 0 to parts - 1, so 0 to 3 for a count of 4. Each needs
// exactly one explicit definition among the part files named above. Raising parts to 5 would call
// for a line with index 4 here and a fifth file to define it; without the line, a file that uses
// the part could compile it for itself, which the split is there to prevent.
extern template struct JsonCompiledPart<SaveGame, 0>;
extern template struct JsonCompiledPart<SaveGame, 1>;
extern template struct JsonCompiledPart<SaveGame, 2>;
extern template struct JsonCompiledPart<SaveGame, 3>;

} // namespace saltmarch
