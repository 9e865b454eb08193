#include "game/saved/snapshot.hpp"

namespace saltmarch {

namespace {

// An ordered map as its list of (key, value) entries, in key order.
template <typename Key, typename Value>
std::vector<std::pair<Key, Value>> pairs_of(const std::map<Key, Value>& map) {
    return {map.begin(), map.end()};
}

SavedObject saved_object(const Object& object) {
    SavedObject saved{};
    saved.id = object.id;
    saved.class_id = object.record.class_id;
    saved.fields = object.record.fields;
    saved.x = object.x;
    saved.y = object.y;
    saved.label = object.label;
    saved.owner = object.owner;
    saved.ship = object.ship;
    saved.deposit = object.deposit;
    saved.dormant = object.dormant;
    saved.combat = object.combat;
    saved.asleep = object.asleep;
    // The depth is written signed; the bits go back unchanged.
    if (object.made_depth) saved.made_depth = static_cast<std::int32_t>(*object.made_depth);
    return saved;
}

Battle saved_battle(const CombatState& combat) {
    Battle battle{};
    battle.shots = combat.shots;
    battle.fireballs = combat.fireballs;
    battle.lightning = combat.lightning;
    // One caster entry per bolt, whatever the live list holds.
    battle.lightning_by.reserve(combat.lightning.size());
    for (std::size_t i = 0; i < combat.lightning.size(); ++i)
        battle.lightning_by.push_back(i < combat.lightning_by.size() ? combat.lightning_by[i]
                                                                     : std::nullopt);
    battle.sight_points.reserve(combat.sight_points.size());
    for (const SightPoint& point : combat.sight_points)
        battle.sight_points.emplace_back(point.x, point.y, static_cast<std::int32_t>(point.radius),
                                         point.time);
    battle.charmed = pairs_of(combat.charmed);
    battle.sirens = pairs_of(combat.sirens);
    battle.gorgons = pairs_of(combat.gorgons);
    battle.sea_monster_states = pairs_of(combat.sea_monster_states);
    battle.castles = pairs_of(combat.castles);
    battle.chests = pairs_of(combat.chests);
    battle.sink_drops = combat.sink_drops;
    battle.sinkings = combat.sinkings;
    battle.parties = combat.parties;
    return battle;
}

} // namespace

SaveGame snapshot_scene(const Scene& scene) {
    const Sides& sides = scene.sides;
    const TickState& tick = scene.tick;
    const OrderState& orders = scene.orders;
    const GroupState& groups = scene.groups;
    const EconomyState& economy = scene.economy;
    const CombatState& combat = scene.combat;
    const ScriptState& script = scene.script;

    SaveGame save{};
    save.version = 1;
    save.mission = scene.mission.mission;
    save.amber = sides.amber;
    save.fish = sides.fish;
    save.objects.reserve(scene.objects.size());
    for (const Object& object : scene.objects)
        save.objects.push_back(saved_object(object));
    save.ship_orders = economy.ship_orders;
    save.yard_clocks = pairs_of(economy.yard_clocks);
    save.rnd_init = tick.rnd_init;
    save.building_lcgs = pairs_of(combat.building_lcgs);
    save.constructions = economy.constructions;
    save.standing_frames = pairs_of(economy.standing_frames);
    save.ruins = pairs_of(economy.ruins);
    save.trainings = economy.trainings;
    save.garrisons = economy.garrisons;
    save.purses = pairs_of(sides.purses);
    save.summons = combat.summons;
    save.magic = combat.magic;
    save.wind = combat.wind;
    save.outcome = tick.outcome;
    save.clock = tick.clock;
    save.ai_timer = tick.ai_timer;
    save.rng = tick.rng;
    save.hazards = combat.hazards;
    save.leviathans = combat.leviathans;
    save.shoals_gone = tick.shoals_gone;
    save.shoals_shown = tick.shoals_shown;
    save.shoals_up = tick.shoals_up;
    save.default_arming = sides.default_arming;
    save.research_levels = pairs_of(sides.research_levels);
    save.research = economy.research;
    save.sight = scene.map.sight;
    save.mending = orders.mending;
    save.unit_mends = orders.unit_mends;
    save.stock_conditions = economy.stock_conditions;
    save.stock_repairs = economy.stock_repairs;
    save.refit_batches = economy.refit_batches;
    save.town_fish = economy.town_fish;
    save.tick_orders = orders.tick_orders;
    save.outbox = orders.outbox;
    save.gather_zones = groups.gather_zones;
    save.human_attacks = groups.human_attacks;
    save.fleet_attacks = groups.fleet_attacks;
    save.waypoint_moves = groups.waypoint_moves;
    save.human_guards = groups.human_guards;
    save.human_founds = groups.human_founds;
    save.human_groups = groups.human_groups;
    save.zone_serial = groups.zone_serial;
    save.navy_lcg = tick.navy_lcg;
    save.ticks = tick.ticks;
    save.start_sites = script.start_sites;
    save.delivered = script.delivered;
    save.joined = script.joined;
    save.had_argo = tick.had_argo;
    save.woken = tick.woken;
    save.taken_houses = script.taken_houses;
    save.house_fades = pairs_of(script.house_fades);
    save.dug.reserve(scene.map.dug.size());
    for (const DugCell& cell : scene.map.dug)
        save.dug.emplace_back(cell.layer, cell.x, cell.y, cell.tile, cell.set);
    save.strait_struck = tick.strait_struck;
    save.sold = economy.sold;
    save.selling = economy.selling;
    save.strait_checked = tick.strait_checked;
    save.winning = tick.winning;
    save.losing = tick.losing;
    save.held = script.held;
    save.fittings = pairs_of(economy.fittings);
    save.towns = economy.towns;
    save.loads = orders.loads;
    save.occupants = economy.occupants;
    save.site_heroes = pairs_of(script.site_heroes);
    save.brain = script.brain;
    save.computers = scene.computer.computers.value_or(Computers{});
    if (scene.has_human()) save.human = scene.human_side();
    save.permits = scene.mission.permits;
    save.stats = sides.stats;
    save.flyers = combat.flyers;
    save.nests = combat.nests;
    save.walkers = combat.walkers;
    save.jams = combat.jams;
    save.lairs = combat.lairs;
    save.planks = combat.planks;
    save.fires = combat.fires;
    save.building_fires = combat.building_fires;
    save.refits = economy.refits;
    save.flame = sides.flame;
    save.mend_steps = pairs_of(orders.mend_steps);
    save.creature_clock = combat.creature_clock;
    save.gull_rng = tick.gull_rng;
    save.last_attack = scene.computer.last_attack;
    save.brain_flames = pairs_of(script.brain_flames);
    save.brain_brews = script.brain_brews;
    save.volcanoes = combat.volcanoes;
    save.battle = saved_battle(combat);
    save.game_id = std::nullopt;
    return save;
}

} // namespace saltmarch
