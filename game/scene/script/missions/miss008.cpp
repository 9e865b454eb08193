// miss008: barbarians (4, 0) in the north-west with three camps, two war
// fleets and a merchant; Persians (3, 3) in the east with two homes, four
// merchants, five patrols, a strike fleet and a reserve. Every fleet short
// of ships posts one request at a time for its camp or home to build;
// patrols going into battle have spells cast on them, paid in advance, and
// a beaten patrol calls the others into the strike fleet.

#include "game/scene/purse.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"

namespace saltmarch {

namespace {

using namespace missions;

// Number of entries in the steps list of miss008_script. A fleet's index is its place in that
// list, so fleets 0 to 20 exist here. fleet_turn and the brain part of setup return early when the
// brain holds fewer, because the code below indexes fleets by fixed numbers.
constexpr std::size_t fleet_count = 21;
// These class numbers index ClassCounts directly, as in h[bomber]. In a fleet's vars[2] a class is
// stored plus one, so a request for royal is 3 and 0 can stand for no request.
constexpr std::uint8_t royal = 2;
constexpr std::uint8_t bomber = 3;
constexpr std::uint8_t boarder = 4;
constexpr std::uint8_t rammer = 5;
constexpr std::uint8_t ship_killer = 6;
constexpr std::uint8_t ship_of_the_dead = 11;

// Ignores its arguments. Camps 1 and 2 both work for fleet 4, whichever slot the request was found
// in.
std::size_t for_fleet_4(std::size_t, std::size_t, std::uint32_t) {
    return 4;
}

// Maps a yard's fleet index to the fleets it serves. Camps 1 and 2 list themselves because
// west_requests writes fleet 4's needs into their slots, not into slot 4. The yards are function
// statics, so the returned reference stays valid after the call.
const Yard& yard_of(std::size_t i) {
    static const Yard first_camp{{1}, camp_classes, for_fleet_4};
    static const Yard second_camp{{2}, camp_classes, for_fleet_4};
    static const Yard west_camp{{6, 5}, camp_classes};
    static const Yard south_home{{10, 11, 12, 13, 14}, home_classes};
    static const Yard north_home{{15, 16, 17, 18, 19}, home_classes};
    switch (i) {
    case 1:
        return first_camp;
    case 2:
        return second_camp;
    case 3:
        return west_camp;
    case 8:
        return south_home;
    // Index 9, the remaining yard step, lands here. A new yard needs its own case, or it would
    // serve fleets 15 to 19.
    default:
        return north_home;
    }
}

// The four wrappers from here to done bind yard_of to the shared yard functions, giving them the
// plain (scene, index) signature that yard_step takes.
std::uint32_t choose(Scene& scene, std::size_t i) {
    return yard_choose(scene, i, yard_of(i));
}
std::uint32_t order(Scene& scene, std::size_t i) {
    return yard_order(scene, i, yard_of(i));
}
std::uint32_t rest(Scene& scene, std::size_t i) {
    return yard_rest(scene, i, yard_of(i));
}
std::uint32_t done(Scene& scene, std::size_t i) {
    return yard_done(scene, i, yard_of(i));
}

StepAction yard(std::uint32_t state) {
    return yard_step(state, {}, choose, order, rest, done);
}

// Takes points and triggers by value and moves them into the step, so callers can pass shared
// constant lists without those being changed.
StepAction patrol(std::vector<PatrolPoint> points, Triggers triggers, std::uint32_t timeout) {
    return {StepAction::Patrol{std::move(points), std::move(triggers), 2, 0, 0, timeout}};
}

// Picks the opening state by strength: 5 for a weak fleet, 10 for a strong one. The bar is 2 *
// difficulty + 2 warships, so at difficulty 1 a fleet with 3 goes to 5 and one with 4 goes to 10.
std::uint32_t west_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, all_players, warship_classes, all_players);
    const ClassCounts h = fleet_class_counts(scene, i);
    return count_classes(h, {ship_killer, bomber, royal}) < 2 * brain_difficulty(scene) + 2 ? 5
                                                                                            : 10;
}

