#pragma once
// What the missions' scripts are written with. One file per mission,
// missNNN.cpp, defines `missNNN_script()`: a function-local static
// `MissionScript` of its step table (areas, step function, ship needs, group,
// order) and its hooks; missions.hpp declares it and the registry lists it by
// number. A step function answers one `StepAction` per state; values that
// depend on the difficulty are `ByDifficulty` statics of the step function,
// so the choice is made when the fleet's turn runs.

#include "game/scene/cell_rect.hpp"
#include "game/scene/script/records.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Brain;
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

// `Attack` on the fleet's own area, done and lost both to `next`.
StepAction attack_own_area(const Triggers& triggers, std::uint32_t timeout, std::uint32_t next);

// A camp that serves its group's requests, waits (2000, 1750, 1000) ticks
// and starts over.
StepAction serving_camp(std::uint32_t state);

// Asks once for the home's job of kind 240; 1 once it is finished, else 0.
std::uint32_t ask_job_240(Scene& scene, std::size_t fleet);

// The mission's brain; a script's hooks and steps run only while it exists.
Brain& brain_of(Scene& scene);

// `Attack` on the last area the fleet was given.
StepAction attack_last(std::uint32_t timeout);

// The brain's difficulty's entry of an (Easy, Normal, Hard) triple.
std::uint32_t by_difficulty(const Scene& scene, const std::array<std::uint32_t, 3>& triple);

StepTrigger human_in(const CellRect& rect, std::uint32_t next);
StepTrigger attacked_by_human(std::uint32_t minimum, std::uint32_t next);
StepTrigger ships_at_most(std::uint64_t counter, std::uint32_t next);
// After vars[clock] ticks in the state, with at least vars[counter] ships.
StepTrigger ships_at_least_after(std::uint64_t clock, std::uint64_t counter, std::uint32_t next);

} // namespace missions
} // namespace saltmarch
