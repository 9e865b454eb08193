#pragma once
// The scene and the script the determinism checks of the tick run: the
// in-process test and the check-value printer share them, so that both
// processes replay exactly the same turns.

#include "tests/support/determinism.hpp"

#include <vector>

namespace saltmarch::test {

inline Scene tick_sample_scene() {
    return hand_built_scene(24, 16, 16);
}

// Orders of both seats over the first turns, also before the second fixed
// step (held back) and for ships that do not exist.
inline std::vector<ScriptedOrder> tick_sample_script() {
    return {
        {0, 0, Order{Order::Move{.ship = 1, .x = 320.0F, .y = 96.0F}}},
        {0, 1, Order{Order::Move{.ship = 2, .x = 96.0F, .y = 416.0F}}},
        {3, 0, Order{Order::Stop{.id = 3}}},
        {3, 1, Order{Order::Move{.ship = 999, .x = 0.0F, .y = 0.0F}}},
        {7, 0, Order{Order::Move{.ship = 5, .x = 1000.0F, .y = 700.0F}}},
        {12, 1, Order{Order::Stop{.id = 4}}},
    };
}

} // namespace saltmarch::test
