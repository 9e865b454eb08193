#pragma once
// The tick's table of a synthetic game, decoded once per process.

#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

namespace saltmarch::test {

// Gives caches of a test's own the tick's table of the game's shared caches
// (made there once), so that a scene made through them does not decode every
// picture again; caches that hold a table keep theirs.
inline void share_table(const SyntheticGame& game, SpriteTables& caches) {
    if (!caches.tick_table) caches.tick_table = load_tick_animations(game.data, game.sprites());
}

} // namespace saltmarch::test
