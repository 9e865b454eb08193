// miss007: a ring of barbarian camps, each building ships for its own war
// fleet, which picks its strength and its next class itself and strikes a
// human fortress, town or force once strong enough; a barbarian guard of
// treasure item 22 that hunts the item once it changed hands; Persians
// (3, 3) in the north who file their own ship requests. A reef rises once
// on the first human ship near the northern channel.

#include "game/scene/kinds.hpp"
#include "game/scene/object.hpp"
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
#include "game/scene/spawn.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace saltmarch {

namespace {

using namespace missions;

// Equals the number of rows in the step table below. The fleet numbers in the hooks are positions
// in that table.
constexpr std::size_t fleet_count = 19;
constexpr CellRect item_post = CellRect::from_size(13, 23, 5, 5);
constexpr Cell fortress_cell{15, 26};
constexpr std::uint8_t item_kind = 22;

// These values are compared with ship->kind and packed into the war fleets' requests, so they are
// fixed numbers and not a free order; 5 has no name here.
enum : std::uint8_t { boat = 0, merchant = 1, royal = 2, bomber = 3, boarder = 4, killer = 6 };

std::uint32_t difficulty(const Scene& scene) {
    return brain_difficulty(scene);
}

// Takes a vector because the war fleets keep their class lists in table rows. Ids without a ship
// behind them are passed over.
std::size_t count_classes(Scene& scene, std::size_t i, const std::vector<std::uint8_t>& classes) {
    std::size_t n = 0;
    for (ObjectId id : brain_of(scene).fleets[i].ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship) continue;
        if (std::find(classes.begin(), classes.end(), object->ship->kind) != classes.end()) ++n;
    }
    return n;
}

bool armed_human_in(const Scene& scene, const CellRect& r) {
    const std::vector<Cell> cells = human_armed_cells(scene);
    return std::any_of(cells.begin(), cells.end(), [&](Cell c) { return r.contains(c); });
}

// The human side's armed Big Fortress on its cell, in object order.
bool human_big_fortress(const Scene& scene) {
    if (!scene.has_human()) return false;
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        // All conditions have to hold: a fortress of the right type on another cell, or one
        // without a combat part, does not count.
        return scene.is_human(o.owner) && o.combat && kind_index(o) == 1 &&
               building_type(o) == 54U && o.cell == fortress_cell;
    });
}

// Prefers the fortress but leaves room for chance, then falls back to a town. The filter limits
// the towns only, not the fortress. On false the fleet's area is left as it was.
bool fortress_or_town(Scene& scene, std::size_t i, const std::optional<CellRect>& filter) {
    if (human_big_fortress(scene)) {
        Brain& brain = brain_of(scene);
        // The draw is made only while the fortress stands. The fortress is passed over when the
        // remainder is 0: one time in two at difficulty 0, one in four at difficulty 2.
        if (draw(brain.rng) % (difficulty(scene) + 2) != 0) {
            set_fleet_area(scene, i, CellRect::from_size(13, 25, 5, 7));
            return true;
        }
    }
    const auto town = pick_human_town_area(scene, filter);
    if (!town) return false;
    set_fleet_area(scene, i, *town);
    return true;
}

// The first rectangle holding an armed human object becomes the area: 25;
// none: 30.
std::uint32_t first_force(Scene& scene, std::size_t i, std::initializer_list<CellRect> rects) {
    for (const CellRect& r : rects) {
        if (!armed_human_in(scene, r)) continue;
        set_fleet_area(scene, i, r);
        return 25;
    }
    return 30;
}

// --- camps -----------------------------------------------------------------

std::uint32_t camp_idle(Scene& scene, std::size_t i) {
    const Fleet* war = brain_fleet(scene, i + 5);
    return war != nullptr && war->vars[2] != 0 ? 10 : 0;
}

// Serves both as the refusal of a bad request and as the normal end of a build. Once vars[2] is 0
// the war fleet is free to file its next request.
std::uint32_t camp_drop(Scene& scene, std::size_t i) {
    if (Fleet* war = brain_fleet(scene, i + 5)) war->vars[2] = 0;
    return 0;
}

