/*
 * Works out where a shot is from its age: a straight line between its ends, raised by a parabola.
 */
#include "game/scene/combat/shot.hpp"

#include <algorithm>

namespace saltmarch {

Point shot_position(const Shot& shot) {
    const float f = shot.flight > 0.0F ? std::min(shot.age / shot.flight, 1.0F) : 1.0F;
    const float x = shot.from.x + f * (shot.to.x - shot.from.x);
    // The lift is 0 at both ends and the full apex at f = 0.5.
    const float y = shot.from.y + f * (shot.to.y - shot.from.y) - 4.0F * shot.apex * f * (1.0F - f);
    return {x, y};
}

} // namespace saltmarch
