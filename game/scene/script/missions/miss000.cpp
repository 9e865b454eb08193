// miss000: one barbarian group. A patrol guards its waters, a merchant
// fleet gathers in two places, and a raider patrols and, once its time is
// up, raids the north when the human side has built a war fleet. The human
// side starts with amber and fish by difficulty.

#include "game/scene/purse.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"

namespace saltmarch {

namespace {

using namespace missions;

// Human ships entering a watched area send the patrol and the raider to this state. The merchant's
// own state 20 is unrelated.
constexpr std::uint32_t attack_state = 20;

// State 0 leads to 5, which has no case of its own and so falls to the patrol in the default
// branch; any unknown state patrols as well. An attack ends in state 0, so targets are set again
// before the patrol resumes.
StepAction patrol(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 0, 0, 3000}};
    default:
        return {StepAction::Patrol{{{10, 22, 750}, {12, 13, 1500}},
                                   {human_in(CellRect::from_size(2, 16, 15, 8), attack_state),
                                    human_in(CellRect::from_size(17, 16, 7, 4), attack_state)},
                                   2,
                                   5,
                                   5,
                                   0}};
    }
}

// The round runs 0, 5, 15, 17, 18, 19, 20 and back to 0: gather in the first area, move, wait,
// gather in the second, move back, rest. State 20 has no case and gets the default rest of 3000,
// so a new case 20 here would break the loop.
StepAction merchant(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Gather{{}, CellRect::from_size(7, 12, 17, 6), 15, 7500, 1}};
    case 15:
        return {StepAction::MoveTo{{}, 13, 23, 17, 17, 1, 750}};
    case 17:
        return {StepAction::Wait{18, 1500}};
    case 18:
        return {StepAction::Gather{{}, CellRect::from_size(10, 17, 6, 6), 19, 6000, 1}};
    case 19:
        return {StepAction::MoveTo{{}, 23, 14, 20, 20, 1, 750}};
    default:
        return {StepAction::Wait{0, 3000}};
    }
}

// 50 when the human side owns more Boarders, Rammers, Ship Killers and Men
// Killers than (3, 2, 1); else 0.
std::uint32_t count_human_warships(Scene& scene, std::size_t) {
    std::uint32_t count = 0;
    if (scene.has_human())
        for (const Object& object : scene.objects)
            if (object.ship && scene.is_human(object.owner) && object.ship->kind >= 4 &&
                object.ship->kind <= 7)
                ++count;
    // The result is the raider's next state. The count must exceed the limit, so the three
    // difficulties need 4, 3 and 2 warships; without a human side the count stays 0 and the raider
    // returns to state 0.
    return count > by_difficulty(scene, {3, 2, 1}) ? 50 : 0;
}

// Even odds between two approaches, by (6, 13) in state 51 or by (20, 16) in state 52; both go on
// to the same raid in state 55. The scene must have a brain, as its generator is used unchecked.
std::uint32_t coin_51_52(Scene& scene, std::size_t) {
    return (draw(scene.script.brain->rng) & 1U) != 0 ? 52 : 51;
}

// When the patrol's time is up the raider goes to 40, which counts the human warships. That leads
// either to 0 or through 50 and then 51 or 52 to the raid in 55, after which it starts over at 0.
StepAction raider(std::uint32_t state) {
    const auto patrolling = [](std::uint32_t timeout) {
        return StepAction{
            StepAction::Patrol{{{6, 13, 500}, {10, 12, 750}, {15, 13, 500}, {20, 16, 250}},
                               {human_in(CellRect::from_size(2, 16, 15, 8), attack_state),
                                human_in(CellRect::from_size(17, 16, 7, 4), attack_state),
                                human_in(CellRect::from_size(3, 10, 21, 7), attack_state)},
                               2,
                               40,
                               5,
                               timeout}};
    };
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case attack_state:
        return {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, {}, 0, 0, 1500}};
    case 40:
        return {StepAction::Decide{count_human_warships}};
    case 50:
        return {StepAction::Decide{coin_51_52}};
    case 51:
        return {StepAction::MoveTo{{}, 6, 13, 55, 55, 2, 750}};
    case 52:
        return {StepAction::MoveTo{{}, 20, 16, 55, 55, 2, 750}};
    case 55:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(15, 0, 9, 6), nullptr, {}, 0, 0, 4500}};
    default: {
        // Built on the first call and kept for later ones. The patrol lasts 6000 at the first
        // difficulty and 4500 at the other two.
        static const ByDifficulty patrols{{patrolling(6000), patrolling(4500), patrolling(4500)}};
        return patrols.action();
    }
    }
}

void setup(Scene& scene, const GameData&, SpriteTables&) {
    // human_side() is asked for below, so a scene without a human side has to leave here. The
    // third difficulty gets no amber and no fish.
    if (!scene.has_human()) return;
    credit_purse(scene, scene.human_side(), by_difficulty(scene, {4000, 2000, 0}),
                 by_difficulty(scene, {2000, 1000, 0}));
}

} // namespace

const MissionScript& miss000_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        // The position in this list is also the fleet's index, and the last two numbers are the
        // group and order it is looked up by. A step put in the middle would shift the fleets
        // after it.
        s.steps = {{{CellRect::from_size(9, 21, 1, 1), CellRect::from_size(10, 22, 1, 1)},
                    patrol,
                    {},
                    0,
                    0},
                   {{CellRect::from_size(11, 18, 1, 1)}, merchant, {}, 0, 1},
                   {{CellRect::from_size(6, 13, 1, 1), CellRect::from_size(6, 14, 1, 1)},
                    raider,
                    {},
                    0,
                    2}};
        s.setup = setup;
        return s;
    }();
    return script;
}

} // namespace saltmarch