// Unpacks the request: the upper part is 200 plus the class, the lower 16 bits are the pause after
// the build. For 13502416 these are 206, so class 6 and ask number 86, and a pause of 2000.
std::uint32_t camp_ask(Scene& scene, std::size_t i) {
    const Fleet* war = brain_fleet(scene, i + 5);
    const std::uint32_t w = war != nullptr ? war->vars[2] : 0;
    if (w == 0) return 0;
    // A request names a class of 0 to 11; anything else (a damaged save) is
    // dropped rather than asked for.
    const std::uint32_t code = w / 65536;
    // The test against 200 has to come first, because the subtraction is unsigned and would wrap
    // for a smaller code.
    if (code < 200 || code - 200 >= 12) return camp_drop(scene, i);
    // A refused ask keeps the camp in state 10 with the request intact, so it is tried again.
    if (!brain_ask_cast(scene, i, 80 + (code - 200), 1024, i + 5)) return 10;
    brain_of(scene).fleets[i].vars[0] = w % 65536;
    return 11;
}

std::uint32_t camp_building(Scene& scene, std::size_t i) {
    return fleet_ship_listed(scene, i) ? 11 : 12;
}

// The request stays in the war fleet's vars[2] from state 0 through the build in 11 and the pause
// in 12. Only 13 clears it, which limits each war fleet to one request at a time.
StepAction camp(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{camp_idle}};
    case 10:
        return {StepAction::Decide{camp_ask}};
    case 11:
        return {StepAction::Decide{camp_building}};
    case 12:
        return {StepAction::WaitVar{0, 13}};
    default:
        return {StepAction::Decide{camp_drop}};
    }
}

// --- barbarian war fleets ----------------------------------------------------

std::uint32_t war_start(Scene& scene, std::size_t i) {
    brain_of(scene).fleets[i].vars[1] = 7500;
    return 1;
}

// Borrows vars[1] for a pause of 750 to 1750 in steps of 25 before the next look for a target.
std::uint32_t war_pause(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    brain.fleets[i].vars[1] = 750 + 25 * (draw(brain.rng) % 41);
    return 31;
}

// Puts the long wait back into vars[1] after the pause has used it, and goes to the choice in
// state 10 directly, without another patrol.
std::uint32_t war_resume(Scene& scene, std::size_t i) {
    brain_of(scene).fleets[i].vars[1] = 7500;
    return 10;
}

// With no fortress or town to strike, this fleet returns to 0 and patrols again; it has no
// fallback on enemy forces as fleets 7 to 10 have.
std::uint32_t choice_6(Scene& scene, std::size_t i) {
    return fortress_or_town(scene, i, std::nullopt) ? 20 : 0;
}

std::uint32_t choice_7(Scene& scene, std::size_t i) {
    if (fortress_or_town(scene, i, CellRect::from_size(10, 10, 30, 30))) return 20;
    return first_force(scene, i, {CellRect::from_size(15, 15, 20, 20)});
}

// Looks for a town first and for forces after that. It leaves the fortress out, unlike the choices
// of fleets 6 and 7.
std::uint32_t choice_8(Scene& scene, std::size_t i) {
    if (const auto town = pick_human_town_area(scene, CellRect::from_size(10, 10, 30, 30))) {
        set_fleet_area(scene, i, *town);
        return 20;
    }
    return first_force(scene, i,
                       {CellRect::from_size(46, 22, 9, 7), CellRect::from_size(26, 31, 20, 15)});
}

std::uint32_t choice_9(Scene& scene, std::size_t i) {
    return first_force(scene, i,
                       {CellRect::from_size(0, 50, 15, 20), CellRect::from_size(0, 32, 8, 10),
                        CellRect::from_size(20, 40, 20, 30)});
}

std::uint32_t choice_10(Scene& scene, std::size_t i) {
    return first_force(scene, i,
                       {CellRect::from_size(41, 57, 12, 15), CellRect::from_size(20, 58, 18, 15)});
}

// What sets the five war fleets apart. The watch rectangle interrupts both the patrol and the
// strike, while the timeout applies to the strike alone.
struct WarPlan {
    std::vector<PatrolPoint> points;
    CellRect watch;
    FleetDecision choice;
    std::uint32_t timeout;
};

