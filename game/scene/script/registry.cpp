/*
 * Turns a mission's name into its number and, through that number, into its script, the sides of
 * its fleet groups and the building kinds of its step areas. A lookup by name starts with
 * campaign_number, whose range check is what makes the later table indexing valid. Overrides sit
 * in one process-wide list that mission_script searches before the built-in table. The file also
 * checks scripts by walking the states they can reach, and computes the numeric tags of triggers
 * and actions from their variant positions.
 */
#include "game/scene/script/registry.hpp"

#include "game/scene/script/missions/missions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <utility>

namespace saltmarch {

namespace {

// The missions' own scripts, by number; a mission whose script is not in the
// program has none. Each mission file defines its script's function
// (missions/missions.hpp); adding a mission is adding its entry here.
using ScriptSource = const MissionScript& (*)();
// The position is the mission number, so the entries must stay in order. A further mission also
// needs the limit in campaign_number raised and a row in mission_group_side.
constexpr std::array<ScriptSource, 14> mission_scripts{
    miss000_script, miss001_script, miss002_script, miss003_script, miss004_script,
    miss005_script, miss006_script, miss007_script, miss008_script, miss009_script,
    miss010_script, miss011_script, miss012_script, miss013_script};

const MissionScript* own_script(std::uint32_t number) {
    if (number >= mission_scripts.size() || mission_scripts[number] == nullptr) return nullptr;
    return &mission_scripts[number]();
}

// Holds only a pointer, so the script must outlive the override.
struct Override {
    std::string mission;
    const MissionScript* script = nullptr;
};

// Live only in tests; never part of a game's state.
std::vector<Override>& overrides() {
    // Built on first use, so an override made during static initialisation still finds a
    // constructed list.
    static std::vector<Override> list;
    return list;
}

// Bounds the walk in script_faults for a step function that keeps naming new states.
constexpr std::size_t most_states = 4096;

// Collects where each trigger can lead and reports ship counts whose counter or clock lies outside
// 0 to 3. An unset clock isn't checked.
void add_trigger_faults(const Triggers& triggers, std::uint32_t state,
                        std::vector<std::string>& faults, std::vector<std::uint32_t>& next) {
    for (const StepTrigger& trigger : triggers) {
        if (const auto* count = std::get_if<StepTrigger::ShipCount>(&trigger.value)) {
            if (count->counter > 3 || (count->clock && *count->clock > 3))
                faults.push_back(
                    fmt::format("state {}: a ship count reads a counter above 3", state));
            next.push_back(count->next);
        } else if (const auto* in = std::get_if<StepTrigger::HumanIn>(&trigger.value)) {
            next.push_back(in->next);
        } else if (const auto* hit = std::get_if<StepTrigger::AttackedByHuman>(&trigger.value)) {
            next.push_back(hit->next);
        } else if (const auto* at = std::get_if<StepTrigger::ObjectAt>(&trigger.value)) {
            next.push_back(at->next);
        }
    }
}

// The states an action can lead to, and its faults.
void add_action_faults(const StepAction& action, std::uint32_t state, std::size_t depth,
                       std::vector<std::string>& faults, std::vector<std::uint32_t>& next) {
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, StepAction::Branch>) {
                // The same limit as the runner's resolve: branches at depths 0 to 15 pass and one
                // at depth 16 is a fault. It also ends the recursion when branches point back at
                // each other.
                if (depth >= deepest_branch) {
                    faults.push_back(fmt::format("state {}: branches nest too deep", state));
                    return;
                }
                // Both arms are followed, because the test needs a live scene and can't be asked
                // here.
                for (const StepAction* nested : {a.yes, a.no}) {
                    if (nested == nullptr)
                        faults.push_back(
                            fmt::format("state {}: a branch without an action", state));
                    else
                        add_action_faults(*nested, state, depth + 1, faults, next);
                }
            } else if constexpr (std::is_same_v<A, StepAction::Attack>) {
                add_trigger_faults(a.triggers, state, faults, next);
                // A timeout needs no entry of its own, since it leads to done.
                next.insert(next.end(), {a.done, a.lost});
            } else if constexpr (std::is_same_v<A, StepAction::Found> ||
                                 std::is_same_v<A, StepAction::Treasure>) {
                next.insert(next.end(), {a.done, a.fail});
            } else if constexpr (std::is_same_v<A, StepAction::WaitVar> ||
                                 std::is_same_v<A, StepAction::WaitTimer>) {
                if (a.counter > 3)
                    faults.push_back(
                        fmt::format("state {}: a wait reads counter {}", state, a.counter));
                next.push_back(a.next);
            } else if constexpr (std::is_same_v<A, StepAction::Watch> ||
                                 std::is_same_v<A, StepAction::WatchSpan> ||
                                 std::is_same_v<A, StepAction::Gather>) {
                add_trigger_faults(a.triggers, state, faults, next);
                next.push_back(a.next);
            } else if constexpr (std::is_same_v<A, StepAction::MoveTo>) {
                add_trigger_faults(a.triggers, state, faults, next);
                next.insert(next.end(), {a.arrived, a.failed});
            } else if constexpr (std::is_same_v<A, StepAction::Patrol>) {
                if (a.points.empty())
                    faults.push_back(fmt::format("state {}: a patrol without points", state));
                add_trigger_faults(a.triggers, state, faults, next);
                next.insert(next.end(), {a.timed_out, a.lost});
            } else if constexpr (std::is_same_v<A, StepAction::Decide>) {
                // Its states are the closure's: not known here.
            } else {
                // Covers the actions whose one way out is next. A new alternative without such a
                // field fails to compile here until it gets its own case.
                next.push_back(a.next);
            }
        },
        action.value);
}

} // namespace

