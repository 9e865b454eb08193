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

// The hero house's animation of a fade variant 0 to 5.
// pending: hero houses
void refresh_house_picture(Object& house, std::uint8_t variant, const GameData& data,
                           SpriteTables& sprites);
// The take-down picture of a building being sold.
// pending: selling buildings
void set_selling_frames(Object& building, const GameData& data, SpriteTables& sprites);
// Makes the ship's fire, or refreshes the one it has; false when the fire's
// picture has no frames and no fire burns.
// pending: ship fires
bool add_fire(Scene& scene, ObjectId ship, std::uint8_t size, const GameData& data,
              SpriteTables& sprites);
// A building's picture at stage 0 (being built) or 2 (ruin); empty when it
// does not load.
// pending: building pictures
std::vector<Frame> building_frames(const Object& building, std::uint32_t stage,
                                   const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
