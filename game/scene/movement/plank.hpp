#pragma once
// A plank laid from a ship to an object while amber is loaded. Its picture is
// rebuilt from the two objects' positions, so only the ends and age are kept.

#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"

#include <cstdint>

namespace saltmarch {

struct SavedPlank {
    ObjectId ship = 0;
    PlankActivity activity = PlankActivity::Amber;
    ObjectId target = 0;
    // Milliseconds since the plank was laid.
    float age_ms = 0.0F;

    bool operator==(const SavedPlank&) const = default;
};

} // namespace saltmarch
