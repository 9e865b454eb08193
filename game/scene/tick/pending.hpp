#pragma once
// Services of subsystems that are not built yet, as the tick, the turn and
// their upkeep call them. Each gives the least answer its caller needs until
// its subsystem replaces it.

#include "game/scene/computer/computers.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/orders/order.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// None when the order was taken (or held back), else the text for the player.
using Refusal = std::optional<std::string>;

// Applies one order as the scene's acting seat.
// pending: order entry
Refusal apply_order(Scene& scene, const Order& order, const GameData& data, SpriteTables& images);

// Whether water joins the strait's mouth, cell (55, 10), with cell (60, 0).
// pending: navigation
bool strait_open(const Scene& scene);

// The seconds one research step of the kind takes at that level.
// pending: research
float upgrade_seconds(const UpgradeKind& kind, std::uint8_t level);

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

} // namespace saltmarch