// State 5 patrols until the fleet is strong enough, 10 runs the plan's choice, and 20 or 25
// strikes the chosen area. Humans in the watch rectangle lead to 15 and an attack on the fleet
// leads to 50, the default branch. When no force is found, 30 to 32 pause and return to 10.
StepAction war_fleet(std::uint32_t state, const WarPlan& plan) {
    switch (state) {
    case 0:
        return {StepAction::Decide{war_start}};
    case 1:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{
            plan.points,
            {human_in(plan.watch, 15), ships_at_least_after(1, 0, 10), attacked_by_human(375, 50)},
            2,
            0,
            0,
            0}};
    case 10:
        return {StepAction::Decide{plan.choice}};
    case 15:
        return attack_own_area({}, 1500, 0);
    case 20:
    case 25:
        // A strike is broken off at three ships and the fleet starts over at 0, where its strength
        // is built up again by war_fleet_turn.
        return attack_own_area(
            {human_in(plan.watch, 15), ships_at_most(3, 0), attacked_by_human(375, 50)},
            plan.timeout, 0);
    case 30:
        return {StepAction::Decide{war_pause}};
    case 31:
        return {StepAction::WaitVar{1, 32}};
    case 32:
        return {StepAction::Decide{war_resume}};
    default:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    }
}

// The plan is static, here and in the four functions after it, so that its vectors are built once
// and not on every call with a new state.
StepAction war_6(std::uint32_t s) {
    static const WarPlan plan{{{41, 23, 750}, {33, 28, 1000}, {42, 32, 750}},
                              CellRect::from_size(33, 21, 15, 14),
                              choice_6,
                              10500};
    return war_fleet(s, plan);
}
StepAction war_7(std::uint32_t s) {
    static const WarPlan plan{
        {{1, 31, 1000}, {8, 36, 1000}}, CellRect::from_size(0, 28, 9, 13), choice_7, 6000};
    return war_fleet(s, plan);
}
StepAction war_8(std::uint32_t s) {
    static const WarPlan plan{{{11, 46, 1000}, {17, 50, 1000}, {20, 39, 750}, {21, 32, 1250}},
                              CellRect::from_size(9, 34, 15, 15),
                              choice_8,
                              6000};
    return war_fleet(s, plan);
}
StepAction war_9(std::uint32_t s) {
    static const WarPlan plan{{{11, 58, 1000}, {2, 52, 1000}, {4, 62, 750}, {10, 69, 1250}},
                              CellRect::from_size(0, 50, 15, 20),
                              choice_9,
                              6000};
    return war_fleet(s, plan);
}
StepAction war_10(std::uint32_t s) {
    static const WarPlan plan{
        {{52, 65, 1000}, {49, 69, 1000}}, CellRect::from_size(41, 57, 12, 15), choice_10, 6000};
    return war_fleet(s, plan);
}

// --- the guard of item 22 ----------------------------------------------------

std::uint32_t guard_check(Scene& scene, std::size_t) {
    return human_big_fortress(scene) ? 5 : 15;
}

// Reads the size from the scene, so the hunt covers the map whatever its dimensions.
void whole_map(CellRect& area, Scene& scene) {
    area = CellRect::from_size(0, 0, static_cast<std::int32_t>(scene.width()),
                               static_cast<std::int32_t>(scene.height()));
}

// The value 3 ends the special handling of the guard: fleet_turn acts only on values up to 2, and
// war_fleet_turn merges only on 0 or 2.
void hunt_done(Scene& scene) {
    brain_of(scene).fields[0] = 3;
}

std::uint32_t guard_merge(Scene& scene, std::size_t i) {
    merge_brain_fleets(scene, i, 8);
    return 5;
}

// Guards the post in 5, checks the fortress in 10 and hunts in 15. From the hunt it reaches 20,
// which merges with fleet 8 and returns to the post. State 25 is entered from fleet_turn alone,
// with the holder's cell as the area, and goes back to the hunt.
StepAction item_guard(std::uint32_t state) {
    const StepAction post{StepAction::Attack{ZoneTarget::Rect, item_post, nullptr, {}, 0, 0, 1500}};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Attack{ZoneTarget::Rect, item_post, nullptr, {}, 10, 10, 1500}};
    case 10:
        return {StepAction::Decide{guard_check}};
    case 15:
        // The treasure is given as a bit mask with one bit per kind; 1U << 22 is 4194304.
        return {StepAction::Treasure{whole_map, 4, hunt_done, 20, 5, 1U << item_kind, 0}};
    case 20:
        return {StepAction::Decide{guard_merge}};
    case 25:
        return attack_own_area({}, 6000, 15);
    default:
        return post;
    }
}

