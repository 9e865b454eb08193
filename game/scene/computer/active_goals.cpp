/*
 * Collects the positions of the set flags in a half-open range, clamped to the table, so one
 * starting past its end gives an empty list.
 */
#include "game/scene/computer/active_goals.hpp"

#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

std::vector<std::uint64_t> active_goal_indices(const Scene& scene, std::size_t first,
                                               std::size_t end) {
    const auto& flags = scene.mission.standard_goals.flags;
    std::vector<std::uint64_t> set;
    for (std::size_t i = first; i < std::min(end, flags.size()); ++i)
        if (flags[i]) set.push_back(i);
    return set;
}

} // namespace saltmarch
