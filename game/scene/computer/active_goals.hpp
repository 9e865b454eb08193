#pragma once
// Which of the standard mission goals the scene has switched on.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

// The set goal flags from `first` up to, not including, `end` (at most the
// table's size), ascending.
std::vector<std::uint64_t> active_goal_indices(const Scene& scene, std::size_t first,
                                               std::size_t end);

} // namespace saltmarch
