#pragma once
// The reloading transfer an object takes part in, which the control bar shows
// in place of the command buttons.

#include "game/scene/ids.hpp"

#include <optional>
#include <utility>

namespace saltmarch {

struct Scene;

// The two holders of the reloading transfer the object takes part in, each
// as the panel shows it: a port, shipyard or dock stands for its
// settlement.
std::optional<std::pair<ObjectId, ObjectId>> transfer_pair(const Scene& scene, ObjectId id);

} // namespace saltmarch
