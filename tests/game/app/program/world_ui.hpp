#pragma once
// The synthetic world's interface, read once, for the holes of its frame and
// the pictures of its boxes, from which the program tests compute points.

#include "game/ui/ui.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <stdexcept>
#include <utility>

namespace saltmarch::test {

inline const Ui& world_ui(const SyntheticGame& world) {
    static const Ui ui = [&] {
        auto loaded = load_ui(world.data, '0');
        if (!loaded) throw std::runtime_error(loaded.error().joined());
        return std::move(*loaded);
    }();
    return ui;
}

} // namespace saltmarch::test
