// miss009: barbarians (4, 0) in the west with three camps, two war fleets,
// a guard posted at (45, 41) and a merchant; Persians (3, 2) in the east
// with a home, two merchants, two patrols and an idle guard. The camps and
// the home build what their fleets ask for. The western war fleet waits
// until a lightning signal rouses it; while the castle in the north stands,
// lightning strikes human temples and volcanoes erupt under human ships, and
// its fall sends the Persian patrols together against its waters.

#include "game/scene/combat/spells.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/purse.hpp"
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

// The step table at the end has fifteen rows, and a row's position is the fleet index used
// throughout, 0 to 14. fleet_turn, first_hook and setup check that the brain holds at least this
// many fleets, because they then index them with plain constants.
constexpr std::size_t fleet_count = 15;
constexpr Side persian{3, 2};

// Camps 1, 2 and 3 hand warships to fleets 4, 5 and 6, three places further on, while class 1 goes
// to merchant fleet 7 whichever camp builds it. That is why fleet_turn posts the wants of fleets 4
// to 7 in the camps' slots and not in their own.
std::size_t camp_target(std::size_t camp, std::size_t, std::uint32_t ship_class) {
    return ship_class == 1 ? 7 : camp + 3;
}

// Fleet 8 is the home and lists the four fleets it serves, which leave requests in their own
// slots. Other indices get the camp record, whose list is empty because camp_target picks the
// receiver. Both records are static, so the returned reference stays valid after the call.
const Yard& yard_of(std::size_t i) {
    static const Yard camp{{}, camp_classes, camp_target, 1250, {41, 31, 21}};
    static const Yard home{{9, 10, 11, 12}, home_classes, nullptr, 750, {41, 31, 21}};
    return i == 8 ? home : camp;
}

// A step callback receives just the scene and a fleet index, so these four adapters look the yard
// up again on each call. They must share yard_of, or a fleet could choose by one record and
// deliver by another.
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

// Points and triggers are taken by value and moved on, so a caller can pass a shared list such as
// west_points, which is copied, or a temporary.
StepAction patrol(std::vector<PatrolPoint> points, Triggers triggers, std::uint32_t timeout) {
    return {StepAction::Patrol{std::move(points), std::move(triggers), 2, 0, 0, timeout}};
}

// Fleet 0 has only a waiting step, so its variables serve as mission marks. first_hook sets
// vars[0] to 1 when it queues the rousing lightning.
bool roused(Scene& scene) {
    return brain_of(scene).fleets[0].vars[0] != 0;
}

// Returning 0 leads back to the state that calls this, so the question is asked again until the
// signal comes. After that, strength decides: at difficulty 1 the bar is 1 + 2 = 3 ships, so two
// give state 5 and three give state 10.
std::uint32_t west_start(Scene& scene, std::size_t i) {
    if (!roused(scene)) return 0;
    set_fleet_behaviour(scene, i, all_players, warship_classes, all_players);
    const ClassCounts h = fleet_class_counts(scene, i);
    return count_classes(h, {6, 5, 3, 2}) < brain_difficulty(scene) + 2 ? 5 : 10;
}

const std::vector<PatrolPoint> west_points{{2, 11, 750}, {8, 15, 1000}, {13, 12, 750}};

// The last number of each trigger is a state of west_war: 15 and 20 attack, 0 goes back to
// west_start for a new count, and 50 has no case and so reaches the closing attack_last. State 20
// passes false, so that a further hit does not pull the fleet out of the attack it is making.
Triggers west_alert(bool attacked) {
    Triggers t{human_in(CellRect::from_size(8, 1, 7, 10), 15),
               human_in(CellRect::from_size(0, 9, 18, 5), 20),
               human_in(CellRect::from_size(0, 30, 10, 15), 20),
               human_in(CellRect::from_size(0, 15, 20, 20), 20), ships_at_most(3, 0)};
    if (attacked) t.push_back(attacked_by_human(375, 50));
    return t;
}

