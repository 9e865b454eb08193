#pragma once
// The public face of the economy: the queries and commands the rest of the
// scene calls. Other folders include this header, not the module headers
// behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/building_planner.hpp"
#include "game/scene/economy/crew_loading.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/gather_zones.hpp"
#include "game/scene/economy/launch.hpp"
#include "game/scene/economy/place_building.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/ship_work.hpp"
#include "game/scene/economy/shore_work.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/upgrades.hpp"
#include "game/scene/economy/yard.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/purse.hpp"
