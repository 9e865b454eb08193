// miss013: barbarians (4, 0) in the north-west with a settlement, guard,
// merchants and a raider; Persians (3, 3) in the west with a town,
// gatherers, a strike fleet, a hunter after human ships with heroes that
// tells the strike fleet where to go through the town's mailbox, and a spell
// caster; Persians (3, 2) in the south with a town, gatherers, a patrol, a
// raider that answers human ships entering the south, a raider that has
// spells cast on its ships and a spell caster.

#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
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

// Fleet numbers in this code are positions in the steps table of miss013_script: 0 to 3 are the
// barbarians, 4 to 10 the western Persians, 11 to 18 the southern ones. Inserting or moving a row
// there shifts the constants and indices used here.
constexpr std::size_t fleet_count = 19;
// The town of group 1 keeps the hunter's choice for the strike fleet.
constexpr std::size_t mailbox_fleet = 4;
// The town of group 2 keeps whether the south alarm has fired.
constexpr std::size_t alarm_fleet = 11;

// Guards the fixed fleet indices. They run up to 18, so a brain with fewer than 19 fleets is
// treated like no brain at all, and callers fall back to a default.
bool whole(const Scene& scene) {
    return scene.script.brain && scene.script.brain->fleets.size() >= fleet_count;
}

// Writes to the town's slot without testing whole, so the caller must have done so, as hunt does
// on entry.
void post_mailbox(Scene& scene, const CellRect& rect) {
    brain_of(scene).fleets[mailbox_fleet].vars[1] = miss013_pack_mailbox(rect);
}

// The settlement chooses among its own group, itself included. A brain that is not whole yields 0
// without a choice being made.
std::uint32_t settlement_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 0;
    return settlement_choose(scene, i, {0, 1, 2, 3});
}

StepAction settlement(std::uint32_t state) {
    return settlement_step(state, settlement_clients);
}

// Serves both Persian towns: fleet 4 chooses among 4 to 10, and any other index is taken as the
// southern town with 11 to 18. A town step added for a third group would therefore get the
// southern list.
std::uint32_t town_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 5;
    if (i == 4) return town_choose(scene, i, {4, 5, 6, 7, 8, 9, 10});
    return town_choose(scene, i, {11, 12, 13, 14, 15, 16, 17, 18});
}

StepAction persian_town(std::uint32_t state) {
    return town_step(state, town_clients);
}

// The thresholds equal the sums fleet_turn asks for, so a fleet is ready once its requests are
// filled. Fleet 15 at the first difficulty wants 0 of class 4, 2 of class 11 and 3 of class 10,
// which makes 5; at the last it wants 2 + 2 + 3 = 7. Raising a threshold without raising the
// requests could keep the fleet waiting in state 105.
bool fleet_ready(Scene& scene, std::size_t i) {
    const ClassCounts h = fleet_class_counts(scene, i);
    if (i == 3) return h[2] + h[3] + h[5] >= 3;
    if (i == 15) return h[2] + h[4] + h[10] + h[11] >= by_difficulty(scene, {5, 6, 7});
    return h[2] + h[10] + h[11] >= by_difficulty(scene, {5, 5, 6});
}

// Turns a trigger into a plain restart, since a trigger names a state and state 21 of the hunter
// has no other work than to go back to 0.
std::uint32_t to_zero(Scene&, std::size_t) {
    return 0;
}

std::uint32_t raider_start(Scene& scene, std::size_t i) {
    return draw_patrol_time(scene, i, {9, 7, 5});
}

// Also used by the south raider, so both step functions must keep 6 as the patrol and 105 as the
// waiting post. A fleet left in 105 is moved to 6 by fleet_turn when it becomes ready.
std::uint32_t raider_ready(Scene& scene, std::size_t i) {
    return fleet_ready(scene, i) ? 6 : 105;
}

