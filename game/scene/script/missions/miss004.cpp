// miss004: Persians (3, 3) in the north-west with a home that serves one
// request at a time, merchants, two guards and a war fleet that lies in
// wait and may be cast a spell before it strikes; barbarians in the middle
// with camp, merchant, guard and a patrol that turns into an attack fleet;
// Persians (3, 2) in the south-west. The two Persian war fleets are linked
// through the turn hook.

#include "game/scene/kinds.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

using namespace missions;

// State machines drive the fleets, and they are tied together by shared brain data: fields holds
// spans, patrol choices, one-time marks and spell rolls, and area tells one fleet what another is
// attacking. The start decisions clear or draw these values, the turn hook reads them and pushes a
// linked fleet into state 90, and the zone functions then pick a target from the area of the other
// fleet. The north-western home works through brain requests one by one in its own small cycle.
// Fleet indices such as 3, 4 and 13 are rows of the step table, so rows can't be moved freely.
constexpr std::uint32_t attack_state = 20;
constexpr std::uint32_t every_class = 0x0FFFFFFFU;
constexpr std::uint32_t rivals = 0x10020U;
constexpr std::uint32_t everything = 0xFFFFFFFFU;
// Covers x 13 to 25 and y 23 to 34. It serves both as a trigger of south_war and as the value
// zone_3 and zone_4 compare with the area of fleet 13, so all of them must use this constant.
constexpr CellRect west_strike = CellRect::from_size(13, 23, 13, 12);

// Used for state numbers that have no case, where the other missions fall back to an attack or a
// wait.
StepAction same_state() {
    return {StepAction::Decide{keep_state}};
}

// Looks each id up again, because the fleet's list may name objects that are gone or have no ship
// part; these are left out of the count. The fleet index must be valid.
std::size_t count_classes(Scene& scene, std::size_t i,
                          std::initializer_list<std::uint8_t> classes) {
    std::size_t n = 0;
    for (ObjectId id : brain_of(scene).fleets[i].ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship) continue;
        if (std::find(classes.begin(), classes.end(), object->ship->kind) != classes.end()) ++n;
    }
    return n;
}

bool two_royal_ships(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2}) == 2;
}

// Both lists hold the same three areas, but the first two change places, so that each guard lists
// the area around its own post first: (7, 10) for the second guard, (5, 3) for the other.
Triggers guard_triggers(bool second) {
    StepTrigger a = human_in(CellRect::from_size(0, 0, 12, 7), attack_state);
    StepTrigger b = human_in(CellRect::from_size(5, 7, 7, 8), attack_state);
    if (second) std::swap(a, b);
    return {a, b, human_in(CellRect::from_size(0, 11, 5, 8), attack_state)};
}

std::uint32_t guard_3_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, rivals, every_class, everything);
    // Clears the mark that fleet_turn sets, so guard 3 can call fleet 13 again after each pass
    // through state 0.
    brain_of(scene).fields[3] = 0;
    return 5;
}

bool area_is(Scene& scene, std::size_t fleet, const CellRect& rect) {
    const Brain& brain = brain_of(scene);
    // The comparison is exact, so an area that merely overlaps rect does not count, and a missing
    // fleet gives false. The rectangles passed here must equal the ones in the triggers.
    return fleet < brain.fleets.size() && brain.fleets[fleet].area == rect;
}

// While fleet 13 has the western strike as its area, guard 3 goes for the northern area; otherwise
// it takes the one around its own post.
void zone_3(CellRect& zone, Scene& scene, std::size_t) {
    zone = area_is(scene, 13, west_strike) ? CellRect::from_size(0, 0, 12, 7)
                                           : CellRect::from_size(5, 7, 7, 8);
}

