#pragma once
// The fields a saved game holds as they are in the running scene, listed once
// and walked both ways: the snapshot copies each from the scene into the
// record, the restore from the record into the scene. A field that the
// restore converts, checks or rebuilds from is not listed here; the snapshot
// and the restore each handle it themselves.
//
// Included by the snapshot and the restore alone: the walkers are templates
// over the copy, so that the one list serves both directions and both
// constnesses.

#include "game/saved/save_game.hpp"
#include "game/scene/scene.hpp"

#include <map>
#include <utility>
#include <vector>

namespace saltmarch {

template <typename T>
void copy_field(T& to, const T& from) {
    to = from;
}

// A part the live object holds in its own way, as the record's optional.
template <typename T>
void copy_field(std::optional<T>& to, const Held<T>& from) {
    if (from)
        to = *from;
    else
        to.reset();
}
template <typename T>
void copy_field(Held<T>& to, const std::optional<T>& from) {
    if (from)
        to = *from;
    else
        to.reset();
}

// An ordered map as its list of (key, value) entries, in key order.
template <typename Key, typename Value>
void copy_field(std::vector<std::pair<Key, Value>>& to, const std::map<Key, Value>& from) {
    to.assign(from.begin(), from.end());
}

// A list of (key, value) entries into an ordered map; the later of two
// entries with one key wins.
template <typename Key, typename Value>
void copy_field(std::map<Key, Value>& to, const std::vector<std::pair<Key, Value>>& from) {
    std::map<Key, Value> map;
    for (const auto& [key, value] : from)
        map.insert_or_assign(key, value);
    to = std::move(map);
}

// Calls copy(record field, scene field) for each field the record and the
// scene hold alike. Save is SaveGame or const SaveGame, Live the other
// constness of Scene.
template <typename Save, typename Live, typename Copy>
void plain_fields(Save& save, Live& scene, Copy copy) {
    auto& sides = scene.sides;
    auto& tick = scene.tick;
    auto& orders = scene.orders;
    auto& groups = scene.groups;
    auto& economy = scene.economy;
    auto& combat = scene.combat;
    auto& script = scene.script;
    copy(save.amber, sides.amber);
    copy(save.fish, sides.fish);
    copy(save.ship_orders, economy.ship_orders);
    copy(save.yard_clocks, economy.yard_clocks);
    copy(save.rnd_init, tick.rnd_init);
    copy(save.building_lcgs, combat.building_lcgs);
    copy(save.constructions, economy.constructions);
    copy(save.standing_frames, economy.standing_frames);
    copy(save.ruins, economy.ruins);
    copy(save.trainings, economy.trainings);
    copy(save.garrisons, economy.garrisons);
    copy(save.purses, sides.purses);
    copy(save.summons, combat.summons);
    copy(save.magic, combat.magic);
    copy(save.wind, combat.wind);
    copy(save.outcome, tick.outcome);
    copy(save.clock, tick.clock);
    copy(save.ai_timer, tick.ai_timer);
    copy(save.rng, tick.rng);
    copy(save.hazards, combat.hazards);
    copy(save.leviathans, combat.leviathans);
    copy(save.shoals_gone, tick.shoals_gone);
    copy(save.shoals_shown, tick.shoals_shown);
    copy(save.shoals_up, tick.shoals_up);
    copy(save.default_arming, sides.default_arming);
    copy(save.research_levels, sides.research_levels);
    copy(save.research, economy.research);
    copy(save.mending, orders.mending);
    copy(save.unit_mends, orders.unit_mends);
    copy(save.stock_conditions, economy.stock_conditions);
    copy(save.stock_repairs, economy.stock_repairs);
    copy(save.refit_batches, economy.refit_batches);
    copy(save.town_fish, economy.town_fish);
    copy(save.tick_orders, orders.tick_orders);
    copy(save.outbox, orders.outbox);
    copy(save.gather_zones, groups.gather_zones);
    copy(save.human_attacks, groups.human_attacks);
    copy(save.fleet_attacks, groups.fleet_attacks);
    copy(save.waypoint_moves, groups.waypoint_moves);
    copy(save.human_guards, groups.human_guards);
    copy(save.human_founds, groups.human_founds);
    copy(save.human_groups, groups.human_groups);
    copy(save.zone_serial, groups.zone_serial);
    copy(save.navy_lcg, tick.navy_lcg);
    copy(save.ticks, tick.ticks);
    copy(save.delivered, script.delivered);
    copy(save.joined, script.joined);
    copy(save.had_argo, tick.had_argo);
    copy(save.woken, tick.woken);
    copy(save.taken_houses, script.taken_houses);
    copy(save.house_fades, script.house_fades);
    copy(save.strait_struck, tick.strait_struck);
    copy(save.sold, economy.sold);
    copy(save.selling, economy.selling);
    copy(save.strait_checked, tick.strait_checked);
    copy(save.winning, tick.winning);
    copy(save.losing, tick.losing);
    copy(save.held, script.held);
    copy(save.fittings, economy.fittings);
    copy(save.loads, orders.loads);
    copy(save.occupants, economy.occupants);
    copy(save.site_heroes, script.site_heroes);
    copy(save.stats, sides.stats);
    copy(save.flyers, combat.flyers);
    copy(save.nests, combat.nests);
    copy(save.walkers, combat.walkers);
    copy(save.jams, combat.jams);
    copy(save.lairs, combat.lairs);
    copy(save.building_fires, combat.building_fires);
    copy(save.refits, economy.refits);
    copy(save.flame, sides.flame);
    copy(save.mend_steps, orders.mend_steps);
    copy(save.creature_clock, combat.creature_clock);
    copy(save.last_attack, scene.computer.last_attack);
    copy(save.brain_flames, script.brain_flames);
    copy(save.brain_brews, script.brain_brews);
    copy(save.volcanoes, combat.volcanoes);
}

// The same for the state a map object gathered in play.
template <typename Saved, typename Live, typename Copy>
void object_fields(Saved& saved, Live& object, Copy copy) {
    copy(saved.x, object.x);
    copy(saved.y, object.y);
    copy(saved.label, object.label);
    copy(saved.owner, object.owner);
    copy(saved.ship, object.ship);
    copy(saved.deposit, object.deposit);
    copy(saved.dormant, object.dormant);
    copy(saved.combat, object.combat);
}

// The same for the battle's lists.
template <typename Saved, typename Live, typename Copy>
void battle_fields(Saved& battle, Live& combat, Copy copy) {
    copy(battle.shots, combat.shots);
    copy(battle.fireballs, combat.fireballs);
    copy(battle.lightning, combat.lightning);
    copy(battle.charmed, combat.charmed);
    copy(battle.sirens, combat.sirens);
    copy(battle.gorgons, combat.gorgons);
    copy(battle.sea_monster_states, combat.sea_monster_states);
    copy(battle.castles, combat.castles);
    copy(battle.chests, combat.chests);
    copy(battle.sink_drops, combat.sink_drops);
    copy(battle.sinkings, combat.sinkings);
    copy(battle.parties, combat.parties);
}

// The copies the walkers take: into the record, and into the scene.
inline constexpr auto to_record = [](auto& saved, const auto& live) { copy_field(saved, live); };
inline constexpr auto to_scene = [](const auto& saved, auto& live) { copy_field(live, saved); };

} // namespace saltmarch
