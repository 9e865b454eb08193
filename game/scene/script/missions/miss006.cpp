// miss006: barbarians in the west (camp, patrol, merchant, a war fleet that
// waits and strikes a human town), Persians (3, 3) in the south and (3, 2) in
// the north, each with a home, merchants, a patrol and a war fleet that has
// spells cast on its ships before it strikes; (3, 2) also has two guards in
// the east. A watcher casts waterspouts, twice at most, on human fleets that
// come near the southern home, paid by (3, 3) while it owns a Temple of the
// Sea.

#include "game/scene/economy/founding.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/object.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace saltmarch {

namespace {

using namespace missions;

// Trigger lists below jump to this state when a human comes near. Several machines have no case
// for it and take it in their default branch, so a default there has to stay a usable attack.
constexpr std::uint32_t attack_state = 20;
// Equals the number of rows in the step table at the end of the namespace. The fleet numbers 3, 8,
// 11 and 16 used below are positions in that table, which is why the hooks compare the fleet list
// with this size before they index it.
constexpr std::size_t fleet_count = 20;
constexpr CellRect whole_map = CellRect::from_size(0, 0, 56, 70);
constexpr CellRect south_east = CellRect::from_size(36, 60, 17, 10);
constexpr CellRect barbarian_waters = CellRect::from_size(0, 45, 11, 10);
constexpr CellRect north_waters = CellRect::from_size(8, 13, 14, 15);
constexpr Side south{3, 3};
constexpr Side north{3, 2};

// Resolves each listed ship id and counts the objects whose class is among those given. A ship
// counts once, even if its class were listed twice.
std::size_t count_classes(Scene& scene, std::size_t i,
                          std::initializer_list<std::uint8_t> classes) {
    std::size_t n = 0;
    for (ObjectId id : brain_of(scene).fleets[i].ships) {
        const Object* object = object_by_id(scene.objects, id);
        // An id can outlast its object, so one that resolves to nothing, or to something that is
        // not a ship, is passed over instead of being read.
        if (object == nullptr || !object->ship) continue;
        if (std::find(classes.begin(), classes.end(), object->ship->kind) != classes.end()) ++n;
    }
    return n;
}

// Turns the choice of a town into a choice of state. Only the found branch writes the fleet's
// area, so a caller's none state must not rely on the area; the callers here attack a fixed
// rectangle instead.
std::uint32_t town_or(Scene& scene, std::size_t i, std::uint32_t found, std::uint32_t none) {
    const auto town = pick_human_town_area(scene, whole_map);
    if (!town) return none;
    set_fleet_area(scene, i, *town);
    return found;
}

// The spell the fleet's cast kind names is queued on its ships by its
// group's home; the cast kind is emptied either way.
void request_group_spells(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (i >= brain.fleets.size()) return;
    // 9 stands for Flame and 12 for Phantom. Another value, 0 included, queues nothing but is
    // still reset at the end.
    const std::uint32_t kind = brain.fleets[i].vars[2];
    if (kind == 9 || kind == 12) {
        const auto& steps = miss006_script().steps;
        std::optional<std::size_t> home;
        // The fleet number doubles as the row number, and a group's home is its row of order 0.
        // Fleet 8 is in group 1 and finds row 4; fleets 15 and 16 are in group 2 and find row 12.
        if (i < steps.size())
            for (std::size_t k = 0; k < steps.size() && !home; ++k)
                if (steps[k].group == steps[i].group && steps[k].order == 0) home = k;
        // Of the fleets that reach this function only number 8 belongs to the southern side, so
        // every other number is charged to the northern one. A southern fleet added to the callers
        // would need its number tested here as well.
        queue_ship_spells(scene, i == 8 ? south : north, home.has_value(), home.value_or(0),
                          fleet_ships(scene, i), kind == 9 ? SpellKind::Flame : SpellKind::Phantom,
                          false);
    }
    // With the kind emptied, a second pass through a spell state queues nothing until a start or
    // choice state fills it again.
    brain_of(scene).fleets[i].vars[2] = 0;
}

// The next state is a template argument so that each instance keeps the plain scene and fleet
// signature of a decision step, with no room for a further parameter.
template <std::uint32_t Next>
std::uint32_t group_spells(Scene& scene, std::size_t i) {
    request_group_spells(scene, i);
    return Next;
}

// Draws the camp's pause only while vars[0] is 0, so a pause already drawn is not replaced by a
// later call.
void camp_wait(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (i >= brain.fleets.size() || brain.fleets[i].vars[0] != 0) return;
    const std::uint32_t r = draw(brain.rng);
    // The pause is a multiple of 25. With the first base of 40 it runs from 1000 to 1750; r = 41
    // gives 41 % 31 = 10, and (10 + 40) * 25 = 1250.
    brain.fleets[i].vars[0] = (r % 31 + by_difficulty(scene, {40, 30, 20})) * 25;
}

// Closes the camp's round. Setting vars[0] back to 0 is what lets camp_wait draw a new pause in
// the next one.
std::uint32_t camp_reset(Scene& scene, std::size_t i) {
    Fleet& fleet = brain_of(scene).fleets[i];
    fleet.vars[0] = 0;
    fleet.build.reset();
    return 0;
}

// Runs in a ring: state 0 serves ship requests and has camp_wait fill vars[0], 11 waits on that
// variable, and 12, taken by the default branch, resets both and returns to 0.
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

// Stays in state 0 until the ask is accepted, so the home serves no requests before then. The
// home's ring leads back to 0, so the ask is repeated in every round and not only in the first.
std::uint32_t home_first_ask(Scene& scene, std::size_t i) {
    return brain_ask_cast(scene, i, 1, 16, std::nullopt) ? 1 : 0;
}

// The ring is 0, 1, 11, 12 and back to 0. The wait in state 11 spaces one build from the next, and
// it is the only thing in which the two homes differ.
StepAction persian_home(std::uint32_t state, std::uint32_t wait) {
    switch (state) {
    case 0:
        return {StepAction::Decide{home_first_ask}};
    case 1:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::Wait{12, wait}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

// Named after its row in the step table, as is home_12. A step function receives only the state
// number, so each wrapper binds the wait for its own row.
StepAction home_4(std::uint32_t s) {
    return persian_home(s, 500);
}
StepAction home_12(std::uint32_t s) {
    return persian_home(s, 750);
}

// Alternates between two patrol points and leaves them for an attack when a human enters the home
// waters. The attack ends in previous_state instead of a fixed number, unlike the other fleets'
// attacks, which restart at 0.
StepAction barbarian_patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return attack_own_area({}, 1500, previous_state);
    default:
        return {StepAction::Patrol{
            {{6, 48, 750}, {4, 55, 750}}, {human_in(barbarian_waters, attack_state)}, 2, 5, 5, 0}};
    }
}

// Draws the wait before the next war and the side from which a strike without a town will come.
// The wait is longer while yards[0] is set: with the middle bases and r & 3 = 2 it is (10 + 2) *
// 1500 = 18000, otherwise (6 + 2) * 1500 = 12000.
std::uint32_t barbarian_war_start(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t base =
        brain.yards[0] ? by_difficulty(scene, {15, 10, 10}) : by_difficulty(scene, {8, 6, 4});
    const std::uint32_t r = draw(brain.rng);
    brain.fleets[i].vars[0] = (base + (r & 3)) * 1500;
    // This is a second draw, made after the one for the wait. Swapping or dropping one shifts what
    // every later user of brain.rng receives.
    brain.fleets[i].vars[3] = draw(brain.rng) & 1;
    return 5;
}

// Only the exact count lets the fleet go on. The numbers are the sums of the amounts in this
// fleet's table row, 1 + 3 + 2, 1 + 3 + 3 and 1 + 4 + 3, so changing the row means changing them
// too.
bool barbarian_war_short(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2, 3, 5}) != by_difficulty(scene, {6, 7, 8});
}

