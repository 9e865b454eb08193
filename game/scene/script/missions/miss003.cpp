// miss003: a Persian group in the north-east (home, merchant, guards, a war
// fleet that strikes the west and a south-eastern patrol) and a barbarian
// group in the south-west (camp, two merchants, guard, a war fleet that
// strikes a random site). Two land ambushes happen once each when a human
// ship first comes near the coast.

#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <array>

namespace saltmarch {

namespace {

using namespace missions;

// Both groups run on state machines: a step function turns a state number into an action, and the
// action's triggers and next states choose the following number. The war fleets first count their
// ships, gather at a post while too few, then patrol and strike. Timings drawn at the start or by
// the camp are kept in vars of the fleets, while the ambushes stand apart from the steps and run
// from the last hook. Fleets are addressed by their row in the table of miss003_script, so the row
// order is part of the logic.
constexpr std::uint32_t attack_state = 20;

// One round makes two trips: 5, 15 and 17, then 25, 30 and 35, then back to 0. Both trips end at
// (54, 0), but the first gathers in x 39 to 59 with y 0 to 10 and the second in x 35 to 50 with y
// 0 to 8. The two waits and the attack take no triggers.
StepAction persian_merchant(std::uint32_t state) {
    const Triggers m{human_in(CellRect::from_size(43, 0, 15, 7), attack_state)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{m, CellRect::from_size(39, 0, 21, 11), 15, 4500, 0}};
    case 15:
        return {StepAction::MoveTo{m, 54, 0, 17, 17, 2, 1000}};
    case 17:
        return {StepAction::Wait{25, 3000}};
    case 25:
        return {StepAction::Gather{m, CellRect::from_size(35, 0, 16, 9), 30, 4500, 1}};
    case 30:
        return {StepAction::MoveTo{m, 54, 0, 35, 35, 2, 1000}};
    case 35:
        return {StepAction::Wait{0, 3000}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

StepAction persian_guard(std::uint32_t state) {
    // Reaches down to y 9, three rows farther than the area the merchant and the war fleet watch,
    // so the guard reacts to a human at (50, 8) while those two areas do not.
    const Triggers near{human_in(CellRect::from_size(43, 0, 15, 10), attack_state)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::MoveTo{near, 54, 4, 0, 0, 2, 3000}};
    default:
        return attack_own_area(near, 1500, 0);
    }
}

// Four ships give 4, the move back to the home post, and five give 6, the patrol. The index and
// the brain are used unchecked, so both must exist.
std::uint32_t fewer_than_five(Scene& scene, std::size_t i) {
    return scene.script.brain->fleets[i].ships.size() < 5 ? 4 : 6;
}

// 45 when an armed human object stands in the west, else 46.
std::uint32_t west_or_centre(Scene& scene, std::size_t) {
    // Without a human there is nobody to look for, and the centre is the answer.
    if (!scene.has_human()) return 46;
    for (const Object& object : scene.objects) {
        // Objects without a combat part don't count, so an unarmed human object in the west leaves
        // the choice at 46.
        if (!scene.is_human(object.owner) || !object.combat) continue;
        const Cell cell = position_cell(object);
        // These inclusive bounds are the zone of state 45, from_size(3, 3, 21, 12), written out: 3
        // + 21 - 1 = 23 and 3 + 12 - 1 = 14. Change both together, or the fleet is sent to a zone
        // that was not the one searched.
        if (cell.x >= 3 && cell.x <= 23 && cell.y >= 3 && cell.y <= 14) return 45;
    }
    return 46;
}

// The round is 0, 5, then 4 and back to 0 while ships are few, or 6, 40 and a strike in 45 or 46.
// The choice of target is made in 40, after the patrol, so it uses where the human objects stand
// at that moment.
StepAction persian_war(std::uint32_t state) {
    const Triggers home{human_in(CellRect::from_size(43, 0, 15, 7), attack_state)};
    // Used only during the strikes. It adds two areas around the home to the one in home, and a
    // condition on the number of ships left that leads to 0, so a strike can end early for either
    // reason.
    const Triggers w{human_in(CellRect::from_size(43, 0, 15, 7), attack_state),
                     human_in(CellRect::from_size(34, 0, 11, 8), attack_state),
                     human_in(CellRect::from_size(38, 5, 22, 7), attack_state),
                     ships_at_most(1, 0)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 4:
        return {StepAction::MoveTo{home, 51, 0, 0, 0, 2, 0}};
    case 5:
        return {StepAction::Decide{fewer_than_five}};
    case 6:
        // The middle point (47, 6) is listed twice, so the route comes back the way it went out
        // when the list starts again.
        return {StepAction::Patrol{{{38, 2, 500}, {47, 6, 500}, {52, 10, 500}, {47, 6, 500}},
                                   home,
                                   2,
                                   40,
                                   40,
                                   previous_state}};
    case 40:
        return {StepAction::Decide{west_or_centre}};
    case 45:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(3, 3, 21, 12), nullptr, w,
                                   0, 0, 3000}};
    // Covers x 32 to 38 and y 16 to 22, and is also the choice when no armed human object is in
    // the west.
    case 46:
        return {StepAction::Attack{ZoneTarget::Rect, CellRect::from_size(32, 16, 7, 7), nullptr, w,
                                   0, 0, 3000}};
    default:
        return attack_own_area(home, 1500, 0);
    }
}

StepAction persian_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{ask_job_240}};
    case 1:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::Wait{12, 1000}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

