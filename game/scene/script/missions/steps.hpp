#pragma once
// What the missions' scripts are written with. One file per mission,
// missNNN.cpp, defines `missNNN_script()`: a function-local static
// `MissionScript` of its step table (areas, step function, ship needs, group,
// order) and its hooks; missions.hpp declares it and the registry lists it by
// number. A step function answers one `StepAction` per state; values that
// depend on the difficulty are `ByDifficulty` statics of the step function,
// so the choice is made when the fleet's turn runs. The machines several
// missions run (gatherers, merchants, patrols, guards) are made here from
// their parameters, so a table names the call where a mission's own step
// function would stand.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/script/records.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// What a fleet's first state takes as targets: everything, or warships of
// every player only.
enum class Targets : std::uint8_t { All, WarshipsOnly };

// A fleet that gathers in one rectangle, brings the load home and waits
// before it goes again: state 0 takes every target, 5 gathers (`flag` is the
// gathering's), 15 sails home, `arrived` and any other state wait.
struct Gatherer {
    CellRect rect;
    std::uint8_t flag = 0;
    std::uint32_t timeout = 0;
    Cell home;
    std::uint32_t wait = 0;
    std::uint32_t arrived = 17;
    std::uint32_t sail_timeout = 750;
};
StepFunction gatherer_steps(Gatherer trip);

// A merchant fleet's round of two gatherings, each brought home and followed
// by a wait: states 5, 7 and 9 the first, 11, 13 and any other the second.
struct Merchant {
    CellRect first;
    std::uint8_t first_flag = 0;
    CellRect second;
    std::uint8_t second_flag = 0;
    Cell home;
    std::uint32_t wait = 0;
    Targets targets = Targets::All;
};
StepFunction merchant_steps(Merchant round);

// A patrol along the points from state 5 that answers its triggers, to
// `lost` when it times out or loses its way: state 20 attacks its own area,
// any other state the last area it was given.
struct PatrolRound {
    std::vector<PatrolPoint> points;
    Triggers triggers;
    std::uint32_t lost = 0;
    Targets targets = Targets::All;
};
StepFunction patrol_steps(PatrolRound round);

// A guard that sails to its post and watches a box there: a human in the
// box sends it against its own area (state 20), an attack on it against the
// last area it was given.
struct Guard {
    CellRect watch;
    Cell post;
};
StepFunction guard_steps(Guard guard);

// A fleet whose state only the mission's turn hook changes (a spell caster).
StepAction caster_step(std::uint32_t state);
// The fleet's own state: it stays where it is.
std::uint32_t keep_state(Scene& scene, std::size_t fleet);

// The patrol length a raider draws as its turn starts: (a draw of 0 to 3 plus
// the difficulty's base) × 1500 ticks into vars[0]; then state 5.
std::uint32_t draw_patrol_time(Scene& scene, std::size_t fleet,
                               const std::array<std::uint32_t, 3>& base);

// Credits the side of the first owned fleet in [first, end) with the
// difficulty's amber and fish and records it in vars[0] and vars[1] (player
// + 1) of fleet `keeper`.
void record_side(Scene& scene, std::size_t first, std::size_t end, std::size_t keeper,
                 const std::array<std::uint32_t, 3>& amber,
                 const std::array<std::uint32_t, 3>& fish);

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
