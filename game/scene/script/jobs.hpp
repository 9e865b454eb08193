#pragma once
// A script fleet's land agenda: the asks it files with the economy, the
// spells cast on its ships and the repair dock it picks.

#include "game/scene/fleet/land_fleet.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;

struct Brain;

// The agenda of fleet `fleet`, made empty when the fleet has none, its clock
// on the last run cycle strictly before the brain's tick.
LandFleet& brain_fleet_land(Brain& brain, std::uint64_t fleet);

// Fleet's agenda, made on first use; none for a fleet that does not exist.
LandFleet* brain_fleet_jobs(Scene& scene, std::size_t fleet);

// The ask of this state: filed on the first call (answering false), then
// polled; true once it has finished.
bool brain_ask_cast(Scene& scene, std::size_t fleet, std::uint32_t kind, std::uint32_t priority,
                    std::optional<std::uint64_t> target);

using StepKey = std::pair<std::uint8_t, std::uint64_t>;
// The home asks (kind 1) and the repair asks (kind 96) of the steps named.
void ask_for_steps(Scene& scene, const std::vector<StepKey>& home,
                   const std::vector<StepKey>& repair);

// The spell cast by the home fleet's agenda on each ship still afloat, paid
// for the side first when `pay` is set; only the four ship spells do anything.
void queue_ship_spells(Scene& scene, Side side, bool queue, std::uint64_t home,
                       std::vector<ObjectId> ships, SpellKind spell, bool pay);

// Takes `jobs` and `casts` (the queues of older saves) out of the brain and
// carries what still counts into `lands`.
void carry_brain_jobs(Brain& brain);

// Fleet's repair dock, drawn among the docks of its partner step's towns.
void pick_repair_dock(Scene& scene, std::size_t fleet);

} // namespace saltmarch
