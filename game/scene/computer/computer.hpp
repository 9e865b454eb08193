#pragma once
// The public face of the computer players: the queries and commands the rest
// of the scene calls. Other folders include this header, not the module
// headers behind it; the records the Scene is made of come with scene.hpp.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/active_goals.hpp"
#include "game/scene/computer/attack_block.hpp"
#include "game/scene/computer/close_combat.hpp"
#include "game/scene/computer/computer_tick.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/dock_block.hpp"
#include "game/scene/computer/docking.hpp"
#include "game/scene/computer/fleet_attack_zone.hpp"
#include "game/scene/computer/fleet_found.hpp"
#include "game/scene/computer/fleet_guard.hpp"
#include "game/scene/computer/fleet_orders.hpp"
#include "game/scene/computer/fleet_treasure.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/computer/flotilla.hpp"
#include "game/scene/computer/flotilla_notice.hpp"
#include "game/scene/computer/move_order.hpp"
#include "game/scene/computer/strength_sums.hpp"
#include "game/scene/computer/targets.hpp"
#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/computer/valuation.hpp"
