#include "game/scene/computer/phases.hpp"

#include "game/scene/computer/computer_tick.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace saltmarch {

void step_computer_players(Scene& scene, const GameData&, SpriteTables&) {
    if (!scene.computer.computers || !scene.computer.computers->on) return;
    const std::size_t count = scene.computer.computers->players.size();
    std::vector<OwnObjects> own =
        read_own_objects(scene, scene.computer.computers->players, scene.computer.own_marks);
    for (std::size_t i = 0; i < count; ++i) {
        // A default record stands in while the player acts, so that its
        // own record is not found in the scene during its turn.
        Computer player = std::exchange(scene.computer.computers->players.at(i), Computer{});
        computer_tick(scene, player, &own[i]);
        scene.computer.computers->players.at(i) = std::move(player);
    }
}

} // namespace saltmarch