std::uint32_t barbarian_war_town(Scene& scene, std::size_t i) {
    return town_or(scene, i, 70, 80);
}

// Reads the coin thrown in barbarian_war_start. It keeps its value until the fleet passes through
// state 0 again.
bool by_the_east(Scene& scene, std::size_t i) {
    return brain_of(scene).fleets[i].vars[3] != 0;
}

// Shared by both strikes: a human in the home waters calls the fleet back to fight there, and a
// fleet worn down to two ships gives up and starts over at 0.
Triggers barbarian_strike_triggers() {
    return {human_in(barbarian_waters, attack_state), ships_at_most(2, 0)};
}

// State 0 draws the wait, 5 checks the strength, and 6 patrols until the wait in vars[0] is over
// and the ship count in vars[1] is reached. Then 40 and 60 lead to a town strike in 70 or, without
// a town, by way of 80 to the fixed rectangle in 90.
StepAction barbarian_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{barbarian_war_start}};
    case 5: {
        // Branch keeps pointers to its two actions, so they are static; locals would be gone once
        // this function returns. Gathering leads back to 0 and therefore draws a new wait.
        static const StepAction gather{
            StepAction::MoveTo{{human_in(barbarian_waters, attack_state)}, 2, 47, 0, 0, 2, 0}};
        static const StepAction goto_6{StepAction::Goto{6}};
        return {StepAction::Branch{barbarian_war_short, &gather, &goto_6}};
    }
    case 6:
        return {StepAction::Patrol{{{22, 44, 500},
                                    {25, 50, 750},
                                    {36, 47, 500},
                                    {53, 46, 875},
                                    {36, 47, 500},
                                    {25, 50, 750}},
                                   {human_in(barbarian_waters, attack_state),
                                    human_in(CellRect::from_size(10, 41, 16, 12), 30),
                                    human_in(CellRect::from_size(27, 44, 17, 8), 30),
                                    human_in(CellRect::from_size(44, 42, 12, 12), 30),
                                    ships_at_least_after(0, 1, 40)},
                                   2,
                                   5,
                                   5,
                                   0}};
    // Both states attack whatever area was set last and carry no triggers, so another human ship
    // does not divert the fleet before it restarts at 0.
    case attack_state:
    case 30:
        return attack_own_area({}, 1500, 0);
    case 40:
        return {StepAction::Decide{[](Scene&, std::size_t) -> std::uint32_t { return 60; }}};
    case 60:
        return {StepAction::Decide{barbarian_war_town}};
    case 70:
        return attack_own_area(barbarian_strike_triggers(), 6000, 0);
    // The two approach points lead to the same attack in state 90; only the route varies with the
    // coin.
    case 80: {
        static const StepAction east{StepAction::MoveTo{{}, 42, 59, 90, 90, 2, 750}};
        static const StepAction north_east{StepAction::MoveTo{{}, 54, 47, 90, 90, 2, 750}};
        return {StepAction::Branch{by_the_east, &east, &north_east}};
    }
    case 90:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(40, 57, 16, 13), nullptr,
                                   barbarian_strike_triggers(), 0, 0, 6000}};
    default:
        return {StepAction::Decide{keep_state}};
    }
}

