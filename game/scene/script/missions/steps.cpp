/*
 * Builds the actions, triggers and step functions that mission scripts are put together from. A
 * step function is handed a state number and answers with one action, and that action carries the
 * numbers of the states that may follow, so each machine here is a loop through its own case
 * labels. The factories keep their parameters inside the returned closure and hold no progress of
 * their own; the current state and the working variables belong to the fleet in the scene's brain.
 * Helpers that go through brain_of need that brain to exist before they are called.
 */
#include "game/scene/script/missions/steps.hpp"

#include "game/scene/purse.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/yards.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/runner.hpp"

#include <utility>

namespace saltmarch::missions {

namespace {

bool easy(Scene& scene, std::size_t) {
    return brain_difficulty(scene) == 0;
}

bool normal(Scene& scene, std::size_t) {
    return brain_difficulty(scene) == 1;
}

} // namespace

// The branch in later_ stores the addresses of this object's own actions_, which is why copying is
// deleted: a copy would still point into the record it came from.
ByDifficulty::ByDifficulty(std::array<StepAction, 3> actions)
    : actions_(std::move(actions)), later_{StepAction::Branch{normal, &actions_[1], &actions_[2]}} {
}

// Two chained branches make the three-way choice. With difficulty 2, easy fails and leads to
// later_, where normal fails too and leaves actions_[2]. The difficulty is read when the
// predicates run, not when this is called.
StepAction ByDifficulty::action() const {
    return {StepAction::Branch{easy, &actions_[0], &later_}};
}

StepAction attack_own_area(const Triggers& triggers, std::uint32_t timeout, std::uint32_t next) {
    return {StepAction::Attack{ZoneTarget::OwnArea, {}, nullptr, triggers, next, next, timeout}};
}

StepAction serving_camp(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::ServeRequests{11}};
    case 11: {
        // Must stay static: the returned branch points into this record after the function has
        // returned.
        static const ByDifficulty wait{{StepAction{StepAction::Wait{12, 2000}},
                                        StepAction{StepAction::Wait{12, 1750}},
                                        StepAction{StepAction::Wait{12, 1000}}}};
        return wait.action();
    }
    // State 12 lands here after the wait and goes back to 0, closing the loop 0, 11, 12, 0.
    default:
        return {StepAction::ClearBuild{0}};
    }
}

std::uint32_t ask_job_240(Scene& scene, std::size_t fleet) {
    return brain_ask_cast(scene, fleet, 240, 16, std::nullopt) ? 1 : 0;
}

StepFunction gatherer_steps(Gatherer trip) {
    return [trip](std::uint32_t state) -> StepAction {
        switch (state) {
        case 0:
            return {StepAction::TargetAll{5}};
        case 5:
            return {StepAction::Gather{{}, trip.rect, 15, trip.timeout, trip.flag}};
        case 15:
            // Both state arguments are trip.arrived, so the two ways out of the sailing lead to
            // the same wait. The default 17 has no case of its own and falls to the default
            // branch; an arrived of 0, 5 or 15 would skip the wait.
            return {StepAction::MoveTo{
                {}, trip.home.x, trip.home.y, trip.arrived, trip.arrived, 2, trip.sail_timeout}};
        default:
            // Goes back to 5 rather than 0, so the targets are set once and not again on later
            // trips.
            return {StepAction::Wait{5, trip.wait}};
        }
    };
}

StepFunction merchant_steps(Merchant round) {
    return [round](std::uint32_t state) -> StepAction {
        switch (state) {
        case 0:
            if (round.targets == Targets::WarshipsOnly)
                return {StepAction::TargetOnly{5, warship_classes, all_players}};
            return {StepAction::TargetAll{5}};
        case 5:
            return {StepAction::Gather{{}, round.first, 7, 4500, round.first_flag}};
        case 7:
            return {StepAction::MoveTo{{}, round.home.x, round.home.y, 9, 9, 1, 750}};
        case 9:
            return {StepAction::Wait{11, round.wait}};
        case 11:
            return {StepAction::Gather{{}, round.second, 13, 4500, round.second_flag}};
        case 13:
            return {StepAction::MoveTo{{}, round.home.x, round.home.y, 15, 15, 1, 750}};
        default:
            // State 15 ends the round here. Unlike the gatherer, the merchant returns to 0, so its
            // targets are set again before each round: 0, 5, 7, 9, 11, 13, 15, 0.
            return {StepAction::Wait{0, round.wait}};
        }
    };
}

