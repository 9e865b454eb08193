#pragma once
// The guard zones of a computer base: up to four squares of open water in a
// window around its town, away from its yards and from the lanes between
// its ports and the amber, on water the placement search rates highly.

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct Computer;
struct Scene;

void plan_base_site(const Scene& scene, Computer& computer, std::size_t base);

// The bases a computer player keeps at the most, and the roles of the
// buildings a base is planned with.
inline constexpr std::size_t most_bases = 9;
inline constexpr std::array<std::uint8_t, 7> base_roles{2, 3, 6, 7, 8, 5, 11};

} // namespace saltmarch