StepAction west_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{west_start}};
    // A fleet below strength watches just the waters round the first camp, columns 8 to 14 and
    // rows 1 to 10. The wider rectangles are left to state 10.
    case 5:
        return patrol(
            west_points,
            {human_in(CellRect::from_size(8, 1, 7, 10), 15), ships_at_least_after(1, 0, 10)}, 0);
    case 10:
        return patrol(west_points, west_alert(true), 0);
    case 15:
        return attack_own_area({}, 1500, 0);
    case 20:
        return attack_own_area(west_alert(false), 6000, 0);
    default:
        return attack_last(375);
    }
}

StepAction south_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetOnly{10, warship_classes, all_players}};
    case 10:
        return patrol(
            {{12, 27, 750}, {18, 35, 1000}, {23, 33, 750}, {21, 28, 750}},
            {human_in(CellRect::from_size(0, 15, 30, 20), 15), attacked_by_human(375, 50)}, 0);
    case 15:
        return attack_own_area({}, 1500, 0);
    // No trigger leads here. fleet_turn sets state 25 from outside when the fleet first reaches
    // full strength.
    case 25:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(0, 30, 10, 15), nullptr, {}, 0, 0, 2250}};
    default:
        return attack_last(375);
    }
}

// State 10 is set by guard_watch and 50 follows a hit. Other states, among them the starting 0 and
// the 20 that guard_watch uses, send the fleet to its post.
StepAction guard(std::uint32_t state) {
    switch (state) {
    case 10: {
        const Triggers hit{attacked_by_human(375, 50)};
        // Built on first use and shared by later calls, which works because nothing in it depends
        // on the scene. The entries are picked by difficulty, giving 1500, 3000 or 4500.
        static const ByDifficulty attack{{attack_own_area(hit, 1500, 0),
                                          attack_own_area(hit, 3000, 0),
                                          attack_own_area(hit, 4500, 0)}};
        return attack.action();
    }
    case 50:
        return attack_last(375);
    default:
        return {StepAction::MoveTo{{}, 45, 41, 20, 20, 2, 750}};
    }
}

// The low bit of one draw picks the gathering area: even gives state 6, the eastern one, and odd
// gives 5. The waiting step at the end of a trip names state 0, so the area is drawn afresh for
// the next trip.
std::uint32_t merchant_start(Scene& scene, std::size_t i) {
    set_fleet_behaviour(scene, i, all_players, warship_classes, all_players);
    return (draw(brain_of(scene).rng) & 1U) == 0 ? 6 : 5;
}

StepAction west_merchant(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{merchant_start}};
    case 5:
        return {StepAction::Gather{{}, CellRect::from_size(10, 20, 20, 20), 15, 7500, 1}};
    case 6:
        return {StepAction::Gather{{}, CellRect::from_size(35, 30, 15, 16), 15, 7500, 1}};
    default:
        return {StepAction::Wait{0, 1500}};
    }
}

// Draws r from 0 up to the difficulty and leaves the length in vars[0] before entering the
// gathering state 6. Difficulty 0 gives 4500; difficulty 2 gives 4500, 6000 or 7500.
std::uint32_t trip_time(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const std::uint32_t r = draw_below(brain.rng, brain_difficulty(scene) + 1);
    brain.fleets[i].vars[0] = 4500 + 1500 * r;
    return 6;
}

// After one TargetAll the fleet circles through 5, 6, 15 and 20: draw a length, gather, return to
// (62, 36), wait. State 20 has no case of its own and falls to the Wait, which names 5 and not 0,
// so the targeting step is not repeated.
StepAction merchant_9(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Decide{trip_time}};
    case 6:
        return {StepAction::Gather{{}, CellRect::from_size(50, 28, 20, 18), 15, previous_state, 0}};
    case 15:
        return {StepAction::MoveTo{{}, 62, 36, 20, 20, 2, 1250}};
    default:
        return {StepAction::Wait{5, 2000}};
    }
}

const std::vector<PatrolPoint> east_points{{59, 32, 500}, {60, 16, 750}, {54, 22, 750}};