// Both guards share these states; second picks the post, the trigger order, the start decision and
// how the target area is found in attack_state.
StepAction guard(std::uint32_t state, bool second) {
    const Triggers g = guard_triggers(second);
    const Cell post = second ? Cell{7, 10} : Cell{5, 3};
    switch (state) {
    case 0:
        if (second) return {StepAction::Decide{guard_3_start}};
        return {StepAction::TargetOnly{5, every_class, rivals}};
    case 5: {
        // Branch keeps pointers to its two actions, so these must outlive the call and are static.
        // There is one static post per guard because a single one built from second would keep
        // whichever guard came first.
        static const StepAction goto_6{StepAction::Goto{6}};
        static const StepAction first_post{
            StepAction::MoveTo{guard_triggers(false), 5, 3, 7, 7, 2, 0}};
        static const StepAction second_post{
            StepAction::MoveTo{guard_triggers(true), 7, 10, 7, 7, 2, 0}};
        return {StepAction::Branch{two_royal_ships, second ? &second_post : &first_post, &goto_6}};
    }
    case 6:
        return {StepAction::MoveTo{g, post.x, post.y, 0, 0, 2, 0}};
    case 7:
        return {StepAction::Watch{g, 0, 1500}};
    // Guard 3 works out its zone from what fleet 13 is doing, while guard 2 attacks its own area.
    // Both return to 0 afterwards.
    case attack_state:
        if (second) return {StepAction::Attack{ZoneTarget::Computed, {}, zone_3, g, 0, 0, 1500}};
        return attack_own_area(g, 1500, 0);
    default:
        return same_state();
    }
}

StepAction guard_2(std::uint32_t s) {
    return guard(s, false);
}
StepAction guard_3(std::uint32_t s) {
    return guard(s, true);
}

std::uint32_t war_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, rivals, every_class, everything);
    Brain& brain = brain_of(scene);
    // Zero means both not drawn and the first patrol, so a drawn 0 is drawn again on the next pass
    // through state 0, whereas 1 or 2 stays for good.
    if (brain.fields[1] == 0) brain.fields[1] = draw(brain.rng) % 3;
    // Keeps a span already set, so the value from setup serves first and a draw follows only after
    // war_rest has cleared it. Drawn spans run from 3 * 1500 = 4500 to 9 * 1500 = 13500.
    if (brain.fields[0] == 0)
        brain.fields[0] = (draw(brain.rng) % 3 + by_difficulty(scene, {7, 5, 3})) * 1500;
    // Forgets the spell rolls of states 50 and 60, so the next strike rolls anew.
    brain.fields[5] = 0;
    brain.fields[6] = 0;
    return 5;
}

bool three_fighters(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2, 4}) == 3;
}

std::uint32_t war_span(Scene& scene) {
    return brain_of(scene).fields[0];
}

bool first_patrol(Scene& scene, std::size_t) {
    return brain_of(scene).fields[1] == 0;
}

bool other_patrol(Scene& scene, std::size_t) {
    const std::uint32_t p = brain_of(scene).fields[1];
    return p == 1 || p == 2;
}

// Clearing the span here makes war_start, which runs in state 0, draw another.
std::uint32_t war_rest(Scene& scene, std::size_t) {
    brain_of(scene).fields[0] = 0;
    return 0;
}

// When fleet 13 is itself on the western strike the zone is set to an empty rectangle; otherwise
// it is the area south_d watches, x 0 to 10 with y 22 to 35.
void zone_4(CellRect& zone, Scene& scene, std::size_t) {
    zone = area_is(scene, 13, west_strike) ? CellRect::from_size(0, 0, 0, 0)
                                           : CellRect::from_size(0, 22, 11, 14);
}

Triggers war_a() {
    return {human_in(CellRect::from_size(0, 2, 9, 12), attack_state),
            human_in(CellRect::from_size(8, 7, 6, 8), attack_state)};
}

// The two variants watch the same areas; they differ in the order of the last two and in the
// strike state they name, 50 or 60.
StepAction war_patrol(std::uint32_t strike, bool first) {
    Triggers t{human_in(CellRect::from_size(0, 2, 9, 12), attack_state)};
    if (first) {
        t.push_back(human_in(CellRect::from_size(14, 0, 5, 15), strike));
        t.push_back(human_in(CellRect::from_size(19, 0, 7, 13), strike));
        t.push_back(human_in(CellRect::from_size(19, 13, 9, 9), strike));
    } else {
        t.push_back(human_in(CellRect::from_size(14, 0, 5, 15), strike));
        t.push_back(human_in(CellRect::from_size(19, 13, 9, 9), strike));
        t.push_back(human_in(CellRect::from_size(19, 0, 7, 13), strike));
    }
    return {StepAction::Patrol{{{8, 9, 500}, {24, 18, 750}, {8, 9, 750}}, t, 2, 80, 80, 4500}};
}

