#pragma once
// The public face of the ambient life (wake marks, glints, gulls, sheep and
// shoals): the queries and commands the rest of the scene calls. Other folders
// include this header, not the module headers behind it; the records the Scene
// is made of come with scene.hpp.

#include "game/scene/ambient/ambient_steps.hpp"
#include "game/scene/ambient/sheep.hpp"
#include "game/scene/ambient/shoals.hpp"
