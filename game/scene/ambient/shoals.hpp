#pragma once
// The shoals of the fish zones: shown for a few seconds, gone for one to
// three, back at a random sea cell of the zone's rectangle; a fished-out zone
// retires (dormant when it regrows, else removed). Timed on the call's dt.

#include "game/scene/scene.hpp"

namespace saltmarch {

// The seconds a shoal first shows for the draw k mod 4: 1.32 to 8.52.
float shoal_shown_seconds(std::uint32_t k);

void step_shoals(Scene& scene, float dt);

} // namespace saltmarch
