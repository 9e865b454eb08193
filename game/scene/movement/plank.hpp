#pragma once
// A plank laid from a ship to an object while amber is loaded. Its picture is
// rebuilt from the two objects' positions, so only the ends and age are kept.

#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"

#include <cstdint>

namespace saltmarch {

struct Plank {
    ObjectId ship = no_object;
    PlankActivity activity = PlankActivity::Amber;
    ObjectId target = no_object;
    // Milliseconds since the plank was laid.
    float age_ms = 0.0F;

    bool operator==(const Plank&) const = default;
};

} // namespace saltmarch
