#pragma once
// Services the tick, the turn and their upkeep call: those of subsystems not
// built yet give the least answer their caller needs until their subsystem
// replaces them.

#include "game/scene/computer/computers.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/orders/pending.hpp"
#include "game/scene/scene.hpp"

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Whether water joins the strait's mouth, cell (55, 10), with cell (60, 0).
bool strait_open(const Scene& scene);

// A computer player for the side.
// pending: computer players
Computer new_computer(const Scene& scene, SidePair side);

// Puts up a woken hazard's pictures for its state and its frame timing.
// pending: hazards
void wake_hazard(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// A floating chest's next state (2 afloat, 3 sinking) with its pictures.
// pending: sinkings
void chest_set_state(Scene& scene, ObjectId id, Chest& chest, std::uint8_t state,
                     const GameData& data, SpriteTables& sprites);
// The ship takes the treasure object it reached.
// pending: treasure hunts
void treasure_step(Scene& scene, std::size_t ship, std::size_t treasure, const GameData& data,
                   SpriteTables& sprites);

} // namespace saltmarch