const std::vector<PatrolPoint> west_points{{11, 21, 750},  {16, 26, 1000}, {26, 24, 750},
                                           {32, 19, 1000}, {30, 13, 750},  {23, 13, 1000}};

// The number ending each human_in is the state it leads to in west_war: 15 for the inner
// rectangle, 20 for the three around it.
Triggers west_alert() {
    return {human_in(CellRect::from_size(9, 8, 15, 14), 15),
            human_in(CellRect::from_size(0, 0, 8, 20), 20),
            human_in(CellRect::from_size(8, 20, 25, 12), 20),
            human_in(CellRect::from_size(30, 10, 11, 11), 20), ships_at_most(3, 0)};
}

StepAction west_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{west_start}};
    // A weak fleet reacts to humans in the inner rectangle only. The outer rectangles of
    // west_alert come into play in state 10.
    case 5:
        return patrol(
            west_points,
            {human_in(CellRect::from_size(9, 8, 15, 14), 15), ships_at_least_after(1, 0, 10)}, 0);
    case 10:
        return patrol(west_points, west_alert(), 0);
    // This attack carries no triggers, so no sighting elsewhere diverts it. The default attack
    // keeps west_alert and can therefore still be pulled back to state 15 when humans enter the
    // inner rectangle.
    case 15:
        return attack_own_area({}, 1500, 0);
    default:
        return attack_own_area(west_alert(), 6000, 0);
    }
}

// Same choice as west_start with a lower bar of difficulty + 3, counting bombers and royals but
// not ship killers: at difficulty 2, four ships give state 5 and five give state 10.
std::uint32_t north_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, all_players, warship_classes, all_players);
    const ClassCounts h = fleet_class_counts(scene, i);
    return count_classes(h, {bomber, royal}) < brain_difficulty(scene) + 3 ? 5 : 10;
}

const std::vector<PatrolPoint> north_points{{2, 6, 750}, {5, 11, 1000}, {1, 10, 750}};

Triggers north_alert() {
    return {human_in(CellRect::from_size(0, 0, 6, 12), 15),
            human_in(CellRect::from_size(9, 7, 14, 13), 20), ships_at_most(3, 0)};
}

StepAction north_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{north_start}};
    case 5:
        return patrol(
            north_points,
            {human_in(CellRect::from_size(0, 0, 6, 12), 15), ships_at_least_after(1, 0, 10)}, 0);
    case 10:
        return patrol(north_points, north_alert(), 0);
    case 15:
        return attack_own_area({}, 1500, 0);
    // No trigger in this function leads here. north_turn sets state 25 from outside, so the number
    // must stay the same in both places.
    case 25:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(0, 30, 10, 10), nullptr,
                                   north_alert(), 0, 0, 6000}};
    default:
        return attack_own_area(north_alert(), 6000, 0);
    }
}

StepAction west_merchant(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetOnly{5, warship_classes, all_players}};
    case 5:
        return {StepAction::Gather{{}, CellRect::from_size(0, 7, 23, 15), 15, 7500, 1}};
    // State 15, reached from Gather, has no case of its own and falls through to this wait, which
    // leads back to state 0 for another round.
    default:
        return {StepAction::Wait{0, 1500}};
    }
}

// Draws the length of the next gathering trip. With difficulty 2, r is 0, 1 or 2 and vars[0]
// becomes 4500, 6000 or 7500; with difficulty 0 it is 4500 each time. State 6 must follow, since
// that is where merchant uses the stored time.
std::uint32_t trip_time(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t r = draw_below(brain.rng, brain_difficulty(scene) + 1);
    brain.fleets[i].vars[0] = 4500 + 1500 * r;
    return 6;
}

