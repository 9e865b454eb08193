// miss010: barbarians (4, 0) with three towns that build on request, three
// fighting fleets in the west and east and merchants in the north-west;
// Persians (3, 3) with a fortress, two towns serving five client fleets,
// four gatherers, three patrols and a holding fleet. Lightning strikes the
// north-east twice once the Fleece is delivered, and three volcanoes there
// erupt once when the object on (60, 4) is gone.

#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/signals.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"
#include "game/scene/spawn.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

using namespace missions;

// The table at the end has nineteen rows, so fleets run from 0 to 18. setup, fleet_turn and
// first_hook return early if the brain has fewer, which lets them use fixed indices up to 17.
constexpr std::size_t fleet_count = 19;
// The yard records and yard_step must receive the same numbers: the callbacks work from the
// record, while yard_step matches the running state against its own argument.
constexpr YardStates town_states{20, 11, 12};

// Towns 1, 2 and 3 supply fleets 4, 5 and 6, and class 1 goes to the merchants in fleet 7.
// Requests for those fleets therefore belong in the towns' slots.
std::size_t camp_target(std::size_t camp, std::size_t, std::uint32_t ship_class) {
    return ship_class == 1 ? 7 : camp + 3;
}

// The two Persian towns list their clients, 11 to 13 and 14 to 17, with no client in both lists,
// and those fleets post requests in their own slots. Indices that are not towns get a record with
// no clients and no classes, so a valid reference comes back for any index.
const Yard& yard_of(std::size_t i) {
    static const Yard barbarian{{}, camp_classes, camp_target, 1250, {41, 31, 21}, town_states};
    static const Yard south{{11, 12, 13}, home_classes, nullptr, 750, {41, 41, 41}, town_states};
    static const Yard north{{14, 15, 16, 17}, home_classes, nullptr, 750,
                            {41, 41, 41},     town_states};
    static const Yard none{{}, 0, nullptr, 750, {41, 41, 41}, town_states};
    if (i >= 1 && i <= 3) return barbarian;
    if (i == 9) return south;
    if (i == 10) return north;
    return none;
}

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

// Five rows of the step table share this function, and the fleet index passed to the callbacks
// tells the towns apart.
StepAction town(std::uint32_t state) {
    return yard_step(state, town_states, choose, order, rest, done);
}

// These class lists must match the ones fleet_turn counts for fleets 4, 5, 16 and 17. If they
// drifted apart, a fleet could be full for ordering and still too weak to leave its muster.
std::uint32_t strength(Scene& scene, std::size_t i) {
    const ClassCounts h = fleet_class_counts(scene, i);
    switch (i) {
    case 4:
        return count_classes(h, {2, 3, 5, 6});
    case 16:
        return count_classes(h, {2, 3, 4, 5});
    case 17:
        return count_classes(h, {10, 11});
    default:
        return count_classes(h, {2, 3});
    }
}

// Chooses between gathering strength in state 5 and patrolling in state 10. The index decides the
// behaviour mask, since fleets below 8 are barbarian. A missing fleet gives 0, so the question is
// simply asked again.
std::uint32_t muster(Scene& scene, std::size_t i) {
    const bool barbarian = i < 8;
    set_fleet_behaviour(scene, i, all_players, barbarian ? warship_classes : 0x0FFFFFFFU,
                        all_players);
    const Fleet* fleet = brain_fleet(scene, i);
    if (fleet == nullptr) return 0;
    // One ship short of the wanted number is enough. With 6 wanted at difficulty 1, four ships
    // give 5 < 6 and state 5, while five give 6 < 6, which is false, and state 10. The sum is made
    // in 64 bits so that adding one cannot wrap.
    return std::uint64_t{strength(scene, i)} + 1 < fleet->vars[0] ? 5 : 10;
}

