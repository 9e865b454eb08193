#pragma once
// The yards' waiting ship orders: each yard looks at its queue every 24
// ticks, refunds what can no longer be built and starts what can.

#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The yard step of one tick: the queues, then the launch of every ship
// started.
void step_yards(Scene& scene, const GameData& data, SpriteTables& images);

} // namespace saltmarch