// Used by the patrol and by its attack alike, so a human who comes into these waters or fires on
// the fleet is answered in both states.
Triggers south_patrol_triggers() {
    return {human_in(CellRect::from_size(16, 61, 15, 9), attack_state), attacked_by_human(375, 30)};
}

// State 20 has no case and falls to the default attack. State 30 is the short reply to being
// attacked: it has no triggers and lasts 375, against 1500 for the default.
StepAction south_patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{{{18, 66, 500}, {24, 64, 750}, {28, 66, 750}, {24, 64, 750}},
                                   south_patrol_triggers(),
                                   2,
                                   0,
                                   0,
                                   4500}};
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    default:
        return attack_own_area(south_patrol_triggers(), 1500, 0);
    }
}

// Draws the wait and loads the Flame kind. The kind has to be loaded in each round, since
// request_group_spells empties it before every strike.
std::uint32_t south_war_start(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t r = draw(brain.rng);
    brain.fleets[i].vars[0] = (by_difficulty(scene, {8, 6, 4}) + (r & 3)) * 1500;
    brain.fleets[i].vars[2] = 9;
    return 1;
}

// The limits 4, 4 and 5 are the sums of the two amounts in this fleet's table row, so the fleet
// sails only at full planned strength. A larger count passes as well.
std::uint32_t south_war_strength(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {4, 2}) < by_difficulty(scene, {4, 4, 5}) ? 2 : 6;
}

