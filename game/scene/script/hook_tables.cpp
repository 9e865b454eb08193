/*
 * Picks the table of hook functions that the running mission answers events with, and holds the
 * fleet hooks that move ships between the brain's fleets. The hooks that go by the script look up
 * a step by group and order and use its index in the script as the index into the brain's fleets,
 * so both lists must keep the same order. A ship's id is first put in the fleet's list and then
 * passed to brain_fleet_take_ship. Without a brain these fleet hooks do nothing.
 * choose_mission_hooks has to run before the scene's hooks reflect the mission.
 */
#include "game/scene/script/hook_tables.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/computer/upkeep.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace saltmarch {

namespace {

// miss006: once a ship of (3, 2) in the fleet of step (2, 6) is struck, that
// fleet's ships go over to the fleet of step (2, 7).
void join_fleets_when_struck(Scene& scene, ObjectId target_id, std::optional<Side> target_owner) {
    // The joined flag makes the merge happen once at most. It is set only after the merge, so a
    // strike that fails a later test leaves the next one free to try again.
    if (!scene.script.brain || scene.mission.mission != "miss006" || scene.script.brain->joined)
        return;
    const MissionScript* script = mission_script(scene.mission.mission);
    if (script == nullptr) return;
    const auto& steps = script->steps;
    // Gives the index of the first step of group 2 with this order, which is also the index of its
    // fleet.
    auto step_of = [&](std::uint8_t order) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].group == 2 && steps[i].order == order) return i;
        return std::nullopt;
    };
    auto a = step_of(6);
    auto b = step_of(7);
    Brain& brain = *scene.script.brain;
    // The brain may hold fewer fleets than the script has steps, so both indices are checked
    // before use.
    if (!a || !b || *a >= brain.fleets.size() || *b >= brain.fleets.size()) return;
    // An ownerless target compares unequal to any side and returns here too.
    if (target_owner != Side{3, 2}) return;
    const auto& ships = brain.fleets[*a].ships;
    if (std::find(ships.begin(), ships.end(), target_id) == ships.end()) return;
    merge_brain_fleets(scene, *b, *a);
    scene.script.brain->joined = true;
}

// A prize joins the fleet of the step of that group and order.
void join_scripted_fleet(Scene& scene, ObjectId id, std::uint32_t group, std::uint8_t order) {
    const MissionScript* script = mission_script(scene.mission.mission);
    if (script == nullptr || !scene.script.brain) return;
    const auto& steps = script->steps;
    // The first step that matches decides. If it has no fleet the ship joins none, and no later
    // step is tried.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].group != group || steps[i].order != order) continue;
        if (i >= scene.script.brain->fleets.size()) return;
        auto& ships = scene.script.brain->fleets[i].ships;
        // A ship already in the list is not added twice, but the fleet still takes it in below.
        if (std::find(ships.begin(), ships.end(), id) == ships.end()) ships.push_back(id);
        brain_fleet_take_ship(scene, i, id);
        return;
    }
}

// The campaign's fleets take in mended ships.
using Group = std::pair<std::uint32_t, std::uint8_t>;

// A row matches a ship by mission, owner's side and ship kind, with lo and hi both included. An
// empty `also` means the row serves one mission. The groups are pairs of a step's group and order.
struct FleetRow {
    std::string_view mission;
    std::string_view also;
    Side side;
    std::uint8_t lo = 0;
    std::uint8_t hi = 0;
    Group first{};
    // The second group of a row that draws.
    std::optional<Group> second{};
};

