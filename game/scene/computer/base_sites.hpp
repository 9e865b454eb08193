#pragma once
// The guard zones of a computer base: up to four squares of open water in a
// window around its town, away from its yards and from the lanes between
// its ports and the amber, on water the placement search rates highly.

#include <cstddef>

namespace saltmarch {

struct Computer;
struct Scene;

void plan_base_site(const Scene& scene, Computer& computer, std::size_t base);

} // namespace saltmarch
