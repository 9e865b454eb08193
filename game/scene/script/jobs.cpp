/*
 * Files work in the per-fleet land agendas of `brain.lands` and moves old saved queues into them.
 * Asks go in with priority 1 ahead of the priority 0 casts, so a fleet's pending asks stand before
 * the spells for its ships. A mission step's position in its script doubles as the index of its
 * fleet, which is how a (group, order) key leads to an agenda. Without a brain, or for a fleet
 * index out of range, the scene functions do nothing, except that queue_ship_spells may still
 * touch the purse.
 */
#include "game/scene/script/jobs.hpp"

#include "game/scene/combat/spells.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/registry.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// An entry of priority 1 goes before the first entry of priority 0.
void insert_first(LandFleet& land, computer::Job job) {
    // The cast makes the comparison unsigned, so an entry of priority 0 is what ends the search.
    // With priorities 1, 1, 0 the new job lands at index 2: behind earlier asks, before the first
    // cast. An empty queue gives end().
    auto at = std::find_if(land.queue.begin(), land.queue.end(), [](const AgendaEntry& e) {
        return static_cast<std::uint32_t>(e.prio) < 1;
    });
    land.queue.insert(at, AgendaEntry{1, std::move(job)});
}

// The key built here, {kind, 1, 0, target}, must stay the same as the one brain_ask_cast polls
// with, or a filed ask would not be found again. `priority` goes into the ask's flags and has no
// say in its place in the queue.
computer::Job ask_job(std::uint32_t kind, std::uint32_t priority,
                      std::optional<std::uint64_t> target) {
    computer::Job::Ask ask{};
    ask.ask = {kind, 1, 0, target};
    ask.flags = priority;
    return computer::Job{ask};
}

// The index found also serves as a fleet index. If two steps share a key, the first one wins.
std::optional<std::size_t> step_index(const MissionScript& script, std::uint8_t group,
                                      std::uint64_t order) {
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        if (script.steps[i].group == group && script.steps[i].order == order) return i;
    return std::nullopt;
}

} // namespace

LandFleet& brain_fleet_land(Brain& brain, std::uint64_t fleet) {
    auto [place, made] = brain.lands.try_emplace(fleet);
    // A new agenda's clock is a multiple of 50 below the tick: tick 100 gives 50, tick 101 gives
    // 100. Tick 0 is handled apart because the unsigned subtraction would wrap. An agenda that
    // already exists keeps its clock.
    if (made) place->second.last = brain.tick == 0 ? 0 : (brain.tick - 1) / 50 * 50;
    return place->second;
}

LandFleet* brain_fleet_jobs(Scene& scene, std::size_t fleet) {
    // The range check has to come first, since brain_fleet_land would make an agenda for any
    // number it is given.
    if (!scene.script.brain || fleet >= scene.script.brain->fleets.size()) return nullptr;
    return &brain_fleet_land(*scene.script.brain, fleet);
}

bool brain_ask_cast(Scene& scene, std::size_t fleet, std::uint32_t kind, std::uint32_t priority,
                    std::optional<std::uint64_t> target) {
    LandFleet* land = brain_fleet_jobs(scene, fleet);
    if (land == nullptr) return false;
    Fleet& f = scene.script.brain->fleets[fleet];
    // `ordered` tells the filing call from the polling calls. It is not cleared here, so until
    // other code resets it the fleet files nothing more and each call just looks up the state. The
    // target must be the same on each poll because it is part of the key; the priority is not.
    if (f.ordered) {
        const std::uint8_t state = job_state(land->queue, computer::AskKey{kind, 1, 0, target});
        return state == 3 || state == 4;
    }
    f.ordered = true;
    insert_first(*land, ask_job(kind, priority, target));
    return false;
}

void ask_for_steps(Scene& scene, const std::vector<StepKey>& home,
                   const std::vector<StepKey>& repair) {
    if (!scene.script.brain) return;
    const MissionScript* script = mission_script(scene.script.brain->mission);
    if (script == nullptr) return;
    // Keys that match no step, or a step without a fleet, are skipped and the rest still get
    // filed. Asks for one fleet keep the order of the list, as each goes behind the priority 1
    // entries already there.
    for (const auto& [group, order] : home) {
        auto i = step_index(*script, group, order);
        if (!i) continue;
        LandFleet* land = brain_fleet_jobs(scene, *i);
        if (land == nullptr) continue;
        insert_first(*land, ask_job(1, 16, std::nullopt));
        // Home asks also record the fleet index in `side`, once per key that matched; repair asks
        // below leave `side` alone.
        scene.script.brain->side.push_back(*i);
    }
    for (const auto& [group, order] : repair) {
        auto i = step_index(*script, group, order);
        if (!i) continue;
        if (LandFleet* land = brain_fleet_jobs(scene, *i))
            insert_first(*land, ask_job(96, 0, std::nullopt));
    }
}