// State 5 has no case and is the patrol under default. The two watched areas touch at x 50 and 51,
// so together they cover x 44 to 59 from y 39 to 47, and the eastern one starts three rows higher,
// at y 36.
StepAction south_east_patrol(std::uint32_t state) {
    const Triggers p{human_in(CellRect::from_size(51, 36, 9, 12), attack_state),
                     human_in(CellRect::from_size(44, 39, 7, 9), attack_state)};
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return attack_own_area(p, 1500, 0);
    default:
        return {
            StepAction::Patrol{{{52, 46, 500}, {50, 39, 500}, {58, 40, 500}}, p, 3, 0, 0, 4500}};
    }
}

void camp_wait(Scene& scene, std::size_t i) {
    Brain& brain = *scene.script.brain;
    // Drawn before the index check, so the generator moves on by one even if there is no such
    // fleet.
    const std::uint32_t r = draw(brain.rng);
    // The random part runs from 0 to 30 * 25 = 750, so the wait lies between 500 and 1750. With r
    // = 40, r % 31 is 9, which gives 225; with the entry 750 the wait is 975. Any earlier value is
    // overwritten.
    if (i < brain.fleets.size())
        brain.fleets[i].vars[0] = by_difficulty(scene, {1000, 750, 500}) + (r % 31) * 25;
}

// State 0 passes camp_wait along with the next state 11, and 11 waits on vars[0], the slot
// camp_wait fills. The 0 in WaitVar and the index in camp_wait must stay the same.
StepAction camp(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::ServeRequestsAfter{camp_wait, 11}};
    case 11:
        return {StepAction::WaitVar{0, 12}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

// Shared by two merchants that differ only in flag, which goes into the last field of the gather.
// The step table takes functions of the state alone, hence the two thin wrappers below. There are
// no triggers here, so a human does not change the round 5, 7, 9, 0.
StepAction barbarian_merchant(std::uint32_t state, std::uint8_t flag) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{{}, CellRect::from_size(2, 18, 20, 10), 7, 4500, flag}};
    case 7:
        return {StepAction::MoveTo{{}, 7, 21, 9, 9, 2, 750}};
    default:
        return {StepAction::Wait{0, 3000}};
    }
}

StepAction barbarian_merchant_0(std::uint32_t state) {
    return barbarian_merchant(state, 0);
}

StepAction barbarian_merchant_1(std::uint32_t state) {
    return barbarian_merchant(state, 1);
}

StepAction barbarian_guard(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{3}};
    case 3:
        // The two triggers part ways: a human in x 15 to 25 with y 24 to 37 leads to attack_state,
        // while an attack by a human leads to 30, which uses the fleet's last area instead of a
        // fixed one.
        return {StepAction::MoveTo{{human_in(CellRect::from_size(15, 24, 11, 14), attack_state),
                                    attacked_by_human(375, 30)},
                                   21,
                                   29,
                                   5,
                                   5,
                                   2,
                                   1000}};
    case 5:
        return {StepAction::Wait{0, 500}};
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 250}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

