#pragma once
// A computer flotilla's order put into effect: its mode switched, its gather
// zone ended or made, and the matching task started or ships sent.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/dock_block.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/resource.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;
struct Computer;

void apply_fleet_order(Scene& scene, Computer& computer, std::size_t flotilla);
// Chooses a dock and gathers the flotilla's ships in formation in its zone.
void start_docking(Scene& scene, Computer& computer, std::size_t flotilla, DockMode mode);
// The Ports among the members of the flotilla's base settlement.
std::vector<ObjectId> base_ports(const Scene& scene, const Computer& computer,
                                 std::size_t flotilla);
// Up to four deposits of the resource in the area, best routes to the ports
// first.
std::vector<DepositCandidate> choose_gather_deposits(const Scene& scene, Side owner,
                                                     const std::vector<ObjectId>& ports,
                                                     const CellRect& area, Resource resource);

} // namespace saltmarch
