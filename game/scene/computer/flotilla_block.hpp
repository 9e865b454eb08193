#pragma once
// The mode switch of a computer flotilla: a new mode starts its task from
// empty blocks.

#include "game/scene/computer/flotilla.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

// Sets the flotilla's `block` to the mode. A change drops the pending
// notices and the task blocks and queues each ship's behaviour again; the
// same mode changes nothing.
void set_flotilla_block(Scene& scene, std::vector<Flotilla>& flotillas, std::size_t index,
                        std::uint32_t mode);

} // namespace saltmarch
