#pragma once
// The settlements and towns of the last missions, which build what their
// client fleets ask for (the request slot of yards.hpp) one client at a
// time: the client served is the yard's vars[3] (all ones for none). A
// barbarian settlement draws a rest into its vars[0] before it chooses; a
// Persian town first waits for its home job.

#include "game/scene/script/records.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace saltmarch {

struct Scene;

namespace missions {

// State 0 of a settlement: the rest drawn when none is set, then the first
// client with a request is served (10); none: 0.
std::uint32_t settlement_choose(Scene& scene, std::size_t i,
                                std::initializer_list<std::size_t> clients);
// The settlement's step function around the mission's choosing closure.
StepAction settlement_step(std::uint32_t state, FleetDecision choose);

// State 5 of a town: the first client with a request is served (10); none: 5.
std::uint32_t town_choose(Scene& scene, std::size_t i, std::initializer_list<std::size_t> clients);
StepAction town_step(std::uint32_t state, FleetDecision choose);

} // namespace missions
} // namespace saltmarch
