#pragma once
// The twelve figures of the outcome screen, from the mission's statistics.

#include "game/scene/mission_score.hpp"
#include "game/scene/stats.hpp"

#include <array>
#include <cstdint>

namespace saltmarch {

inline constexpr std::size_t score_figure_count = 12;
using ScoreFigures = std::array<std::uint64_t, score_figure_count>;

// With the mission's own score given. Counts are summed in 64 bits; the
// total saturates rather than wrap (`earlier` is carried from save to save).
ScoreFigures score_summary(const Stats& stats, std::uint32_t amber, std::uint64_t mission);

inline ScoreFigures score_summary(const Stats& stats, std::uint32_t amber) {
    return score_summary(stats, amber, mission_score(stats));
}

} // namespace saltmarch
