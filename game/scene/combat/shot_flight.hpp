#pragma once
// Shots in flight: every shot moves along the arc fixed at its launch, the
// arrived ones are collected for their landing, and burning and thrown shots
// leave puffs of smoke behind them while trails are switched on.

#include "game/scene/object.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The pictures of a shot for a heading 0 to 15: the "BOMB" sprite of its kind
// and variant, else of the other variant.
std::vector<Frame> shot_frames(std::uint8_t kind, std::uint8_t variant, std::uint32_t heading,
                               const GameData& data, SpriteTables& sprites);

// Moves every shot by dt; the indices of the shots that arrived, ascending.
std::vector<std::size_t> move_shots(Scene& scene, float dt);

// The shot clock takes dt; every whole 0.04 s of it makes one round of
// puffs while trails are on.
void advance_shot_clock(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