// The data in which the patrols differ: muster holds the triggers for state 5 and alert those for
// state 10. used is how many leading alert triggers stay active during an attack, and strike says
// whether a second attack in state 40 follows the first.
struct PatrolPlan {
    std::vector<PatrolPoint> points;
    Triggers muster;
    Triggers alert;
    std::size_t used = 0;
    bool strike = false;
};

// Copies the first n triggers, or the whole list if it is shorter. plan_5 has four alert triggers
// and keeps 3, which drops the closing attacked_by_human, so a hit does not interrupt an attack
// that is under way.
Triggers first_of(const Triggers& triggers, std::size_t n) {
    return {triggers.begin(),
            triggers.begin() + static_cast<std::ptrdiff_t>(std::min(n, triggers.size()))};
}

// The last argument of each trigger is a state of patrol_fleet: 15 attacks near home, 10 is the
// full patrol, and 50 falls to the default attack on the last area.
Triggers standard_muster(const CellRect& home) {
    return {human_in(home, 15), ships_at_least_after(1, 0, 10), attacked_by_human(375, 50)};
}

// Common machine for the patrols. The attack in 15 carries no triggers, while those in 20 and 40
// keep the first part of the alert list. patrol_5 and raider answer some states themselves before
// they call it.
StepAction patrol_fleet(std::uint32_t state, const PatrolPlan& plan) {
    switch (state) {
    case 0:
        return {StepAction::Decide{muster}};
    case 5:
        return {StepAction::Patrol{plan.points, plan.muster, 2, 0, 0, 0}};
    case 10:
        return {StepAction::Patrol{plan.points, plan.alert, 2, 0, 0, 0}};
    case 15:
        return attack_own_area({}, 1500, 0);
    case 20:
        // A plan with strike goes on from here to state 40, and one without it goes back to 0 and
        // musters again.
        return {StepAction::Attack{ZoneTarget::OwnArea,
                                   {},
                                   nullptr,
                                   first_of(plan.alert, plan.used),
                                   plan.strike ? 40U : 0U,
                                   0,
                                   6000}};
    // State 20 sends only plans with strike here, so the empty rectangle is a filler for the
    // others. patrol_5 and raider catch 40 earlier and use their own rectangle.
    case 40:
        return {StepAction::Attack{ZoneTarget::Rect,
                                   plan.strike ? CellRect::from_size(0, 35, 20, 8)
                                               : CellRect::from_size(0, 0, 0, 0),
                                   nullptr, first_of(plan.alert, plan.used), 0, 0, 6000}};
    default:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    }
}

// This alert list has no attacked_by_human, so used can cover all four triggers. Once three ships
// or fewer are left, the last of them sends the fleet back to muster.
const PatrolPlan& plan_4() {
    static const PatrolPlan plan{{{6, 4, 750}, {1, 19, 1000}, {9, 15, 750}},
                                 standard_muster(CellRect::from_size(0, 0, 10, 10)),
                                 {human_in(CellRect::from_size(0, 0, 10, 10), 15),
                                  human_in(CellRect::from_size(0, 10, 10, 20), 20),
                                  human_in(CellRect::from_size(10, 0, 20, 20), 20),
                                  ships_at_most(3, 0)},
                                 4,
                                 true};
    return plan;
}

const PatrolPlan& plan_5() {
    static const PatrolPlan plan{{{49, 15, 750}, {51, 27, 1000}, {58, 27, 750}},
                                 standard_muster(CellRect::from_size(50, 20, 15, 20)),
                                 {human_in(CellRect::from_size(50, 20, 15, 20), 15),
                                  human_in(CellRect::from_size(40, 14, 25, 29), 20),
                                  ships_at_most(3, 0), attacked_by_human(375, 50)},
                                 3,
                                 false};
    return plan;
}

