// miss011: barbarians (4, 0) with two settlements building for four
// fighting fleets, a merchant fleet and four lookouts on the west edge;
// Persians (3, 2) around a town in the middle with gatherers, lookouts, a
// strike fleet released once the barbarian settlement on (54, 11) is gone,
// and a spell caster near their Temple of War.

#include "game/scene/combat/spells.hpp"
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

// Drives nineteen script fleets as small state machines: a step function turns a fleet's state
// number into an action, and a Decide action calls a method whose return value is the next state.
// A fleet is known by its position in the steps table at the end, so the table, the hooks and the
// fixed indices in the helpers must agree. Fleets also signal each other through the brain:
// vars[1] of fleet 0 holds back the strike fleet, and vars[2] of fleet 18 holds a spell waiting to
// be cast. The setup hook arms the first signal, fleet_turn requests ships and forces state
// changes, and last_hook clears the signal.
constexpr std::size_t fleet_count = 19;
// Marks two kinds of empty slot: vars[3] of the settlement and town fleets when they have no
// client, and vars[2] of fleet 18 when no spell is wanted.
constexpr std::uint32_t none = no_client;

// Whether the brain holds every fleet of the script (a save might not).
bool whole(const Scene& scene) {
    // The brain is tested before its fleets are counted, as there is nothing to count without one.
    // A larger brain passes too, because the check only has to make indices 0 to 18 valid.
    return scene.script.brain && scene.script.brain->fleets.size() >= fleet_count;
}

// Fleet 0 chooses between fleets 1 and 3, and the other settlement, fleet 4, between fleets 5 and
// 6. An incomplete brain gives 0 before any fleet is looked at.
std::uint32_t settlement_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 0;
    return i == 0 ? settlement_choose(scene, i, {1, 3}) : settlement_choose(scene, i, {5, 6});
}

StepAction settlement(std::uint32_t state) {
    return settlement_step(state, settlement_clients);
}

// The candidates are the gatherers, the town lookouts and the strike fleet. Fleets 17 and 18 are
// left out, so the town never chooses them here.
std::uint32_t town_clients(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 5;
    return town_choose(scene, i, {12, 13, 14, 15, 16});
}

StepAction persian_town(std::uint32_t state) {
    return town_step(state, town_clients);
}

// Adds up the ship classes that count as fighting strength, with class 3 counted for fleet 3
// alone. Two ships of class 2, one of class 5 and one of class 3 make 4 for fleet 3, enough for
// the first limit, but only 3 for fleet 6.
bool fleet_ready(Scene& scene, std::size_t i) {
    const ClassCounts h = fleet_class_counts(scene, i);
    const std::uint32_t n = h[2] + h[5] + (i == 3 ? h[3] : 0);
    return n >= by_difficulty(scene, {4, 5, 5});
}

// Picks the state after the readiness test: the patrol, which is state 10 for fleet 3 and 6 for
// the raider, or the waiting post at 105. The state change in fleet_turn repeats the same pair of
// numbers, so both places must change together.
std::uint32_t ready_or_post(Scene& scene, std::size_t i) {
    if (i == 3) return fleet_ready(scene, i) ? 10 : 105;
    return fleet_ready(scene, i) ? 6 : 105;
}

// State 5 sorts the fleet into the patrol at 10 or the post at 105. The triggers name 20 when
// humans enter a watched rectangle and 30 when they attack; 30 has no case of its own and falls to
// the default, which strikes back at the last area.
StepAction north_east_guard(std::uint32_t state) {
    const Triggers g7{human_in(CellRect::from_size(49, 12, 15, 5), 20), attacked_by_human(250, 30)};
    switch (state) {
    case 0:
        return {StepAction::TargetOnly{5, warship_classes, all_players}};
    case 5:
        return {StepAction::Decide{ready_or_post}};
    case 7:
        return {StepAction::Watch{g7, 0, 1000}};
    case 10:
        return {StepAction::Patrol{{{49, 17, 500}, {56, 18, 750}, {62, 16, 500}, {56, 18, 875}},
                                   {human_in(CellRect::from_size(49, 12, 15, 5), 20),
                                    human_in(CellRect::from_size(46, 16, 17, 8), 20),
                                    attacked_by_human(250, 30)},
                                   2,
                                   5,
                                   5,
                                   0}};
    case 20:
        return attack_own_area({}, 1500, 0);
    case 105:
        // While the fleet is in this state, fleet_turn checks its strength and moves it to the
        // patrol at 10 as soon as fleet_ready holds.
        return {StepAction::MoveTo{g7, 50, 15, 7, 7, 2, 45000}};
    default:
        return attack_last(375);
    }
}

