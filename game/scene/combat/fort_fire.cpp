#include "game/scene/combat/fort_fire.hpp"

#include "game/scene/rng.hpp"

namespace saltmarch {

void renew_fire_draws(FortFire& fire) {
    for (std::uint32_t& value : fire.draws) {
        draw(fire.seed);
        draw(fire.seed);
        value = draw(fire.seed);
    }
}

} // namespace saltmarch
