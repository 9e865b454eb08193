#pragma once
// The loading session an object takes part in, as the front-end input finds
// it in the scene.

#include "game/scene/ids.hpp"

#include <optional>

namespace saltmarch {

struct Scene;

// pending: front-end input
// The other object of the session of two that involves `object`, with the
// further conditions of a port, shipyard or dock partner; none without one.
std::optional<ObjectId> loading_partner(const Scene& scene, ObjectId object);

} // namespace saltmarch
