#include "game/scene/movement/dig_step.hpp"

#include "game/scene/creatures/walker_tick.hpp"

namespace saltmarch {

void dig_step(Scene& scene, PointXY point, std::optional<SidePair> side, const GameData& data,
              SpriteTables& sprites) {
    walker_hit_by_dig(scene, point, side, data, sprites);
}

} // namespace saltmarch