// Armed humans in the north-eastern corner come first, then a human town anywhere in the 50 by 72
// cells. The area must be set before 15 is returned, because state 15 attacks the fleet's own
// area. With no target, 0 starts the cycle again.
std::uint32_t raid_target(Scene& scene, std::size_t i) {
    if (human_armed_within(scene, 35, 49, 0, 8)) {
        // The same cells as the test above: x from 35 to 35 + 15 - 1 = 49, y from 0 to 0 + 9 - 1 =
        // 8. Change both together.
        set_fleet_area(scene, i, CellRect::from_size(35, 0, 15, 9));
        return 15;
    }
    if (const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 50, 72))) {
        set_fleet_area(scene, i, *area);
        return 15;
    }
    return 0;
}

// A full raider patrols in 6, chooses a target in 10 and attacks in 15, then returns to 0. Human
// ships near home divert it to 20. State 30, named by the attacked trigger, has no case of its own
// and lands in the default.
StepAction raider(std::uint32_t state) {
    const Triggers home{human_in(CellRect::from_size(1, 1, 9, 7), 20), attacked_by_human(375, 30)};
    switch (state) {
    case 0:
        return {StepAction::Decide{raider_start}};
    case 5:
        return {StepAction::Decide{raider_ready}};
    case 6:
        return {StepAction::Patrol{{{5, 11, 500}, {14, 9, 750}},
                                   {human_in(CellRect::from_size(1, 1, 9, 7), 20),
                                    human_in(CellRect::from_size(3, 5, 19, 10), 20),
                                    attacked_by_human(375, 30)},
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{raid_target}};
    // The raid also ends, back at 0, when three ships or fewer are left, so the fleet passes the
    // readiness check again before another raid.
    case 15:
        return attack_own_area({human_in(CellRect::from_size(1, 1, 9, 7), 20), ships_at_most(3, 0)},
                               6000, 0);
    case 20:
        return attack_own_area({}, 1500, 0);
    // The waiting post at (6, 1) lies inside the home box, and the home triggers stay active while
    // the fleet is short of ships.
    case 105:
        return {StepAction::MoveTo{home, 6, 1, 0, 0, 2, 0}};
    default:
        return attack_last(250);
    }
}

// The four boxes before the western town both fleets of group 1 watch.
Triggers west_watch() {
    // All four boxes lead to state 20, so a step function using this list needs a case for it. The
    // list is returned by value, and callers append their own triggers to their copy.
    return {human_in(CellRect::from_size(7, 18, 6, 6), 20),
            human_in(CellRect::from_size(13, 18, 6, 6), 20),
            human_in(CellRect::from_size(18, 20, 6, 6), 20),
            human_in(CellRect::from_size(18, 26, 7, 5), 20)};
}

// Wealth is tested before the mailbox is read, so a poor side goes back to 0 and its fleet's area
// stays as it was. An all-zero mailbox unpacks to an empty area at (0, 0).
std::uint32_t strike_on_mailbox(Scene& scene, std::size_t i) {
    if (!persian_side_rich(scene)) return 0;
    set_fleet_area(scene, i, miss013_unpack_mailbox(brain_of(scene).fleets[mailbox_fleet].vars[1]));
    return 36;
}

// Left alone, the fleet circles between 0 and 5. No step here leads to 25 or 35: hunt puts the
// fleet there from outside, which makes those two numbers a contract between the two functions.
StepAction strike(std::uint32_t state) {
    Triggers watch = west_watch();
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        watch.push_back(attacked_by_human(375, 30));
        return {StepAction::MoveTo{std::move(watch), 22, 25, 0, 0, 2, 750}};
    case 20:
        return attack_own_area({}, 1500, 0);
    // An approach leg: the fleet first sails to (42, 21), south of the north-eastern box, and only
    // then decides in 35.
    case 25:
        watch.push_back(attacked_by_human(375, 30));
        return {StepAction::MoveTo{std::move(watch), 42, 21, 35, 35, 2, 750}};
    // The mailbox is read here and not when the order was given, so a choice the hunter posts
    // during the approach replaces the earlier one.
    case 35:
        return {StepAction::Decide{strike_on_mailbox}};
    // The attack has a number of its own so that fleet_turn can recognise it and call the fleet
    // back when the side is no longer rich.
    case 36:
        watch.push_back(ships_at_most(3, 0));
        return attack_own_area(watch, 4500, 0);
    default:
        return attack_last(375);
    }
}