// Both eastern patrols run this machine and differ in strike. Humans in columns 50 to 69, rows 30
// to 45 lead to 30, an attack without triggers. Those in the northern rectangle lead to 20, which
// keeps its triggers and can still be called away to 30.
StepAction east_patrol(std::uint32_t state, bool strike) {
    const Triggers near{human_in(CellRect::from_size(50, 30, 20, 16), 30),
                        human_in(CellRect::from_size(39, 0, 23, 30), 20)};
    Triggers watch = near;
    watch.push_back(attacked_by_human(375, 50));
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return patrol(east_points, watch, 4500);
    case 20:
        // During this attack patrol 12 still answers a hit, since watch ends with
        // attacked_by_human, while patrol 11 keeps to the two rectangles.
        return attack_own_area(strike ? watch : near, 1500, 0);
    case 30:
        return attack_own_area({}, 1500, 0);
    case 40:
        // fleet_turn puts fleet 12 here when the castle falls. The rectangle covers columns 20 to
        // 39 and rows 0 to 14, round the castle's cell (30, 1), and the three entries differ only
        // in their last number.
        if (strike) {
            static const ByDifficulty castle_waters{
                {StepAction{StepAction::Attack{ZoneTarget::Rect,
                                               CellRect::from_size(20, 0, 20, 15),
                                               nullptr,
                                               {},
                                               0,
                                               0,
                                               7500}},
                 StepAction{StepAction::Attack{ZoneTarget::Rect,
                                               CellRect::from_size(20, 0, 20, 15),
                                               nullptr,
                                               {},
                                               0,
                                               0,
                                               9000}},
                 StepAction{StepAction::Attack{ZoneTarget::Rect,
                                               CellRect::from_size(20, 0, 20, 15),
                                               nullptr,
                                               {},
                                               0,
                                               0,
                                               10500}}}};
            return castle_waters.action();
        }
        return attack_last(375);
    default:
        return attack_last(375);
    }
}

StepAction patrol_11(std::uint32_t s) {
    return east_patrol(s, false);
}
StepAction patrol_12(std::uint32_t s) {
    return east_patrol(s, true);
}

// Deciding on 0 keeps the guard in the state that asked, so it idles until fleet_turn moves it to
// 10.
std::uint32_t wait_here(Scene&, std::size_t) {
    return 0;
}

StepAction idle_guard(std::uint32_t state) {
    if (state == 10) return attack_own_area({}, 500, 0);
    return {StepAction::Decide{wait_here}};
}

// The castle the map places at (30, 1), while it has hull.
bool castle_stands(const Scene& scene) {
    // Word 6 is the seventh field, so the size test must come before both reads. A castle without
    // combat data, or no castle at all, gives false, which fleet_turn treats as its fall.
    return std::any_of(scene.objects.begin(), scene.objects.end(), [](const Object& o) {
        return std::holds_alternative<ObjectKind::Castle>(o.kind.value) &&
               o.record.fields.size() >= 7 && o.word(5) == 30 && o.word(6) == 1 && o.combat &&
               o.combat->hull > 0.0F;
    });
}

std::uint32_t pick(std::uint32_t r, std::initializer_list<std::uint32_t> slots,
                   std::uint32_t otherwise) {
    return r < slots.size() ? *(slots.begin() + r) : otherwise;
}

// Posts a request into another fleet's slot when it is free, drawing only
// then.
void request_for(Scene& scene, std::size_t slot, std::initializer_list<std::uint32_t> slots,
                 std::uint32_t otherwise) {
    if (!ship_request_free(scene, slot)) return;
    // The modulus grows with difficulty and so reaches further into the list. With {7, 7, 3, 3}
    // and 4, difficulty 0 draws 0 to 2 and yields 7 or 3; difficulty 2 draws 0 to 4, and a draw of
    // 4 is past the list and yields the fallback 4.
    const std::uint32_t r = draw(brain_of(scene).rng) % (brain_difficulty(scene) + 3);
    brain_of(scene).fleets[slot].vars[2] = pick(r, slots, otherwise);
}