// Muster and alert are the same two rectangles. With no trigger on numbers or on hits, losses do
// not send the raiders home; raider_turn decides when they are strong enough.
const PatrolPlan& plan_6() {
    static const PatrolPlan plan{{{51, 23, 750}, {56, 28, 1000}, {54, 16, 750}},
                                 {human_in(CellRect::from_size(50, 20, 15, 20), 15),
                                  human_in(CellRect::from_size(40, 14, 25, 29), 20)},
                                 {human_in(CellRect::from_size(50, 20, 15, 20), 15),
                                  human_in(CellRect::from_size(40, 14, 25, 29), 20)},
                                 2,
                                 false};
    return plan;
}

const PatrolPlan& plan_13() {
    static const PatrolPlan plan{{{12, 29, 750}, {23, 36, 1000}, {24, 28, 750}, {17, 24, 750}},
                                 standard_muster(CellRect::from_size(20, 25, 10, 15)),
                                 {human_in(CellRect::from_size(20, 20, 10, 20), 15),
                                  human_in(CellRect::from_size(0, 20, 20, 10), 20),
                                  ships_at_most(3, 0), attacked_by_human(375, 50)},
                                 3,
                                 false};
    return plan;
}

// Shared by fleets 16 and 17, whose plans keep four of these five triggers while attacking.
// attacked_by_human must therefore stay last: a trigger added after it would bring it back into
// the attack and drop nothing but the new one.
Triggers north_alert() {
    return {human_in(CellRect::from_size(20, 10, 10, 10), 15),
            human_in(CellRect::from_size(0, 10, 20, 10), 20),
            human_in(CellRect::from_size(20, 20, 10, 20), 20), ships_at_most(3, 0),
            attacked_by_human(375, 50)};
}

const PatrolPlan& plan_16() {
    static const PatrolPlan plan{{{18, 11, 750}, {13, 23, 1000}, {20, 22, 750}},
                                 standard_muster(CellRect::from_size(20, 10, 10, 10)),
                                 north_alert(),
                                 4,
                                 true};
    return plan;
}

const PatrolPlan& plan_17() {
    static const PatrolPlan plan{{{22, 5, 750}, {22, 21, 1000}, {13, 23, 750}},
                                 standard_muster(CellRect::from_size(20, 10, 10, 10)),
                                 north_alert(),
                                 4,
                                 true};
    return plan;
}

StepAction patrol_4(std::uint32_t s) {
    return patrol_fleet(s, plan_4());
}

// fleet_turn sets state 40 when humans enter the north-east. The rectangle covers columns 40 to 64
// and rows 0 to 9, the same cells human_in_north_east tests, so the two must change together.
StepAction patrol_5(std::uint32_t s) {
    if (s == 40)
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(40, 0, 25, 10), nullptr,
                                   first_of(plan_5().alert, 3), 0, 0, 1500}};
    return patrol_fleet(s, plan_5());
}

// The raiders skip the muster and start at 10. States 30 and 40 are set by raider_turn: 30 attacks
// the small area it has just placed round a hero ship, and 40 the whole north-eastern rectangle.
StepAction raider(std::uint32_t s) {
    switch (s) {
    case 0:
        return {StepAction::TargetOnly{10, warship_classes, all_players}};
    case 30:
        return attack_own_area({}, 500, 0);
    case 40:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(40, 0, 25, 10), nullptr, {}, 0, 0, 1500}};
    default:
        return patrol_fleet(s, plan_6());
    }
}

StepAction patrol_13(std::uint32_t s) {
    return patrol_fleet(s, plan_13());
}
StepAction patrol_16(std::uint32_t s) {
    return patrol_fleet(s, plan_16());
}
StepAction patrol_17(std::uint32_t s) {
    return patrol_fleet(s, plan_17());
}

// r runs from 0 to the difficulty, and fleet 15 starts from a higher base. At difficulty 2 it gets
// 3000, 4500 or 6000, and the other gatherers 1500, 3000 or 4500.
std::uint32_t trip_time(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t base = i == 15 ? 2 : 1;
    const std::uint32_t r = draw_below(brain.rng, brain_difficulty(scene) + 1);
    brain.fleets[i].vars[0] = (base + r) * 1500;
    return 6;
}