// Sets the targeting rules again on each pass through state 0, then draws a fresh patrol time.
// Failed raids also come back here, so a new wait lies between two attempts.
std::uint32_t raid_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, all_players, warship_classes, all_players);
    return draw_patrol_time(scene, i, {10, 8, 6});
}

// Looks for a human town in the western part of the map, columns 0 to 34 and rows 0 to 35. The
// area has to be stored before 15 is returned, because state 15 attacks the fleet's own area.
// Without a town the cycle starts again at 0.
std::uint32_t raid_town(Scene& scene, std::size_t i) {
    const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 35, 36));
    if (!area) return 0;
    set_fleet_area(scene, i, *area);
    return 15;
}

// The cycle runs from the timer draw at 0 through the readiness test at 5 to the patrol at 6, then
// to the town search at 10 and the attack at 15. A weak fleet waits at 105 instead, until
// fleet_turn sends it to 6.
StepAction raider(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{raid_start}};
    case 5:
        return {StepAction::Decide{ready_or_post}};
    case 6:
        return {StepAction::Patrol{{{14, 21, 500}, {15, 26, 750}, {17, 31, 500}, {15, 26, 875}},
                                   {human_in(CellRect::from_size(1, 27, 6, 8), 20),
                                    human_in(CellRect::from_size(7, 25, 8, 11), 20),
                                    human_in(CellRect::from_size(11, 19, 9, 17), 20),
                                    attacked_by_human(375, 30)},
                                   2,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Decide{raid_town}};
    case 15:
        return attack_own_area({}, 6000, 0);
    case 20:
        return attack_own_area({}, 1500, 0);
    case 105:
        return {StepAction::MoveTo{{human_in(CellRect::from_size(1, 27, 6, 8), 20),
                                    human_in(CellRect::from_size(7, 25, 8, 11), 20),
                                    attacked_by_human(375, 30)},
                                   3,
                                   32,
                                   0,
                                   0,
                                   2,
                                   0}};
    default:
        return attack_last(250);
    }
}

// Shared by the four western lookouts, which differ only in their post. State 30 is more than a
// counter-attack: fleet_turn watches for it and calls the other three lookouts to the same place.
StepAction lookout(std::uint32_t state, Cell post) {
    switch (state) {
    case 0:
        return {StepAction::TargetOnly{5, warship_classes, all_players}};
    case 5:
        return {StepAction::MoveTo{
            {human_in(CellRect::from_size(5, 7, 9, 7), 20), attacked_by_human(0, 30)},
            post.x,
            post.y,
            0,
            0,
            2,
            750}};
    case 20:
        // The attack covers a wider rectangle than the trigger at the post watches: columns 0 to
        // 16 and rows 0 to 19, against columns 5 to 13 and rows 7 to 13. Ships that move off a
        // little are therefore still inside it.
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(0, 0, 17, 20), nullptr, {}, 0, 0, 1500}};
    case 30:
        return attack_last(1500);
    // Reached with state 40, which fleet_turn sets on the lookouts called to help. It must attack
    // the fleet's own area, since that is where fleet_turn has just written the place to go.
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// The steps table takes a function of the state alone, so each lookout gets a small wrapper that
// binds its post.
StepAction lookout_7(std::uint32_t s) {
    return lookout(s, {0, 4});
}
StepAction lookout_8(std::uint32_t s) {
    return lookout(s, {0, 10});
}
StepAction lookout_9(std::uint32_t s) {
    return lookout(s, {1, 18});
}
StepAction lookout_10(std::uint32_t s) {
    return lookout(s, {1, 23});
}