// A merchant that gathers for a drawn time (vars[0]) or a fixed one.
StepAction merchant(std::uint32_t state, bool drawn, const CellRect& rect, std::uint8_t flag,
                    std::uint32_t timeout, Cell home, std::uint32_t move_timeout,
                    std::uint32_t wait) {
    // The round is 0, 5, 15, 20 and back to 5, with state 6 put in after 5 for merchants with a
    // drawn time. The wait returns to 5 and not to 0, so a new time is drawn for each trip.
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        // For drawn merchants the timeout argument is not read, which is why merchant_10 and
        // merchant_15 pass 0.
        if (drawn) return {StepAction::Decide{trip_time}};
        return {StepAction::Gather{{}, rect, 15, timeout, flag}};
    case 6:
        // previous_state is passed in place of a fixed time so that the step uses the one
        // trip_time has just stored.
        return {StepAction::Gather{{}, rect, 15, previous_state, flag}};
    case 15:
        return {StepAction::MoveTo{{}, home.x, home.y, 20, 20, 2, move_timeout}};
    default:
        return {StepAction::Wait{5, wait}};
    }
}

// Merchants 10 and 11 return to (52, 34), while 15 and 16 return to (50, 23). The pairs match the
// yards that serve them in yard_of, south home for the first and north home for the second.
StepAction merchant_10(std::uint32_t s) {
    return merchant(s, true, CellRect::from_size(27, 30, 35, 14), 0, 0, {52, 34}, 750, 500);
}
StepAction merchant_11(std::uint32_t s) {
    return merchant(s, false, CellRect::from_size(40, 30, 22, 14), 1, 7500, {52, 34}, 500, 250);
}
StepAction merchant_15(std::uint32_t s) {
    return merchant(s, true, CellRect::from_size(42, 2, 20, 30), 0, 0, {50, 23}, 750, 500);
}
StepAction merchant_16(std::uint32_t s) {
    return merchant(s, false, CellRect::from_size(40, 0, 22, 25), 1, 15000, {50, 23}, 500, 250);
}

Triggers patrol_12_watch() {
    return {human_in(CellRect::from_size(50, 30, 12, 14), 30),
            human_in(CellRect::from_size(30, 26, 10, 24), 20),
            human_in(CellRect::from_size(40, 30, 10, 14), 20)};
}

// State 20 answers humans in the two outer rectangles and keeps watching, so an intrusion into the
// home rectangle can still switch it to 30. State 30 has no triggers and sees its attack through.
StepAction patrol_12(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return patrol({{36, 34, 500}, {43, 40, 750}, {41, 38, 750}}, patrol_12_watch(), 4500);
    case 20:
        return attack_own_area(patrol_12_watch(), 1500, 0);
    case 30:
        return attack_own_area({}, 1500, 0);
    default:
        return attack_last(375);
    }
}

const std::vector<PatrolPoint> points_13{
    {47, 33, 500}, {36, 26, 750}, {32, 32, 500}, {37, 42, 750}};

Triggers patrol_13_alert() {
    return {human_in(CellRect::from_size(40, 30, 22, 14), 30),
            human_in(CellRect::from_size(27, 24, 13, 19), 20),
            human_in(CellRect::from_size(40, 27, 5, 3), 20),
            human_in(CellRect::from_size(35, 4, 25, 15), 20),
            human_in(CellRect::from_size(45, 30, 17, 10), 20),
            attacked_by_human(375, 50)};
}

StepAction patrol_13(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    // Until the fleet is strong enough for state 10, it answers only humans in the home rectangle
    // or an attack on itself. patrol_13_alert then adds the wider rectangles that lead to state
    // 20.
    case 5:
        return patrol(points_13,
                      {human_in(CellRect::from_size(40, 30, 22, 14), 30),
                       ships_at_least_after(1, 0, 10), attacked_by_human(375, 50)},
                      4500);
    case 10:
        return patrol(points_13, patrol_13_alert(), 4500);
    case 20:
        return attack_own_area(patrol_13_alert(), 4500, 0);
    case 30:
        return attack_own_area({}, 1500, 0);
    // State 50, named by attacked_by_human, has no case and ends up here, where the fleet strikes
    // back for a short time.
    default:
        return attack_last(375);
    }
}

