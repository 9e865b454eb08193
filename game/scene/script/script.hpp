#pragma once
// The public face of the mission script: the queries and commands the rest of
// the scene calls. Other folders include this header, not the module headers
// behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/runner.hpp"
#include "game/scene/script/shared_steps.hpp"
#include "game/scene/wind.hpp"
