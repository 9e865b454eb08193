// miss012: barbarians (4, 0) in the east with a settlement, guard,
// merchants and a raider; Persians (3, 3) in the north-west with a town,
// gatherers, a strike fleet that attacks while its side is rich, a hunter
// after human ships with heroes, a patrol and a spell caster; Persians
// (3, 2) in the south-west with a town, gatherers, two patrols, a raider
// that has spells cast on its ships and a spell caster.

#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/casters.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/missions/town_clients.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

using namespace missions;

// Runs twenty script fleets of three sides, each fleet a state machine whose step function maps a
// state number to an action and whose Decide methods return the next state. Positions in the steps
// table serve as fleet numbers: 0 to 3, 4 to 11 and 12 to 19 belong to one side each. The fleets
// work together through the brain, most visibly where the hunter writes an area and a state into
// fleet 7. The fleet_turn hook requests missing ships, releases fleets that have grown strong
// enough, and ends fleet 7's attack when its side's purse runs low.
constexpr std::size_t fleet_count = 20;

// Guards the fixed indices up to 19. Methods that reach into another fleet, such as hunt with
// fleet 7, return early when this fails.
bool whole(const Scene& scene) {
    return scene.script.brain && scene.script.brain->fleets.size() >= fleet_count;
}

// The settlement's own fleet, 0, is among the candidates here, next to the three other fleets of
// its side.
std::uint32_t settlement_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 0;
    return settlement_choose(scene, i, {0, 1, 2, 3});
}

StepAction settlement(std::uint32_t state) {
    return settlement_step(state, settlement_clients);
}

// Each town chooses only within its own side's block, 4 to 11 or 12 to 19. The same blocks are
// passed to record_side in setup as half-open ranges, 4 to 12 and 12 to 20.
std::uint32_t town_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 5;
    if (i == 4) return town_choose(scene, i, {4, 5, 6, 7, 8, 9, 10, 11});
    return town_choose(scene, i, {12, 13, 14, 15, 16, 17, 18, 19});
}

StepAction persian_town(std::uint32_t state) {
    return town_step(state, town_clients);
}

// Counts fighting classes against a limit: 2, 3 and 5 for the raider, fleet 3, and 2, 10 and 11
// for the other caller, fleet 17. The limits equal the sums of the ship targets in fleet_turn. For
// fleet 17 at the last difficulty figure these are 3 + 2 + 2 = 7.
bool fleet_ready(Scene& scene, std::size_t i) {
    const ClassCounts h = fleet_class_counts(scene, i);
    if (i == 3) return h[2] + h[3] + h[5] >= by_difficulty(scene, {3, 4, 4});
    return h[2] + h[10] + h[11] >= by_difficulty(scene, {5, 6, 7});
}

} // namespace

// Tells whether the side recorded under 9 can afford the strike: both goods must pass their limit,
// so 5000 amber with 4000 fish is enough, but 5000 with 3999 is not. No recorded side means not
// rich.
bool persian_side_rich(const Scene& scene) {
    const auto side = recorded_side(scene, 9);
    if (!side) return false;
    // A side that isn't human and has no purse entry counts as poor, and purse_of is not asked
    // about it.
    if (!scene.is_human(side) && !scene.sides.purses.contains(*side)) return false;
    const Purse purse = purse_of(scene, side);
    return purse.amber > 4999 && purse.fish > 3999;
}

