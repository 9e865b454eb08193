/*
 * Gathers the statistics into one array without labels: a figure is known by its position alone,
 * so the list below must keep its order.
 */
#include "game/app/startup/score_summary.hpp"

#include <limits>
#include <numeric>

namespace saltmarch {

namespace {
template <std::size_t N>
std::uint64_t sum(const std::array<std::uint32_t, N>& counts) {
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}
} // namespace

ScoreFigures score_summary(const Stats& stats, std::uint32_t amber, std::uint64_t mission) {
    // Testing against the room left avoids a sum that wraps: with `earlier` 5 below the maximum, a
    // mission of 7 gives the maximum.
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - stats.earlier;
    return {
        sum(stats.ships_destroyed),
        sum(stats.ships_boarded),
        stats.buildings_destroyed,
        sum(stats.monsters_killed),
        stats.lairs_destroyed,
        sum(stats.ships_lost),
        stats.buildings_lost,
        stats.fish_caught,
        stats.amber_earned,
        amber,
        stats.treasures_found,
        mission > room ? std::numeric_limits<std::uint64_t>::max() : stats.earlier + mission,
    };
}

} // namespace saltmarch