Triggers patrol_17_watch() {
    return {human_in(CellRect::from_size(43, 20, 19, 8), 30),
            human_in(CellRect::from_size(30, 10, 30, 10), 20),
            human_in(CellRect::from_size(50, 30, 12, 14), 20), attacked_by_human(375, 50)};
}

// A beaten patrol calls the others into the strike fleet.
std::uint32_t call_strike(Scene& scene, std::size_t) {
    // Fleet 14 is the receiver and the listed fleets are emptied into it. Patrol 18 is not in the
    // list and keeps its ships.
    for (std::size_t from : {12, 13, 17, 19})
        merge_brain_fleets(scene, 14, from);
    // Puts the strike fleet back at its first state, so it takes targets again and then attacks,
    // even if it had already reached to_reserve.
    set_brain_fleet_state(scene, 14, 0);
    // Fleet 17 itself goes back to its patrol state and is refilled by the requests fleet_turn
    // posts for it.
    return 5;
}

StepAction patrol_17(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return patrol({{39, 11, 500}, {41, 16, 750}, {46, 20, 500}, {51, 11, 750}},
                      patrol_17_watch(), 4500);
    // Both attacks are spelled out here instead of using attack_own_area because they have to name
    // state 40, from which call_strike runs.
    case 20:
        return {
            StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, patrol_17_watch(), 0, 40, 4500}};
    case 30:
        return {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 0, 40, 1500}};
    case 40:
        return {StepAction::Decide{call_strike}};
    default:
        return attack_last(375);
    }
}

// Shared plan of patrols 18 and 19. Both answer state 30 for the same rectangle around the north
// home and differ in their route and in the near rectangle, which leads to state 20.
StepAction small_patrol(std::uint32_t state, std::vector<PatrolPoint> points,
                        const CellRect& near) {
    const Triggers watch{human_in(CellRect::from_size(43, 20, 19, 8), 30), human_in(near, 20)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return patrol(std::move(points), watch, 4500);
    case 20:
        return attack_own_area(watch, 4500, 0);
    case 30:
        return attack_own_area({}, 1500, 0);
    default:
        return attack_last(375);
    }
}

StepAction patrol_18(std::uint32_t s) {
    return small_patrol(s, {{44, 23, 750}, {51, 25, 750}, {48, 20, 750}},
                        CellRect::from_size(30, 10, 30, 10));
}
StepAction patrol_19(std::uint32_t s) {
    return small_patrol(s, {{56, 16, 750}, {60, 15, 750}}, CellRect::from_size(45, 10, 10, 10));
}

// Returns 10, which strike again maps to this function, so the fleet keeps handing its ships to
// reserve fleet 20 until call_strike sets it back to 0.
std::uint32_t to_reserve(Scene& scene, std::size_t i) {
    merge_brain_fleets(scene, 20, i);
    return 10;
}

StepAction strike(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    // The target is the same 10 by 10 corner at (0, 30) that north_war attacks in state 25.
    case 5:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(0, 30, 10, 10), nullptr, {}, 0, 10, 0}};
    default:
        return {StepAction::Decide{to_reserve}};
    }
}

// False only for fleet 14 when it has no royal, bomber, boarder or rammer left. Other classes in
// that fleet do not count.
bool veto(Scene& scene, std::size_t i) {
    if (i != 14) return true;
    return count_classes(fleet_class_counts(scene, 14), {royal, bomber, boarder, rammer}) > 0;
}

