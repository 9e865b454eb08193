#include "game/saved/restore.hpp"

#include "game/saved/brain_upgrade.hpp"
#include "game/saved/restore_pictures.hpp"
#include "game/scene/build_scene.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/pending.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <sstream>

namespace saltmarch {

namespace {

// A list of (key, value) entries into an ordered map; the later of two
// entries with one key wins.
template <typename Key, typename Value>
std::map<Key, Value> map_of(const std::vector<std::pair<Key, Value>>& entries) {
    std::map<Key, Value> map;
    for (const auto& [key, value] : entries)
        map.insert_or_assign(key, value);
    return map;
}

// The saved object made again from its map record, with the state it
// gathered laid over it; none when its record makes no object.
Expected<std::optional<Object>> restore_object(const GameData& data, SpriteTables& sprites,
                                               const SavedObject& saved) {
    auto made = new_object(data, sprites, ObjectRecord{saved.fields, saved.id, saved.class_id});
    if (!made) return std::unexpected(made.error());
    if (!*made) return std::optional<Object>{};
    Object object = std::move(**made);
    object.x = saved.x;
    object.y = saved.y;
    object.label = saved.label;
    object.owner = saved.owner;
    object.ship = saved.ship;
    if (object.ship && object.ship->caps == 0xFFFFFFFFU)
        object.ship->caps = computed_caps(*object.ship);
    object.deposit = saved.deposit;
    object.dormant = saved.dormant;
    object.combat = saved.combat;
    // Only an object whose kind sleeps keeps a saved sleep.
    if (object.asleep && saved.asleep) object.asleep = saved.asleep;
    if (saved.made_depth) object.made_depth = static_cast<std::uint32_t>(*saved.made_depth);
    return std::optional<Object>{std::move(object)};
}

// The mission's descriptor of the saved acting side becomes the acting
// side's block; without one the set-up's block stays.
DataExpected<void> restore_human(Scene& scene, const GameData& data, const SaveGame& save) {
    if (!save.human) return {};
    auto archive = open_mission(data, save.mission);
    if (!archive) return std::unexpected(archive.error());
    auto descriptors = mission_descriptors(*archive);
    if (!descriptors) return std::unexpected(DataError(descriptors.error()));
    for (const MissionDescriptor& d : *descriptors) {
        if (SidePair{d.nation, d.player} != *save.human) continue;
        scene.sides.human = d;
        scene.sides.human.state = 0;
        break;
    }
    return {};
}

void restore_sight(Scene& scene, const std::vector<std::uint8_t>& sight) {
    if (!sight.empty() && sight.size() == std::size_t{scene.width()} * scene.height()) {
        scene.map.sight.resize(sight.size());
        for (std::size_t i = 0; i < sight.size(); ++i)
            scene.map.sight[i] = sight[i] <= 1 ? sight[i] : 2;
    }
    update_sight(scene);
}

} // namespace

std::uint32_t computed_caps(const Ship& ship) {
    if (ship.build) return 0x2000U;
    if (ship.task && std::holds_alternative<Task::Sell>(ship.task->value)) return 0;
    if (ship.kind <= 1) return 0xFFFFF7FFU;
    if (ship.kind <= 11) return 0xFFFFFEFFU;
    return 0xFFFFFFFFU;
}

void convert_constructions(std::vector<Construction>& constructions,
                           const std::vector<Object>& objects) {
    for (Construction& c : constructions) {
        if (c.started || !(c.total > 0.0F)) continue;
        const Object* site = object_by_id(objects, c.site);
        std::size_t n = site == nullptr ? 0 : site->frames.size();
        if (n == 0) continue;
        float share = std::min(c.elapsed / c.total, 1.0F);
        c.frame = saturating_cast<std::uint32_t>(share * static_cast<float>(n));
        c.frames = static_cast<std::uint32_t>(std::min<std::size_t>(n, 0xFFFFFFFFU));
        c.started = c.frame != 0;
        c.total = 0.0F;
    }
}

void convert_trainings(std::vector<Training>& trainings) {
    for (Training& t : trainings) {
        if (t.kind && t.queued && t.queue.empty()) {
            t.queue.assign(std::min(*t.queued, max_training_queue), *t.kind);
            t.head = 0;
        }
        t.kind.reset();
        t.queued.reset();
    }
}

void migrate_brain_layout(Brain& brain) {
    std::vector<ScriptStepKey> keys;
    if (auto script = mission_script(brain.mission))
        for (const ScriptStep& step : *script)
            keys.push_back({static_cast<std::uint8_t>(step.group & 0xFFU), step.order});
    renumber_brain_fleets(brain, keys);
    carry_brain_jobs(brain);
}

DataExpected<Scene> restore_scene(const GameData& data, SpriteTables& sprites,
                                  const SaveGame& save) {
    // 1: the mission as a new game at Normal difficulty, single-player seats.
    std::ostringstream warnings;
    SceneRequest request;
    request.mission = save.mission;
    request.difficulty = 1;
    auto built = build_scene(data, sprites, request, warnings);
    if (!built) return std::unexpected(built.error());
    Scene scene = std::move(*built);

    // Every value the scene indexes with is checked before any is laid over.
    std::optional<Brain> brain = save.brain;
    if (brain) migrate_brain_layout(*brain);
    if (auto refusal = check_save(save, brain, scene)) return std::unexpected(DataError(*refusal));

    // 2, 3: the saved objects in place of the set-up's.
    scene.objects.clear();
    scene.objects.reserve(save.objects.size());
    for (const SavedObject& saved : save.objects) {
        auto object = restore_object(data, sprites, saved);
        if (!object) return std::unexpected(DataError(object.error()));
        if (*object) scene.objects.push_back(std::move(**object));
    }
    // A save keeps the list's order; one whose order was changed gets it
    // back, since the list's searches rely on it.
    sort_objects(scene.objects);

    // 4, 5.
    Sides& sides = scene.sides;
    EconomyState& economy = scene.economy;
    CombatState& combat = scene.combat;
    TickState& tick = scene.tick;
    OrderState& orders = scene.orders;
    GroupState& groups = scene.groups;
    ScriptState& script = scene.script;
    sides.amber = save.amber;
    sides.fish = save.fish;
    economy.ship_orders = save.ship_orders;
    economy.yard_clocks = map_of(save.yard_clocks);
    tick.rnd_init = save.rnd_init;
    combat.building_lcgs = map_of(save.building_lcgs);
    economy.constructions = save.constructions;
    convert_constructions(economy.constructions, scene.objects);
    economy.standing_frames = map_of(save.standing_frames);
    economy.ruins = map_of(save.ruins);
    economy.trainings = save.trainings;
    convert_trainings(economy.trainings);
    economy.garrisons = save.garrisons;
    sides.purses = map_of(save.purses);

    // 6.
    if (auto human = restore_human(scene, data, save); !human)
        return std::unexpected(human.error());

    // 7.
    combat.summons = save.summons;
    combat.magic = save.magic;
    combat.wind = save.wind;
    tick.outcome = save.outcome;
    tick.clock = save.clock;
    tick.ai_timer = save.ai_timer;
    tick.rng = save.rng;
    tick.shoals_gone = save.shoals_gone;
    combat.hazards = save.hazards;
    combat.leviathans = save.leviathans;
    tick.shoals_shown = save.shoals_shown;
    tick.shoals_up = save.shoals_up;
    sides.default_arming = save.default_arming;
    sides.research_levels = map_of(save.research_levels);

    // 8.
    restore_sight(scene, save.sight);

    // 9.
    economy.research = save.research;
    orders.mending = save.mending;
    orders.unit_mends = save.unit_mends;
    economy.stock_conditions = save.stock_conditions;
    economy.stock_repairs = save.stock_repairs;
    economy.refit_batches = save.refit_batches;
    orders.tick_orders = save.tick_orders;
    orders.outbox = save.outbox;
    groups.gather_zones = save.gather_zones;
    groups.human_attacks = save.human_attacks;
    groups.fleet_attacks = save.fleet_attacks;
    groups.waypoint_moves = save.waypoint_moves;
    groups.human_guards = save.human_guards;
    groups.human_founds = save.human_founds;
    groups.human_groups = save.human_groups;
    tick.navy_lcg = save.navy_lcg;
    groups.zone_serial = save.zone_serial;
    tick.ticks = save.ticks;
    economy.town_fish = save.town_fish;
    script.delivered = save.delivered;
    script.joined = save.joined;
    tick.had_argo = save.had_argo;
    tick.woken = save.woken;
    script.taken_houses = save.taken_houses;
    script.house_fades = map_of(save.house_fades);

    // 10, 11.
    restore_house_pictures(scene, data, sprites);
    tick.strait_struck = save.strait_struck;
    economy.sold = save.sold;
    economy.selling = save.selling;
    restore_selling_pictures(scene, data, sprites);

    // 12.
    tick.strait_checked = save.strait_checked;
    restore_dug_cells(scene, save, data);
    mark_hazard_cells(scene);

    // 13, 14.
    tick.winning = save.winning;
    tick.losing = save.losing;
    script.held = save.held;
    economy.fittings = map_of(save.fittings);
    if (save.towns) {
        economy.towns = *save.towns;
    } else {
        rebuild_towns(scene);
    }

    // 15 to 17.
    orders.loads = save.loads;
    economy.occupants = save.occupants;
    combat.flyers = save.flyers;
    sides.stats = save.stats;
    restore_amber_pictures(scene, data, sprites);
    combat.nests = save.nests;
    restore_flyers(scene, data, sprites);
    // The flyers' objects moved to where they fly.
    sort_objects(scene.objects);

    // 18, 19.
    combat.walkers = save.walkers;
    combat.jams = save.jams;
    combat.lairs = save.lairs;
    combat.volcanoes = save.volcanoes;
    script.brain_flames = map_of(save.brain_flames);
    script.brain_brews = save.brain_brews;
    economy.refits = save.refits;
    sides.flame = save.flame;
    orders.mend_steps = map_of(save.mend_steps);
    combat.creature_clock = save.creature_clock;
    if (save.gull_rng) tick.gull_rng = *save.gull_rng;
    scene.computer.last_attack = save.last_attack;
    restore_planks(scene, save);
    restore_fires(scene, save, data, sprites);
    restore_building_fires(scene, save);

    // 20 to 22. The brain keeps its own saved difficulty.
    if (save.permits) scene.mission.permits = *save.permits;
    script.site_heroes = map_of(save.site_heroes);
    if (brain) script.brain = std::move(brain);
    if (save.computers) scene.computer.computers = save.computers;

    // 23 to 26.
    restore_battle_lists(scene, save.battle);
    update_sight(scene);
    if (!save.start_sites.empty()) script.start_sites = save.start_sites;
    restore_building_pictures(scene, data, sprites);
    return scene;
}

} // namespace saltmarch
