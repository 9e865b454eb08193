#pragma once
// The public face of the fleet tasks shared by the computer players and the
// mission script: the queries and commands the rest of the scene calls. Other
// folders include this header, not the module headers behind it; the records
// the Scene is made of come with scene.hpp.

#include "game/scene/fleet/land_fleet.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/job.hpp"
