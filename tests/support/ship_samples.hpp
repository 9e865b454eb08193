#pragma once
// Fully populated ship and map-object records: every field away from its
// default, optional values present, lists non-empty, negative numbers where
// the type allows and floats that need many digits, so that a writer or
// reader that drops or swaps a field shows up in a round trip.

#include "game/saved/saved_fire.hpp"
#include "game/saved/saved_object.hpp"
#include "game/saved/saved_shot.hpp"
#include "game/scene/combat/combatant.hpp"
#include "game/scene/ship.hpp"

namespace saltmarch::test {

Crew sample_crew();
HealSlot sample_heal_slot();
ShipMagic sample_ship_magic();
Gathered sample_gathered();
Sale sample_sale();
Build sample_build();
FortMasks sample_fort_masks();
FortFire sample_fort_fire();
Combatant sample_combatant();
Aim sample_aim();
Behaviour sample_behaviour();
Closing sample_closing();
RoutePlan sample_route_plan();
CloseIn sample_close_in();
Grapple sample_grapple();
RamRun sample_ram_run();
RamHit sample_ram_hit();
LoadRun sample_load_run();
Landing sample_landing();
Net sample_net();
Hunt sample_hunt();
Treasure sample_treasure();
Deposit sample_deposit();
Ship sample_ship();
SavedObject sample_saved_object();
ShipFire sample_saved_fire();
LoadLink sample_load_link();
Shot sample_saved_shot();

} // namespace saltmarch::test
