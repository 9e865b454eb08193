#pragma once
// The checks between an order and its handler: what a ship cannot do in its
// present state, and which of several orders given to one ship between two
// ticks keeps its effect.

#include "game/scene/order.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The ship an order for one ship names; none for every other variant (Stop
// included: it has its own road through the tick record).
std::optional<ObjectId> one_ship_of(const Order& order);

// The precedence of the variants that settle competing orders; a smaller
// value is stronger. None for the variants that never touch the tick record.
std::optional<std::uint8_t> order_rank(const Order& order);

// Whether the class has room for one more treasure or hero.
bool room_aboard(const Ship& ship);

Refusal check_ship_order(Scene& scene, const Order& order, const GameData& data,
                         SpriteTables& images);

} // namespace saltmarch