void guard_watch(Scene& scene) {
    constexpr std::array<CellRect, 6> waters{
        {CellRect::from_size(36, 30, 15, 16), CellRect::from_size(40, 21, 10, 10),
         CellRect::from_size(47, 15, 15, 10), CellRect::from_size(43, 2, 15, 10),
         CellRect::from_size(50, 30, 20, 16), CellRect::from_size(30, 25, 10, 10)}};
    std::optional<CellRect> chosen;
    // The first rectangle holding an armed human wins, so the listing order is a priority. A ship
    // at (48, 22) lies in both the second and the third, and the second is taken.
    for (const CellRect& rect : waters)
        if (human_armed_in(scene, rect)) {
            chosen = rect;
            break;
        }
    if (chosen && brain_of(scene).fleets[6].state != 10) {
        // The area has to be set when state 10 starts, because the guard's attack there is aimed
        // at the fleet's own area.
        set_fleet_area(scene, 6, *chosen);
        set_fleet_behaviour(scene, 6, all_players, warship_classes, all_players);
        set_brain_fleet_state(scene, 6, 10);
    } else {
        set_brain_fleet_state(scene, 6, 20);
    }
}

// Turns one fleet's shortfall into a ship request. Values written straight to vars[2] are one
// above the class number, as when fleet 10 writes 1 because h[0] is zero. set_ship_request takes
// the class itself, so mixing the two forms would order the wrong ship.
void fleet_turn(Scene& scene, std::size_t i) {
    if (brain_of(scene).fleets.size() < fleet_count) return;
    const ClassCounts h = fleet_class_counts(scene, i);
    const std::uint32_t d = brain_difficulty(scene);
    switch (i) {
    case 4:
        if (count_classes(h, {2, 3, 5, 6}) < d + 3) request_for(scene, 1, {7, 7, 3, 3}, 4);
        break;
    case 5: {
        const std::uint32_t g = count_classes(h, {2, 3, 5, 6});
        if (g < d + 4) request_for(scene, 2, {7, 6, 6, 3}, 4);
        // Requests stop at d + 4 ships, so equality means full strength. vars[0] limits the sortie
        // to one: a fleet that loses ships and fills up again is not sent out a second time.
        if (g == d + 4 && brain_of(scene).fleets[5].vars[0] == 0) {
            set_brain_fleet_state(scene, 5, 25);
            brain_of(scene).fleets[5].vars[0] = 1;
        }
        break;
    }
    case 6:
        if (count_classes(h, {2, 3, 5}) < 2 * d + 4) request_for(scene, 3, {6, 3, 3}, 4);
        guard_watch(scene);
        break;
    case 7:
        // Camp 2 gets the merchants' request if its slot is free, otherwise camp 3 does.
        // camp_target passes a class 1 ship to fleet 7 from either.
        if (h[1] < 2) {
            if (ship_request_free(scene, 2))
                brain_of(scene).fleets[2].vars[2] = 2;
            else
                set_ship_request(scene, 3, 1);
        }
        break;
    case 9:
        if (h[0] + h[1] < 2) {
            if (d == 0)
                set_ship_request(scene, 9, 0);
            else if (ship_request_free(scene, 9))
                brain_of(scene).fleets[9].vars[2] = 2;
        }
        break;
    case 10:
        if (h[0] == 0 && ship_request_free(scene, 10)) brain_of(scene).fleets[10].vars[2] = 1;
        break;
    case 11: {
        // The tests run left to right, so a full fleet or a busy slot costs no draw from the
        // random stream that the other fleets share.
        if (count_classes(h, {2, 3, 4, 5, 6}) < 2 * d + 4 && ship_request_free(scene, 11))
            brain_of(scene).fleets[11].vars[2] =
                std::array<std::uint32_t, 3>{2, 3, 4}[draw(brain_of(scene).rng) % 3] + 1;
        Fleet& fleet = brain_of(scene).fleets[11];
        // vars[0] is a stock of flame castings that setup fills with d + 3, four at difficulty 1,
        // and each order queued here uses one up. Step (1, 0) is the home yard; if it is not
        // found, the call gets false and index 0.
        if (fleet.state == 20 && fleet.vars[0] != 0 && !fleet.started) {
            const auto home = brain_step_index(scene, 1, 0);
            queue_ship_spells(scene, persian, home.has_value(), home.value_or(0),
                              fleet_ships(scene, 11), SpellKind::Flame, true);
            --brain_of(scene).fleets[11].vars[0];
        }
        break;
    }
    case 12:
        if (h[10] < 2 * d + 5 && ship_request_free(scene, 12))
            brain_of(scene).fleets[12].vars[2] = 11;
        // vars[0] marks the castle's fall. It makes the merge happen once, saves later scans of
        // the objects, and tells first_hook to stop the temple lightning and the eruptions.
        if (brain_of(scene).fleets[12].vars[0] == 0 && !castle_stands(scene)) {
            brain_of(scene).fleets[12].vars[0] = 1;
            set_brain_fleet_state(scene, 12, 40);
            merge_brain_fleets(scene, 12, 11);
        }
        break;
    case 13:
        // These inclusive ranges are the two rectangles of east_patrol: columns 50 to 69 equal a
        // start of 50 and a width of 20. Asking for state 0 means an attack under way is not given
        // a new area.
        if (brain_of(scene).fleets[13].state == 0 && (human_armed_within(scene, 50, 69, 30, 45) ||
                                                      human_armed_within(scene, 39, 61, 0, 29))) {
            const std::vector<Cell> cells = hero_ship_cells(scene, 64.0F);
            if (!cells.empty()) {
                const Cell c = cells.back();
                // A 5 by 5 square round the last hero ship listed. At the left or top edge it
                // shifts and keeps its size: a ship at (1, 5) gives columns 0 to 4 and rows 3 to
                // 7.
                set_fleet_area(
                    scene, 13,
                    CellRect::from_size(std::max(c.x - 2, 0), std::max(c.y - 2, 0), 5, 5));
                set_brain_fleet_state(scene, 13, 10);
            }
        }
        break;
    default:
        break;
    }
}

