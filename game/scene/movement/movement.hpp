#pragma once
// The public face of movement: the queries and commands the rest of the scene
// calls. Other folders include this header, not the module headers behind it;
// the records the Scene is made of come with scene.hpp.

#include "game/scene/movement/cell_tests.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/dig.hpp"
#include "game/scene/movement/dig_step.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_commands.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/group_orders.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/replan.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/sail.hpp"
#include "game/scene/movement/sail_tables.hpp"
#include "game/scene/movement/sea_grid.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/movement/ship_cast.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/movement/shore.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/movement/walk_path.hpp"