std::uint32_t war_town(Scene& scene, std::size_t i) {
    return town_or(scene, i, 37, 39);
}

Triggers south_home_waters() {
    return {human_in(CellRect::from_size(16, 62, 15, 8), attack_state)};
}

// The home waters trigger of the gathering move plus a retreat at three ships. Gathering uses the
// set without the retreat, because a fleet that is still filling up may well be that small.
Triggers south_strike_triggers() {
    return {human_in(CellRect::from_size(16, 62, 15, 8), attack_state), ships_at_most(3, 0)};
}

// State 5 sends a weak fleet to 2, which gathers and restarts at 0, and a strong one to 6. After
// the patrol, 25 chooses 37 and 38 for a town or 39 and 40 for the fixed rectangle; the first of
// each pair queues the spells, the second attacks.
StepAction south_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{south_war_start}};
    case 1:
        return {StepAction::TargetAll{5}};
    case 2:
        return {StepAction::MoveTo{south_home_waters(), 17, 63, 0, 0, 2, 0}};
    case 5:
        return {StepAction::Decide{south_war_strength}};
    case 6:
        return {StepAction::Patrol{
            {{22, 56, 500}, {28, 55, 750}, {36, 56, 750}, {36, 62, 750}, {26, 62, 750}},
            {human_in(CellRect::from_size(16, 62, 15, 8), attack_state),
             human_in(CellRect::from_size(19, 52, 18, 11), attack_state),
             human_in(CellRect::from_size(33, 55, 8, 15), attack_state),
             ships_at_least_after(0, 1, 25)},
            2,
            0,
            0,
            0}};
    case 25:
        return {StepAction::Decide{war_town}};
    case 37:
        return {StepAction::Decide{group_spells<38>}};
    case 38:
        return attack_own_area(south_strike_triggers(), 6000, 0);
    case 39:
        return {StepAction::Decide{group_spells<40>}};
    case 40:
        return {StepAction::Attack{ZoneTarget::Rect, south_east, nullptr, south_strike_triggers(),
                                   0, 0, 6000}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// Loads the Flame kind once per round, so the patrol casts at most once between two passes through
// state 0.
std::uint32_t north_patrol_start(Scene& scene, std::size_t i) {
    brain_of(scene).fleets[i].vars[2] = 9;
    return 1;
}

// A human in the northern waters leads to state 20, which queues the spells, and on to 21, the
// default attack. That attack has the same trigger, but coming back to 20 finds the kind empty and
// casts nothing more.
StepAction north_patrol(std::uint32_t state) {
    const Triggers near{human_in(north_waters, attack_state)};
    switch (state) {
    case 0:
        return {StepAction::Decide{north_patrol_start}};
    case 1:
        return {StepAction::TargetAll{5}};
    case 5:
        return {
            StepAction::Patrol{{{20, 17, 500}, {20, 23, 750}, {15, 26, 750}}, near, 2, 0, 0, 4500}};
    case attack_state:
        return {StepAction::Decide{group_spells<21>}};
    default:
        return attack_own_area(near, 1500, 0);
    }
}

// Either yard flag is enough for the long base. With the middle values and r & 3 = 1 the wait is
// (15 + 1) * 1500 = 24000 while a flag is set and (6 + 1) * 1500 = 10500 once both are down.
std::uint32_t north_war_start(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t base = brain.yards[0] || brain.yards[1] ? by_difficulty(scene, {20, 15, 15})
                                                                : by_difficulty(scene, {8, 6, 4});
    const std::uint32_t r = draw(brain.rng);
    brain.fleets[i].vars[0] = (base + (r & 3)) * 1500;
    return 5;
}

// Four ships are enough at every difficulty, fewer than the 6 or 7 this fleet's table row adds up
// to. The strike itself still waits for the count that setup puts in vars[1].
std::uint32_t north_war_strength(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2, 4, 5}) >= 4 ? 6 : 2;
}