// Here h is fleet 4's count, but the request goes into the slot of camp 1 or, if that is taken,
// camp 2. Both camps can thus have one order open at once, and nothing happens while both are
// busy. Ordering goes on up to 2 * d + 2 ships, just enough for west_start to choose state 10.
void west_requests(Scene& scene, const ClassCounts& h, std::uint32_t d) {
    if (count_classes(h, {bomber, royal, ship_killer}) >= 2 * d + 3) return;
    std::size_t camp = 0;
    if (ship_request_free(scene, 1))
        camp = 1;
    else if (ship_request_free(scene, 2))
        camp = 2;
    else
        return;
    // r runs from 0 to d + 1, so 3, and with it a bomber, can come up only at difficulty 2. There
    // the odds are one in four for a ship killer, one in four for a bomber and half for a royal.
    const std::uint32_t r = draw_below(brain_of(scene).rng, d + 2);
    brain_of(scene).fleets[camp].vars[2] = r == 0   ? ship_killer + 1
                                           : r == 3 ? bomber + 1
                                                    : royal + 1;
}

void north_turn(Scene& scene, const ClassCounts& h, std::uint32_t d) {
    const std::uint32_t g = count_classes(h, {bomber, royal});
    const ClassCounts west = fleet_class_counts(scene, 4);
    // If fleet 4 is down to fewer than two warships while armed humans are in its area, fleet 5
    // gives its ships to fleet 4. The bounds are first and last cells, not a corner and a size: 9
    // to 22 by 7 to 19 is the second rectangle of north_alert.
    if (count_classes(west, {bomber, royal, ship_killer}) < 2 &&
        human_armed_within(scene, 9, 22, 7, 19) && g != 0)
        merge_brain_fleets(scene, 4, 5);
    if (g < d + 4 && ship_request_free(scene, 5)) {
        const std::uint32_t r = draw_below(brain_of(scene).rng, d + 1);
        // r is at most d, so bombers are ordered only at difficulty 2, one time in three. Below
        // that each order is a royal.
        set_ship_request(scene, 5, r == 2 ? bomber : royal);
    }
    // Armed humans in this eastern area send fleet 5 to state 25, whatever state it was in.
    if (human_armed_within(scene, 40, 59, 0, 19, true)) set_brain_fleet_state(scene, 5, 25);
}

void reinforcing_turn(Scene& scene, const ClassCounts& h, std::uint32_t d) {
    std::uint32_t g = count_classes(h, {bomber, rammer, royal, boarder});
    // In fleet 13, vars[3] counts the reinforcements already sent. In fleets 4 and 5 setup gives
    // the same slot the value 2, so it must not be treated as a counter there.
    Fleet& fleet = brain_of(scene).fleets[13];
    // Needs armed humans in either area, at least d + 2 ships and fewer than three earlier
    // transfers, so this path feeds the strike fleet at most three times. call_strike also takes
    // fleet 13's ships but leaves the counter alone.
    if ((human_armed_within(scene, 10, 19, 7, 16) || human_armed_within(scene, 16, 29, 0, 9)) &&
        g >= d + 2 && fleet.vars[3] < 3) {
        merge_brain_fleets(scene, 14, 13);
        ++brain_of(scene).fleets[13].vars[3];
        // The ships now belong to fleet 14. Clearing the count lets the check below order a
        // replacement in the same turn.
        g = 0;
    }
    if (g < d + 3 && ship_request_free(scene, 13)) {
        constexpr std::array<std::uint8_t, 4> classes{royal, bomber, boarder, rammer};
        // The mask gives an index from 0 to 3 and fits only because the array has four entries;
        // change both together.
        set_ship_request(scene, 13, classes[draw(brain_of(scene).rng) & 3U]);
    }
}

