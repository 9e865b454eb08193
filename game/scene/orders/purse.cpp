/*
 * Hands out a side's purse by reference, so callers change it directly.
 */
#include "game/scene/orders/purse.hpp"

namespace saltmarch {

Purse& side_purse_entry(Scene& scene, Side side) {
    return scene.sides.purses[side];
}

} // namespace saltmarch
