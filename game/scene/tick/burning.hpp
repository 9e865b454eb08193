#pragma once
// Fires on buildings: the flames play once over the building, a plume of
// smoke starts near their end and plays once too; a building that has gone
// or can no longer be hit loses its fire.

#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The smoke starts this many frames before the fire's end.
inline constexpr std::uint64_t smoke_lead = 14;

void step_burning_buildings(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