namespace {

// Used as state 0 of both the raider and the hunter, so each return to 0 draws a new patrol time.
std::uint32_t patrol_time(Scene& scene, std::size_t i) {
    return draw_patrol_time(scene, i, {10, 8, 6});
}

// Sends the fleet on patrol at 6 or to its post at 105. The back_to_patrol helper in fleet_turn
// makes the same change later for a fleet that grows strong enough while at its post.
std::uint32_t ready_or_post(Scene& scene, std::size_t i) {
    return fleet_ready(scene, i) ? 6 : 105;
}

// Returns the first match in list order, which need not be the nearest. Without a human player or
// an armed object of theirs the result is empty.
std::optional<Cell> first_human_armed(const Scene& scene) {
    if (!scene.has_human()) return std::nullopt;
    for (const Object& o : scene.objects)
        if (o.owner == scene.human_side() && o.combat) return script_cell(o);
    return std::nullopt;
}

// Tries three kinds of target in order: armed humans in the strip along the north edge, then a
// human town, then any armed human object. Each one stores the area before returning 15, since
// state 15 attacks the fleet's own area. With no target the cycle starts again at 0.
std::uint32_t raid_target(Scene& scene, std::size_t i) {
    if (human_armed_within(scene, 37, 55, 0, 9)) {
        // The same strip in another form: a width of 19 from column 37 reaches column 55, and a
        // height of 10 from row 0 reaches row 9. Change both lines together.
        set_fleet_area(scene, i, CellRect::from_size(37, 0, 19, 10));
        return 15;
    }
    if (const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 56, 52))) {
        set_fleet_area(scene, i, *area);
        return 15;
    }
    if (const auto c = first_human_armed(scene)) {
        set_fleet_area(scene, i, cells_around(scene, *c, 2, 5));
        return 15;
    }
    return 0;
}

// Runs from the timer at 0 over the readiness test at 5 to the patrol at 6, then to the target
// choice at 10 and the attack at 15. A weak fleet waits at 105 for fleet_turn to release it.
StepAction raider(std::uint32_t state) {
    const Triggers near{human_in(CellRect::from_size(43, 21, 13, 19), 20),
                        attacked_by_human(375, 30)};
    switch (state) {
    case 0:
        return {StepAction::Decide{patrol_time}};
    case 5:
        return {StepAction::Decide{ready_or_post}};
    case 6:
        return {StepAction::Patrol{{{51, 14, 500}, {53, 20, 750}},
                                   {human_in(CellRect::from_size(43, 21, 13, 19), 20),
                                    human_in(CellRect::from_size(45, 11, 11, 10), 20),
                                    attacked_by_human(375, 30)},
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{raid_target}};
    case 15:
        // Humans near the settlement break off the raid in favour of state 20, and
        // ships_at_most(3, 0) points a worn-down fleet back to the start.
        return attack_own_area(
            {human_in(CellRect::from_size(43, 21, 13, 19), 20), ships_at_most(3, 0)}, 3000, 0);
    case 20:
        return attack_own_area({}, 1500, 0);
    case 105:
        // The post watches only the rectangle around the settlement and direct attacks. The
        // rectangle further north, starting at (45, 11), is watched on patrol alone.
        return {StepAction::MoveTo{near, 54, 26, 0, 0, 2, 0}};
    default:
        return attack_last(250);
    }
}

// The two rectangles name different states, 20 and 40, but strike treats both in the same way.
Triggers strike_watch() {
    return {human_in(CellRect::from_size(8, 5, 16, 15), 20),
            human_in(CellRect::from_size(10, 0, 14, 6), 40)};
}

// Reached through state 25, which the hunter sets on this fleet along with an area to attack. A
// poor side sends the fleet home to 0 and the chance is dropped.
std::uint32_t rich_or_home(Scene& scene, std::size_t) {
    return persian_side_rich(scene) ? 26 : 0;
}

// The patrol at 5 has no trigger for an attack far from home; that order comes from outside, when
// hunt sets state 25. State 30, named by the attack trigger, has no case and falls to the default.
StepAction strike(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5: {
        Triggers t = strike_watch();
        t.push_back(attacked_by_human(375, 30));
        return {StepAction::Patrol{{{8, 13, 1500}, {15, 7, 1500}}, t, 2, 0, 0, 0}};
    }
    case 20:
    case 40:
        return attack_own_area({}, 1500, 0);
    case 25:
        return {StepAction::Decide{rich_or_home}};
    // Lasts only while the side stays rich, because fleet_turn checks the purse each time it
    // handles this fleet and puts it back to 0 once the limits are missed.
    case 26: {
        Triggers t = strike_watch();
        t.push_back(ships_at_most(3, 0));
        return attack_own_area(t, 4500, 0);
    }
    case 35:
        return {StepAction::Decide{keep_state}};
    default:
        return attack_last(375);
    }
}

