#include "game/scene/script/missions/steps.hpp"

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