// The spells of a patrol's first turn in battle, paid for in advance.
void battle_spells(Scene& scene, std::size_t i) {
    const Fleet& fleet = brain_of(scene).fleets[i];
    // A fleet counts as started once its new state is under way, so the spells are queued on entry
    // and not again on each turn of the battle.
    if (fleet.started) return;
    std::optional<std::pair<std::size_t, SpellKind>> cast;
    if (i == 12 && fleet.state == 30) cast = {12, SpellKind::ProtectWeapons};
    if (i == 13 && fleet.state == 20) cast = {13, SpellKind::Flame};
    // State 40 of fleet 17 runs call_strike, which moves its ships into fleet 14, so the spell
    // goes to the ships of 14.
    if (i == 17 && fleet.state == 40) cast = {14, SpellKind::Flame};
    if (i == 18 && fleet.state == 20) cast = {18, SpellKind::Phantom};
    if (!cast) return;
    // Step (1, 2) is the north home in the steps list. If it is not found, the flag passed on is
    // false and the 0 is only a filler.
    const auto home = brain_step_index(scene, 1, 2);
    queue_ship_spells(scene, {3, 3}, home.has_value(), home.value_or(0),
                      fleet_ships(scene, cast->first), cast->second, true);
}

// Runs for one fleet per call and posts a request only if its class count is below target and its
// slot is free. Random draws come after those checks, so a fleet with nothing to order uses up no
// random numbers.
void fleet_turn(Scene& scene, std::size_t i) {
    if (brain_of(scene).fleets.size() < fleet_count) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const std::uint32_t d = brain_difficulty(scene);
    const bool free = ship_request_free(scene, i);
    Brain& brain = brain_of(scene);
    switch (i) {
    case 4:
        west_requests(scene, h, d);
        break;
    case 5:
        north_turn(scene, h, d);
        break;
    case 6:
        // Written as class plus one: 2 asks for class 1, and this merchant fleet is kept at two
        // such ships.
        if (h[1] < 2 && free) brain.fleets[i].vars[2] = 2;
        break;
    case 10:
    case 15:
        // Either merchant class satisfies this fleet. An empty one asks for class 0 at difficulty
        // 0 and for class 1 otherwise.
        if (h[0] == 0 && h[1] == 0 && free) brain.fleets[i].vars[2] = d == 0 ? 1 : 2;
        break;
    case 11:
    case 16:
        if (h[1] == 0 && free) brain.fleets[i].vars[2] = 2;
        break;
    case 12:
        if (count_classes(h, {bomber, royal}) < d + 3 && free)
            set_ship_request(scene, i, (draw(brain.rng) & 1U) == 0 ? royal : bomber);
        break;
    case 13:
        reinforcing_turn(scene, h, d);
        break;
    case 17:
        if (count_classes(h, {boarder, royal, rammer}) < d + 3 && free) {
            const std::uint32_t r = draw_below(brain.rng, 3);
            set_ship_request(scene, i, r == 0 ? rammer : r == 1 ? royal : boarder);
        }
        break;
    case 18:
        // With d at 0 the draw can only be 0, so each order is a boarder. At difficulty 2 one
        // order in three is a boarder and the rest are ships of the dead.
        if (count_classes(h, {ship_of_the_dead, boarder}) < d + 3 && free)
            set_ship_request(scene, i,
                             draw_below(brain.rng, d + 1) == 0 ? boarder : ship_of_the_dead);
        break;
    case 19:
        if (h[bomber] < d + 3 && free) brain.fleets[i].vars[2] = bomber + 1;
        break;
    default:
        break;
    }
    battle_spells(scene, i);
}

