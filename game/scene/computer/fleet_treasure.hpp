#pragma once
// The treasure-hunt task: a fleet takes the treasures lying in a rectangle,
// brings each one to the nearest of its ports and escorts the carrier.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

// Starts (or restarts, keeping the ships' records, targets and ports) the
// hunt over the area for the kinds; without port ids the fleet's home sites
// give the ports.
void start_treasure_hunt(Scene& scene, TreasureFleet& fleet, const CellRect& area,
                         std::uint32_t kinds, const std::optional<std::vector<ObjectId>>& ports,
                         std::optional<std::uint64_t> manager);
// One step: the notices newest first, then the periodic pass.
void fleet_treasure_step(Scene& scene, TreasureFleet& fleet);
// Whether the fleet's step would only count it: no notices to take, and no
// periodic pass due (its time not come, or no treasure block). The
// computers' fleet tick asks it to count such steps in place.
bool treasure_step_only_counts(TreasureFleet& fleet);

} // namespace saltmarch