// The rectangles starting at (28, 10) and (22, 13) are compared by value in town_lightning.
// Changing one here without changing it there would stop the lightning for that side of the town.
Triggers town_watch() {
    return {human_in(CellRect::from_size(30, 19, 8, 5), 20),
            human_in(CellRect::from_size(34, 15, 6, 5), 20),
            human_in(CellRect::from_size(28, 10, 8, 6), 20),
            human_in(CellRect::from_size(22, 13, 8, 15), 20), attacked_by_human(375, 30)};
}

// Lightning at what stands on the cell: a building there, or an armed
// object that is no ship.
void strike_standing(Scene& scene, Cell cell, const std::optional<Side>& side) {
    // Stops at the first match, so one call queues at most one cast even if several objects share
    // the cell. An empty cell queues nothing.
    for (const Object& o : scene.objects) {
        const bool there =
            is_building_like(o) ? o.cell == cell : !o.ship && o.combat && position_cell(o) == cell;
        if (!there) continue;
        // The cast is only queued here. If no side was recorded, it goes in without a caster key
        // instead of being dropped.
        scene.tick.queued_casts.push_back(
            {static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), 6,
             side ? std::optional{queued_caster_key(*side)} : std::nullopt});
        return;
    }
}

// Lightning falls only when the alarm came from one of two exact rectangles. The two target cells
// are fixed and lie outside both rectangles, so they don't follow the intruders. The next state is
// 22 whether or not anything was struck.
std::uint32_t town_lightning(Scene& scene, std::size_t i) {
    const auto& area = brain_of(scene).fleets[i].area;
    if (area && (*area == CellRect::from_size(22, 13, 8, 15) ||
                 *area == CellRect::from_size(28, 10, 8, 6))) {
        const auto side = recorded_side(scene, 11);
        strike_standing(scene, {38, 14}, side);
        strike_standing(scene, {30, 23}, side);
    }
    return 22;
}

// A fixed step from 22 to 25, which puts one more decision between the lightning and the attack.
std::uint32_t to_25(Scene&, std::size_t) {
    return 25;
}

// With lightning, an alarm runs 20, 22, 25: cast, pass on, attack. Without it, state 20 attacks at
// once, and 22 and 25 act just like the default.
StepAction town_lookout(std::uint32_t state, Cell post, bool lightning) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::MoveTo{town_watch(), post.x, post.y, 7, 7, 2, 0}};
    case 7:
        return {StepAction::Watch{town_watch(), 0, 1000}};
    case 20:
        if (lightning) return {StepAction::Decide{town_lightning}};
        return attack_own_area({}, 1500, 0);
    case 22:
        if (lightning) return {StepAction::Decide{to_25}};
        return attack_last(375);
    case 25:
        if (lightning) return attack_own_area({}, 1500, 0);
        return attack_last(375);
    default:
        return attack_last(375);
    }
}

StepAction town_lookout_14(std::uint32_t s) {
    return town_lookout(s, {38, 18}, true);
}
StepAction town_lookout_15(std::uint32_t s) {
    return town_lookout(s, {34, 23}, false);
}

// Spends the spell noted in vars[2] of fleet 18 on the ships of fleet 16. The slot is emptied
// before the cast is queued, and also when its value gives no spell, so a request is used once
// even though fleet_turn may call this turn after turn.
void spell_request(Scene& scene) {
    if (!whole(scene)) return;
    std::uint32_t& wanted = brain_of(scene).fleets[18].vars[2];
    const std::optional<SpellKind> spell = script_spell(wanted);
    wanted = none;
    if (spell) queue_ship_spells(scene, {3, 2}, true, 11, fleet_ships(scene, 16), *spell, false);
}

Triggers strike_watch() {
    return {human_in(CellRect::from_size(30, 19, 8, 5), 20),
            human_in(CellRect::from_size(34, 15, 6, 5), 20),
            human_in(CellRect::from_size(38, 16, 7, 13), 20)};
}

