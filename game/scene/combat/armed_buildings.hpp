#pragma once
// Armed objects other than ships fire: forts and barbarian strongholds by
// their fire control, every other armed building straight at the nearest
// enemy ship in reach. Their volleys go to the battle code.

#include "game/scene/combat/strikes.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// The volleys of one shooter this tick, one per target, in the order in
// which their targets were first met. Advances its reloads by dt.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt);
// The same within a pass over the shooters: the first fire-controlled one
// whose weapon comes due reads what stands where into occupants, and the
// later ones reuse it, as no shooter's turn moves, hits or retasks an object.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt,
                                     std::optional<ReachOccupants>& occupants);
// The same with the list the shooter's arms are read into, kept for the
// pass's later shooters.
std::vector<Strike> building_volleys(Scene& scene, std::size_t index, float dt,
                                     std::optional<ReachOccupants>& occupants,
                                     std::vector<std::uint8_t>& arms);

// Every effect animation ages by dt; the finished ones are dropped.
void age_effects(Scene& scene, float dt);

} // namespace saltmarch
