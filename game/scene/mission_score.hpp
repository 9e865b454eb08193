#pragma once
// The score of the mission being played, from its statistics; the score
// carried in from earlier missions is not part of it.

#include "game/scene/stats.hpp"

#include <cstdint>

namespace saltmarch {

std::uint64_t mission_score(const Stats& stats);

} // namespace saltmarch
