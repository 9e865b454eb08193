/*
 * Lays out a mission's script as data for the runner to interpret. A MissionScript lists one
 * ScriptStep per fleet, matched by index; on a fleet's turn the runner hands its state to the
 * step's function, gets one StepAction back by value, follows any Branch to a plain action and
 * acts on that. The action's fields name the states it can lead to, and its triggers can lead away
 * sooner. The order of the alternatives in the two variants matters, because tags are computed
 * from it.
 */
#pragma once
// The constant data of a mission's script: its steps, what each step's
// function answers for a script state, and the triggers an answer tests.
// Closures are plain functions of the mission, and a step function is one
// or a shared machine with the mission's constant parameters; nothing here
// holds state.

#include "game/scene/cell_rect.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

struct GameData;
struct Scene;
struct SpriteTables;

// A script state; this value means "back to the previous state".
inline constexpr std::uint32_t previous_state = 0xFFFFFFFFU;

using FleetClosure = void (*)(Scene&, std::size_t);
using FleetDecision = std::uint32_t (*)(Scene&, std::size_t);
using FleetTest = bool (*)(Scene&, std::size_t);
using SceneClosure = void (*)(Scene&);
using SceneCount = std::uint32_t (*)(Scene&);
using ZoneClosure = void (*)(CellRect&, Scene&, std::size_t);
using AreaClosure = void (*)(CellRect&, Scene&);

namespace trigger_variants {

struct ShipCount {
    // Tag 1 waits until the time in state reaches vars[clock]; tag 0 has no clock.
    std::optional<std::uint64_t> clock;
    // Number of one of the fleet's counters, 0 to 3; script_faults reports a higher one, as it
    // does for clock.
    std::uint64_t counter = 0;
    std::uint32_t next = 0;
    bool at_most = false;
};

struct HumanIn {
    CellRect rect{};
    std::uint32_t next = 0;
};

struct AttackedByHuman {
    std::uint32_t next = 0;
    std::uint32_t minimum = 0;
};

struct ObjectAt {
    std::uint32_t next = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t class_id = 0;
    bool present = false;
};

} // namespace trigger_variants

struct StepTrigger {
    using ShipCount = trigger_variants::ShipCount;
    using HumanIn = trigger_variants::HumanIn;
    using AttackedByHuman = trigger_variants::AttackedByHuman;
    using ObjectAt = trigger_variants::ObjectAt;

    // trigger_tag looks its answer up by position in this list, so a new alternative needs its tag
    // at the same place in that table.
    std::variant<ShipCount, HumanIn, AttackedByHuman, ObjectAt> value;
};

// 0, 1, 2, 3 or 5.
std::uint32_t trigger_tag(const StepTrigger& trigger);

using Triggers = std::vector<StepTrigger>;

// For an attack these values are also the action tags 0 to 5, so renumbering them changes the
// tags. The runner treats LastArea and LastAreaToo alike.
enum class ZoneTarget : std::uint32_t {
    OwnArea = 0,
    Rect = 1,
    LastArea = 2,
    LastAreaToo = 3,
    RandomSite = 4,
    Computed = 5,
};

struct PatrolPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Ticks to stay, counted from the turn that notices the arrival.
    std::uint32_t pause = 0;
};

struct StepAction;