// The usual round is 0, 5, 7, 40, a strike in 50 or 60, then 80 and 0; 6 is the detour while the
// count of fighters does not match. State 90 is entered only through fleet_turn, when fleet 13 is
// attacked.
StepAction war_fleet(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{war_start}};
    case 5: {
        static const StepAction goto_6{StepAction::Goto{6}};
        static const StepAction wait_post{StepAction::MoveTo{war_a(), 8, 9, 7, 7, 3, 0}};
        return {StepAction::Branch{three_fighters, &wait_post, &goto_6}};
    }
    case 6:
        return {StepAction::MoveTo{war_a(), 8, 9, 0, 0, 3, 0}};
    case 7:
        return {StepAction::WatchSpan{war_span, war_a(), 40}};
    case attack_state:
        return attack_own_area(war_a(), 1500, 0);
    case 40: {
        // These are linked by address: second_choice points to other and stay_here, and the
        // returned Branch to first and second_choice. All are static so that the pointers stay
        // valid after the return.
        static const StepAction first = war_patrol(50, true);
        static const StepAction other = war_patrol(60, false);
        static const StepAction stay_here{StepAction::Decide{keep_state}};
        static const StepAction second_choice{StepAction::Branch{other_patrol, &other, &stay_here}};
        return {StepAction::Branch{first_patrol, &first, &second_choice}};
    }
    // Both strikes act alike. They are kept apart because fleet_turn stores a separate spell roll
    // for each, in fields 5 and 6.
    case 50:
    case 60: {
        Triggers t = war_a();
        t.push_back(ships_at_most(1, 0));
        return attack_own_area(t, 4500, 80);
    }
    case 80:
        return {StepAction::Decide{war_rest}};
    case 90:
        return {StepAction::Attack{ZoneTarget::Computed, {}, zone_4, war_a(), 0, 0, 6000}};
    default:
        return same_state();
    }
}

// Finds a row by group and order, so callers need not know its position. It asks miss004_script
// for the table and so must not run while that table is being built, since entering the set-up of
// a static again is undefined.
std::optional<std::size_t> step_index(std::uint8_t group, std::uint8_t order) {
    const auto& steps = miss004_script().steps;
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].group == group && steps[k].order == order) return k;
    return std::nullopt;
}

// Until the request is accepted the answer is 0, so the home asks again.
std::uint32_t home_first_ask(Scene& scene, std::size_t i) {
    return brain_ask_cast(scene, i, 1, 16, std::nullopt) ? 1 : 0;
}

// Picks the waiting request whose fleet has the lowest order within this home's group. With
// requests from fleets 4, 1 and 13, fleet 13 is passed over as it belongs to group 2, and fleet 1
// wins with order 1.
std::uint32_t home_choose(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    // A request already chosen is finished first, so a new one with a lower order can't replace
    // it.
    if (brain.served) return 10;
    const auto& steps = miss004_script().steps;
    const std::uint8_t group = steps[i].group;
    std::optional<std::uint64_t> chosen;
    for (const FleetShipAsk& ask : brain.requests) {
        // The size check comes before the lookup, because ask.fleet is used as an index into the
        // table.
        if (ask.fleet >= 16 || ask.fleet >= steps.size() || steps[ask.fleet].group != group)
            continue;
        if (!chosen || steps[ask.fleet].order < steps[*chosen].order) chosen = ask.fleet;
    }
    if (!chosen) return 1;
    brain.served = *chosen;
    return 10;
}

// Stays in state 2 while a build is running at a yard that belongs to this fleet; builds at other
// yards are ignored.
std::uint32_t home_building(Scene& scene, std::size_t i) {
    const Brain& brain = brain_of(scene);
    const auto& ships = brain.fleets[i].ships;
    for (const FleetShipBuild& build : brain.building)
        if (std::find(ships.begin(), ships.end(), build.yard) != ships.end()) return 2;
    return 11;
}

std::uint32_t home_serve(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (!brain.served) return 0;
    const std::uint64_t served = *brain.served;
    auto ask = std::find_if(brain.requests.begin(), brain.requests.end(),
                            [&](const FleetShipAsk& a) { return a.fleet == served; });
    // The request is no longer listed, so the choice is dropped and the cycle starts over instead
    // of holding the home up.
    if (ask == brain.requests.end()) {
        brain.served.reset();
        return 0;
    }
    // A copy, since an iterator into the list would be lost if the list changed during the call
    // below.
    const FleetShipAsk request = *ask;
    // On refusal served stays set and state 10 is tried again with the same request.
    if (!brain_ask_cast(scene, i, 80 + request.code, 1024, served)) return 10;
    Brain& after = brain_of(scene);
    // Searched again by value, not through the old iterator; if the request has already gone there
    // is nothing to erase.
    auto done = std::find(after.requests.begin(), after.requests.end(), request);
    if (done != after.requests.end()) after.requests.erase(done);
    return 2;
}