std::uint32_t hunter_start(Scene& scene, std::size_t i) {
    return draw_patrol_time(scene, i, {11, 8, 7});
}

// Chooses for two fleets: the return value is the hunter's next state, while the strike fleet is
// steered through the mailbox and a forced state. A hunted ship comes first, then armed humans in
// the north-eastern corner, then a human town.
std::uint32_t hunt(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 0;
    // The loop has no break, so of several matching ships the last in object order becomes the
    // prey. south_raid_target, by contrast, stops at the first.
    std::optional<Cell> prey;
    if (scene.has_human())
        for (const Object& o : scene.objects)
            if (o.owner == scene.human_side() && o.ship && o.ship->kind == 2 && carries_hunted(o))
                prey = script_cell(o);
    if (prey) {
        // A box of 5 by 5 cells, two to each side of the prey: a ship at (20, 30) gives x 18 to 22
        // and y 28 to 32.
        const CellRect box = cells_around(scene, *prey, 2, 5);
        post_mailbox(scene, box);
        // One random bit decides. On an even draw the hunter goes itself and the prey's box stays
        // in the mailbox; on an odd draw control falls through and the next post replaces that
        // box.
        if ((draw(brain_of(scene).rng) & 1U) == 0) {
            set_fleet_area(scene, i, box);
            return 35;
        }
    }
    // Posted before the test, so the corner remains the mailbox's content when neither branch
    // below finds anything.
    post_mailbox(scene, CellRect::from_size(35, 0, 15, 9));
    if (human_armed_within(scene, 35, 49, 0, 8)) {
        // State 25 takes the strike fleet through its approach leg, while a town target below
        // enters 35 directly. In both cases the mailbox is already written, which the decision in
        // 35 relies on.
        set_brain_fleet_state(scene, 7, 25);
        return 0;
    }
    if (const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 50, 72))) {
        post_mailbox(scene, *area);
        set_brain_fleet_state(scene, 7, 35);
    }
    return 0;
}

StepAction hunter(std::uint32_t state) {
    Triggers watch = west_watch();
    switch (state) {
    case 0:
        return {StepAction::Decide{hunter_start}};
    case 5:
        // Beyond the shared boxes, the patrol restarts through 21 for human ships at the western
        // edge and turns to 22 for those in the wide strip x 4 to 25, y 17 to 23.
        watch.insert(watch.end(),
                     {human_in(CellRect::from_size(0, 18, 8, 8), 21),
                      human_in(CellRect::from_size(4, 17, 22, 7), 22), attacked_by_human(375, 30)});
        // Three places make four stops: (13, 20) is passed on the way out and again on the way
        // back, so the fleet sweeps a line and does not cut a corner.
        return {StepAction::Patrol{{{2, 21, 1500}, {13, 20, 1500}, {20, 21, 1500}, {13, 20, 1500}},
                                   std::move(watch),
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{hunt}};
    case 20:
        return attack_own_area({}, 1500, 0);
    case 21:
        return {StepAction::Decide{to_zero}};
    // Attacks a fixed rectangle, x 20 to 37 and y 7 to 12, and leaves the fleet's own area
    // unchanged.
    case 22:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(20, 7, 18, 6), nullptr, {}, 0, 0, 1500}};
    case 35:
        watch.push_back(ships_at_most(3, 0));
        return attack_own_area(watch, 4500, 0);
    default:
        return {StepAction::Attack{
            ZoneTarget::LastArea, {}, nullptr, {}, previous_state, previous_state, 375}};
    }
}

