#pragma once
// Scenes of open sea for the computer players' tests, with buildings that
// have a combat part, as the computer players count them.

#include "tests/game/scene/economy/coast_scene.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch::test {

// A behaviour's mask of every player, or of every class.
inline constexpr std::uint32_t all = 0xFFFFFFFFU;

// A size × size sea whose computer players are on.
inline Scene computer_sea(std::uint32_t size) {
    Scene scene = coast_scene(std::vector<std::string>(size, std::string(size, '~')));
    scene.computer.computers = Computers{};
    scene.computer.computers->on = true;
    return scene;
}

inline Object& fighting_building(Scene& scene, ObjectId id, std::uint32_t type, Cell cell,
                                 Side side) {
    Object& o = add_building(scene, id, type, cell, side);
    o.combat.emplace();
    o.combat->hull = 100.0F;
    o.combat->max_hull = 100.0F;
    return o;
}

} // namespace saltmarch::test