// The row asks for three ships at the first difficulty and four at the others, so a full fleet
// passes and one of two goes back to 4.
std::uint32_t fewer_than_three(Scene& scene, std::size_t i) {
    return scene.script.brain->fleets[i].ships.size() < 3 ? 4 : 6;
}

// Few ships mean 5, 4, 0 and a new count; otherwise 5, 6 and then the strike in 10. State 30 is
// reached only by the attacked_by_human trigger of the patrol.
StepAction barbarian_war(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 4:
        return {StepAction::MoveTo{
            {human_in(CellRect::from_size(15, 24, 11, 14), attack_state)}, 18, 22, 0, 0, 2, 1000}};
    case 5:
        return {StepAction::Decide{fewer_than_three}};
    case 6:
        // The points after (20, 34) repeat the outward ones in reverse, so the route runs back
        // along itself before it starts over.
        return {StepAction::Patrol{{{16, 21, 750},
                                    {17, 24, 1000},
                                    {25, 27, 750},
                                    {20, 34, 750},
                                    {25, 27, 750},
                                    {17, 24, 1000}},
                                   {human_in(CellRect::from_size(15, 24, 11, 14), attack_state),
                                    human_in(CellRect::from_size(10, 16, 8, 8), attack_state),
                                    human_in(CellRect::from_size(18, 18, 7, 6), attack_state),
                                    human_in(CellRect::from_size(25, 24, 3, 6), attack_state),
                                    human_in(CellRect::from_size(24, 34, 3, 4), attack_state),
                                    attacked_by_human(375, 30)},
                                   3,
                                   10,
                                   10,
                                   previous_state}};
    case 10:
        return {StepAction::Attack{ZoneTarget::RandomSite, {}, nullptr, {}, 0, 0, 3000}};
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 250}};
    default:
        return attack_own_area({}, 1500, 0);
    }
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const CellRect& rect :
         {CellRect::from_size(24, 14, 1, 1), CellRect::from_size(23, 21, 1, 1),
          CellRect::from_size(34, 11, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(25, 15, 2, 2), data, sprites);
    // Without a brain two numbers are still taken, here from the scene's own generator, and thrown
    // away. Dropping them would shift the later results of that generator.
    if (!scene.script.brain) {
        draw(scene.tick.rng);
        draw(scene.tick.rng);
        return;
    }
    Brain& brain = *scene.script.brain;
    // Both numbers are drawn before the size check, so the brain's generator moves by two whether
    // or not the fleets exist.
    const std::uint32_t r1 = draw(brain.rng);
    const std::uint32_t r2 = draw(brain.rng);
    if (brain.fleets.size() <= 10) return;
    // Row 2 is persian_war and row 10 barbarian_war. The first time lies between 5 * 1500 = 7500
    // and 12 * 1500 = 18000, the second between 10500 and 21000. With r1 & 3 equal to 1 and the
    // entry 7, the first is 12000.
    brain.fleets[2].vars = {((r1 & 3U) + by_difficulty(scene, {9, 7, 5})) * 1500, 2, 0, 0};
    brain.fleets[10].vars = {((r2 & 3U) + by_difficulty(scene, {11, 9, 7})) * 1500, 0, 0, 0};
}

// Free walkable land whose tile is no shore piece.
bool suitable(const Scene& scene, Cell cell) {
    if (cell_taken(scene, cell.x, cell.y) || !walkable_land(scene, cell.x, cell.y)) return false;
    const CellGrid& grid = scene.map.map_grid;
    // The cells are stored row by row, so the index is x + y * width; with a width of 60, cell
    // (53, 24) is 53 + 1440 = 1493.
    const std::size_t i = static_cast<std::size_t>(cell.x) +
                          static_cast<std::size_t>(cell.y) * std::size_t{grid.width};
    if (i >= grid.cells.size()) return false;
    // Only the low byte is compared; the higher bits of the cell are masked off, as they would
    // otherwise make the ranges below miss.
    const std::uint32_t tile = grid.cells[i] & 0xFFU;
    return !((tile >= 2 && tile <= 16) || tile == 30 || tile == 31 || (tile >= 34 && tile <= 36));
}