void queue_ship_spells(Scene& scene, Side side, bool queue, std::uint64_t home,
                       std::vector<ObjectId> ships, SpellKind spell, bool pay) {
    // These codes are the reverse of missions::script_spell, so the two switches must change
    // together. Any other spell returns before the purse is touched.
    std::uint32_t cast_kind = 0;
    switch (spell) {
    case SpellKind::Flame:
        cast_kind = 9;
        break;
    case SpellKind::Phantom:
        cast_kind = 12;
        break;
    case SpellKind::ProtectWeapons:
        cast_kind = 15;
        break;
    case SpellKind::ProtectMagic:
        cast_kind = 16;
        break;
    default:
        return;
    }
    // Ships that are gone are dropped before anything is paid, so a list with none left changes
    // neither purse nor agenda.
    std::erase_if(ships, [&](ObjectId id) { return object_by_id(scene.objects, id) == nullptr; });
    if (ships.empty()) return;
    // The price is credited once per call, whatever the number of ships, and before `queue` and
    // `home` are looked at, so it happens even when no cast gets filed.
    if (pay) {
        const SpellPrice& price = spell_prices[static_cast<std::size_t>(spell)];
        credit_purse(scene, side, price.amber, price.fish);
    }
    // `home` is 64 bits wide; comparing before the cast keeps a large value from being cut down to
    // the index of another fleet where size_t is narrower.
    if (!queue || home > std::size_t(-1)) return;
    LandFleet* land = brain_fleet_jobs(scene, static_cast<std::size_t>(home));
    if (land == nullptr) return;
    for (ObjectId id : ships) {
        // Each ship gets its own entry at the back with priority 0, so three ships mean three
        // casts in list order, behind any asks.
        computer::Job::Cast cast{};
        cast.ask = CastAsk{cast_kind, std::nullopt, Cell{0, 0}, std::nullopt, id, 0};
        cast.tries = 10;
        cast.keep = true;
        land->queue.push_back(AgendaEntry{0, computer::Job{cast}});
    }
}

void pick_repair_dock(Scene& scene, std::size_t fleet) {
    if (!scene.script.brain || fleet >= scene.script.brain->fleets.size()) return;
    Brain& brain = *scene.script.brain;
    if (!brain.fleets[fleet].repair) return;
    const MissionScript* script = mission_script(brain.mission);
    if (script == nullptr || fleet >= script->steps.size()) return;
    // The partner is the step of the same group whose order equals the `yard` number of the repair
    // record.
    auto partner =
        step_index(*script, script->steps[fleet].group, brain.fleets[fleet].repair->yard);
    if (!partner || *partner >= brain.fleets.size()) return;
    // The pruned list is stored back, so picking a dock also updates the partner fleet. The ids in
    // it are tested as buildings below, since this list can hold towns.
    brain.fleets[*partner].ships = collect_living_ships(scene, brain.fleets[*partner].ships);
    std::vector<ObjectId> docks;
    for (ObjectId id : brain.fleets[*partner].ships) {
        const Object* town = object_by_id(scene.objects, id);
        if (town == nullptr || kind_index(*town) != 1) continue;
        const auto type = building_type(*town);
        if (!type || (*type != 50 && *type != 51)) continue;
        for (ObjectId member : settlement_members(scene, id)) {
            const Object* dock = object_by_id(scene.objects, member);
            if (dock != nullptr && kind_index(*dock) == 1 && building_type(*dock) == 59U)
                docks.push_back(member);
        }
    }
    // With no dock found the earlier choice stays and no random number is spent; the draw below
    // also needs a count above zero.
    if (docks.empty()) return;
    const std::uint32_t k = draw_below(brain.fleet_rng, static_cast<std::uint32_t>(docks.size()));
    brain.fleets[fleet].repair->dock = docks[k];
}

void carry_brain_jobs(Brain& brain) {
    // Both queues are emptied as they are taken, so a second call finds nothing to carry. Of the
    // old jobs, the repairs are carried and other kinds are dropped.
    const auto jobs = std::exchange(brain.jobs, {});
    const auto casts = std::exchange(brain.casts, {});
    for (const auto& job : jobs) {
        const auto* repair = std::get_if<brain::Job::Repair>(&job.value);
        if (!repair) continue;
        insert_first(brain_fleet_land(brain, repair->fleet), ask_job(96, 0, std::nullopt));
    }
    for (const auto& [fleet, cast_queue] : casts) {
        auto& land = brain_fleet_land(brain, fleet);
        // The old clock is taken over just for an agenda with nothing queued. Repairs were carried
        // first, so a fleet that had both a repair and casts keeps the clock of its land agenda.
        if (land.queue.empty()) {
            land.last = cast_queue.last;
            land.started = cast_queue.started;
            land.woken = cast_queue.woken;
        }
        // Carried casts start again as New but keep the tries count they were saved with.
        for (const auto& [ask, tries] : cast_queue.entries)
            land.queue.push_back(AgendaEntry{
                0,
                computer::Job{computer::Job::Cast{ask, std::nullopt, JobState::New, tries, true}}});
    }
}

} // namespace saltmarch
