#pragma once
// What the ambient phases keep between tick calls: the gulls, the glints on
// amber banks, the sheep of the flocks and the phases' clocks. They only
// decorate, but they draw from `gull_rng`, which the shots, fires and
// rocking ships draw from too: a game loaded without them would draw a
// different sequence from the one it would have gone on with.

#include "game/scene/ambient/records.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace saltmarch {

struct SavedAmbient {
    std::vector<Gull> gulls;
    std::map<ObjectId, Glint> glints;
    std::map<ObjectId, Flock> flocks;
    float wake_accumulator = 0.0F;
    bool wake_switch = false;
    float sheep_accumulator = 0.0F;
    std::uint32_t sheep_steps = 0;
    bool operator==(const SavedAmbient&) const = default;
};

SavedAmbient saved_ambient(const TickState& tick);

// Lays the saved ambient state over a scene just set up. What would keep a
// phase looping without end or reach past its tables (clocks that are not
// finite or not below a step, a gull list of another length, sheep off
// their pen) is left as the set-up made it, as the phases would start it.
void restore_ambient(const SavedAmbient& saved, Scene& scene);

} // namespace saltmarch
