#pragma once
// A small scene on open sea for the tests of ships under way: the Greek side
// plays on 10 × 10 sea cells.

#include "game/scene/numeric.hpp"
#include "tests/game/scene/small_scene.hpp"

#include <vector>

namespace saltmarch {

struct Sea : Small {
    // Open sea of side × side cells.
    explicit Sea(std::uint32_t side = 10) {
        const std::size_t cells = std::size_t{side} * side;
        scene.map.masks = {std::vector<std::uint8_t>(cells, 1), std::vector<std::uint8_t>(cells, 0),
                           std::vector<std::uint8_t>(cells, 1), side, side};
        scene.map.sight.assign(cells, 0);
    }
    // A ship on the centre of the cell, already heading for and entering the
    // cell of the point, with hero 3 aboard (no wind) and no acceleration,
    // so that only its way and `way_rest` move it.
    Ship& under_way(Cell cell, Point point, std::uint8_t heading) {
        Object& o = ship(greek, cell, 1);
        Ship& s = *o.ship;
        s.path = {point};
        s.heading = heading;
        s.move_state = MoveState::Entering;
        s.between = true;
        s.entering = {cell_of(point.x), cell_of(point.y)};
        s.heroes = {3};
        s.accel = 0;
        return s;
    }
    Object& at(std::size_t i) { return scene.objects[i]; }
};

} // namespace saltmarch
