#pragma once
// The commands a ship accepts from its own state alone, for the callers that
// ask only for bits other than `command_close_combat`: `command_bits` is
// these with that bit cleared while another ship's ramming charge is locked
// onto the ship, which takes a walk of the whole list to find out.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

std::uint32_t own_command_bits(const Scene& scene, std::size_t index);

} // namespace saltmarch