// --- Persians ----------------------------------------------------------------

std::uint32_t home_timer(Scene& scene) {
    Brain& brain = brain_of(scene);
    return 1000 + 25 * (draw(brain.rng) % 31);
}

// A ring of 0, 11, 12 and back to 0. The ships it serves are those that persian_request files for
// the group's fleets.
StepAction persian_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::WaitTimer{home_timer, 0, 12}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

// Gathers for a time that depends on the difficulty, moves to (5, 0), waits in state 20, which the
// default branch handles, and gathers again. State 0 is passed only once.
StepAction merchant_13(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5: {
        static const ByDifficulty gather{
            {StepAction{StepAction::Gather{{}, CellRect::from_size(0, 0, 12, 15), 15, 4500, 0}},
             StepAction{StepAction::Gather{{}, CellRect::from_size(0, 0, 12, 15), 15, 5250, 0}},
             StepAction{StepAction::Gather{{}, CellRect::from_size(0, 0, 12, 15), 15, 6000, 0}}}};
        return gather.action();
    }
    case 15:
        return {StepAction::MoveTo{{}, 5, 0, 20, 20, 2, 750}};
    default:
        return {StepAction::Wait{5, 750}};
    }
}

// One route for both patrols and the war fleet; changing a point moves all three.
const std::vector<PatrolPoint>& persian_points() {
    static const std::vector<PatrolPoint> points{{21, 5, 500}, {12, 10, 750}};
    return points;
}

// The caller's rectangle is the patrol's own beat, and the second one is common to both patrols.
// The attack in 20 keeps all triggers, whereas 30 and the reply in 50 run without any.
StepAction persian_patrol(std::uint32_t state, const CellRect& first) {
    const Triggers t{human_in(first, 20), human_in(CellRect::from_size(0, 0, 15, 10), 30),
                     attacked_by_human(375, 50)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{persian_points(), t, 2, 0, 0, 4500}};
    case 20:
        return attack_own_area(t, 6000, 0);
    case 30:
        return attack_own_area({}, 1500, 0);
    default:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    }
}

StepAction patrol_15(std::uint32_t s) {
    return persian_patrol(s, CellRect::from_size(16, 3, 10, 12));
}
StepAction patrol_16(std::uint32_t s) {
    return persian_patrol(s, CellRect::from_size(20, 40, 20, 33));
}

// Without a town in the rectangle the fleet goes back to its patrol in 5, and the area it had is
// not touched.
std::uint32_t persian_war_choice(Scene& scene, std::size_t i) {
    const auto town = pick_human_town_area(scene, CellRect::from_size(40, 0, 13, 20));
    if (!town) return 5;
    set_fleet_area(scene, i, *town);
    return 40;
}

// Like war_fleet, but with two watched rectangles that lead to 20 and 30, which share one attack.
// Its wanted ship count is fixed by setup and not redrawn.
StepAction persian_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{persian_points(),
                                   {human_in(CellRect::from_size(16, 3, 10, 12), 20),
                                    human_in(CellRect::from_size(0, 0, 15, 10), 30),
                                    ships_at_least_after(1, 0, 10), attacked_by_human(375, 50)},
                                   2,
                                   0,
                                   0,
                                   0}};
    case 10:
        return {StepAction::Decide{persian_war_choice}};
    case 20:
    case 30:
        return attack_own_area({}, 1500, 0);
    case 40:
        return attack_own_area({human_in(CellRect::from_size(16, 3, 10, 12), 20),
                                human_in(CellRect::from_size(0, 0, 15, 10), 30),
                                ships_at_most(3, 0), attacked_by_human(375, 50)},
                               6000, 0);
    default:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    }
}

// --- hooks -------------------------------------------------------------------

// The reef rises once, on the first human ship in the channel.
void first_hook(Scene& scene) {
    Brain& brain = brain_of(scene);
    // vars[0] of fleet 0 is the mark that the reef has risen.
    if (brain.fleets.empty() || brain.fleets[0].vars[0] != 0 || !scene.has_human()) return;
    for (const Object& o : scene.objects) {
        if (!o.ship || !scene.is_human(o.owner)) continue;
        const Cell c = position_cell(o);
        // The channel is x 14 to 21 and y 17 to 30, both ends included.
        if (c.x < 14 || c.x > 21 || c.y < 17 || c.y > 30) continue;
        brain.fleets[0].vars[0] = 1;
        // The last number is 1 to 3. It is drawn only when a ship is found, so runs without one
        // leave the random sequence alone.
        scene.tick.queued_reefs.push_back({22, 17, draw(brain.rng) % 3 + 1});
        return;
    }
}