// Targets once, then repeats 5, 6, 15 and 20: draw a length, gather, go home, wait. State 20 has
// no case of its own and takes the default, whose waits name state 5, so a new length is drawn for
// the next trip.
StepAction gatherer(std::uint32_t state, const CellRect& rect, std::uint8_t flag, Cell home,
                    const ByDifficulty& wait) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Decide{trip_time}};
    case 6:
        return {StepAction::Gather{{}, rect, 15, previous_state, flag}};
    case 15: {
        const auto move = [&](std::uint32_t timeout) {
            return StepAction{StepAction::MoveTo{{}, home.x, home.y, 20, 20, 2, timeout}};
        };
        // A static table is filled by the first call that reaches it and keeps that caller's home.
        // Hence one table for each home, told apart by row: 27 for (26, 27), anything else for
        // (27, 9). A third home would need a table of its own, or its ships would sail to the
        // wrong cell.
        if (home.y == 27) {
            static const ByDifficulty south{{move(1500), move(1250), move(1000)}};
            return south.action();
        }
        static const ByDifficulty north{{move(1500), move(1250), move(1000)}};
        return north.action();
    }
    default:
        return wait.action();
    }
}

// The type takes one step for each difficulty, so an even wait is written three times.
const ByDifficulty& fixed_wait() {
    static const ByDifficulty wait{{StepAction{StepAction::Wait{5, 750}},
                                    StepAction{StepAction::Wait{5, 750}},
                                    StepAction{StepAction::Wait{5, 750}}}};
    return wait;
}

// Waits shorten from 1500 to 500 as difficulty rises, so fleets 12 and 15 spend less time idle
// between trips in harder games.
const ByDifficulty& shrinking_wait() {
    static const ByDifficulty wait{{StepAction{StepAction::Wait{5, 1500}},
                                    StepAction{StepAction::Wait{5, 1000}},
                                    StepAction{StepAction::Wait{5, 500}}}};
    return wait;
}

// The client pairs follow the towns: 11 and 12 return to (26, 27), 14 and 15 to (27, 9). Within a
// pair, the first passes flag 0 with the fixed wait and the second flag 1 with the shrinking one.
StepAction gatherer_11(std::uint32_t s) {
    return gatherer(s, CellRect::from_size(20, 30, 20, 13), 0, {26, 27}, fixed_wait());
}
StepAction gatherer_12(std::uint32_t s) {
    return gatherer(s, CellRect::from_size(20, 20, 10, 10), 1, {26, 27}, shrinking_wait());
}
StepAction gatherer_14(std::uint32_t s) {
    return gatherer(s, CellRect::from_size(20, 0, 10, 25), 0, {27, 9}, fixed_wait());
}
StepAction gatherer_15(std::uint32_t s) {
    return gatherer(s, CellRect::from_size(20, 5, 15, 10), 1, {27, 9}, shrinking_wait());
}

// The gathering step leads to 15, which has no case and so becomes the Wait. That names 0, so
// targeting is set again before the next trip.
StepAction merchants(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetOnly{5, warship_classes, all_players}};
    case 5:
        return {StepAction::Gather{{}, CellRect::from_size(0, 0, 20, 30), 15, 7500, 1}};
    default:
        return {StepAction::Wait{0, 1500}};
    }
}

std::uint32_t draw_mod(Scene& scene, std::uint32_t m) {
    return draw_below(brain_of(scene).rng, m);
}

bool human_in_north_east(const Scene& scene) {
    return human_armed_within(scene, 40, 64, 0, 9);
}

