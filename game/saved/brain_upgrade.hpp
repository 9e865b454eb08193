#pragma once
// Bringing a brain read from an older saved game to the current form: the
// fleet numbering of the campaign scripts that gained steps; the old job and
// spell queues are carried into the fleets' land agendas by `carry_brain_jobs`.

#include "game/scene/script/brain.hpp"
#include "game/scene/script/jobs.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace saltmarch {

// A step of a mission's script, as its group and order bytes name it.
struct ScriptStepKey {
    std::uint8_t group = 0;
    std::uint8_t order = 0;
    bool operator==(const ScriptStepKey&) const = default;
};

// For each key, the position of the first step of `script` it names; keys
// naming no step are skipped.
std::vector<std::uint64_t> fleet_positions_for_keys(std::span<const ScriptStepKey> keys,
                                                    std::span<const ScriptStepKey> script);

// `script` is the step list of the brain's mission, in step order. Brains of
// missions outside the campaign are left alone.
void upgrade_brain_layout(Brain& brain, std::span<const ScriptStepKey> script);

} // namespace saltmarch
