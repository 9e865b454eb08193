#pragma once
// The script runner: every fifth brain tick the fleets whose phase it is
// take one turn of their step's state machine.

#include <cstdint>

namespace saltmarch {

struct Scene;

// The brain's difficulty as the scripts read it: 0 Easy, 1 Normal, 2 Hard.
std::uint32_t brain_difficulty(const Scene& scene);

void run_brain(Scene& scene);

} // namespace saltmarch