// Keeps the raiders supplied through town 3, then sends them north-east if humans are there. They
// need three ships of classes 2 and 3 to go, and a fleet already in state 40 is left to finish.
void raider_turn(Scene& scene, const ClassCounts& h, std::uint32_t d) {
    if (h[2] + h[3] < d + 5) set_ship_request(scene, 3, d == 0 ? 2 : 3);
    if (!human_in_north_east(scene) || h[2] + h[3] < 3 || brain_of(scene).fleets[6].state == 40)
        return;
    // Each hero ship overwrites the area, so the last one listed is the target. The square is 5 by
    // 5 and is held at 0 on the left and top edges: a ship at (60, 1) gives columns 58 to 62 and
    // rows 0 to 4.
    for (Cell c : hero_ship_cells(scene, 64.0F)) {
        set_fleet_area(scene, 6,
                       CellRect::from_size(std::max(c.x - 2, 0), std::max(c.y - 2, 0), 5, 5));
        set_brain_fleet_state(scene, 6, 30);
    }
    // Without a hero ship to aim at, the raiders sweep the whole rectangle, unless an earlier hunt
    // still has them in state 30.
    if (brain_of(scene).fleets[6].state != 30) set_brain_fleet_state(scene, 6, 40);
}

void fleet_turn(Scene& scene, std::size_t i) {
    if (brain_of(scene).fleets.size() < fleet_count) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const std::uint32_t d = brain_difficulty(scene);
    // For the patrols that setup prepares, vars[0] is the number of ships wanted. In the
    // gatherers' fleets the same variable holds the trip length from trip_time, so their cases
    // must not use it as a count.
    const std::uint32_t wanted = brain_of(scene).fleets[i].vars[0];
    switch (i) {
    case 4:
        if (count_classes(h, {2, 3, 5, 6}) < wanted && ship_request_free(scene, 1)) {
            const std::uint32_t r = draw_mod(scene, d + 3);
            // These are stored values, one above the class: 6, 3 and 4 ask for classes 5, 2 and 3.
            // At difficulty 0 the draw stops at 2, so 4 is not reached; at difficulty 2 draws of 3
            // and 4 both give it.
            brain_of(scene).fleets[1].vars[2] = r == 0 ? 6 : r <= 2 ? 3 : 4;
        }
        break;
    case 5:
        // set_ship_request takes the class itself, without the extra one. Difficulty 0 draws 0 to
        // 2 and so asks for class 2, while difficulty 2 asks for class 3 in two draws out of five.
        if (h[2] + h[3] < wanted && ship_request_free(scene, 2))
            set_ship_request(scene, 2, draw_mod(scene, d + 3) < 3 ? 2 : 3);
        if (human_in_north_east(scene)) {
            // A fleet on patrol in 5 or 10 keeps its own triggers, and one in 40 is already on its
            // way. Another state, such as the attack in 20, is broken off for the north-east.
            const std::uint32_t state = brain_of(scene).fleets[5].state;
            if (state != 5 && state != 10 && state != 40) set_brain_fleet_state(scene, 5, 40);
        }
        break;
    case 6:
        raider_turn(scene, h, d);
        break;
    case 7:
        // Town 1 builds for fleet 4, but camp_target sends class 1 to the merchants.
        if (h[1] < 2) set_ship_request(scene, 1, 1);
        break;
    case 11:
    case 14:
        if (h[0] + h[1] == 0) set_ship_request(scene, i, d == 0 ? 0 : 1);
        break;
    case 12:
    case 15:
        if (h[1] == 0) set_ship_request(scene, i, 1);
        break;
    case 13:
        if (h[2] + h[3] < wanted && ship_request_free(scene, 13))
            set_ship_request(scene, 13, draw_mod(scene, d + 3) < 3 ? 5 : 2);
        break;
    case 16:
        if (count_classes(h, {2, 3, 4, 5}) < wanted && ship_request_free(scene, 16)) {
            const std::uint32_t r = draw_mod(scene, d + 3);
            constexpr std::array<std::uint32_t, 4> slots{6, 5, 3, 3};
            // The draw can reach 4 at difficulty 2, one past the four slots, so the size test
            // guards the read and gives 4 instead. The list holds 3 twice, which makes class 2 the
            // likeliest order there.
            brain_of(scene).fleets[16].vars[2] = r < slots.size() ? slots[r] : 4;
        }
        break;
    case 17:
        if (h[10] + h[11] < wanted && ship_request_free(scene, 17))
            brain_of(scene).fleets[17].vars[2] = draw_mod(scene, d + 3) < 2 ? 11 : 12;
        break;
    default:
        break;
    }
}