// Starts a new waiting period for the strike fleet and may note a spell for its next attack. It
// runs each time the fleet returns to state 0.
std::uint32_t strike_muster(Scene& scene, std::size_t i) {
    if (!whole(scene)) return 5;
    Brain& brain = brain_of(scene);
    const std::uint32_t r = draw(brain.rng) & 3U;
    // With r from 0 to 3, the first difficulty figure gives 8 * 1500 = 12000 up to 11 * 1500 =
    // 16500, and the last gives 6000 up to 10500.
    brain.fleets[i].vars[1] = (r + by_difficulty(scene, {8, 6, 4})) * 1500;
    const std::uint32_t second = draw(brain.rng);
    // A request still waiting is kept. Otherwise the remainder picks the kind: 0 and 1 give 9, 2
    // gives 12, 3 gives 15, and anything higher gives none. The first figure leaves 4 chances in
    // 11, while the last has remainders 0 to 3 only and so always notes a kind.
    if (brain.fleets[18].vars[2] == none) {
        const std::uint32_t f = second % (by_difficulty(scene, {10, 6, 3}) + 1);
        constexpr std::array<std::uint32_t, 4> kinds{9, 9, 12, 15};
        brain.fleets[18].vars[2] = f < kinds.size() ? kinds[f] : none;
    }
    // The result is dropped on purpose of keeping the generator in step: three numbers are drawn
    // on each full pass, and removing this one would shift all later random choices.
    draw(brain.rng);
    return 5;
}

// Lets the fleet go only after last_hook has cleared the flag on fleet 0. Until then it returns to
// 0, where strike_muster sets another wait.
std::uint32_t strike_released(Scene& scene, std::size_t) {
    return brain_of(scene).fleets[0].vars[1] == 0 ? 60 : 0;
}

// Prefers a human town anywhere in columns 0 to 63 and rows 0 to 35, and falls back to
// strike_anything through state 90. State 85 attacks through the default case and also tells
// fleet_turn to cast the waiting spell.
std::uint32_t strike_town(Scene& scene, std::size_t i) {
    const auto area = pick_human_town_area(scene, CellRect::from_size(0, 0, 64, 36));
    if (!area) return 90;
    set_fleet_area(scene, i, *area);
    return 85;
}

// Takes the first armed human object in list order, not the nearest. With none left it returns 90,
// its own state, and so keeps looking.
std::uint32_t strike_anything(Scene& scene, std::size_t i) {
    if (!scene.has_human()) return 90;
    for (const Object& o : scene.objects) {
        if (o.owner != scene.human_side() || !o.combat) continue;
        const Cell c = is_building_like(o) ? o.cell : position_cell(o);
        // Asked for here because the fleet goes to state 100, while fleet_turn casts only in state
        // 85.
        spell_request(scene);
        const std::int64_t width = scene.map.map_grid.width;
        const std::int64_t height = scene.map.map_grid.height;
        // The area reaches two cells each way from the target and is cut at the map's edges. On a
        // map 64 wide, a target at column 63 gives x = 61 and a width of 3; at column 1, x becomes
        // 0 and the width stays 5.
        const std::int32_t x = std::max(c.x - 2, 0);
        const std::int32_t y = std::max(c.y - 2, 0);
        set_fleet_area(scene, i,
                       CellRect::from_size(
                           x, y,
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(width - x, 0, 5)),
                           static_cast<std::int32_t>(std::clamp<std::int64_t>(height - y, 0, 5))));
        return 100;
    }
    return 90;
}

StepAction strike(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{strike_muster}};
    case 5: {
        Triggers t = strike_watch();
        // Adds the way out of the patrol: this trigger names state 25, where strike_released
        // decides whether the fleet may sail.
        t.push_back(ships_at_least_after(1, 0, 25));
        return {StepAction::Patrol{{{38, 24, 500}, {40, 19, 750}}, t, 2, 0, 0, 0}};
    }
    case 20:
        return attack_own_area({}, 1500, 0);
    case 25:
        return {StepAction::Decide{strike_released}};
    case 60:
        return {StepAction::Decide{strike_town}};
    case 90:
        return {StepAction::Decide{strike_anything}};
    // Carries the attacks of states 85 and 100. The home rectangles stay watched, so humans near
    // the town call the fleet back to 20, and ships_at_most(3, 0) points a worn-down fleet to a
    // new muster.
    default: {
        Triggers t = strike_watch();
        t.push_back(ships_at_most(3, 0));
        return attack_own_area(t, 6000, 0);
    }
    }
}