// Looks for human ships of kind 2 that carry someone hunted and goes after them itself. Without
// such prey it hands fleet 7 an area and a state, while the hunter returns to 0 and draws a new
// patrol time.
std::uint32_t hunt(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 0;
    std::optional<Cell> prey;
    // The loop doesn't stop at a match, so the last ship in the list wins, unlike in
    // first_human_armed.
    if (scene.has_human())
        for (const Object& o : scene.objects)
            if (o.owner == scene.human_side() && o.ship && o.ship->kind == 2 && carries_hunted(o))
                prey = script_cell(o);
    if (prey) {
        set_fleet_area(scene, i, cells_around(scene, *prey, 2, 5));
        return 35;
    }
    // Columns 35 to 49 and rows 0 to 8 match the area below, 15 wide and 9 high. State 25 makes
    // fleet 7 check its purse before it sails.
    if (human_armed_within(scene, 35, 49, 0, 8)) {
        set_fleet_area(scene, 7, CellRect::from_size(35, 0, 15, 9));
        set_brain_fleet_state(scene, 7, 25);
        return 0;
    }
    if (const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 50, 72))) {
        // The area is written before the state, so fleet 7 already has its place when the new
        // state is read.
        set_fleet_area(scene, 7, *area);
        set_brain_fleet_state(scene, 7, 35);
    }
    return 0;
}

// State 35 here is the hunter's own attack on the prey found by hunt; it is unrelated to state 35
// of strike, as state numbers mean something only within one step function.
StepAction hunter(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{patrol_time}};
    case 5:
        return {StepAction::Patrol{{{26, 11, 1500}, {34, 19, 1500}, {25, 20, 1500}, {34, 19, 1500}},
                                   {human_in(CellRect::from_size(8, 5, 16, 15), 20),
                                    human_in(CellRect::from_size(24, 8, 9, 4), 20),
                                    human_in(CellRect::from_size(24, 12, 14, 15), 20),
                                    human_in(CellRect::from_size(38, 15, 6, 10), 20),
                                    attacked_by_human(375, 30)},
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{hunt}};
    case 20:
        return attack_own_area({}, 1500, 0);
    case 35:
        return attack_own_area(
            {human_in(CellRect::from_size(8, 5, 16, 15), 20), ships_at_most(3, 0)}, 4500, 0);
    default:
        // Written out in full so that both following states are previous_state: after striking
        // back, the hunter resumes what it was doing instead of starting over at 0.
        return {StepAction::Attack{
            ZoneTarget::LastArea, {}, nullptr, {}, previous_state, previous_state, 375}};
    }
}

// Only the rectangle around the town names state 20, where spells are cast. The two outer
// rectangles and direct attacks name 30, which the default case answers with a plain attack.
Triggers spell_raider_watch() {
    return {human_in(CellRect::from_size(0, 40, 19, 12), 20),
            human_in(CellRect::from_size(1, 34, 21, 7), 30),
            human_in(CellRect::from_size(19, 39, 6, 13), 30), attacked_by_human(375, 30)};
}

// State 20 is a decision here and not an attack as in raider, strike and hunter: the spells come
// first, and the attack on the fleet's own area stands in 25.
StepAction spell_raider(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{spell_raider_start}};
    case 5:
        return {StepAction::Decide{ready_or_post}};
    case 6:
        return {StepAction::Patrol{{{3, 37, 1500}, {12, 37, 1500}, {20, 39, 1500}, {20, 48, 1500}},
                                   spell_raider_watch(),
                                   2,
                                   0,
                                   0,
                                   previous_state}};
    case 20:
        return {StepAction::Decide{spell_raider_cast}};
    case 25:
        return attack_own_area({}, 1500, 0);
    case 105:
        return {StepAction::MoveTo{spell_raider_watch(), 8, 46, 0, 0, 2, 0}};
    default:
        return attack_last(375);
    }
}