// Whether nothing standing covers (60, 4): every building there is a wreck.
bool north_east_open(const Scene& scene) {
    // A missing building counts as open, and several wrecks may lie on the cell, so the loop runs
    // on until it finds one that still stands. A building without combat data cannot be wrecked
    // and keeps the place closed.
    for (const Object& o : scene.objects) {
        if (!is_building_like(o)) continue;
        const auto type = building_type(o);
        // A building spreads right and down from its own cell. A type 50 at (59, 3) covers columns
        // 59 and 60 and rows 3 and 4, so it includes (60, 4); a one-cell building there does not.
        const std::int32_t size = type && (*type == 50 || *type == 51) ? 2 : 1;
        if (60 < o.cell.x || 60 >= o.cell.x + size || 4 < o.cell.y || 4 >= o.cell.y + size)
            continue;
        if (!o.combat || o.combat->hull > 0.0F) return false;
    }
    return true;
}

void first_hook(Scene& scene) {
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    if (!hook_clock_passes(scene)) return;
    // Fleet 0 just waits, so its variables hold the mission's marks: vars[0] counts lightning
    // strikes, and vars[1] records the eruption.
    Fleet& marks = brain_of(scene).fleets[0];
    const auto& delivered = scene.script.delivered;
    // One strike is queued on a pass, so the two fall on separate passes, first at (58, 5) and
    // then at (59, 4). At a count of 2 the test fails before the delivery list is searched.
    if (marks.vars[0] < 2 && std::find(delivered.begin(), delivered.end(), 16) != delivered.end()) {
        queue_lightning(scene, marks.vars[0] == 0 ? Cell{58, 5} : Cell{59, 4});
        ++marks.vars[0];
    }
    if (marks.vars[1] != 0 || !north_east_open(scene)) return;
    for (Cell place : {Cell{57, 4}, Cell{58, 5}, Cell{63, 4}})
        erupt_volcano_at(scene, place, 9);
    brain_of(scene).fleets[0].vars[1] = 1;
}