// One landing place: the cell, the kind of walker and how many come at each difficulty.
struct AmbushRow {
    Cell cell;
    std::uint32_t kind;
    std::array<std::uint32_t, 3> count;
};

// All four bounds are inclusive, unlike from_size, which takes a width and a height. Only human
// objects with a ship part count, so a human walker does not set off an ambush.
bool human_ship_in(const Scene& scene, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                   std::int32_t y1) {
    for (const Object& object : scene.objects) {
        if (!object.ship || !scene.is_human(object.owner)) continue;
        const Cell cell = position_cell(object);
        if (cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1) return true;
    }
    return false;
}

void ambush(Scene& scene, bool& landed, const std::vector<AmbushRow>& rows) {
    if (landed) return;
    for (const AmbushRow& row : rows) {
        // An unsuitable cell drops its whole row, while the other rows still land.
        if (!suitable(scene, row.cell)) continue;
        const std::uint32_t n = by_difficulty(scene, row.count);
        // The walkers of a row are queued one by one with the same cell. If the three cells of the
        // first ambush all suit, the first difficulty queues 4 + 3 + 3 = 10 and the second 6 + 4 +
        // 4 = 14.
        for (std::uint32_t k = 0; k < n; ++k)
            scene.combat.queued_walkers.emplace_back(row.kind, row.cell.x, row.cell.y);
    }
    // Set even when each row was skipped, so an ambush that finds no suitable cell is spent as
    // well.
    landed = true;
}

// The two areas have separate flags, so one ambush does not use up the other, and both can be
// queued in the same call. The flags live in the brain, which is why nothing happens without one.
void last_hook(Scene& scene) {
    if (scene.objects.empty() || !scene.has_human() || !scene.script.brain) return;
    auto& landed = scene.script.brain->landed;
    if (human_ship_in(scene, 49, 52, 26, 28))
        ambush(
            scene, landed[0],
            {{{53, 24}, 501, {4, 6, 6}}, {{48, 26}, 502, {3, 4, 4}}, {{55, 30}, 502, {3, 4, 4}}});
    if (human_ship_in(scene, 48, 50, 12, 13))
        ambush(scene, landed[1], {{{46, 14}, 502, {3, 5, 5}}, {{52, 14}, 502, {3, 5, 5}}});
}

} // namespace

const MissionScript& miss003_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // The position of a row is its fleet index: setup relies on persian_war at 2 and
        // barbarian_war at 10. Group and order are the last two values, and the 3 in hold_step_3
        // matches the order of the persian_home row.
        s.steps = {
            {{}, persian_merchant, {{1, {1, 1, 1}}, {6, {1, 1, 1}}}, 0, 0},
            {{CellRect::from_size(54, 3, 3, 3)},
             persian_guard,
             {{2, {2, 3, 3}}, {5, {1, 1, 2}}},
             0,
             1},
            {{CellRect::from_size(51, 0, 2, 2)},
             persian_war,
             {{4, {2, 3, 2}}, {2, {2, 2, 3}}},
             0,
             2},
            {{CellRect::from_size(58, 1, 2, 2)}, persian_home, {}, 0, 3},
            {{}, hold_step_3, {}, 0, 4},
            {{CellRect::from_size(52, 40, 5, 5)},
             south_east_patrol,
             {{2, {2, 2, 3}}, {4, {2, 3, 3}}},
             0,
             5},
            {{CellRect::from_size(16, 31, 1, 1)}, camp, {}, 1, 0},
            {{CellRect::from_size(11, 21, 1, 1)}, barbarian_merchant_0, {{1, {1, 1, 1}}}, 1, 1},
            {{CellRect::from_size(11, 20, 1, 1)}, barbarian_merchant_1, {{1, {1, 1, 1}}}, 1, 2},
            {{CellRect::from_size(12, 23, 3, 1)},
             barbarian_guard,
             {{2, {2, 2, 2}}, {5, {2, 2, 2}}},
             1,
             3},
            {{}, barbarian_war, {{5, {1, 2, 2}}, {2, {2, 2, 2}}}, 1, 4}};
        s.setup = setup;
        s.last = last_hook;
        return s;
    }();
    return script;
}

} // namespace saltmarch
