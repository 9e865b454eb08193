#pragma once
// The public face of the mission script: the queries and commands the rest of
// the scene calls. Other folders include this header, not the module headers
// behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/script/brain.hpp"
#include "game/scene/script/wind.hpp"
