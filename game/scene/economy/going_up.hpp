#pragma once
// Buildings being built or rebuilt play their construction frames and gain
// hull as they rise; finished ones take their standing pictures and are
// announced.

#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

void raise_buildings(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