// The human ships carrying the item and the human settlements and towns
// holding it, in object order.
std::vector<Cell> item_holder_cells(const Scene& scene) {
    std::vector<Cell> cells;
    if (!scene.has_human()) return cells;
    for (const Object& o : scene.objects) {
        if (!scene.is_human(o.owner)) continue;
        if (o.ship) {
            const auto& t = o.ship->treasures;
            if (std::any_of(t.begin(), t.end(),
                            [](const Treasure& x) { return x.kind == item_kind; }))
                cells.push_back(position_cell(o));
            // A ship is finished here even if it carries nothing, so it does not reach the test
            // for settlements below.
            continue;
        }
        if (o.kind.class_id != 50 && o.kind.class_id != 51) continue;
        // What a settlement or town holds is kept in the script state by object id and not in the
        // object, hence the search through the held list.
        const bool holds =
            std::any_of(scene.script.held.begin(), scene.script.held.end(), [&](const auto& h) {
                return h.first == o.id && h.second.kind == item_kind;
            });
        if (holds) cells.push_back(o.cell);
    }
    return cells;
}

// The wanted count is wanted_base plus a remainder below difficulty + wanted_spread: 3 and 2 at
// difficulty 1 give 3 to 5. Setup repeats these numbers for the first count, so the two have to be
// changed together. Each class that requested_class can return for a fleet has to be in counted,
// or its ships would not fill the fleet.
struct WarCounts {
    std::vector<std::uint8_t> counted;
    std::uint32_t wanted_base;
    std::uint32_t wanted_spread; // added to the difficulty
    std::uint32_t delay_base;
};

// r runs from 0 to the difficulty. A bomber for fleets 8 and 9 and a royal for fleet 7 therefore
// need difficulty 2, while at difficulty 0 fleet 6 asks for killers only.
std::uint8_t requested_class(std::size_t fleet, std::uint32_t r) {
    switch (fleet) {
    case 6:
        return r == 0 ? killer : royal;
    case 7:
        return r < 2 ? killer : royal;
    case 8:
    case 9:
        return r == 2 ? bomber : royal;
    default:
        return killer;
    }
}

// Runs on each turn of fleets 6 to 10; the row index i - 6 is valid for no others. A fleet that is
// full or has a request open only redraws its wanted count. One that is short files a request,
// which its camp reads through camp_idle and camp_ask.
void war_fleet_turn(Scene& scene, std::size_t i) {
    static const std::array<WarCounts, 5> rows{{{{royal, killer}, 3, 2, 60},
                                                {{royal, killer}, 4, 1, 70},
                                                {{royal, bomber, killer}, 3, 2, 70},
                                                {{royal, bomber}, 3, 2, 70},
                                                {std::vector<std::uint8_t>{killer}, 4, 3, 70}}};
    const WarCounts& row = rows[i - 6];
    const std::uint32_t d = difficulty(scene);
    const std::size_t g = count_classes(scene, i, row.counted);
    Brain& brain = brain_of(scene);
    Fleet& fleet = brain.fleets[i];
    if (g >= fleet.vars[0] || fleet.vars[2] != 0) {
        fleet.vars[0] = row.wanted_base + draw(brain.rng) % (d + row.wanted_spread);
    } else {
        std::uint32_t v = draw(brain.rng);
        // Fleets 6 to 9 use the second draw and fleet 10 the first. Dropping the extra draw would
        // shift the random sequence for everything after it.
        if (i != 10) v = draw(brain.rng);
        const std::uint8_t ship_class = requested_class(i, v % (d + 1));
        // The class and the pause come from the same draw. For fleet 6 at difficulty 2, v = 120
        // gives 120 % 3 = 0, a killer, and (60 + 59) * 25 = 2975, so the value is 206 * 65536 +
        // 2975 = 13503391. The pause is at most 3250 and stays within the lower 16 bits.
        fleet.vars[2] = (200U + ship_class) * 65536U + (row.delay_base + v % 61) * 25;
    }
    if (i != 8) return;
    // Signed arithmetic, because a wanted count of 0 minus 1 would wrap as unsigned. With a count
    // of 5 wanted, four ships are enough.
    const bool nearly = std::int64_t(g) >= std::int64_t{brain.fleets[8].vars[0]} - 1;
    // Fleet 8 joins the guard only when the guard is down to three such ships and fields[0] is 0
    // or 2, so not after hunt_done.
    if (nearly && count_classes(scene, 11, {royal, bomber, killer}) <= 3 &&
        (brain.fields[0] == 0 || brain.fields[0] == 2))
        merge_brain_fleets(scene, 8, 11);
}

