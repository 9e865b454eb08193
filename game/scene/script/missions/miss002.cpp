// miss002: a barbarian camp in the north-east with its patrol, and a Persian
// home in the south with two merchant fleets and four war fleets between
// the bases. Taking hero 5 from his house sends two war fleets to state 70,
// where they attack fixed areas (the story's answer).

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/shared_steps.hpp"

namespace saltmarch {

namespace {

using namespace missions;

// Each step function maps a fleet's current state number to one action, and that action names the
// states that may follow, so the flow lies in the numbers and the functions keep nothing between
// calls. For the fleets, state 0 sets targets and leads to the working states, and 20 is the
// shared number for fighting a human who enters a watched area. What must outlast a state sits in
// the brain, such as vars[0] of a fleet. A number changed in one case has to change in the
// triggers and actions that name it too.
constexpr std::uint32_t attack_state = 20;
// from_size takes a corner and a size, so this covers x 27 to 35 and y 25 to 34. The four war
// fleets and both merchants watch it, so moving it shifts the alarm for all six.
constexpr CellRect home_waters = CellRect::from_size(27, 25, 9, 10);

// The three watched areas meet without overlapping: x 26 to 35 with y 4 to 12, x 21 to 25 with y 4
// to 10, and x 21 to 31 with y 0 to 3. State 5, named by state 0, has no case of its own and is
// the patrol under default.
StepAction barbarian_patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return attack_own_area({}, 1500, previous_state);
    default:
        return {StepAction::Patrol{{{24, 2, 750}, {24, 7, 1000}, {33, 9, 750}},
                                   {human_in(CellRect::from_size(26, 4, 10, 9), attack_state),
                                    human_in(CellRect::from_size(21, 4, 5, 7), attack_state),
                                    human_in(CellRect::from_size(21, 0, 11, 4), attack_state)},
                                   1,
                                   5,
                                   5,
                                   0}};
    }
}

// After state 0 the fleet circles through 5, 15 and 17 and back to 5; only the attack under
// default leads through 0 again. The wait in 17 takes no trigger list, so a human in the home
// waters does not call the fleet out from there.
StepAction merchant_south(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{{human_in(home_waters, attack_state)},
                                   CellRect::from_size(23, 32, 13, 8),
                                   15,
                                   4500,
                                   0}};
    case 15:
        return {StepAction::MoveTo{{human_in(home_waters, attack_state)}, 24, 39, 17, 17, 1, 500}};
    case 17:
        return {StepAction::Wait{5, 3000}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// The gather names 0 as its next state, so targets are set anew for each trip. The area shares the
// corner (23, 32) with that of merchant_south but is 8 wide and 13 high, so it ends at x 30 and y
// 44 instead of x 35 and y 39.
StepAction merchant_west(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{
            {human_in(home_waters, attack_state)}, CellRect::from_size(23, 32, 8, 13), 0, 4500, 1}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// The second and third areas overlap: a ship at (28, 22) lies in both. The third adds x 31 to 35
// with y 21 to 23, which w5 does not cover.
Triggers w4() {
    return {human_in(home_waters, attack_state),
            human_in(CellRect::from_size(26, 21, 5, 4), attack_state),
            human_in(CellRect::from_size(27, 21, 9, 3), attack_state)};
}

StepAction war_waters(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::MoveTo{w4(), 33, 24, 0, 0, 2, 3000}};
    // No trigger or next state in this function names 70, so the fleet gets here only when its
    // state is set from outside. The zone covers x 33 to 42 and y 24 to 36, and the next state 0
    // puts the fleet back on its normal round.
    case 70:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(33, 24, 10, 13), nullptr,
                                   w4(), 0, 0, 7500}};
    default:
        return attack_own_area(w4(), 1500, 0);
    }
}

Triggers w5() {
    return {human_in(home_waters, attack_state),
            human_in(CellRect::from_size(26, 21, 5, 4), attack_state)};
}

// Expects a brain and a valid fleet index, as neither is checked. Two ships give 6 and three give
// 8; the fleet's row asks for three or four ships, so a group of four may still set out after
// losing one.
std::uint32_t few_ships(Scene& scene, std::size_t i) {
    return scene.script.brain->fleets[i].ships.size() < 3 ? 6 : 8;
}

// The wait of state 7, drawn once; the generator steps on every pass.
std::uint32_t draw_wait(Scene& scene, std::size_t i) {
    Brain& brain = *scene.script.brain;
    const std::uint32_t r = draw(brain.rng);
    // Zero marks a wait not yet drawn, and a drawn one can't be zero: it runs from (0 + 4) * 1500
    // = 6000 to (3 + 8) * 1500 = 16500. With r & 3 equal to 2 and the entry 6, it is 12000.
    if (i < brain.fleets.size() && brain.fleets[i].vars[0] == 0)
        brain.fleets[i].vars[0] = ((r & 3U) + by_difficulty(scene, {8, 6, 4})) * 1500;
    return 40;
}

