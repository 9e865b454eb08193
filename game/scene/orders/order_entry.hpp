#pragma once
// The one door through which a seat's order enters the running scene: the
// group-forming orders at once, the ship taken out of its group command, the
// orders of the first two ticks held back for the tick.

#include "game/scene/order.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Orders of the computer players and the scripts, which a seat never sends:
// taken from a seat they would act for another side.
bool is_computer_only(const Order& order);

// Whether every object the order acts through (its ship, ships, building or
// settlement) that exists is owned by the acting side; else the refusal.
Refusal check_sender(const Scene& scene, const Order& order);

Refusal apply_order(Scene& scene, const Order& order, const GameData& data, SpriteTables& images);

} // namespace saltmarch