// Compares each fleet with its quota and files at most one request. Fleet 13 is kept at two ships,
// 14 at one, 15 at difficulty + 2, and 16 and 17 at difficulty + 3.
void persian_request(Scene& scene, std::size_t i) {
    const std::uint32_t d = difficulty(scene);
    std::optional<std::uint8_t> wanted;
    bool drawn = false;
    switch (i) {
    case 13:
        if (count_classes(scene, i, {boat, merchant}) <= 1) wanted = d == 2 ? merchant : boat;
        break;
    case 14:
        if (count_classes(scene, i, {merchant}) == 0) wanted = merchant;
        break;
    case 15:
        if (count_classes(scene, i, {royal}) < d + 2) wanted = royal;
        break;
    default:
        if (count_classes(scene, i, {bomber, royal, boarder}) < d + 3) drawn = true;
        break;
    }
    if (!wanted && !drawn) return;
    Brain& brain = brain_of(scene);
    // A fleet waits while it has an ask in the queue or a ship under construction; without the
    // second check it would order again during the build and overshoot its quota.
    const bool asked = std::any_of(brain.requests.begin(), brain.requests.end(),
                                   [&](const FleetShipAsk& a) { return a.fleet == i; }) ||
                       std::any_of(brain.building.begin(), brain.building.end(),
                                   [&](const FleetShipBuild& b) { return b.fleet == i; });
    if (asked) return;
    if (drawn) {
        // Drawn only after the check above, so a waiting fleet uses up no random number. 0 gives a
        // boarder, 1 and 2 a royal, the rest a bomber; at difficulty 0 the remainder stops at 2
        // and no bomber is asked for.
        const std::uint32_t r = draw(brain.rng) % (d + 3);
        wanted = r == 0 ? boarder : r <= 2 ? royal : bomber;
    }
    brain.requests.push_back({i, *wanted});
}

