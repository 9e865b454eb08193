#pragma once
// Fully populated world, creature and economy records: every field away from
// its default, optional values present, lists non-empty, negative numbers
// where the type allows and floats that need many digits, so that a writer or
// reader that drops or swaps a field shows up in a round trip.

#include "game/saved/report_body.hpp"
#include "game/saved/saved_battle.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/combat/hazard.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/combat/sinking.hpp"
#include "game/scene/creatures/charm.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/creatures/sea_monster.hpp"
#include "game/scene/creatures/siren.hpp"
#include "game/scene/creatures/volcano.hpp"
#include "game/scene/creatures/walkers.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/economy/deposit.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/economy/ship_order.hpp"
#include "game/scene/economy/towns.hpp"
#include "game/scene/movement/party.hpp"
#include "game/scene/movement/plank.hpp"
#include "game/scene/stats.hpp"
#include "game/scene/wind.hpp"
#include "tests/support/json_text.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace saltmarch::test {

Sinking sample_sinking();
SinkDrop sample_sink_drop();
Wind sample_wind();
Hazard sample_hazard();
Volcano sample_volcano();
Magic sample_magic();
HouseFade sample_house_fade();
BuildingFire sample_building_fire();
Plank sample_plank();
Party sample_party();
Levels sample_levels();
Stats sample_stats();
Construction sample_construction();
Training sample_training();
Arming sample_arming();
ShipOrder sample_ship_order();
Batch sample_batch();
MendingUnit sample_mending_unit();
UnitMend sample_unit_mend();
StockRepair sample_stock_repair();
Towns sample_towns();
Walker sample_walker();
Jam sample_jam();
Lair sample_lair();
Flyer sample_flyer();
Nest sample_nest();
Leviathan sample_leviathan();
Prey sample_prey();
SeaMonster sample_sea_monster();
Chest sample_chest();
Siren sample_siren();
Gorgon sample_gorgon();
Charm sample_charm();
Castle sample_castle();
Fireball sample_fireball();
Wizard sample_wizard();
Battle sample_battle();
Carried sample_carried();
Carry sample_carry();
ReportBody sample_report_body();

} // namespace saltmarch::test
