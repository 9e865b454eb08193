#pragma once
// Upkeep of ships at rest and of used-up deposits, once per tick call: the
// planks of gathering ships, sails furled while a plank is out, idle ships
// rocking at their moorings, and deposits growing back.

#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Seconds a used-up deposit waits before it grows back.
inline constexpr float regrowth_seconds = 4.0F;

// The planks of gathering ships and the sails furled while one is out, idle
// ships rocking (one draw from `gull_rng` per 0.04 s of rest), in one walk
// over the ships, and the deposits (amber banks, shoals and leviathans'
// zones: no other object grows back) growing back, in a walk over those.
void step_moorings(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
