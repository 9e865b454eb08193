#pragma once
// Carries out one order that passed the checks: one visit with an arm per
// variant of the order, in their order, handing each to its handler; a
// variant without its arm does not compile.

#include "game/scene/order.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>

namespace saltmarch {

struct GameData;
struct SpriteTables;

Refusal dispatch_order(Scene& scene, const Order& order, const GameData& data,
                       SpriteTables& images);

// A fort: no ship part, a combat part, and a fortress or barbarian
// stronghold class (52 to 54, 63 to 65).
bool is_fort(const Scene& scene, std::size_t index);

// The spoken answer of the human side's Greek or Persian ship sent to
// gather at a deposit.
void gather_ack_sound(Scene& scene, ObjectId ship, ObjectId deposit);

} // namespace saltmarch
