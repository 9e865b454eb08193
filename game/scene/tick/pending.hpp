#pragma once
// Services the tick, the turn and their upkeep call: those of subsystems not
// built yet give the least answer their caller needs until their subsystem
// replaces them.

#include "game/scene/computer/computers.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/orders/pending.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Whether water joins the strait's mouth, cell (55, 10), with cell (60, 0).
bool strait_open(const Scene& scene);

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

} // namespace saltmarch
