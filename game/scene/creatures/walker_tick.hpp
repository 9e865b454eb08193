#pragma once
// The land creatures' step of the tick: the queued walkers made, targets
// looked for, walks and throws, the removal of the dead, the throws handed
// to the shot code and what a dig's blast does to them.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

std::int64_t isqrt(std::int64_t value);

void walker_tick(Scene& scene, const GameData& data, SpriteTables& sprites);
// Drops finished walkers with their objects, out of their jams and lairs.
void clean_up_walkers(Scene& scene);
// Empties the tick's throws into one-weapon attacks.
void hand_over_walker_throws(Scene& scene, const GameData& data, SpriteTables& sprites);
void walker_hit_by_dig(Scene& scene, Point blast, std::optional<Side> side);

} // namespace saltmarch