// The bounds are inclusive and run x0, x1, y0, y1, unlike the corner and size form of CellRect.
struct VolcanoZone {
    std::int32_t x0, x1, y0, y1;
    std::vector<Cell> places;
};

void first_hook(Scene& scene) {
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    if (!hook_clock_passes(scene)) return;
    Brain& brain = brain_of(scene);
    // The watched cells match the second rectangle of west_alert. This block comes before the
    // castle test below, so the western fleet can still be roused after the castle has fallen.
    if (brain.fleets[0].vars[0] == 0 && human_armed_within(scene, 0, 17, 9, 13)) {
        const bool east = (draw(brain.rng) & 1U) == 0;
        queue_lightning(scene, east ? Cell{12, 9} : Cell{10, 9});
        brain.fleets[0].vars[0] = 1;
    }
    if (brain.fleets[12].vars[0] != 0) return;
    if (brain_difficulty(scene) >= 1)
        for (const ArmedSite& site : human_armed_sites(scene))
            if (site.kind == 1 && (site.type == 61 || site.type == 62) && site.cell.x >= 10 &&
                site.cell.x < 50 && site.cell.y < 20)
                queue_lightning(scene, site.cell);
    // The zones overlap, so one ship can set off several. At (20, 12) it is inside the first two,
    // and their common cell (18, 14) gets a call from both. Nothing marks a zone as spent.
    static const std::vector<VolcanoZone> zones{{14, 25, 4, 18, {{16, 7}, {21, 8}, {18, 14}}},
                                                {15, 30, 10, 21, {{18, 14}, {22, 16}, {27, 13}}},
                                                {20, 32, 22, 32, {{24, 24}, {29, 27}}},
                                                {33, 43, 11, 22, {{36, 18}, {39, 14}}},
                                                {36, 47, 6, 16, {{39, 14}, {43, 11}}},
                                                {30, 41, 2, 12, {{33, 9}, {37, 5}}}};
    for (const VolcanoZone& zone : zones) {
        if (!human_armed_within(scene, zone.x0, zone.x1, zone.y0, zone.y1)) continue;
        for (Cell place : zone.places)
            erupt_volcano_at(scene, place, 8);
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    raise_human_levels(scene, 514, 2);
    ask_for_steps(scene, {{1, 0}}, {{0, 0}});
    // The first argument packs the Persian pair as first times four plus second, here 14.
    grant_script_levels(scene, {3 * 4 + 2}, false, {2, 3});
    const std::uint32_t d = brain_difficulty(scene);
    const auto amber = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 400, CellRect::from_size(x, y, 1, 1), data, sprites);
    };
    const auto fish = [&](std::int32_t x, std::int32_t y) {
        place_script_object(scene, 401, CellRect::from_size(x, y, 5, 5), data, sprites);
    };
    // Difficulty 1 receives this block and the next one, difficulty 0 the next alone, and
    // difficulty 2 neither.
    if (d == 1) {
        amber(13, 1);
        amber(28, 20);
        fish(32, 14);
        drop_treasure_near(scene, {2, 0, 2000}, 1760.0F, 736.0F, data, sprites);
        drop_treasure_near(scene, {2, 0, 2000}, 2336.0F, 544.0F, data, sprites);
    }
    if (d < 2) {
        amber(7, 43);
        amber(18, 25);
        fish(21, 34);
        place_leviathan_zone(scene, CellRect::from_size(17, 30, 5, 5), 0, data, sprites);
        drop_treasure_near(scene, {2, 0, 2500}, 992.0F, 1056.0F, data, sprites);
    }
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    const auto owner = first_fleet_owner(scene, 8, 15);
    if (d == 2) {
        if (owner) credit_purse(scene, *owner, 7000, 4000);
        place_script_record(scene, 509, {509, 2, 0, 0, 100000, 31, 14, 5, 5, 0, 0, 0}, data,
                            sprites);
    }
    if (d >= 1) {
        // This adds to the credit above: difficulty 2 ends with 15000 and 10000, difficulty 1 with
        // 8000 and 6000. Without an owner no purse is touched.
        if (owner) credit_purse(scene, *owner, 8000, 6000);
        (void)summon_hazard(scene, 4, {33, 14}, Side{99, 0}, std::nullopt, data, sprites);
    }
    Brain& brain = brain_of(scene);
    brain.fleets[4].vars = {d + 3, 4500, 0, 2};
    brain.fleets[11].vars[0] = d + 3;
}

} // namespace