// Within one mission and side the kind ranges never overlap, so one row at most fits a ship. A
// kind above the last range fits none: in miss002 kind 8 joins no fleet.
constexpr FleetRow fleet_rows[] = {
    {"miss002", "", {3, 3}, 0, 1, {1, 0}, Group{1, 1}},
    {"miss002", "", {3, 3}, 2, 7, {1, 2}, std::nullopt},
    {"miss003", "", {3, 3}, 0, 1, {0, 0}, std::nullopt},
    {"miss003", "", {3, 3}, 2, 7, {0, 2}, std::nullopt},
    {"miss004", "", {3, 2}, 0, 1, {2, 0}, std::nullopt},
    {"miss004", "", {3, 2}, 2, 7, {2, 2}, std::nullopt},
    {"miss004", "", {3, 3}, 0, 1, {0, 0}, std::nullopt},
    {"miss004", "", {3, 3}, 2, 7, {0, 3}, std::nullopt},
    {"miss005", "", {3, 3}, 0, 1, {1, 2}, std::nullopt},
    {"miss005", "", {3, 3}, 2, 7, {1, 4}, std::nullopt},
    {"miss006", "", {3, 2}, 0, 1, {2, 2}, std::nullopt},
    {"miss006", "", {3, 2}, 2, 7, {2, 4}, std::nullopt},
    {"miss006", "", {3, 3}, 0, 1, {1, 2}, std::nullopt},
    {"miss006", "", {3, 3}, 2, 7, {1, 4}, std::nullopt},
    {"miss007", "", {3, 3}, 0, 1, {1, 2}, Group{1, 1}},
    {"miss007", "", {3, 3}, 2, 7, {1, 5}, Group{1, 4}},
    {"miss008", "", {3, 3}, 0, 0, {1, 8}, Group{1, 3}},
    {"miss008", "", {3, 3}, 1, 1, {1, 9}, Group{1, 4}},
    {"miss008", "", {3, 3}, 2, 7, {1, 10}, std::nullopt},
    {"miss009", "", {3, 2}, 0, 0, {1, 2}, std::nullopt},
    {"miss009", "", {3, 2}, 1, 1, {1, 1}, std::nullopt},
    {"miss009", "", {3, 2}, 2, 9, {1, 4}, std::nullopt},
    {"miss010", "", {3, 3}, 0, 0, {1, 7}, std::nullopt},
    {"miss010", "", {3, 3}, 1, 1, {1, 6}, std::nullopt},
    {"miss010", "", {3, 3}, 2, 9, {1, 8}, std::nullopt},
    {"miss011", "", {3, 2}, 0, 1, {1, 2}, std::nullopt},
    {"miss011", "", {3, 2}, 2, 7, {1, 5}, std::nullopt},
    {"miss012", "miss013", {3, 2}, 0, 1, {2, 2}, std::nullopt},
    {"miss012", "miss013", {3, 2}, 2, 11, {2, 4}, std::nullopt},
    {"miss012", "miss013", {3, 3}, 0, 1, {1, 2}, std::nullopt},
    {"miss012", "miss013", {3, 3}, 2, 11, {1, 4}, std::nullopt},
};

// Finds the ship's row, then the row's step, and moves the ship into that step's fleet. For
// example, a ship of side (3, 3) and kind 1 in miss008 goes to step (1, 9) or, on an odd draw, to
// step (1, 4).
void join_campaign_fleet(Scene& scene, ObjectId id) {
    if (!scene.script.brain) return;
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->ship || !object->owner) return;
    const std::string& mission = scene.mission.mission;
    const std::uint32_t c = object->ship->kind;
    const FleetRow* row = nullptr;
    // The loop runs to the end and would keep the last match, so a new row that overlaps an
    // earlier one would override it.
    for (const FleetRow& r : fleet_rows)
        if ((mission == r.mission || (!r.also.empty() && mission == r.also)) &&
            *object->owner == r.side && c >= r.lo && c <= r.hi)
            row = &r;
    if (row == nullptr) return;
    Brain& brain = *scene.script.brain;
    Group group = row->first;
    if (row->second) {
        // Only rows with a second group draw from the brain's generator, so adding or removing one
        // shifts the later draws of the mission.
        if ((draw(brain.rng) & 1U) != 0) group = *row->second;
    }
    const MissionScript* script = mission_script(mission);
    if (script == nullptr) return;
    const auto& steps = script->steps;
    auto step = std::find_if(steps.begin(), steps.end(), [&](const ScriptStep& s) {
        return s.group == group.first && s.order == group.second;
    });
    // Up to here no fleet has been touched: a ship whose step is not found stays where it was.
    if (step == steps.end()) return;
    const auto fleet = static_cast<std::size_t>(step - steps.begin());
    // The ship leaves the fleets that hold it before it joins the new one, so it is never listed
    // in two. If it was in the target fleet already, it moves to the end of the list.
    for (Fleet& f : brain.fleets) {
        auto at = std::find(f.ships.begin(), f.ships.end(), id);
        if (at == f.ships.end()) continue;
        // Only fleets in these two blocks are told of the loss through a notice.
        if (f.block == 140 || f.block == 190) f.notices.push_back({id, notice::taken_away, 0});
        f.ships.erase(at);
    }
    if (fleet >= brain.fleets.size()) return;
    brain.fleets[fleet].ships.push_back(id);
    brain_fleet_take_ship(scene, fleet, id);
}

