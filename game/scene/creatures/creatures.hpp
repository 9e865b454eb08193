#pragma once
// The public face of the creatures: the queries and commands the rest of the
// scene calls. Other folders include this header, not the module headers
// behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"
#include "game/scene/creatures/lairs.hpp"
#include "game/scene/creatures/leviathans.hpp"
#include "game/scene/creatures/sirens.hpp"
#include "game/scene/creatures/volcanoes.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/creatures/walker_tick.hpp"
