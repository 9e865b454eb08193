#pragma once
// What a sunken ship leaves: the place taken while it goes down, and later a
// chest that rises, floats and sinks again while part of its treasures drift
// on the sea nearby.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The chest's look (0 to 2) by the sunk ship's class: by the ship's size.
std::uint32_t wreck_size(std::uint8_t hull);
// How many of the drop's treasures drift by the sunk ship's class.
std::size_t drifting_treasures(std::uint8_t hull);

// Starts floating or sinking; a hurried chest only sinks.
void chest_set_state(Scene& scene, ObjectId id, Chest& chest, ChestState state,
                     const GameData& data, SpriteTables& sprites);

void step_wrecks(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