// The yard's member yards of a settlement, for the scripts' brain.
bool settlement_holds_yard(const Scene& scene, ObjectId settlement, ObjectId yard) {
    // The yard must be on the settlement's list and also still exist, have an owner and be a yard
    // building.
    auto list = scene.economy.towns.lists.find(settlement);
    if (list == scene.economy.towns.lists.end()) return false;
    for (ObjectId member : list->second) {
        if (member != yard) continue;
        const Object* o = object_by_id(scene.objects, member);
        if (o != nullptr && o->owner && is_yard_building(*o)) return true;
    }
    return false;
}

// Matches a launched ship to an entry the brain is waiting for, by class and yard. An entry naming
// the yard itself is preferred; failing that, one naming a settlement that holds the yard will do.
void hand_to_brain(Scene& scene, ObjectId ship, ObjectId yard, std::uint8_t ship_class) {
    if (!scene.script.brain) return;
    auto& wanted = scene.script.brain->building;
    auto taken = std::find_if(wanted.begin(), wanted.end(), [&](const auto& entry) {
        return entry.yard == yard && entry.code == ship_class;
    });
    if (taken == wanted.end())
        taken = std::find_if(wanted.begin(), wanted.end(), [&](const auto& entry) {
            return entry.code == ship_class && settlement_holds_yard(scene, entry.yard, yard);
        });
    if (taken == wanted.end()) return;
    // The fleet index is copied first, because erasing the entry invalidates the iterator. Each
    // launched ship uses up one entry, so two alike entries need two ships.
    std::uint64_t fleet = taken->fleet;
    wanted.erase(taken);
    auto& fleets = scene.script.brain->fleets;
    if (fleet >= fleets.size()) return;
    fleets[fleet].ships.push_back(ship);
    brain_fleet_take_ship(scene, static_cast<std::size_t>(fleet), ship);
}

// Every mission answers a hero joining, a story item taken, a prize and a
// ship handed to its fleets and a launched ship; the script and the story
// look the mission up again where a call is the mission's own.
constexpr MissionHooks every_mission{
    .hero_joined = hero_joins,
    .story_item_taken = story_item_taken,
    .prize_taken = join_scripted_fleet,
    .ship_handed = join_campaign_fleet,
    .fleet_ship_launched = hand_to_brain,
    .flotilla_ship_launched = hand_to_computers,
};

// Starts from a copy of the common table, so a hook added to every_mission reaches this mission as
// well.
constexpr MissionHooks with_struck_fleets() {
    MissionHooks hooks = every_mission;
    hooks.ship_struck = join_fleets_when_struck;
    return hooks;
}

constexpr MissionHooks with_story_switch() {
    MissionHooks hooks = every_mission;
    hooks.story_switch = miss007_switch;
    hooks.story_item_reset = reset_story_item;
    return hooks;
}

constexpr MissionHooks miss006_hooks = with_struck_fleets();
constexpr MissionHooks miss007_hooks = with_story_switch();

// The tables have static storage, so the reference stays valid for the whole run and the scene can
// keep a pointer to it.
const MissionHooks& hooks_of_mission(std::string_view mission) {
    if (mission == "miss006") return miss006_hooks;
    if (mission == "miss007") return miss007_hooks;
    return every_mission;
}

} // namespace

// The choice follows the mission name at the time of the call, so a change of mission needs
// another call.
void choose_mission_hooks(Scene& scene) {
    scene.script.hooks = &hooks_of_mission(scene.mission.mission);
}

} // namespace saltmarch
