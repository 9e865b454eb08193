#pragma once
// A dig bursting where a bolt lands. The lightning digs the pit itself
// (dig_cell) and strikes what stands around it; what the burst does to the
// land creatures jammed about it is this step's, run after those blows.

#include "game/scene/scene.hpp"

#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The walkers within a cell of the burst point are blasted for the side:
// those beside it on open ground are wounded, the others die.
void dig_step(Scene& scene, PointXY point, std::optional<SidePair> side, const GameData& data,
              SpriteTables& sprites);

} // namespace saltmarch