namespace action_variants {

struct Attack {
    ZoneTarget kind = ZoneTarget::OwnArea;
    CellRect rect{};            // kind 1
    ZoneClosure zone = nullptr; // kind 5
    Triggers triggers;
    // Also where the fleet goes when no zone can be found on entry or when the timeout passes.
    std::uint32_t done = 0;
    std::uint32_t lost = 0;
    // In ticks since the state's first turn; 0 sets no limit.
    std::uint32_t timeout = 0;
};

struct TargetAll {
    std::uint32_t next = 0;
};

struct TargetOnly {
    std::uint32_t next = 0;
    std::uint32_t classes = 0;
    std::uint32_t players = 0;
};

struct Goto {
    std::uint32_t next = 0;
};

struct Found {
    CellRect area{};
    std::uint32_t done = 0;
    std::uint32_t fail = 0;
    std::uint32_t class_id = 0;
    std::uint32_t timeout = 0;
};

struct Treasure {
    AreaClosure area = nullptr;
    std::uint64_t partner = 0;
    // Runs when the turn's outcome has put the fleet in the done state, a timeout included.
    SceneClosure on_done = nullptr;
    std::uint32_t done = 0;
    std::uint32_t fail = 0;
    std::uint32_t kinds = 0;
    std::uint32_t timeout = 0;
};

struct Wait {
    std::uint32_t next = 0;
    std::uint32_t ticks = 0;
};

struct WaitVar {
    std::uint64_t counter = 0;
    std::uint32_t next = 0;
};

struct WaitTimer {
    SceneCount timer = nullptr;
    std::uint64_t counter = 0;
    std::uint32_t next = 0;
};

struct Watch {
    Triggers triggers;
    std::uint32_t next = 0;
    std::uint32_t ticks = 0;
};

struct WatchSpan {
    // Asked once, on entry; an answer of 0 leaves only the triggers to end the state.
    SceneCount span = nullptr;
    Triggers triggers;
    std::uint32_t next = 0;
};

struct MoveTo {
    Triggers triggers;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t arrived = 0;
    std::uint32_t failed = 0;
    std::uint32_t tolerance = 0;
    std::uint32_t timeout = 0;
};

struct Gather {
    Triggers triggers;
    CellRect rect{};
    std::uint32_t next = 0;
    std::uint32_t timeout = 0; // previous_state: the fleet's counter 0
    // 1 gathers fish, 2 leviathan and any other value amber.
    std::uint8_t flag = 0;
};

struct Patrol {
    std::vector<PatrolPoint> points;
    Triggers triggers;
    std::uint32_t tolerance = 0;
    std::uint32_t timed_out = 0;
    std::uint32_t lost = 0;
    std::uint32_t timeout = 0; // previous_state: the fleet's counter 0
};

struct ServeRequests {
    std::uint32_t next = 0;
};

struct ServeRequestsAfter {
    FleetClosure before = nullptr;
    std::uint32_t next = 0;
};

struct ClearBuild {
    std::uint32_t next = 0;
};

struct Decide {
    FleetDecision decide = nullptr;
};

// Points at its arms instead of holding them, since StepAction itself contains Branch. The arms
// aren't owned here and must live until the runner has followed the pointers.
struct Branch {
    FleetTest test = nullptr;
    const StepAction* yes = nullptr;
    const StepAction* no = nullptr;
};

} // namespace action_variants

struct StepAction {
    using Attack = action_variants::Attack;
    using TargetAll = action_variants::TargetAll;
    using TargetOnly = action_variants::TargetOnly;
    using Goto = action_variants::Goto;
    using Found = action_variants::Found;
    using Treasure = action_variants::Treasure;
    using Wait = action_variants::Wait;
    using WaitVar = action_variants::WaitVar;
    using WaitTimer = action_variants::WaitTimer;
    using Watch = action_variants::Watch;
    using WatchSpan = action_variants::WatchSpan;
    using MoveTo = action_variants::MoveTo;
    using Gather = action_variants::Gather;
    using Patrol = action_variants::Patrol;
    using ServeRequests = action_variants::ServeRequests;
    using ServeRequestsAfter = action_variants::ServeRequestsAfter;
    using ClearBuild = action_variants::ClearBuild;
    using Decide = action_variants::Decide;
    using Branch = action_variants::Branch;

    // action_tag derives the tag from the position in this list: Goto is at index 3 and gets 3 + 5
    // = 8. Inserting or reordering alternatives shifts the tags.
    std::variant<Attack, TargetAll, TargetOnly, Goto, Found, Treasure, Wait, WaitVar, WaitTimer,
                 Watch, WatchSpan, MoveTo, Gather, Patrol, ServeRequests, ServeRequestsAfter,
                 ClearBuild, Decide, Branch>
        value;
};

// The action's tag: 0 to 5 for an attack (its zone kind), 6 to 24 for the
// others; 19 is never used.
std::uint32_t action_tag(const StepAction& action);

struct ShipNeed {
    std::uint8_t ship_class = 0;
    // Easy, Normal, Hard.
    std::array<std::uint64_t, 3> counts{};
};

using StepFunction = std::function<StepAction(std::uint32_t state)>;

struct ScriptStep {
    std::vector<CellRect> areas;
    StepFunction step = nullptr;
    std::vector<ShipNeed> needs;
    // Group and order together pick the ticks on which the fleet gets its turn, and the pair is
    // what skip lists.
    std::uint8_t group = 0;
    std::uint8_t order = 0;
};

using SetupHook = void (*)(Scene&, const GameData&, SpriteTables&);
using TurnHook = void (*)(Scene&, std::size_t);
using VetoHook = bool (*)(Scene&, std::size_t);

struct MissionScript {
    std::vector<ScriptStep> steps;
    SetupHook setup = nullptr;
    // Group and order pairs whose fleets get no turn.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> skip;
    TurnHook turn = nullptr;
    // A true answer lets the fleet's turn go on; false ends it before the step function is asked.
    VetoHook veto = nullptr;
    // Called on every fifth tick before the fleets' turns, as last is after them, whether or not a
    // fleet is due.
    SceneClosure first = nullptr;
    SceneClosure last = nullptr;
};

} // namespace saltmarch
