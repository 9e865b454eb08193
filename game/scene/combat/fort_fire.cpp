#include "game/scene/combat/fort_fire.hpp"

#include "game/scene/rng.hpp"

namespace saltmarch {

void renew_fire_draws(FortFire& fire) {
    std::uint32_t state = fire.seed;
    for (std::uint32_t& value : fire.draws) {
        state = lcg_step(lcg_step(state));
        value = draw(state);
    }
    fire.seed = state;
}

} // namespace saltmarch