// The three boxes of the southern sea every fleet of group 2 watches.
Triggers south_watch() {
    // As in the west, each box leads to state 20, which all three southern step functions handle.
    return {human_in(CellRect::from_size(35, 52, 15, 5), 20),
            human_in(CellRect::from_size(35, 57, 8, 7), 20),
            human_in(CellRect::from_size(35, 64, 15, 6), 20)};
}

// Reached from the start decisions of fleets 14 and 15, so a brain that runs them also has fleet
// 11.
void rearm_alarm(Scene& scene) {
    brain_of(scene).fleets[alarm_fleet].vars[0] = 0;
}

std::uint32_t south_patrol_start(Scene& scene, std::size_t i) {
    rearm_alarm(scene);
    return draw_patrol_time(scene, i, {12, 10, 10});
}

StepAction south_patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{south_patrol_start}};
    case 5: {
        Triggers watch = south_watch();
        watch.push_back(attacked_by_human(375, 30));
        // Both end states are 0, so this fleet has no raid of its own: it patrols, starts over and
        // thereby rearms the alarm on each round.
        return {StepAction::Patrol{{{39, 55, 1500}, {38, 59, 1500}, {39, 65, 1500}, {38, 59, 1500}},
                                   std::move(watch),
                                   2,
                                   0,
                                   0,
                                   previous_state}};
    }
    case 20:
        return attack_own_area({}, 1500, 0);
    default:
        return attack_last(375);
    }
}

std::uint32_t south_raider_start(Scene& scene, std::size_t i) {
    rearm_alarm(scene);
    return draw_patrol_time(scene, i, {10, 8, 6});
}

// Unlike hunt, this looks at ships with any heroes aboard and considers just the first one in
// object order. If that ship is passed over, the raid falls back to armed humans in the middle
// rows.
std::uint32_t south_raid_target(Scene& scene, std::size_t i) {
    if (scene.has_human())
        for (const Object& o : scene.objects) {
            if (o.owner != scene.human_side() || !o.ship || o.ship->kind != 2 ||
                o.ship->heroes.empty())
                continue;
            const Cell c = script_cell(o);
            set_fleet_area(scene, i, cells_around(scene, c, 2, 5));
            // The row is tested first, so a ship north of row 45 costs no random draw. A ship at
            // (20, 44) is passed over outright; one at (20, 45) is taken on an even draw.
            if (c.y >= 45 && (draw(brain_of(scene).rng) & 1U) == 0) return 25;
            break;
        }
    // Overwrites the box set around the ship. These are x 0 to 49 and y 35 to 52, the same cells
    // the next line tests.
    set_fleet_area(scene, i, CellRect::from_size(0, 35, 50, 18));
    return human_armed_within(scene, 0, 49, 35, 52) ? 25 : 0;
}

// The two added boxes lead to 30, which has no case in south_raider and so falls to the short
// attack of the default, while the shared boxes lead to 20.
Triggers south_raider_watch() {
    Triggers watch = south_watch();
    watch.insert(watch.end(),
                 {human_in(CellRect::from_size(14, 49, 24, 14), 30),
                  human_in(CellRect::from_size(37, 41, 9, 8), 30), attacked_by_human(375, 30)});
    return watch;
}

StepAction south_raider(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{south_raider_start}};
    case 5:
        return {StepAction::Decide{raider_ready}};
    case 6:
        return {StepAction::Patrol{{{16, 50, 1500}, {27, 47, 1500}, {44, 47, 1500}, {27, 47, 1500}},
                                   south_raider_watch(),
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{south_raid_target}};
    // State 55 is entered from south_alarm, which sets the area beforehand. It shares the attack
    // of 20 but keeps a separate number.
    case 20:
    case 55:
        return attack_own_area({}, 1500, 0);
    case 25: {
        Triggers watch = south_watch();
        watch.push_back(ships_at_most(3, 0));
        return attack_own_area(watch, 4500, 0);
    }
    case 105:
        return {StepAction::MoveTo{south_raider_watch(), 46, 53, 0, 0, 2, 0}};
    default:
        return attack_last(375);
    }
}

