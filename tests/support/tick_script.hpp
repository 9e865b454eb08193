#pragma once
// The scene and the script the determinism checks of the tick run: the
// in-process test and the check-value printer share them, so that both
// processes replay exactly the same turns.

#include "tests/support/determinism.hpp"

#include <vector>

namespace saltmarch::test {

// "two_sides" of the synthetic world: a Greek (seat 0) and a Persian
// (seat 1) island with their ships, ids 4, 7 and 9 Greek, 5, 8 and 10
// Persian.
inline Scene tick_sample_scene(const SyntheticGame& game, SpriteTables& sprites) {
    return world_scene(game, sprites, "two_sides");
}

// Orders of both seats over the first turns, also before the second fixed
// step (held back) and for ships that do not exist.
inline std::vector<ScriptedOrder> tick_sample_script() {
    return {
        {0, 0, Order{Order::Move{.ship = 4, .x = 800.0F, .y = 416.0F}}},
        {0, 1, Order{Order::Move{.ship = 5, .x = 1000.0F, .y = 416.0F}}},
        {3, 0, Order{Order::Stop{.id = 7}}},
        {3, 1, Order{Order::Move{.ship = 999, .x = 0.0F, .y = 0.0F}}},
        {7, 0, Order{Order::Move{.ship = 9, .x = 1100.0F, .y = 700.0F}}},
        {12, 1, Order{Order::Stop{.id = 8}}},
    };
}

} // namespace saltmarch::test