// served is held through the build and the pause and released only here, which is what keeps the
// home to one request at a time.
std::uint32_t home_reset(Scene& scene, std::size_t) {
    brain_of(scene).served.reset();
    return 0;
}

// The cycle is 0, 1, 10, 2, 11, 12 and back to 0, where 12 is the default case.
StepAction persian_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{home_first_ask}};
    case 1:
        return {StepAction::Decide{home_choose}};
    case 2:
        return {StepAction::Decide{home_building}};
    case 10:
        return {StepAction::Decide{home_serve}};
    case 11:
        return {StepAction::Wait{12, 750}};
    default:
        return {StepAction::Decide{home_reset}};
    }
}

void camp_wait(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    // A wait that is already set is kept and no number is drawn, so the value from setup serves
    // for the first round.
    if (i >= brain.fleets.size() || brain.fleets[i].vars[0] != 0) return;
    const std::uint32_t r = draw(brain.rng);
    // Adds 0 to 60 * 25 = 1500 to the base, which gives 750 to 3000. With r = 100, r % 61 is 39
    // and adds 975; with the base 1000 the wait is 1975.
    brain.fleets[i].vars[0] = (r % 61) * 25 + by_difficulty(scene, {1500, 1000, 750});
}

// Clears the wait as well as the build; otherwise camp_wait would find it set and use the same
// time each round.
std::uint32_t camp_reset(Scene& scene, std::size_t i) {
    Fleet& fleet = brain_of(scene).fleets[i];
    fleet.vars[0] = 0;
    fleet.build.reset();
    return 0;
}

StepAction camp(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::ServeRequestsAfter{camp_wait, 11}};
    case 11:
        return {StepAction::WaitVar{0, 12}};
    default:
        return {StepAction::Decide{camp_reset}};
    }
}

// A round has two trips, 5, 7, 9 and then 11, 13, 15, and both end at (23, 26) but gather in
// different areas. The attack leads to 0, so an interrupted merchant starts again with the first
// trip.
StepAction barbarian_merchant(std::uint32_t state) {
    const Triggers b{human_in(CellRect::from_size(28, 28, 9, 8), attack_state)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{b, CellRect::from_size(20, 26, 9, 7), 7, 3000, 1}};
    case 7:
        return {StepAction::MoveTo{b, 23, 26, 9, 9, 2, 750}};
    case 9:
        return {StepAction::Wait{11, 4500}};
    case 11:
        return {StepAction::Gather{b, CellRect::from_size(28, 27, 5, 6), 13, 4500, 0}};
    case 13:
        return {StepAction::MoveTo{b, 23, 26, 15, 15, 2, 750}};
    case 15:
        return {StepAction::Wait{0, 1500}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

Triggers barbarian_c() {
    return {human_in(CellRect::from_size(28, 28, 9, 8), attack_state),
            human_in(CellRect::from_size(34, 28, 10, 8), attack_state)};
}

StepAction barbarian_guard(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{3}};
    case 3:
        return {StepAction::MoveTo{barbarian_c(), 31, 30, 5, 5, 2, 1000}};
    case 5:
        return {StepAction::Wait{0, 500}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// State 5 is the short patrol and 40 the longer one, which passes (32, 22) and (38, 22) and adds a
// third watched area, x 31 to 47 with y 18 to 27. An attack by a human leads to 30 only from the
// short patrol.
StepAction barbarian_patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5: {
        Triggers t = barbarian_c();
        t.push_back(ships_at_least_after(0, 1, 40));
        t.push_back(attacked_by_human(375, 30));
        return {StepAction::Patrol{{{36, 30, 750}, {40, 30, 1000}}, t, 3, 0, 0, 0}};
    }
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 250}};
    case 40: {
        Triggers t = barbarian_c();
        t.push_back(human_in(CellRect::from_size(31, 18, 17, 10), attack_state));
        return {
            StepAction::Patrol{{{32, 22, 750}, {38, 22, 1000}, {36, 30, 750}}, t, 3, 0, 0, 4500}};
    }
    default:
        return attack_own_area(barbarian_c(), 3000, 0);
    }
}