// Compares each fleet's ships with its wanted strength and requests what it lacks. The counts are
// taken once at the top, so all requests of one turn rest on the same figures.
void fleet_turn(Scene& scene, std::size_t i) {
    if (!whole(scene)) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const auto ask = [&](bool short_of, std::uint32_t ship_class) {
        if (short_of) set_ship_request(scene, i, ship_class);
    };
    switch (i) {
    case 1:
        ask(h[2] < by_difficulty(scene, {1, 1, 2}), 2);
        ask(h[3] == 0, 3);
        break;
    case 3:
    case 6:
        // The two targets add up to 4, 5 and 5, exactly the limits in fleet_ready. Lowering one
        // alone could leave the fleet waiting at its post.
        ask(h[2] < by_difficulty(scene, {2, 2, 3}), 2);
        ask(h[5] < by_difficulty(scene, {2, 3, 2}), 5);
        if (brain_of(scene).fleets[i].state == 105 && fleet_ready(scene, i))
            set_brain_fleet_state(scene, i, i == 3 ? 10 : 6);
        break;
    case 5:
        ask(h[2] < by_difficulty(scene, {2, 2, 3}), 2);
        ask(h[3] < by_difficulty(scene, {2, 3, 2}), 3);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        // An attacked lookout passes its last area to the other three. They get state 40 and not
        // 30, so they don't raise the alarm again themselves.
        if (brain_of(scene).fleets[i].state == 30) {
            const CellRect last = brain_of(scene).fleets[i].last_area;
            for (std::size_t j = 7; j <= 10; ++j) {
                if (j == i) continue;
                set_fleet_area(scene, j, last);
                set_brain_fleet_state(scene, j, 40);
            }
        }
        break;
    case 12:
    case 13:
        ask(h[1] == 0, 1);
        break;
    case 14:
        ask(h[2] < 2, 2);
        ask(h[10] < by_difficulty(scene, {1, 1, 2}), 10);
        break;
    case 15:
        ask(h[2] < 2, 2);
        ask(h[11] < by_difficulty(scene, {1, 1, 2}), 11);
        break;
    case 16:
        ask(h[3] < 2, 3);
        ask(h[2] < by_difficulty(scene, {1, 2, 2}), 2);
        ask(h[11] < by_difficulty(scene, {1, 1, 2}), 11);
        ask(h[10] < by_difficulty(scene, {1, 1, 2}), 10);
        if (brain_of(scene).fleets[16].state == 85) spell_request(scene);
        break;
    case 18:
        run_spell_caster(scene, 18, 11);
        break;
    default:
        break;
    }
}

// Uses the same test as strike_standing: a building on the cell, or an armed object there that is
// no ship. A ship passing over the cell doesn't count as the settlement, and an empty object list
// counts as gone.
bool settlement_gone(const Scene& scene) {
    constexpr Cell cell{54, 11};
    return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        if (is_building_like(o)) return o.cell == cell;
        return !o.ship && o.combat && position_cell(o) == cell;
    });
}

