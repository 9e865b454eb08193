#pragma once
// Ships charmed by a siren's song: steered toward the siren, worn down while
// the song holds them, and given back their pace when it lapses.

#include "game/scene/scene.hpp"

#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

void step_charms(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
