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

// The smoke over a burning building of that fire size; empty without one.
// pending: burning
std::vector<Frame> smoke_frames(const GameData& data, SpriteTables& sprites, std::uint32_t size);

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

// Ships closing in on a target to board, ram or throw a hook, one tick.
// pending: closing in
void closing_step(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
