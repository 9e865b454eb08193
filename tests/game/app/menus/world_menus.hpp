#pragma once
// The menus of the synthetic world, loaded once for a test program.

#include "game/app/menus/menu_resources.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <stdexcept>

namespace saltmarch::test {

inline const Menus& world_menus() {
    static const Menus menus = [] {
        const SyntheticGame game;
        auto loaded = load_menus(game.data, '0');
        if (!loaded) throw std::runtime_error(loaded.error().joined());
        return std::move(*loaded);
    }();
    return menus;
}

} // namespace saltmarch::test