std::uint32_t south_war_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, rivals, every_class, everything);
    Brain& brain = brain_of(scene);
    if (brain.fields[2] == 0)
        brain.fields[2] = (draw(brain.rng) % 3 + by_difficulty(scene, {7, 5, 3})) * 1500;
    // Lets fleet_turn send fleet 4 again the next time this fleet is attacked.
    brain.fields[4] = 0;
    return 5;
}

// The numbers are the sums of the fleet's row: 2 + 1 = 3, 2 + 2 = 4 and 3 + 2 = 5. A change of
// ship counts in the table must be repeated here, or the fleet does not pass from state 5 to its
// watch.
bool south_fighters(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2, 4}) == by_difficulty(scene, {3, 4, 5});
}

std::uint32_t south_rest(Scene& scene, std::size_t) {
    brain_of(scene).fields[2] = 0;
    return 0;
}

// Compares the area of fleet 3 with two of the rectangles from guard_triggers and strikes the same
// place; anything else, including the third one, gives the area around guard 3's post.
void zone_13(CellRect& zone, Scene& scene, std::size_t) {
    if (area_is(scene, 3, CellRect::from_size(0, 0, 12, 7)))
        zone = CellRect::from_size(0, 0, 12, 7);
    else if (area_is(scene, 3, CellRect::from_size(0, 11, 5, 8)))
        zone = CellRect::from_size(0, 11, 5, 8);
    else
        zone = CellRect::from_size(5, 7, 7, 8);
}

Triggers south_d() {
    return {human_in(CellRect::from_size(0, 22, 11, 14), attack_state)};
}

StepAction south_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{south_war_start}};
    case 5: {
        static const StepAction goto_6{StepAction::Goto{6}};
        static const StepAction wait_post{StepAction::MoveTo{south_d(), 7, 24, 7, 7, 2, 0}};
        return {StepAction::Branch{south_fighters, &wait_post, &goto_6}};
    }
    case 6:
        return {StepAction::MoveTo{south_d(), 7, 24, 0, 0, 2, 0}};
    case 7:
        return {StepAction::WatchSpan{war_span, south_d(), 40}};
    case attack_state:
        return attack_own_area(south_d(), 1500, 0);
    // A human still in the western strike area names 30 again, so the fleet goes on there, while
    // one in its home area calls it back to defend.
    case 30:
        return attack_own_area({ships_at_most(1, 0),
                                human_in(CellRect::from_size(0, 22, 11, 14), attack_state),
                                human_in(west_strike, 30)},
                               4500, 80);
    case 40:
        return {StepAction::Patrol{
            {{17, 28, 500}, {21, 24, 750}, {7, 24, 750}},
            {human_in(CellRect::from_size(0, 22, 11, 14), attack_state), human_in(west_strike, 30)},
            2,
            80,
            80,
            4500}};
    case 80:
        return {StepAction::Decide{south_rest}};
    case 90:
        return {StepAction::Attack{
            ZoneTarget::Computed,
            {},
            zone_13,
            {ships_at_most(1, 0), human_in(CellRect::from_size(0, 22, 11, 14), attack_state)},
            0,
            0,
            6000}};
    default:
        return same_state();
    }
}

StepAction south_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{ask_job_240}};
    case 1:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::Wait{12, 2000}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