// A small fleet runs 0, 5, 6 and back to 0, so its ships are counted again after each move to (34,
// 19). With three or more it runs 5, 8, 7, 10, 40: the same post, then the wait, then the patrol.
StepAction war_north_west(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Decide{few_ships}};
    case 6:
        return {StepAction::MoveTo{w5(), 34, 19, 0, 0, 2, 0}};
    case 7:
        return {StepAction::WaitVar{0, 10}};
    case 8:
        return {StepAction::MoveTo{w5(), 34, 19, 7, 7, 2, 0}};
    case 10:
        return {StepAction::Decide{draw_wait}};
    case 40:
        // The areas leading to 50 lie outside the home waters; the last one, x 27 to 35 with y 14
        // to 24, stops one row short of them. A human farther in leads to attack_state instead,
        // which has the shorter time of 1500 against 4500.
        return {StepAction::Patrol{{{21, 14, 500}, {27, 20, 750}},
                                   {human_in(home_waters, attack_state),
                                    human_in(CellRect::from_size(10, 8, 8, 4), 50),
                                    human_in(CellRect::from_size(13, 12, 2, 2), 50),
                                    human_in(CellRect::from_size(15, 11, 12, 10), 50),
                                    human_in(CellRect::from_size(27, 14, 9, 11), 50)},
                                   2,
                                   0,
                                   0,
                                   3000}};
    case 50: {
        // w5 returns its list by value, so the trigger added next belongs to this state alone.
        Triggers triggers = w5();
        triggers.push_back(ships_at_most(1, 0));
        return attack_own_area(triggers, 4500, 0);
    }
    case 70:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(2, 0, 10, 13), nullptr,
                                   w5(), 0, 0, 7500}};
    default:
        return attack_own_area(w5(), 1500, 0);
    }
}

// These lead to 40, which has no case in west_fleet: it falls to default, which attacks and then
// names 30, the patrol. Only the home waters lead to attack_state and from there back to 0.
Triggers triggers_p() {
    return {human_in(home_waters, attack_state), human_in(CellRect::from_size(8, 25, 4, 13), 40),
            human_in(CellRect::from_size(11, 21, 12, 7), 40),
            human_in(CellRect::from_size(11, 28, 9, 12), 40)};
}

// What differs between the two western fleets; west_fleet holds the states they share.
struct WestFleet {
    Cell start;
    CellRect guarded;
    std::vector<PatrolPoint> points;
};

StepAction west_fleet(std::uint32_t state, const WestFleet& fleet) {
    // Used while the fleet is at its start cell. The first two areas make it defend, while a human
    // in x 2 to 12 with y 32 to 35 moves it on to the patrol of state 30, which watches triggers_p
    // instead.
    const Triggers at_start{human_in(home_waters, attack_state),
                            human_in(fleet.guarded, attack_state),
                            human_in(CellRect::from_size(2, 32, 11, 4), 30)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::MoveTo{at_start, fleet.start.x, fleet.start.y, 0, 0, 2, 3000}};
    case attack_state:
        return attack_own_area(at_start, 1500, 0);
    case 30:
        return {StepAction::Patrol{fleet.points, triggers_p(), 2, 5, 5, 0}};
    default:
        return attack_own_area(triggers_p(), 1500, 30);
    }
}

StepAction war_west(std::uint32_t state) {
    return west_fleet(
        state, {{25, 28}, CellRect::from_size(22, 26, 5, 5), {{19, 23, 1500}, {17, 31, 1000}}});
}

StepAction war_south_west(std::uint32_t state) {
    return west_fleet(
        state, {{23, 35}, CellRect::from_size(20, 32, 16, 8), {{9, 27, 1000}, {13, 34, 750}}});
}

// The wait of state 11 leads to 12, which has no case and so lands in default, where the build is
// cleared and the round starts over at 0.
StepAction persian_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{ask_job_240}};
    case 1:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::Wait{12, 500}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const CellRect& rect : {CellRect::from_size(31, 1, 1, 1), CellRect::from_size(11, 3, 1, 1),
                                 CellRect::from_size(9, 18, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(8, 10, 2, 2), data, sprites);
    // Index 5 is the sixth row of the step table, war_north_west; inserting a row above it would
    // give this value to another fleet. The objects above are placed even without a brain.
    if (scene.script.brain && scene.script.brain->fleets.size() > 5)
        scene.script.brain->fleets[5].vars[1] = 2;
}

} // namespace

// The script is built on the first call and kept for the life of the program, so callers may hold
// on to the reference.
const MissionScript& miss002_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // Each row gives start areas, step function, ship kinds with one count per difficulty,
        // group and order. Orders in group 1 go from 5 to 7, and the 7 in hold_step_7 matches the
        // order of the persian_home row above it.
        s.steps = {{{CellRect::from_size(33, 3, 1, 1)}, serving_camp, {}, 0, 0},
                   {{CellRect::from_size(30, 4, 3, 3)},
                    barbarian_patrol,
                    {{5, {2, 3, 3}}, {2, {1, 1, 2}}},
                    0,
                    1},
                   {{}, merchant_south, {{1, {1, 1, 1}}, {6, {1, 1, 1}}}, 1, 0},
                   {{}, merchant_west, {{1, {1, 1, 1}}, {6, {1, 1, 1}}}, 1, 1},
                   {{}, war_waters, {{2, {3, 3, 3}}, {4, {1, 1, 1}}, {5, {1, 1, 1}}}, 1, 2},
                   {{}, war_north_west, {{2, {1, 1, 2}}, {4, {1, 2, 1}}, {5, {1, 1, 1}}}, 1, 3},
                   {{}, war_west, {{2, {2, 2, 2}}, {4, {2, 2, 2}}}, 1, 4},
                   {{}, war_south_west, {{2, {2, 2, 2}}, {5, {3, 3, 3}}}, 1, 5},
                   {{CellRect::from_size(34, 29, 2, 2)}, persian_home, {}, 1, 7},
                   {{}, hold_step_7, {}, 1, 8}};
        s.setup = setup;
        return s;
    }();
    return script;
}

} // namespace saltmarch