void fleet_turn(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (brain.fleets.size() < fleet_count) return;
    if (i == 11) {
        const std::uint32_t item = brain.fields[0];
        const std::uint32_t state = brain.fleets[11].state;
        // With fields[0] below 2 the guard is sent to the hunt unless it is already in 15 or 16;
        // setting the state anew on each turn would keep restarting it.
        if (item < 2 && state != 15 && state != 16) {
            set_brain_fleet_state(scene, 11, 15);
        } else if (item == 2) {
            // Each holder found overwrites the area, so with several the last one in object order
            // becomes the target. With none the guard's state is left alone.
            for (Cell cell : item_holder_cells(scene)) {
                set_fleet_area(scene, 11, CellRect::from_size(cell.x, cell.y, 1, 1));
                set_brain_fleet_state(scene, 11, 25);
            }
        }
    } else if (i >= 6 && i <= 10) {
        war_fleet_turn(scene, i);
    } else if (i >= 13 && i <= 17) {
        persian_request(scene, i);
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    raise_human_levels(scene, 256, 1);
    ask_for_steps(scene, {{1, 0}}, {{0, 0}});
    grant_script_levels(scene, {3 * 4 + 3}, false, {});
    if (!scene.script.brain) return;
    const std::uint32_t d = difficulty(scene);
    {
        Brain& brain = *scene.script.brain;
        // Both numbers are drawn before the reef is raised. An even r1 puts it at (41, 69), an odd
        // one at (39, 70), and r2 gives 1 to 3.
        const std::uint32_t r1 = draw(brain.rng);
        const std::uint32_t r2 = draw(brain.rng);
        const bool east = (r1 & 1) == 0;
        raise_reef(scene, east ? 41 : 39, east ? 69 : 70, r2 % 3 + 1, data, sprites);
    }
    // Difficulty 0 gets these objects and those of the next block as well, difficulty 1 only the
    // next block, and higher ones neither.
    if (d == 0) {
        for (const CellRect& rect :
             {CellRect::from_size(44, 10, 1, 1), CellRect::from_size(23, 22, 1, 1),
              CellRect::from_size(21, 21, 1, 1), CellRect::from_size(8, 56, 1, 1)})
            place_script_object(scene, 400, rect, data, sprites);
        place_script_object(scene, 401, CellRect::from_size(49, 9, 5, 5), data, sprites);
        place_script_object(scene, 401, CellRect::from_size(7, 60, 5, 5), data, sprites);
    }
    if (d <= 1) {
        place_script_object(scene, 400, CellRect::from_size(19, 45, 1, 1), data, sprites);
        place_script_object(scene, 400, CellRect::from_size(15, 52, 1, 1), data, sprites);
        place_script_object(scene, 401, CellRect::from_size(15, 46, 5, 5), data, sprites);
    }
    Brain& brain = *scene.script.brain;
    // 2 lets fleet_turn send the guard after a human holder of the item from the start. It is set
    // before the size check, so it holds even when the fleet list is short.
    brain.fields[0] = 2;
    if (brain.fleets.size() < fleet_count) return;
    // The first wanted counts, with the same bases and spreads as the rows in war_fleet_turn.
    brain.fleets[6].vars[0] = 3 + draw(brain.rng) % (d + 2);
    brain.fleets[7].vars[0] = 4 + draw(brain.rng) % (d + 1);
    brain.fleets[8].vars[0] = 3 + draw(brain.rng) % (d + 2);
    brain.fleets[9].vars[0] = 3 + draw(brain.rng) % (d + 2);
    brain.fleets[10].vars[0] = 4 + draw(brain.rng) % (d + 3);
    // The same number as the quota for this fleet in persian_request, so it becomes strong enough
    // to strike just when its orders stop.
    brain.fleets[17].vars[0] = d + 3;
    for (std::size_t k : {6, 7, 8, 9, 10, 17})
        brain.fleets[k].vars[3] = 2;
}

} // namespace

const MissionScript& miss007_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // The position of a row is its fleet number. Camps 1 to 5 have to stay exactly five rows
        // before war fleets 6 to 10, and the guard has to stay at 11. The ship plans are left
        // empty because the fleets ask for their ships through fleet_turn.
        s.steps = {{{CellRect::from_size(36, 26, 1, 1), CellRect::from_size(34, 31, 1, 1),
                     CellRect::from_size(27, 37, 1, 1), CellRect::from_size(22, 51, 1, 1),
                     CellRect::from_size(38, 50, 1, 1), CellRect::from_size(7, 53, 1, 1),
                     CellRect::from_size(29, 71, 1, 1)},
                    wait_step,
                    {},
                    0,
                    0},
                   {{CellRect::from_size(45, 30, 1, 1)}, camp, {}, 0, 1},
                   {{CellRect::from_size(6, 40, 1, 1)}, camp, {}, 0, 2},
                   {{CellRect::from_size(11, 40, 1, 1)}, camp, {}, 0, 3},
                   {{CellRect::from_size(15, 68, 1, 1)}, camp, {}, 0, 4},
                   {{CellRect::from_size(51, 74, 1, 1)}, camp, {}, 0, 5},
                   {{}, war_6, {}, 0, 6},
                   {{}, war_7, {}, 0, 7},
                   {{}, war_8, {}, 0, 8},
                   {{}, war_9, {}, 0, 9},
                   {{}, war_10, {}, 0, 10},
                   {{CellRect::from_size(14, 21, 10, 11)}, item_guard, {}, 0, 11},
                   {{CellRect::from_size(9, 1, 2, 2)}, persian_home, {}, 1, 0},
                   {{}, merchant_13, {}, 1, 1},
                   {{},
                    gatherer_steps({CellRect::from_size(0, 0, 12, 15), 1, 15000, {3, 8}, 750, 20}),
                    {},
                    1,
                    2},
                   {{}, patrol_15, {}, 1, 3},
                   {{}, patrol_16, {}, 1, 4},
                   {{}, persian_war, {}, 1, 5},
                   {{}, hold_step_0, {}, 1, 6}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.first = first_hook;
        return s;
    }();
    return script;
}

} // namespace saltmarch
