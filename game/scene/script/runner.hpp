#pragma once
// The script runner: every fifth brain tick the fleets whose phase it is
// take one turn of their step's state machine.

#include "game/scene/geometry.hpp"

#include <cstdint>

namespace saltmarch {

struct Scene;

// A queued cast's caster side as its 64-bit field holds it: the nation in
// the high half, the player in the low half.
constexpr std::uint64_t queued_caster_key(Side side) {
    return (std::uint64_t{side.nation} << 32) | side.player;
}
constexpr Side queued_caster(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFU)};
}

// The brain's difficulty as the scripts read it: 0 Easy, 1 Normal, 2 Hard.
std::uint32_t brain_difficulty(const Scene& scene);

void run_brain(Scene& scene);

} // namespace saltmarch