const MissionScript& miss009_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // Row order matters: inserting a row would shift the fleet numbers used above. The last
        // two numbers are a group and a place within it, so row 8 is (1, 0), the pair that setup
        // and fleet_turn use for the home.
        s.steps = {{{CellRect::from_size(0, 9, 1, 1), CellRect::from_size(8, 7, 1, 1),
                     CellRect::from_size(13, 5, 1, 1)},
                    wait_step,
                    {},
                    0,
                    0},
                   {{CellRect::from_size(8, 3, 1, 1)}, yard, {}, 0, 1},
                   {{CellRect::from_size(17, 20, 1, 1)}, yard, {}, 0, 2},
                   {{CellRect::from_size(37, 40, 1, 1)}, yard, {}, 0, 3},
                   {{CellRect::from_size(9, 2, 4, 5)}, west_war, {}, 0, 4},
                   {{}, south_war, {}, 0, 5},
                   {{CellRect::from_size(42, 39, 5, 4)}, guard, {}, 0, 6},
                   {{}, west_merchant, {}, 0, 7},
                   {{CellRect::from_size(58, 43, 2, 2)}, yard, {}, 1, 0},
                   {{}, merchant_9, {}, 1, 1},
                   {{},
                    gatherer_steps(
                        {CellRect::from_size(50, 28, 20, 18), 1, 3000, {62, 36}, 1375, 20, 1250}),
                    {},
                    1,
                    2},
                   {{CellRect::from_size(55, 35, 8, 6)}, patrol_11, {}, 1, 3},
                   {{}, patrol_12, {}, 1, 4},
                   {{CellRect::from_size(55, 0, 15, 5)}, idle_guard, {}, 1, 5},
                   {{}, hold_step_2, {}, 1, 6}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.first = first_hook;
        s.skip = {{0, 0}};
        return s;
    }();
    return script;
}

} // namespace saltmarch