std::uint32_t north_war_choice(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    // Tests the second lowest bit of the draw: 6 & 2 is 2 and gives Flame, 5 & 2 is 0 and gives
    // Phantom. It is set before the target is chosen because both outcomes pass through
    // group_spells.
    brain.fleets[i].vars[2] = (draw(brain.rng) & 2) != 0 ? 9 : 12;
    return town_or(scene, i, 37, 39);
}

// Built like south_war, but state 0 goes straight to the strength check, the spell is chosen
// together with the target in 25, and neither strike has a retreat on ship count.
StepAction north_war(std::uint32_t state) {
    const Triggers near{human_in(north_waters, attack_state)};
    switch (state) {
    case 0:
        return {StepAction::Decide{north_war_start}};
    case 2:
        return {StepAction::MoveTo{near, 11, 24, 0, 0, 2, 0}};
    case 5:
        return {StepAction::Decide{north_war_strength}};
    case 6:
        return {StepAction::Patrol{{{27, 17, 500},
                                    {33, 20, 750},
                                    {41, 25, 750},
                                    {34, 32, 750},
                                    {26, 26, 750},
                                    {34, 32, 750},
                                    {41, 25, 750},
                                    {33, 20, 750}},
                                   {human_in(north_waters, 30),
                                    human_in(CellRect::from_size(21, 9, 29, 20), 30),
                                    ships_at_least_after(0, 1, 25)},
                                   2,
                                   0,
                                   0,
                                   0}};
    case 25:
        return {StepAction::Decide{north_war_choice}};
    case 37:
        return {StepAction::Decide{group_spells<38>}};
    case 38:
        return attack_own_area(near, 4500, 0);
    case 39:
        return {StepAction::Decide{group_spells<40>}};
    case 40:
        return {StepAction::Attack{ZoneTarget::Rect, south_east, nullptr, near, 0, 0, 4500}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

StepAction guard_18(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{{{25, 32, 500}, {37, 34, 750}, {46, 31, 750}, {37, 34, 750}},
                                   {human_in(north_waters, attack_state),
                                    human_in(CellRect::from_size(21, 9, 29, 20), attack_state),
                                    human_in(CellRect::from_size(23, 30, 27, 8), attack_state)},
                                   2,
                                   0,
                                   0,
                                   4500}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// Stands watch where it is instead of patrolling, and its second rectangle covers the cells on
// which its table row places it.
StepAction guard_19(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Watch{{human_in(north_waters, attack_state),
                                   human_in(CellRect::from_size(48, 11, 7, 14), attack_state)},
                                  5,
                                  3000}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// Keeps a row alive without doing anything. Row 11 has to exist even so, because fleet_turn runs
// the waterspout watch on that fleet's turn.
StepAction idle(std::uint32_t) {
    return {StepAction::Decide{[](Scene&, std::size_t) -> std::uint32_t { return 0; }}};
}

struct WatchRow {
    // Bounds of the box that sets the row off, inclusive at both ends.
    std::int32_t x0, x1, y0, y1;
    CellRect count;
    // The count has to exceed this, so 3 means four ships or more.
    std::uint32_t threshold;
    std::vector<Cell> casts;
};

// The order is a priority: the first row whose box holds an armed human cell is taken, and later
// rows are not tried even if that row then turns out to have too few ships.
const std::array<WatchRow, 4>& watch_rows() {
    static const std::array<WatchRow, 4> rows{{
        {21, 23, 59, 60, CellRect::from_size(19, 56, 6, 8), 3, {{21, 61}, {22, 62}}},
        {26, 28, 59, 60, CellRect::from_size(24, 55, 7, 8), 3, {{27, 60}, {28, 61}}},
        {32, 33, 62, 63, CellRect::from_size(30, 60, 8, 6), 2, {{31, 62}}},
        {31, 32, 67, 69, CellRect::from_size(30, 65, 7, 5), 3, {{31, 67}, {32, 68}}},
    }};
    return rows;
}

bool south_temple(const Scene& scene) {
    return std::any_of(scene.objects.begin(), scene.objects.end(), [](const Object& o) {
        return o.owner == south && kind_index(o) == 1 && building_type(o) == 61U;
    });
}

// Waterspouts on a human fleet near the southern home: armed again 1500
// ticks after it was last armed, twice in the mission at most.
void waterspout_watch(Scene& scene) {
    Brain& brain = brain_of(scene);
    // These names are references into brain.watch, in the order armed, casts used and tick of the
    // last arming, so assigning to them changes the saved state.
    auto& [armed, fired, armed_at] = brain.watch;
    // The sum is made in 64 bits so that it cannot wrap near the top of the 32-bit range. The time
    // counts from the arming and not from the firing: armed at 1500 and fired at 2000, the watch
    // is ready again at 3000.
    if (std::uint64_t{brain.tick} >= std::uint64_t{armed_at} + 1500) {
        armed = 1;
        armed_at = brain.tick;
    }
    if (armed == 0 || fired >= 2) return;
    if (scene.objects.empty() || !scene.has_human()) return;
    const std::vector<Cell> armed_cells = human_armed_cells(scene);
    const WatchRow* chosen = nullptr;
    for (const WatchRow& row : watch_rows()) {
        if (std::any_of(armed_cells.begin(), armed_cells.end(), [&](Cell c) {
                return c.x >= row.x0 && c.x <= row.x1 && c.y >= row.y0 && c.y <= row.y1;
            })) {
            chosen = &row;
            break;
        }
    }
    if (chosen == nullptr) return;
    const Side human = scene.human_side();
    std::uint32_t ships = 0;
    for (const Object& o : scene.objects) {
        // Every human ship in the wider rectangle counts, armed or not; only the box that sets the
        // row off asks for armed cells.
        if (!o.ship || o.owner != human) continue;
        const Cell c = position_cell(o);
        if (chosen->count.contains(c)) ++ships;
    }
    if (ships > chosen->threshold && south_temple(scene)) {
        for (Cell cell : chosen->casts) {
            // The purse is checked again for each cell, since the cast before may have emptied it.
            // With 3000 and 700 the first cast leaves 1000 and 200, and the second is passed over.
            if (!purse_holds(scene, south, 2000, 500)) continue;
            credit_purse(scene, south, -2000, -500);
            scene.tick.queued_casts.push_back(
                {static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y),
                 static_cast<std::uint8_t>(SpellKind::Waterspout), queued_caster_key(south)});
        }
    }
    Brain& after = brain_of(scene);
    // Reaching a row uses up one of the two turns and disarms the watch, whether or not the ship
    // count, the temple and the purse allowed a cast.
    after.watch[1] += 1;
    after.watch[0] = 0;
}

void fleet_turn(Scene& scene, std::size_t i) {
    if (i == 11 && brain_of(scene).fleets.size() >= fleet_count) waterspout_watch(scene);
}

// Keeps the two yard flags in step with the cells of the southern home (21, 68) and the barbarian
// camp (1, 50). When the last flag falls, the northern war fleet gets a new, shorter wait, once,
// because later runs leave early.
void last_hook(Scene& scene) {
    Brain& brain = brain_of(scene);
    if (brain.fleets.size() < fleet_count) return;
    const std::uint32_t l = by_difficulty(scene, {8, 6, 4});
    const bool y1 = brain.yards[1];
    if (brain.yards[0]) {
        const bool s = cell_taken(scene, 21, 68);
        if (!s) brain.yards[0] = false;
        // Rewritten in every run that begins with yards[0] set, including the one that clears it.
        // With l = 6 and a remainder of 5 the wait is 11 * 1500 = 16500.
        brain.fleets[3].vars[0] = (draw(brain.rng) % 6 + l) * 1500;
        if (s) {
            if (y1 && !cell_taken(scene, 1, 50)) brain.yards[1] = false;
            return;
        }
        if (!y1) {
            // Reached when the southern cell has just been found empty and the camp's flag was
            // down before, so both are gone now.
            brain.fleets[16].vars[0] = ((draw(brain.rng) & 3) + l) * 1500;
            return;
        }
    } else if (!y1) {
        return;
    }
    if (!cell_taken(scene, 1, 50)) brain.yards[1] = false;
    if (brain.yards[0] || brain.yards[1]) return;
    brain.fleets[16].vars[0] = ((draw(brain.rng) & 3) + l) * 1500;
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const CellRect& rect :
         {CellRect::from_size(48, 68, 1, 1), CellRect::from_size(47, 67, 1, 1),
          CellRect::from_size(48, 57, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(45, 65, 2, 2), data, sprites);
    // A side is passed as nation * 4 + player, here 15 for the south and 14 for the north.
    grant_script_levels(scene, {south.nation * 4 + south.player, north.nation * 4 + north.player},
                        true, {});
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    Brain& brain = *scene.script.brain;
    // vars[1] is the ship count that ships_at_least_after(0, 1, ...) compares with: 6 for fleets 3
    // and 16, 4 for fleet 8. vars[0] can start at 0 because each fleet's state 0 draws it.
    brain.fleets[3].vars = {0, 6, 2, 0};
    brain.fleets[8].vars = {0, 4, 0, 2};
    brain.fleets[16].vars = {0, 6, 0, 0};
}

} // namespace

// Built on the first call and kept. The last two numbers of a row are its group and its order in
// the group, and triples such as {1, 2, 2} give the amounts by difficulty. Inserting or moving a
// row shifts the fleet numbers used in the hooks, in setup and in request_group_spells.
const MissionScript& miss006_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        s.steps = {
            {{CellRect::from_size(1, 50, 1, 1)}, camp, {}, 0, 0},
            {{}, barbarian_patrol, {{2, {1, 2, 2}}, {3, {1, 1, 2}}}, 0, 1},
            {{},
             merchant_steps({CellRect::from_size(0, 44, 6, 14),
                             1,
                             CellRect::from_size(0, 44, 6, 14),
                             0,
                             {0, 55},
                             3000}),
             {{1, {1, 1, 1}}},
             0,
             2},
            {{}, barbarian_war, {{3, {1, 1, 1}}, {2, {3, 3, 4}}, {5, {2, 3, 3}}}, 0, 3},
            {{CellRect::from_size(21, 68, 2, 2)}, home_4, {}, 1, 0},
            {{},
             gatherer_steps({CellRect::from_size(19, 60, 14, 10), 0, 4500, {21, 60}, 3000}),
             {{1, {1, 1, 1}}},
             1,
             1},
            {{},
             gatherer_steps({CellRect::from_size(19, 60, 14, 10), 1, 4500, {21, 60}, 3000}),
             {{1, {1, 1, 1}}},
             1,
             2},
            {{}, south_patrol, {{2, {2, 2, 3}}, {4, {2, 2, 1}}}, 1, 3},
            {{}, south_war, {{4, {2, 2, 3}}, {2, {2, 2, 2}}}, 1, 4},
            {{}, hold_step_0, {}, 1, 5},
            {{}, idle, {}, 1, 6},
            {{}, idle, {}, 1, 7},
            {{CellRect::from_size(14, 17, 2, 2)}, home_12, {}, 2, 0},
            {{},
             gatherer_steps({CellRect::from_size(19, 10, 12, 4), 0, 4500, {14, 24}, 3000}),
             {{1, {1, 1, 1}}},
             2,
             1},
            {{},
             gatherer_steps({CellRect::from_size(10, 23, 11, 8), 1, 4500, {14, 24}, 3000}),
             {{1, {1, 1, 1}}},
             2,
             2},
            {{}, north_patrol, {{2, {2, 2, 3}}, {4, {2, 3, 2}}}, 2, 3},
            {{}, north_war, {{4, {2, 2, 3}}, {2, {2, 3, 2}}, {5, {2, 2, 2}}}, 2, 4},
            {{}, hold_step_0, {}, 2, 5},
            {{CellRect::from_size(49, 15, 1, 1), CellRect::from_size(50, 14, 1, 1),
              CellRect::from_size(51, 16, 1, 1)},
             guard_18,
             {},
             2,
             6},
            {{CellRect::from_size(51, 17, 1, 1), CellRect::from_size(49, 18, 1, 1),
              CellRect::from_size(52, 18, 1, 1), CellRect::from_size(50, 19, 1, 1)},
             guard_19,
             {},
             2,
             7},
        };
        s.setup = setup;
        s.skip = {{1, 6}};
        s.turn = fleet_turn;
        s.last = last_hook;
        return s;
    }();
    return script;
}

} // namespace saltmarch