// The first armed object standing on the cell gets the treasure to hold.
void hold_at(Scene& scene, Cell cell, Treasure treasure) {
    // A building is matched by its own cell and not by others it covers, a ship by the cell of its
    // position. The holder is stored by id, and if nothing armed stands on the cell no treasure is
    // assigned.
    for (const Object& o : scene.objects) {
        if (!o.combat) continue;
        const bool on = is_building_like(o) ? o.cell == cell : position_cell(o) == cell;
        if (!on) continue;
        scene.script.held.push_back({o.id, treasure});
        return;
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    raise_human_levels(scene, 514, 2);
    ask_for_steps(scene, {{1, 2}}, {{0, 0}, {1, 0}});
    grant_script_levels(scene, {3 * 4 + 3}, false, {2, 3});
    // The test comes before the random draw and the placing of objects, so without a full brain
    // none of the goods, treasures or credits below are set up.
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    const std::uint32_t d = brain_difficulty(scene);
    // One draw decides which of two buildings holds the treasure. Both cells, (58, 29) and (56,
    // 33), are also listed in the first row of the step table.
    const bool north = (draw(brain_of(scene).rng) & 1U) != 0;
    hold_at(scene, north ? Cell{58, 29} : Cell{56, 33}, {9, 6, 0});
    const auto amber = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 400, CellRect::from_size(x, y, 1, 1), data, sprites);
    };
    const auto fish = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 401, CellRect::from_size(x, y, 5, 5), data, sprites);
    };
    if (d == 1) {
        amber(29, 12);
        amber(39, 22);
        fish(56, 23);
        drop_treasure_near(scene, {2, 0, 2000}, 1760.0F, 1248.0F, data, sprites);
    }
    if (d < 2) {
        amber(30, 40);
        amber(30, 28);
        fish(3, 25);
        place_leviathan_zone(scene, CellRect::from_size(10, 20, 5, 5), 0, data, sprites);
        drop_treasure_near(scene, {2, 0, 2500}, 2528.0F, 2592.0F, data, sprites);
        hold_at(scene, {26, 30}, {2, 0, 2500});
    }
    // Credit grows with difficulty: nothing at 0, 10000 and 8000 at 1, twice that at 2. The
    // factors are widened first, so the products are 64-bit.
    if (const auto owner = first_fleet_owner(scene, 8, 11))
        credit_purse(scene, *owner, std::int64_t{10000} * d, std::int64_t{8000} * d);
    Brain& brain = brain_of(scene);
    // vars[0] is the wanted strength, 4, 6 or 8 by difficulty, read by both muster and fleet_turn.
    // Left at 0, it would stop the requests and send the fleets straight to state 10. Fleet 6 is
    // absent because raider_turn works out its own number.
    for (std::size_t k : {4, 5, 16})
        brain.fleets[k].vars = {2 * d + 4, 4500, 0, 2};
    brain.fleets[13].vars = {d + 4, 4500, 0, 2};
    brain.fleets[17].vars = {3 * d + 5, 4500, 0, 2};
}

} // namespace

// The table is built on the first call and kept for the life of the program, so callers may hold
// on to the reference.
const MissionScript& miss010_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // A row's position is the fleet index used in yard_of, strength and fleet_turn, so rows
        // cannot be moved alone. The last two numbers are group and place: (1, 2), which setup
        // asks for, is row 10, the northern town.
        s.steps = {{{CellRect::from_size(5, 9, 1, 1), CellRect::from_size(11, 4, 1, 1),
                     CellRect::from_size(51, 19, 1, 1), CellRect::from_size(58, 29, 1, 1),
                     CellRect::from_size(56, 33, 1, 1)},
                    wait_step,
                    {},
                    0,
                    0},
                   {{CellRect::from_size(4, 6, 1, 1)}, town, {}, 0, 1},
                   {{CellRect::from_size(53, 30, 1, 1)}, town, {}, 0, 2},
                   {{CellRect::from_size(60, 32, 1, 1)}, town, {}, 0, 3},
                   {{CellRect::from_size(0, 0, 8, 4)}, patrol_4, {}, 0, 4},
                   {{}, patrol_5, {}, 0, 5},
                   {{}, raider, {}, 0, 6},
                   {{}, merchants, {}, 0, 7},
                   {{CellRect::from_size(23, 24, 1, 1)}, wait_step, {}, 1, 0},
                   {{CellRect::from_size(26, 30, 2, 2)}, town, {}, 1, 1},
                   {{CellRect::from_size(24, 14, 2, 2)}, town, {}, 1, 2},
                   {{}, gatherer_11, {}, 1, 3},
                   {{}, gatherer_12, {}, 1, 4},
                   {{}, patrol_13, {}, 1, 5},
                   {{}, gatherer_14, {}, 1, 6},
                   {{}, gatherer_15, {}, 1, 7},
                   {{CellRect::from_size(19, 6, 6, 6)}, patrol_16, {}, 1, 8},
                   {{}, patrol_17, {}, 1, 9},
                   {{}, hold_step_2, {}, 1, 10}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.first = first_hook;
        // These pairs name rows 0 and 8, both plain waiting steps, and repeat the second list that
        // setup gives to ask_for_steps.
        s.skip = {{0, 0}, {1, 0}};
        return s;
    }();
    return script;
}

} // namespace saltmarch