// Requests the ships each fleet lacks, judged by counts taken once at the top. Fleets without a
// case, such as the settlement and the towns, need nothing here.
void fleet_turn(Scene& scene, std::size_t i) {
    if (!whole(scene)) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const auto ask = [&](bool short_of, std::uint32_t ship_class) {
        if (short_of) set_ship_request(scene, i, ship_class);
    };
    // Moves a fleet from its post at 105 to the patrol at 6 once it is strong enough. Other states
    // are left alone, so a fleet that is fighting isn't pulled away.
    const auto back_to_patrol = [&] {
        if (brain_of(scene).fleets[i].state == 105 && fleet_ready(scene, i))
            set_brain_fleet_state(scene, i, 6);
    };
    switch (i) {
    case 1:
        ask(h[2] < 2, 2);
        ask(h[3] < by_difficulty(scene, {1, 1, 2}), 3);
        break;
    // The targets add up to 3, 4 and 4, just what fleet_ready asks of fleet 3. Class 3 counts
    // there too but is not requested here.
    case 3:
        ask(h[2] < 2, 2);
        ask(h[5] < by_difficulty(scene, {1, 2, 2}), 5);
        back_to_patrol();
        break;
    case 5:
    case 6:
    case 13:
    case 14:
        ask(h[1] < 2, 1);
        break;
    case 7:
        ask(h[2] < 2, 2);
        ask(h[10] < by_difficulty(scene, {1, 1, 2}), 10);
        ask(h[11] < by_difficulty(scene, {1, 2, 2}), 11);
        // Calls off the attack when the purse falls below the limits that allowed it. Only state
        // 26 is checked, so defence in 20 or 40 goes on whatever the side owns.
        if (brain_of(scene).fleets[7].state == 26 && !persian_side_rich(scene))
            set_brain_fleet_state(scene, 7, 0);
        break;
    case 8:
        // A target of 0 at the first difficulty figure means class 2 is not requested at all,
        // since a count can't fall below zero.
        ask(h[2] < by_difficulty(scene, {0, 1, 2}), 2);
        ask(h[11] < 2, 11);
        ask(h[10] < 2, 10);
        break;
    case 10:
        // The second number is the side's key from record_side, 9 here and 18 for the other
        // caster.
        run_spell_caster(scene, 10, 9);
        break;
    case 11:
        ask(h[3] < 2, 3);
        ask(h[10] < by_difficulty(scene, {1, 2, 2}), 10);
        ask(h[11] < by_difficulty(scene, {1, 1, 2}), 11);
        break;
    case 15:
        ask(h[2] < by_difficulty(scene, {2, 3, 3}), 2);
        ask(h[10] < by_difficulty(scene, {1, 2, 2}), 10);
        ask(h[11] < by_difficulty(scene, {1, 2, 3}), 11);
        break;
    case 16:
        ask(h[3] < 2, 3);
        ask(h[11] < by_difficulty(scene, {0, 1, 2}), 11);
        ask(h[10] < 2, 10);
        break;
    // The three targets add up to 5, 6 and 7, the limits fleet_ready uses for this fleet, so
    // filling the requests is what releases it.
    case 17:
        ask(h[2] < 3, 2);
        ask(h[11] < by_difficulty(scene, {1, 2, 2}), 11);
        ask(h[10] < by_difficulty(scene, {1, 1, 2}), 10);
        back_to_patrol();
        break;
    case 19:
        run_spell_caster(scene, 19, 18);
        break;
    default:
        break;
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Sides are written as first number times 4 plus second: (3, 3) becomes 15 and (3, 2) becomes
    // 14.
    grant_script_levels(scene, {3 * 4 + 3, 3 * 4 + 2}, true, {2, 3});
    for (const CellRect& rect : {CellRect::from_size(40, 0, 1, 1), CellRect::from_size(45, 0, 1, 1),
                                 CellRect::from_size(53, 0, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(52, 5, 2, 2), data, sprites);
    // The objects above are placed in any case; the lines below index fleets up to 12 directly and
    // need the full set.
    if (!whole(scene)) return;
    // The third numbers, 9 and 18, are the keys used for later lookups. persian_side_rich reads
    // the side stored under 9, so changing that key here would make it judge the wrong side or
    // none.
    record_side(scene, 4, 12, 9, {10000, 15000, 25000}, {8000, 10000, 15000});
    record_side(scene, 12, 20, 18, {15000, 15000, 25000}, {10000, 10000, 15000});
    Brain& brain = brain_of(scene);
    // The settlement and the two towns start without a chosen client.
    for (std::size_t k : {0, 4, 12})
        brain.fleets[k].vars[3] = no_client;
    brain.fleets[3].vars[3] = 2;
    brain.fleets[7].vars[3] = 1;
    brain.fleets[8].vars[3] = 1;
}

} // namespace

// The table is built on the first call and shared by all later ones. Unlike miss011, this script
// sets no last hook.
const MissionScript& miss012_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // A row's position is its fleet number, on which the switch in fleet_turn, the client
        // lists and setup all depend. The last two numbers give the group and the place within it,
        // so the place starts again at 0 in rows 4 and 12, where a new side begins.
        s.steps = {{{CellRect::from_size(50, 32, 1, 1)}, settlement, {}, 0, 0},
                   {{CellRect::from_size(50, 27, 2, 2)},
                    guard_steps({CellRect::from_size(43, 21, 13, 19), {50, 28}}),
                    {},
                    0,
                    1},
                   {{CellRect::from_size(48, 31, 1, 1)},
                    merchant_steps({CellRect::from_size(45, 18, 11, 19),
                                    1,
                                    CellRect::from_size(45, 18, 11, 19),
                                    0,
                                    {47, 33},
                                    3000}),
                    {},
                    0,
                    2},
                   {{CellRect::from_size(53, 26, 3, 3)}, raider, {}, 0, 3},
                   {{CellRect::from_size(15, 12, 2, 2)}, persian_town, {}, 1, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(8, 5, 16, 15), 0, 4500, {10, 16}, 1500}),
                    {},
                    1,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(8, 5, 16, 15), 1, 4500, {10, 16}, 1500}),
                    {},
                    1,
                    2},
                   {{CellRect::from_size(10, 10, 3, 3)}, strike, {}, 1, 3},
                   {{CellRect::from_size(22, 12, 2, 2)}, hunter, {}, 1, 4},
                   {{}, hold_step_0, {}, 1, 5},
                   {{}, caster_step, {}, 1, 6},
                   {{CellRect::from_size(19, 15, 2, 2)},
                    patrol_steps({{{16, 19, 1500}, {20, 15, 1500}},
                                  {human_in(CellRect::from_size(8, 5, 16, 15), 20),
                                   attacked_by_human(375, 30)},
                                  0}),
                    {},
                    1,
                    7},
                   {{CellRect::from_size(4, 50, 2, 2)}, persian_town, {}, 2, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(0, 41, 15, 11), 0, 6000, {0, 50}, 3000}),
                    {},
                    2,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(0, 41, 15, 11), 1, 6000, {0, 50}, 3000}),
                    {},
                    2,
                    2},
                   {{CellRect::from_size(1, 46, 2, 2)},
                    patrol_steps({{{1, 42, 1500}, {6, 45, 1500}},
                                  {human_in(CellRect::from_size(0, 40, 19, 12), 20),
                                   attacked_by_human(375, 30)},
                                  10}),
                    {},
                    2,
                    3},
                   {{CellRect::from_size(10, 49, 3, 2)},
                    patrol_steps({{{9, 43, 1500}, {14, 46, 1500}, {11, 50, 1500}},
                                  {human_in(CellRect::from_size(0, 40, 19, 12), 20),
                                   attacked_by_human(375, 30)},
                                  10}),
                    {},
                    2,
                    4},
                   {{}, spell_raider, {}, 2, 5},
                   {{}, hold_step_0, {}, 2, 6},
                   {{}, caster_step, {}, 2, 7}};
        s.setup = setup;
        s.turn = fleet_turn;
        return s;
    }();
    return script;
}

} // namespace saltmarch