// Reads the three digits after the prefix: miss012 gives 0, then 1, then 12, while miss014 gives
// 14 and is refused by the limit below.
std::optional<std::uint32_t> campaign_number(std::string_view mission) {
    if (mission.size() != 7 || !mission.starts_with("miss")) return std::nullopt;
    std::uint32_t number = 0;
    for (char c : mission.substr(4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (number > 13) return std::nullopt;
    return number;
}

// The name must be a campaign name even when an override exists for it, since the number is
// checked first. Searching from the back makes the newest override win.
const MissionScript* mission_script(std::string_view mission) {
    auto number = campaign_number(mission);
    if (!number) return nullptr;
    const auto& list = overrides();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->mission == mission) return it->script;
    return own_script(*number);
}

ScriptOverride::ScriptOverride(std::string mission, const MissionScript& script) {
    overrides().push_back({std::move(mission), &script});
}

// Drops the last entry, whichever object put it there, which is why overrides must end in reverse
// order.
ScriptOverride::~ScriptOverride() {
    overrides().pop_back();
}

// Each row is a mission and each column a fleet group. Mission 4 has red, barbarian and blue, so
// its group 2 gives side {3, 2}; an empty column or a group above 2 gives none.
std::optional<Side> mission_group_side(std::string_view mission, std::uint32_t group) {
    auto number = campaign_number(mission);
    if (!number) return std::nullopt;
    constexpr Side barbarian{4, 0};
    constexpr Side red{3, 3};
    constexpr Side blue{3, 2};
    using Row = std::array<std::optional<Side>, 3>;
    const std::array<Row, 14> sides{{
        {barbarian, std::nullopt, std::nullopt},
        {barbarian, std::nullopt, std::nullopt},
        {barbarian, red, std::nullopt},
        {red, barbarian, std::nullopt},
        {red, barbarian, blue},
        {barbarian, red, std::nullopt},
        {barbarian, red, blue},
        {barbarian, red, std::nullopt},
        {barbarian, red, std::nullopt},
        {barbarian, blue, std::nullopt},
        {barbarian, red, std::nullopt},
        {barbarian, blue, std::nullopt},
        {barbarian, red, blue},
        {barbarian, red, blue},
    }};
    if (group > 2) return std::nullopt;
    return sides[*number][group];
}

// The first row that matches mission, group and the inclusive range of orders wins. For miss007,
// group 0, order 3, the row covering orders 0 to 5 answers 0xE000, bits 13 to 15, which are
// building types 63 to 65. Without a matching row the answer is no buildings and an empty mask.
StepAreaKinds step_area_kinds(std::string_view mission, std::uint32_t group, std::uint8_t order) {
    auto number = campaign_number(mission);
    if (!number) return {};
    struct Row {
        std::uint32_t mission;
        std::uint32_t group;
        std::uint8_t first;
        std::uint8_t last;
        std::uint32_t mask;
    };
    constexpr std::uint32_t barbarian = 0xE000;
    // Bits 0 to 12, building types 50 to 62; it leaves out the three types in the barbarian mask.
    constexpr std::uint32_t every = 0x1FFF;
    // Bits 2 to 4, building types 52 to 54.
    constexpr std::uint32_t forts = 0x001C;
    constexpr Row rows[] = {
        {1, 0, 0, 0, barbarian}, {2, 0, 0, 0, barbarian},  {2, 1, 7, 7, every},
        {3, 0, 3, 3, every},     {3, 1, 0, 0, barbarian},  {4, 0, 5, 5, every},
        {4, 1, 0, 0, barbarian}, {4, 2, 3, 3, every},      {5, 0, 0, 0, barbarian},
        {5, 1, 0, 0, every},     {6, 0, 0, 0, barbarian},  {6, 1, 0, 0, every},
        {6, 2, 0, 0, every},     {7, 0, 0, 5, barbarian},  {7, 1, 0, 0, every},
        {8, 0, 0, 3, barbarian}, {8, 1, 0, 2, every},      {9, 0, 0, 3, barbarian},
        {9, 1, 0, 0, every},     {10, 0, 0, 3, barbarian}, {10, 1, 0, 0, forts},
        {10, 1, 1, 2, every},    {11, 0, 0, 0, barbarian}, {11, 0, 4, 4, barbarian},
        {11, 1, 0, 0, every},    {12, 0, 0, 0, barbarian}, {12, 1, 0, 0, every},
        {12, 2, 0, 0, every},    {13, 0, 0, 0, barbarian}, {13, 1, 0, 0, every},
        {13, 2, 0, 0, every},
    };
    for (const Row& row : rows)
        if (row.mission == *number && row.group == group && order >= row.first && order <= row.last)
            return {true, row.mask};
    return {};
}

// Walks each step breadth first from state 0, asking the step function for every new state and
// queueing the states its action names. States reached only through a Decide closure aren't
// visited.
std::vector<std::string> script_faults(const MissionScript& script) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const ScriptStep& step = script.steps[i];
        for (const ShipNeed& need : step.needs)
            if (need.ship_class > 11)
                faults.push_back(
                    fmt::format("step {}: needs ships of class {}", i, need.ship_class));
        if (step.step == nullptr) {
            faults.push_back(fmt::format("step {}: no step function", i));
            continue;
        }
        std::set<std::uint32_t> seen;
        std::deque<std::uint32_t> open{0};
        while (!open.empty() && seen.size() < most_states) {
            const std::uint32_t state = open.front();
            open.pop_front();
            // The value for going back names no state of its own, and states already seen are
            // dropped, so loops in a script end the walk.
            if (state == previous_state || !seen.insert(state).second) continue;
            std::vector<std::string> found;
            std::vector<std::uint32_t> next;
            add_action_faults(step.step(state), state, 0, found, next);
            // The step's index goes in front, giving lines such as: step 2, state 5: a patrol
            // without points.
            for (std::string& fault : found)
                faults.push_back(fmt::format("step {}, {}", i, fault));
            open.insert(open.end(), next.begin(), next.end());
        }
    }
    return faults;
}

