#pragma once
// Fully populated computer-player and mission-script records: every optional
// value present, every list non-empty, signed fields negative, so that a
// round trip shows any field the saved form drops or mixes up.

// sample_magic() comes with the world records.
#include "game/scene/computer/attack_block.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/dock_block.hpp"
#include "game/scene/computer/move_order.hpp"
#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/script/brain.hpp"
#include "tests/support/world_samples.hpp"

namespace saltmarch::test {

MoveOrder sample_move_order();
GuardBlock sample_guard_block();
FoundBlock sample_found_block();
DockBlock sample_dock_block();
TreasureBlock sample_treasure_block();
AttackBlock sample_attack_block();

LandFleet sample_land_fleet();
Flotilla sample_flotilla();
Computer sample_computer();
Computers sample_computers();

CastQueue sample_cast_queue();
Fleet sample_fleet();
Brain sample_brain();

} // namespace saltmarch::test