// Places the map objects first and touches the brain last, so objects appear even when the brain
// is absent or too small. Difficulty must be 0 to 2, as it indexes the bonus table.
void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    raise_human_levels(scene, 514, 1);
    ask_for_steps(scene, {{1, 1}, {1, 2}}, {{0, 0}, {1, 0}});
    grant_script_levels(scene, {3 * 4 + 3}, false, {3});
    const std::uint32_t d = brain_difficulty(scene);
    const auto amber = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 400, CellRect::from_size(x, y, 1, 1), data, sprites);
    };
    const auto fish = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 401, CellRect::from_size(x, y, 5, 5), data, sprites);
    };
    if (d == 2) {
        amber(54, 31);
        amber(49, 31);
        fish(55, 33);
    }
    if (d == 1) {
        amber(12, 34);
        amber(13, 36);
        fish(2, 42);
    }
    // Adds to the block above: difficulty 1 gets four amber and two fish places in total,
    // difficulty 0 gets two and one. Only these two levels get the leviathan zone.
    if (d < 2) {
        amber(12, 41);
        amber(17, 35);
        fish(4, 34);
        place_leviathan_zone(scene, CellRect::from_size(25, 33, 5, 5), 0, data, sprites);
    }
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    const std::int64_t bonus = std::array<std::int64_t, 3>{0, 5000, 10000}[d];
    // Nothing is credited at difficulty 0, where the bonus is 0, or when no owner is found.
    if (const auto owner = first_fleet_owner(scene, 7, 10); owner && bonus > 0)
        credit_purse(scene, *owner, bonus, bonus);
    Brain& brain = brain_of(scene);
    // The third value, vars[2], is the request slot, so all three fleets start without an open
    // request. For fleet 13 the last 0 starts its transfer counter.
    brain.fleets[4].vars = {0, 4500, 0, 2};
    brain.fleets[5].vars = {0, 4500, 0, 2};
    brain.fleets[13].vars = {4, 7500, 0, 0};
}

} // namespace

// Built once, on the first call, and the same object is returned after that.
const MissionScript& miss008_script() {
    static const MissionScript script = [] {
        const std::vector<CellRect> cells_0{CellRect::from_size(12, 17, 1, 1),
                                            CellRect::from_size(18, 14, 1, 1),
                                            CellRect::from_size(20, 9, 1, 1)};
        const std::vector<CellRect> cells_7{
            CellRect::from_size(47, 10, 1, 1), CellRect::from_size(53, 8, 1, 1),
            CellRect::from_size(53, 14, 1, 1), CellRect::from_size(51, 18, 1, 1),
            CellRect::from_size(43, 17, 1, 1), CellRect::from_size(46, 27, 1, 1),
            CellRect::from_size(53, 27, 1, 1), CellRect::from_size(53, 31, 1, 1),
            CellRect::from_size(46, 37, 1, 1)};
        MissionScript s{};
        // Order matters: the position here is the fleet index used in yard_of, fleet_turn,
        // battle_spells and the merges, so a step inserted in the middle would shift them all. The
        // last two numbers are the group and the number within it, as in (1, 2) for the north home
        // at index 9.
        s.steps = {{cells_0, wait_step, {}, 0, 0},
                   {{CellRect::from_size(10, 9, 1, 1)}, yard, {}, 0, 1},
                   {{CellRect::from_size(14, 8, 1, 1)}, yard, {}, 0, 2},
                   {{CellRect::from_size(3, 2, 1, 1)}, yard, {}, 0, 3},
                   {{}, west_war, {}, 0, 4},
                   {{}, north_war, {}, 0, 5},
                   {{}, west_merchant, {}, 0, 6},
                   {cells_7, wait_step, {}, 1, 0},
                   {{CellRect::from_size(55, 38, 2, 2)}, yard, {}, 1, 1},
                   {{CellRect::from_size(58, 23, 2, 2)}, yard, {}, 1, 2},
                   {{}, merchant_10, {}, 1, 3},
                   {{}, merchant_11, {}, 1, 4},
                   {{}, patrol_12, {}, 1, 5},
                   {{}, patrol_13, {}, 1, 6},
                   {{}, strike, {}, 1, 7},
                   {{}, merchant_15, {}, 1, 8},
                   {{}, merchant_16, {}, 1, 9},
                   {{}, patrol_17, {}, 1, 10},
                   {{}, patrol_18, {}, 1, 11},
                   {{}, patrol_19, {}, 1, 12},
                   {{}, hold_step_2, {}, 1, 13}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.veto = veto;
        // These are the two wait_step entries, at indexes 0 and 7. setup passes the same pairs to
        // ask_for_steps.
        s.skip = {{0, 0}, {1, 0}};
        return s;
    }();
    return script;
}

} // namespace saltmarch