// Goes by the built-in table, so overrides don't show up here.
std::vector<std::pair<std::uint32_t, const MissionScript*>> registered_scripts() {
    std::vector<std::pair<std::uint32_t, const MissionScript*>> list;
    for (std::uint32_t i = 0; i < mission_scripts.size(); ++i)
        if (const MissionScript* script = own_script(i)) list.emplace_back(i, script);
    return list;
}

std::uint32_t trigger_tag(const StepTrigger& trigger) {
    if (const auto* count = std::get_if<StepTrigger::ShipCount>(&trigger.value))
        return count->clock ? 1 : 0;
    // Indexed by variant position. The first entry only fills the ship count's place, as that case
    // has returned above.
    constexpr std::array<std::uint32_t, 4> tags{0, 2, 3, 5};
    return tags[trigger.value.index()];
}

std::uint32_t action_tag(const StepAction& action) {
    if (const auto* attack = std::get_if<StepAction::Attack>(&action.value))
        return static_cast<std::uint32_t>(attack->kind);
    // TargetAll is 6 and every later variant one more, past the unused 19.
    const auto index = static_cast<std::uint32_t>(action.value.index());
    // Patrol, at index 13, gets 18; ServeRequests, at index 14, would get 19 and is moved to 20;
    // Branch, the last at index 18, ends at 24.
    const std::uint32_t tag = index + 5;
    return tag >= 19 ? tag + 1 : tag;
}

} // namespace saltmarch