// Fires once. The flag check comes first, since without it the strike fleet would be thrown back
// to state 0 on each later call and never finish an attack.
void last_hook(Scene& scene) {
    if (!whole(scene)) return;
    if (brain_of(scene).fleets[0].vars[1] == 0 || !settlement_gone(scene)) return;
    brain_of(scene).fleets[0].vars[1] = 0;
    set_brain_fleet_state(scene, 16, 0);
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // A side is written as its first number times 4 plus its second, so (3, 2) becomes 14.
    grant_script_levels(scene, {3 * 4 + 2}, true, {2, 3});
    for (const CellRect& rect :
         {CellRect::from_size(57, 26, 1, 1), CellRect::from_size(57, 35, 1, 1),
          CellRect::from_size(51, 34, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(53, 31, 2, 2), data, sprites);
    // The objects above are placed even when the brain lacks fleets; only what follows needs the
    // fixed indices.
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    // The third number, 11, is the key under which town_lightning, spell_request and
    // run_spell_caster later look up this side.
    record_side(scene, 11, 17, 11, {12000, 17000, 25000}, {8000, 10000, 15000});
    Brain& brain = brain_of(scene);
    // These are the three fleets that choose clients, and they begin with none chosen.
    for (std::size_t k : {0, 4, 11})
        brain.fleets[k].vars[3] = none;
    // Holds the strike fleet back until last_hook finds the settlement gone.
    brain.fleets[0].vars[1] = 1;
    brain.fleets[16].vars[0] = 5;
    brain.fleets[16].vars[3] = 2;
}

} // namespace

// Builds the script on the first call and returns the same object from then on, so callers share
// one table.
const MissionScript& miss011_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // The order of the rows is the fleet numbering used throughout. The last two numbers of a
        // row give its group and its place in it: 0, 0 to 0, 10 for the barbarians, then 1, 0 to
        // 1, 7 for the Persians. A row added in the middle would shift all fixed indices after it.
        s.steps = {{{CellRect::from_size(54, 11, 1, 1)}, settlement, {}, 0, 0},
                   {{},
                    patrol_steps({{{50, 14, 750}, {54, 14, 750}, {59, 14, 750}},
                                  {human_in(CellRect::from_size(49, 12, 15, 6), 20),
                                   attacked_by_human(250, 30)},
                                  5,
                                  Targets::WarshipsOnly}),
                    {},
                    0,
                    1},
                   {{CellRect::from_size(6, 29, 2, 2)},
                    merchant_steps({CellRect::from_size(0, 21, 17, 15),
                                    1,
                                    CellRect::from_size(0, 21, 17, 15),
                                    0,
                                    {2, 33},
                                    3000,
                                    Targets::WarshipsOnly}),
                    {},
                    0,
                    2},
                   {{CellRect::from_size(55, 15, 3, 3)}, north_east_guard, {}, 0, 3},
                   {{CellRect::from_size(8, 31, 1, 1)}, settlement, {}, 0, 4},
                   {{},
                    patrol_steps({{{6, 28, 750}, {11, 29, 750}},
                                  {human_in(CellRect::from_size(1, 27, 6, 8), 20),
                                   human_in(CellRect::from_size(7, 25, 8, 11), 20),
                                   attacked_by_human(250, 30)},
                                  5,
                                  Targets::WarshipsOnly}),
                    {},
                    0,
                    5},
                   {{}, raider, {}, 0, 6},
                   {{CellRect::from_size(0, 4, 2, 2)}, lookout_7, {}, 0, 7},
                   {{CellRect::from_size(0, 10, 2, 2)}, lookout_8, {}, 0, 8},
                   {{CellRect::from_size(1, 18, 2, 2)}, lookout_9, {}, 0, 9},
                   {{CellRect::from_size(1, 23, 2, 2)}, lookout_10, {}, 0, 10},
                   {{CellRect::from_size(32, 17, 2, 2)}, persian_town, {}, 1, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(31, 23, 11, 7), 0, 4500, {37, 24}, 1500}),
                    {},
                    1,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(32, 18, 11, 12), 1, 4500, {37, 24}, 1500}),
                    {},
                    1,
                    2},
                   {{CellRect::from_size(32, 21, 2, 2)}, town_lookout_14, {}, 1, 3},
                   {{CellRect::from_size(36, 17, 3, 2)}, town_lookout_15, {}, 1, 4},
                   {{CellRect::from_size(38, 20, 3, 3)}, strike, {}, 1, 5},
                   {{}, hold_step_0, {}, 1, 6},
                   {{}, caster_step, {}, 1, 7}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.last = last_hook;
        return s;
    }();
    return script;
}

} // namespace saltmarch
