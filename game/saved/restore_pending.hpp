#pragma once
// Picture and effect services the restore of a saved game calls whose
// subsystems are not built yet. Each does the least the restore needs until
// its subsystem replaces it.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A building's picture at stage 0 (being built) or 2 (ruin); empty when it
// does not load.
// pending: building pictures
std::vector<Frame> building_frames(const Object& building, std::uint32_t stage,
                                   const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