StepFunction patrol_steps(PatrolRound round) {
    // The closure owns the round, so the points and triggers remain available for each later call.
    return [round = std::move(round)](std::uint32_t state) -> StepAction {
        switch (state) {
        case 0:
            if (round.targets == Targets::WarshipsOnly)
                return {StepAction::TargetOnly{5, warship_classes, all_players}};
            return {StepAction::TargetAll{5}};
        case 5:
            return {StepAction::Patrol{round.points, round.triggers, 2, round.lost, round.lost, 0}};
        // The patrol action itself names only round.lost; 20 is entered when a trigger, or a lost
        // value, names it. The attack then returns to 0, which sets the targets and resumes the
        // patrol.
        case 20:
            return attack_own_area({}, 1500, 0);
        default:
            return attack_last(375);
        }
    };
}

StepFunction guard_steps(Guard guard) {
    return [guard](std::uint32_t state) -> StepAction {
        switch (state) {
        case 0:
            return {StepAction::TargetAll{5}};
        case 5:
            // Without a trigger the guard alternates between 0 and 5, ordering the move to its
            // post afresh each time. The second trigger leads to 30, which has no case and so
            // reaches attack_last in the default branch.
            return {StepAction::MoveTo{{human_in(guard.watch, 20), attacked_by_human(375, 30)},
                                       guard.post.x,
                                       guard.post.y,
                                       0,
                                       0,
                                       1,
                                       750}};
        case 20:
            return attack_own_area({}, 1500, 0);
        default:
            return attack_last(250);
        }
    };
}

StepAction caster_step(std::uint32_t) {
    return {StepAction::Decide{keep_state}};
}

std::uint32_t keep_state(Scene& scene, std::size_t fleet) {
    return brain_of(scene).fleets[fleet].state;
}

std::uint32_t draw_patrol_time(Scene& scene, std::size_t fleet,
                               const std::array<std::uint32_t, 3>& base) {
    // The mask keeps the two lowest bits, 0 to 3. A draw of 3 with a base of 2 gives (3 + 2) *
    // 1500 = 7500 ticks.
    const std::uint32_t r = draw(brain_of(scene).rng) & 3U;
    brain_of(scene).fleets[fleet].vars[0] = (r + by_difficulty(scene, base)) * 1500;
    return 5;
}

// If no owned ship is found in the range, neither the purse nor the keeper's variables are
// touched. The player is stored plus one, so player 0 is recorded as 1. The keeper must be a valid
// fleet index.
void record_side(Scene& scene, std::size_t first, std::size_t end, std::size_t keeper,
                 const std::array<std::uint32_t, 3>& amber,
                 const std::array<std::uint32_t, 3>& fish) {
    const auto owner = first_fleet_owner(scene, first, end);
    if (!owner) return;
    credit_purse(scene, *owner, by_difficulty(scene, amber), by_difficulty(scene, fish));
    brain_of(scene).fleets[keeper].vars[0] = owner->nation;
    brain_of(scene).fleets[keeper].vars[1] = owner->player + 1;
}

Brain& brain_of(Scene& scene) {
    return *scene.script.brain;
}

StepAction attack_last(std::uint32_t timeout) {
    return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, timeout}};
}

// Indexes without a bounds check, so the difficulty has to be 0, 1 or 2.
std::uint32_t by_difficulty(const Scene& scene, const std::array<std::uint32_t, 3>& triple) {
    return triple[brain_difficulty(scene)];
}

StepTrigger human_in(const CellRect& rect, std::uint32_t next) {
    return {StepTrigger::HumanIn{rect, next}};
}

// The arguments change places in the record: attacked_by_human(375, 30) means a minimum of 375 and
// next state 30.
StepTrigger attacked_by_human(std::uint32_t minimum, std::uint32_t next) {
    return {StepTrigger::AttackedByHuman{next, minimum}};
}

// The counter is the index of a fleet variable holding the limit, not the limit itself. No clock
// is given, and the final true selects "at most" where ships_at_least_after passes false.
StepTrigger ships_at_most(std::uint64_t counter, std::uint32_t next) {
    return {StepTrigger::ShipCount{std::nullopt, counter, next, true}};
}

StepTrigger ships_at_least_after(std::uint64_t clock, std::uint64_t counter, std::uint32_t next) {
    return {StepTrigger::ShipCount{clock, counter, next, false}};
}

} // namespace saltmarch::missions
