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

// Puts up a dormant hazard's pictures for its state and starts its frame
// timing; nothing for an id without a hazard.
// pending: hazards
void wake_hazard(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);

// The headings, ascending, whose neighbouring sub-cell of the 4 × 4 pen lies
// inside it and is free.
// pending: sheep pieces
std::vector<std::uint32_t> sheep_step(std::int32_t col, std::int32_t row,
                                      const std::array<std::uint8_t, 16>& pen);

// Whether a creature of a leviathan's size may lie on the cell.
// pending: leviathans
bool leviathan_cell_free(const Scene& scene, bool own_cell, ObjectId id, std::int32_t x,
                         std::int32_t y, bool ships_block, bool treasure_allowed);

// The smoke over a burning building of that fire size; empty without one.
// pending: burning
std::vector<Frame> smoke_frames(const GameData& data, SpriteTables& sprites, std::uint32_t size);

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

// The terrain words of dug cells and what is derived from them.
// pending: terrain refresh
void refresh_cell_terrain(Scene& scene, const std::vector<DugCell>& changes, const GameData& data,
                          SpriteTables& sprites);

// Ships closing in on a target to board, ram or throw a hook, one tick.
// pending: closing in
void closing_step(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