Triggers spell_raider_watch() {
    Triggers watch = south_watch();
    watch.insert(watch.end(),
                 {human_in(CellRect::from_size(24, 58, 13, 14), 20), attacked_by_human(375, 30)});
    return watch;
}

// Returns 8 where raider_ready returns 6, because 6 is the watch state in spell_raider. fleet_turn
// uses the same 8 when it releases the fleet from 105.
std::uint32_t spell_raider_ready(Scene& scene, std::size_t i) {
    return fleet_ready(scene, i) ? 8 : 105;
}

StepAction spell_raider(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{spell_raider_start}};
    case 5:
        return {StepAction::Decide{spell_raider_ready}};
    case 6:
        return {StepAction::Watch{spell_raider_watch(), 0, 750}};
    case 8:
        return {StepAction::Patrol{{{26, 68, 1500}, {30, 60, 1500}, {31, 69, 1500}, {30, 60, 1500}},
                                   spell_raider_watch(),
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{spell_raider_cast}};
    case 20:
    case 55:
        return attack_own_area({}, 1500, 0);
    // Attacks a fixed rectangle at the western edge, x 0 to 7 and y 55 to 62, where the south
    // raider's state 25 uses the fleet's own area.
    case 25: {
        Triggers watch = south_watch();
        watch.push_back(ships_at_most(3, 0));
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(0, 55, 8, 8), nullptr,
                                   std::move(watch), 0, 0, 4500}};
    }
    // After reaching the post the fleet goes on to 6, keeps watch there and returns to 0.
    // fleet_turn's release applies while the state is still 105; later the fleet gets its next
    // chance through the readiness decision in 5.
    case 105:
        return {StepAction::MoveTo{spell_raider_watch(), 47, 67, 6, 6, 2, 0}};
    default:
        return attack_last(375);
    }
}

// The first human ship in object order, when it sails the southern rows,
// sends the south raider and the spelled raider against the 7 × 7 cells
// around it, once until either southern patrol starts over.
void south_alarm(Scene& scene) {
    if (!scene.has_human()) return;
    const Object* first = nullptr;
    for (const Object& o : scene.objects)
        if (o.owner == scene.human_side() && o.ship) {
            first = &o;
            break;
        }
    if (first == nullptr) return;
    const Cell c = script_cell(*first);
    // Just the first ship is judged: if it is outside rows 38 to 54, a second ship inside them
    // raises no alarm. A nonzero flag means the alarm has already fired.
    if (c.y < 38 || c.y > 54 || brain_of(scene).fleets[alarm_fleet].vars[0] != 0) return;
    const CellRect around = cells_around(scene, c, 3, 7);
    // The area goes in before the state, since 55 attacks the fleet's own area. The order
    // overrides whatever the fleets were doing, even waiting in 105 for more ships.
    for (std::size_t f : {15, 16}) {
        set_fleet_area(scene, f, around);
        set_brain_fleet_state(scene, f, 55);
    }
    // Without this mark each later turn of fleet 14 would give the order again while the ship
    // stays in those rows.
    brain_of(scene).fleets[alarm_fleet].vars[0] = 1;
}

