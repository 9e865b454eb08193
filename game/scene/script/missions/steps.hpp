#pragma once
// What the missions' scripts are written with. One file per mission,
// missNNN.cpp, defines `missNNN_script()`: a function-local static
// `MissionScript` of its step table (areas, step function, ship needs, group,
// order) and its hooks; missions.hpp declares it and the registry lists it by
// number. A step function answers one `StepAction` per state; values that
// depend on the difficulty are `ByDifficulty` statics of the step function,
// so the choice is made when the fleet's turn runs.

#include "game/scene/script/records.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

struct Scene;

namespace missions {

// An action per difficulty (Easy, Normal, Hard). The answer is a branch that
// points into the record, so a record lives as long as the program: make it
// a static of the step function.
class ByDifficulty {
public:
    explicit ByDifficulty(std::array<StepAction, 3> actions);
    ByDifficulty(const ByDifficulty&) = delete;
    ByDifficulty& operator=(const ByDifficulty&) = delete;

    StepAction action() const;

private:
    std::array<StepAction, 3> actions_;
    StepAction later_;
};

// The brain's difficulty's entry of an (Easy, Normal, Hard) triple.
std::uint32_t by_difficulty(const Scene& scene, const std::array<std::uint32_t, 3>& triple);

StepTrigger human_in(const CellRect& rect, std::uint32_t next);
StepTrigger attacked_by_human(std::uint32_t minimum, std::uint32_t next);
StepTrigger ships_at_most(std::uint64_t counter, std::uint32_t next);
// After vars[clock] ticks in the state, with at least vars[counter] ships.
StepTrigger ships_at_least_after(std::uint64_t clock, std::uint64_t counter, std::uint32_t next);

} // namespace missions
} // namespace saltmarch
