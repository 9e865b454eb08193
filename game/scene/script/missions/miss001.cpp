// miss001: one barbarian group around its camp. The camp builds what the
// fleets lack; a patrol, a merchant fleet and a guard work near it, and a
// war fleet waits a random time and then attacks the north-west corner. The
// set-up places amber deposits and a fish zone.

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"

namespace saltmarch {

namespace {

using namespace missions;

// Shared by the patrol, the guard and the war fleet, whose area triggers all lead here.
constexpr std::uint32_t attack_state = 20;

// The two attacks end differently. The one on a watched area goes back to the state it broke off,
// while the answer to a human attack, state 30, goes through 0 and sets the targets again before
// patrolling.
StepAction patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return {StepAction::Attack{
            ZoneTarget::OwnArea, {}, nullptr, {}, previous_state, previous_state, 1500}};
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    default:
        return {StepAction::Patrol{{{22, 0, 750}, {25, 5, 1000}, {21, 8, 750}},
                                   {human_in(CellRect::from_size(18, 0, 8, 11), attack_state),
                                    human_in(CellRect::from_size(26, 4, 4, 6), attack_state),
                                    attacked_by_human(250, 30)},
                                   1,
                                   5,
                                   5,
                                   0}};
    }
}

// The guard has a wider beat than the patrol but no trigger for being attacked: it reacts to human
// ships inside its four areas. Its attack returns to the state it interrupted, which is normally
// the patrol of state 5.
StepAction guard(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return {StepAction::Attack{
            ZoneTarget::OwnArea, {}, nullptr, {}, previous_state, previous_state, 4500}};
    default:
        return {StepAction::Patrol{{{21, 16, 500}, {12, 8, 750}, {15, 2, 500}, {21, 12, 875}},
                                   {human_in(CellRect::from_size(12, 0, 9, 8), attack_state),
                                    human_in(CellRect::from_size(11, 8, 9, 8), attack_state),
                                    human_in(CellRect::from_size(15, 15, 15, 5), attack_state),
                                    human_in(CellRect::from_size(17, 11, 10, 4), attack_state)},
                                   2,
                                   5,
                                   5,
                                   0}};
    }
}

// Four areas pull the war fleet into attack_state both while it waits and while it raids, so a
// change here affects both. `last` is the one trigger that differs between the two: it ends the
// raid or starts it.
Triggers war_triggers(StepTrigger last) {
    return {human_in(CellRect::from_size(18, 0, 8, 11), attack_state),
            human_in(CellRect::from_size(26, 4, 4, 6), attack_state),
            human_in(CellRect::from_size(11, 8, 9, 8), attack_state),
            human_in(CellRect::from_size(15, 15, 15, 5), attack_state), last};
}

// State 0 leads to the waiting patrol of the default branch, and the trigger passed there opens
// state 10, the raid on columns 1 to 9 and rows 1 to 6. The raid falls back to 0 when its last
// trigger fires, and a fight in attack_state returns to 0 too, so the fleet then waits and raids
// again.
StepAction war_fleet(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 10:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(1, 1, 9, 6), nullptr,
                                   war_triggers(ships_at_most(2, 0)), 0, 0, 6000}};
    case attack_state:
        return {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 0, 0, 4500}};
    default:
        // The zeros after the triggers send this patrol to state 0, where the other fleets name
        // state 5.
        return {StepAction::Patrol{{{25, 15, 1500}, {19, 13, 750}},
                                   war_triggers(ships_at_least_after(0, 1, 10)),
                                   2,
                                   0,
                                   0,
                                   0}};
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Two deposits are placed at each difficulty and the third, at (7, 6), is left out at
    // difficulty 2.
    const bool hard = brain_difficulty(scene) == 2;
    for (const CellRect& rect :
         {CellRect::from_size(2, 11, 1, 1), CellRect::from_size(3, 16, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    if (!hard) place_script_object(scene, 400, CellRect::from_size(7, 6, 1, 1), data, sprites);
    place_script_object(scene, 401, CellRect::from_size(4, 4, 2, 2), data, sprites);
    // A scene without a brain draws from the tick's generator instead. The draw is made before the
    // check below, so one number is spent whether or not its result gets used.
    RngState& rng = scene.script.brain ? scene.script.brain->rng : scene.tick.rng;
    const std::uint32_t r = draw(rng);
    // Index 4 is the war fleet, fifth in the script's steps; with fewer fleets there is nothing to
    // fill in.
    if (!scene.script.brain || scene.script.brain->fleets.size() < 5) return;
    // The first value is the random time: at the first difficulty r & 3 = 3 gives (3 + 8) * 1500 =
    // 16500, and at the third r & 3 = 0 gives (0 + 4) * 1500 = 6000. The next two vary with the
    // difficulty alone.
    scene.script.brain->fleets[4].vars = {((r & 3U) + by_difficulty(scene, {8, 6, 4})) * 1500,
                                          by_difficulty(scene, {2, 3, 4}),
                                          by_difficulty(scene, {1, 1, 3}), 0};
}

} // namespace

const MissionScript& miss001_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // The setup addresses the war fleet as fleet 4, so it must stay fifth here; a step
        // inserted before it would receive those vars in its place. All five steps are in group 0,
        // with orders equal to their positions.
        s.steps = {{{CellRect::from_size(25, 1, 1, 1), CellRect::from_size(27, 3, 1, 1)},
                    serving_camp,
                    {},
                    0,
                    0},
                   {{CellRect::from_size(23, 4, 1, 1), CellRect::from_size(23, 7, 1, 1)},
                    patrol,
                    {{2, {0, 0, 1}}, {5, {0, 0, 1}}},
                    0,
                    1},
                   {{},
                    merchant_steps({CellRect::from_size(17, 7, 4, 4),
                                    0,
                                    CellRect::from_size(22, 0, 8, 8),
                                    1,
                                    {29, 5},
                                    1500}),
                    {{1, {1, 1, 1}}, {6, {1, 1, 1}}},
                    0,
                    2},
                   {{}, guard, {{6, {2, 3, 4}}}, 0, 3},
                   {{}, war_fleet, {{6, {2, 2, 2}}, {2, {1, 2, 3}}}, 0, 4}};
        // The table is built on the first call and shared afterwards. merchant_steps therefore
        // runs once, and the step function it returns serves for the rest of the program.
        s.setup = setup;
        return s;
    }();
    return script;
}

} // namespace saltmarch
