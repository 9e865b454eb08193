#include "game/scene/script/missions/steps.hpp"

#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/runner.hpp"

namespace saltmarch::missions {

namespace {

bool easy(Scene& scene, std::size_t) {
    return brain_difficulty(scene) == 0;
}

bool normal(Scene& scene, std::size_t) {
    return brain_difficulty(scene) == 1;
}

} // namespace

ByDifficulty::ByDifficulty(std::array<StepAction, 3> actions)
    : actions_(std::move(actions)), later_{StepAction::Branch{normal, &actions_[1], &actions_[2]}} {
}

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
        static const ByDifficulty wait{{StepAction{StepAction::Wait{12, 2000}},
                                        StepAction{StepAction::Wait{12, 1750}},
                                        StepAction{StepAction::Wait{12, 1000}}}};
        return wait.action();
    }
    default:
        return {StepAction::ClearBuild{0}};
    }
}

std::uint32_t ask_job_240(Scene& scene, std::size_t fleet) {
    return brain_ask_cast(scene, fleet, 240, 16, std::nullopt) ? 1 : 0;
}

Brain& brain_of(Scene& scene) {
    return *scene.script.brain;
}

StepAction attack_last(std::uint32_t timeout) {
    return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, timeout}};
}

std::uint32_t by_difficulty(const Scene& scene, const std::array<std::uint32_t, 3>& triple) {
    return triple[brain_difficulty(scene)];
}

StepTrigger human_in(const CellRect& rect, std::uint32_t next) {
    return {StepTrigger::HumanIn{rect, next}};
}

StepTrigger attacked_by_human(std::uint32_t minimum, std::uint32_t next) {
    return {StepTrigger::AttackedByHuman{next, minimum}};
}

StepTrigger ships_at_most(std::uint64_t counter, std::uint32_t next) {
    return {StepTrigger::ShipCount{std::nullopt, counter, next, true}};
}

StepTrigger ships_at_least_after(std::uint64_t clock, std::uint64_t counter, std::uint32_t next) {
    return {StepTrigger::ShipCount{clock, counter, next, false}};
}

} // namespace saltmarch::missions
