#pragma once
// The base manager, the task of a computer's role-0 flotilla: it takes each
// base through its build programme or its founding, and follows the ship
// requests through the land agenda.

#include <cstddef>
#include <cstdint>
#include <span>

namespace saltmarch {

struct Computer;
struct Scene;

// Steps of a build programme: (ask kind, priority).
struct ProgrammeStep {
    std::uint32_t kind = 0;
    std::int32_t prio = 0;
};

enum class Programme { Repeat, Outpost, Opening0, Opening1, Opening2 };
// The programme's steps in the order the base asks for them.
std::span<const ProgrammeStep> programme_steps(Programme programme);

// One planning call of the task.
void base_manager_step(const Scene& scene, Computer& computer, std::size_t flotilla,
                       std::uint32_t tick);

} // namespace saltmarch