// Handles one fleet per call: it requests ships of the classes the fleet lacks, and for some
// fleets forces a state change the steps cannot make themselves. A wanted number of 0 switches
// that request off, as no count is below 0.
void fleet_turn(Scene& scene, std::size_t i) {
    if (!whole(scene)) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const auto ask = [&](bool short_of, std::uint32_t ship_class) {
        if (short_of) set_ship_request(scene, i, ship_class);
    };
    const auto in_post = [&] { return brain_of(scene).fleets[i].state == 105; };
    switch (i) {
    case 1:
        ask(h[2] < by_difficulty(scene, {1, 1, 2}), 2);
        ask(h[3] < 1, 3);
        break;
    case 3:
        ask(h[2] < 2, 2);
        ask(h[5] < 1, 5);
        if (in_post() && fleet_ready(scene, 3)) set_brain_fleet_state(scene, 3, 6);
        break;
    case 5:
    case 6:
    case 12:
    case 13:
        ask(h[1] < 2, 1);
        break;
    case 7:
        ask(h[2] < by_difficulty(scene, {1, 2, 2}), 2);
        ask(h[10] < by_difficulty(scene, {1, 1, 2}), 10);
        ask(h[3] < by_difficulty(scene, {2, 1, 2}), 3);
        ask(h[11] < by_difficulty(scene, {2, 1, 2}), 11);
        // Covers the attack already under way; state 35 makes the same wealth test before an
        // attack begins.
        if (brain_of(scene).fleets[7].state == 36 && !persian_side_rich(scene))
            set_brain_fleet_state(scene, 7, 0);
        break;
    // The hunter shares the south raider's wish list but has no waiting post, hence the extra test
    // for 15 before the release.
    case 8:
    case 15:
        ask(h[4] < by_difficulty(scene, {0, 1, 2}), 4);
        ask(h[11] < 2, 11);
        ask(h[10] < 3, 10);
        if (i == 15 && in_post() && fleet_ready(scene, 15)) set_brain_fleet_state(scene, 15, 6);
        break;
    case 10:
        run_spell_caster(scene, 10, 9);
        break;
    case 14:
        ask(h[2] < 2, 2);
        ask(h[3] < 3, 3);
        ask(h[10] < by_difficulty(scene, {0, 1, 1}), 10);
        ask(h[11] < by_difficulty(scene, {0, 0, 1}), 11);
        // Runs in the turn of fleet 14 although it commands 15 and 16, so it is checked once for
        // each such turn.
        south_alarm(scene);
        break;
    case 16:
        ask(h[2] < 3, 2);
        ask(h[11] < by_difficulty(scene, {1, 1, 2}), 11);
        ask(h[10] < 1, 10);
        if (in_post() && fleet_ready(scene, 16)) set_brain_fleet_state(scene, 16, 8);
        break;
    case 18:
        run_spell_caster(scene, 18, 17);
        break;
    default:
        break;
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Side numbers are the first figure times 4 plus the second: (3, 3) gives 15 and (3, 2) gives
    // 14.
    grant_script_levels(scene, {3 * 4 + 3, 3 * 4 + 2}, true, {2, 3});
    // The objects are placed before the test for a whole brain, so they stand on the map even when
    // the script's fleets are absent.
    for (const CellRect& rect : {CellRect::from_size(47, 0, 1, 1), CellRect::from_size(49, 1, 1, 1),
                                 CellRect::from_size(38, 0, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(36, 1, 2, 2), data, sprites);
    if (!whole(scene)) return;
    // The first two numbers bound a group with the end left out, 4 to 10 and then 11 to 18. The
    // third is that group's holding fleet, 9 or 17, which fleet_turn also passes to the spell
    // caster.
    record_side(scene, 4, 11, 9, {10000, 15000, 25000}, {8000, 10000, 15000});
    record_side(scene, 11, 19, 17, {15000, 15000, 25000}, {10000, 10000, 15000});
    Brain& brain = brain_of(scene);
    // The settlement and the two towns start with no client chosen. A plain 0 would not do as the
    // mark, because 0 is itself a fleet number.
    for (std::size_t k : {0, 4, 11})
        brain.fleets[k].vars[3] = no_client;
    for (std::size_t k : {3, 7})
        brain.fleets[k].vars[3] = 1;
    for (std::size_t k : {8, 15, 16})
        brain.fleets[k].vars[3] = 2;
}

// One signed byte: the value clamped into -128..127, as its two's
// complement.
std::uint32_t signed_byte(std::int32_t value) {
    // Clamping comes first, so 200 is stored as 127 instead of wrapping to a negative number; -1
    // becomes 255 and -300 becomes 128.
    const std::int32_t kept = std::clamp(value, -128, 127);
    return static_cast<std::uint32_t>(kept < 0 ? kept + 256 : kept);
}

// Masks off the upper bits, so a caller can pass a shifted word as it is. 127 stays 127, 128
// becomes -128 and 255 becomes -1.
std::int32_t from_signed_byte(std::uint32_t byte) {
    const auto v = static_cast<std::int32_t>(byte & 0xFFU);
    return v >= 128 ? v - 256 : v;
}

} // namespace

// The north-eastern box (35, 0, 15, 9) packs to 0x090F0023. Each byte is unsigned and within 0 to
// 255, so a negative x cannot spill its sign into the bytes above it.
std::uint32_t miss013_pack_mailbox(const CellRect& rect) {
    return signed_byte(rect.x) | signed_byte(rect.y) << 8 | signed_byte(rect.w) << 16 |
           signed_byte(rect.h) << 24;
}

CellRect miss013_unpack_mailbox(std::uint32_t packed) {
    CellRect rect =
        CellRect::from_size(from_signed_byte(packed), from_signed_byte(packed >> 8),
                            from_signed_byte(packed >> 16), from_signed_byte(packed >> 24));
    // A size byte of 200 reads as -56 and is raised to 0 here. Negative positions are kept, since
    // only the size decides whether the area is empty.
    rect.w = std::max(rect.w, 0);
    rect.h = std::max(rect.h, 0);
    return rect;
}

// Built once on the first call and kept for the life of the program, so callers may hold the
// reference.
const MissionScript& miss013_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // Row order is the fleet number used everywhere above. The last two figures of a row are
        // its group and its place in that group, which starts again at 0 for each group.
        s.steps = {{{CellRect::from_size(2, 4, 1, 1)}, settlement, {}, 0, 0},
                   {{}, guard_steps({CellRect::from_size(1, 1, 9, 7), {8, 5}}), {}, 0, 1},
                   {{CellRect::from_size(6, 11, 1, 1)},
                    merchant_steps({CellRect::from_size(2, 1, 8, 7),
                                    1,
                                    CellRect::from_size(9, 11, 9, 8),
                                    0,
                                    {5, 1},
                                    3000}),
                    {},
                    0,
                    2},
                   {{CellRect::from_size(8, 7, 3, 3)}, raider, {}, 0, 3},
                   {{CellRect::from_size(14, 28, 2, 2)}, persian_town, {}, 1, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(16, 19, 14, 17), 0, 4500, {13, 23}, 1500}),
                    {},
                    1,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(16, 19, 14, 17), 1, 4500, {13, 23}, 1500}),
                    {},
                    1,
                    2},
                   {{CellRect::from_size(20, 26, 5, 3)}, strike, {}, 1, 3},
                   {{CellRect::from_size(17, 20, 3, 4)}, hunter, {}, 1, 4},
                   {{}, hold_step_0, {}, 1, 5},
                   {{}, caster_step, {}, 1, 6},
                   {{CellRect::from_size(44, 59, 2, 2)}, persian_town, {}, 2, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(45, 56, 5, 8), 0, 6000, {48, 66}, 3000}),
                    {},
                    2,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(28, 52, 22, 20), 1, 6000, {48, 66}, 3000}),
                    {},
                    2,
                    2},
                   {{CellRect::from_size(39, 56, 4, 3)}, south_patrol, {}, 2, 3},
                   {{CellRect::from_size(38, 61, 2, 3)}, south_raider, {}, 2, 4},
                   {{CellRect::from_size(38, 65, 3, 2)}, spell_raider, {}, 2, 5},
                   {{}, hold_step_0, {}, 2, 6},
                   {{}, caster_step, {}, 2, 7}};
        s.setup = setup;
        s.turn = fleet_turn;
        return s;
    }();
    return script;
}

} // namespace saltmarch