// Passes alarms on: guard 3 under attack sends fleet 13 into state 90, and fleet 13 under attack
// sends fleet 4. Each has its own mark in fields, so the call goes out once and not on each turn
// of the same attack.
void fleet_turn(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    // Sixteen is the number of rows in the step table; with fewer fleets the fixed indices below
    // would not be valid.
    if (brain.fleets.size() < 16) return;
    if (i == 3) {
        // fields[3] stays 1 until guard_3_start clears it in state 0, so fleet 13 is not thrown
        // back to the start of 90 while guard 3 fights on.
        if (brain.fleets[3].state == attack_state && brain.fields[3] == 0) {
            set_brain_fleet_state(scene, 13, 90);
            brain_of(scene).fields[3] = 1;
        }
    } else if (i == 13) {
        if (brain.fleets[13].state == attack_state && brain.fields[4] == 0) {
            set_brain_fleet_state(scene, 4, 90);
            brain_of(scene).fields[4] = 1;
        }
    } else if (i == 4) {
        const std::uint32_t state = brain.fleets[4].state;
        if (state != 50 && state != 60) return;
        const std::size_t k = state == 50 ? 5 : 6;
        // Rolls 1 to 6 once per strike, 0 meaning not rolled yet. Only 1 and 4 bring a spell, so
        // two strikes in six have one; the kept roll stops later turns from trying their luck
        // again.
        if (brain.fields[k] == 0) brain.fields[k] = draw(brain.rng) % 6 + 1;
        std::optional<SpellKind> spell;
        if (brain.fields[k] == 1) spell = SpellKind::ProtectWeapons;
        if (brain.fields[k] == 4) spell = SpellKind::Phantom;
        if (!spell) return;
        // Looks the home up by group 0 and order 5; if there is no such row, the flag passed on is
        // false and the index 0 is only a filler.
        const auto home = step_index(0, 5);
        queue_ship_spells(scene, {3, 3}, home.has_value(), home.value_or(0), fleet_ships(scene, 4),
                          *spell, false);
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const CellRect& rect :
         {CellRect::from_size(27, 22, 1, 1), CellRect::from_size(30, 24, 1, 1),
          CellRect::from_size(33, 26, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(42, 16, 2, 2), data, sprites);
    if (!scene.script.brain) return;
    Brain& brain = *scene.script.brain;
    // A first span that is not zero keeps war_start from drawing one, and 2250 is half the
    // shortest drawn span of 4500.
    brain.fields[0] = 2250;
    if (brain.fleets.size() < 16) return;
    brain.fleets[4].vars[1] = 2;
    // Row 7 is the camp: its first wait is fixed here, and later ones are drawn by camp_wait. Rows
    // 4, 10 and 13 are the northern war fleet, the barbarian patrol and the southern war fleet.
    brain.fleets[7].vars[0] = 2250;
    brain.fleets[10].vars = {7500, 3, 0, 0};
    brain.fleets[13].vars[1] = 2;
}

} // namespace

const MissionScript& miss004_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // Rows are numbered from 0 across all groups, while the order starts again in each group:
        // south_war is row 13 but order 2 of group 2. fleet_turn, setup and the zone functions use
        // the row number, step_index the pair.
        s.steps = {
            {{},
             gatherer_steps({CellRect::from_size(0, 0, 14, 16), 0, 4500, {1, 18}, 3000}),
             {{1, {1, 1, 1}}},
             0,
             0},
            {{},
             gatherer_steps({CellRect::from_size(0, 0, 14, 30), 1, 6000, {1, 18}, 1500}),
             {{1, {1, 1, 1}}},
             0,
             1},
            {{}, guard_2, {{2, {2, 3, 3}}}, 0, 2},
            {{}, guard_3, {{2, {2, 2, 3}}}, 0, 3},
            {{}, war_fleet, {{2, {2, 2, 3}}, {4, {1, 2, 3}}}, 0, 4},
            {{CellRect::from_size(1, 8, 2, 2)}, persian_home, {}, 0, 5},
            {{}, hold_step_5, {}, 0, 6},
            {{CellRect::from_size(30, 34, 1, 1)}, camp, {}, 1, 0},
            {{CellRect::from_size(26, 29, 1, 1)}, barbarian_merchant, {{1, {1, 1, 1}}}, 1, 1},
            {{CellRect::from_size(31, 32, 2, 2)}, barbarian_guard, {{2, {1, 2, 2}}}, 1, 2},
            {{CellRect::from_size(36, 30, 2, 2)},
             barbarian_patrol,
             {{5, {2, 2, 3}}, {2, {1, 2, 2}}},
             1,
             3},
            {{},
             gatherer_steps({CellRect::from_size(0, 30, 11, 6), 0, 4500, {1, 34}, 3000}),
             {{1, {1, 1, 1}}},
             2,
             0},
            {{},
             gatherer_steps({CellRect::from_size(0, 20, 14, 16), 1, 6000, {1, 34}, 1500}),
             {{1, {1, 1, 1}}},
             2,
             1},
            {{}, south_war, {{2, {2, 2, 3}}, {4, {1, 2, 2}}}, 2, 2},
            {{CellRect::from_size(0, 29, 2, 2)}, south_home, {}, 2, 3},
            {{}, hold_step_3, {}, 2, 4}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.skip = {{0, 7}, {2, 5}};
        return s;
    }();
    return script;
}

} // namespace saltmarch
