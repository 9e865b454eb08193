#include "game/scene/rng.hpp"

namespace saltmarch {

std::uint32_t ensure_rnd_init(std::optional<std::uint32_t>& rnd_init, RngState& rng) {
    if (!rnd_init) {
        const std::uint32_t first = lcg_step(rng.value);
        const std::uint32_t second = lcg_step(first);
        rnd_init = (first & 0xFFFF0000U) | (second >> 16);
        rng = RngState{second};
    }
    return *rnd_init;
}

RngState object_seed(ObjectId id, std::optional<std::uint32_t>& rnd_init, RngState& rng) {
    return RngState{id_seed(id, ensure_rnd_init(rnd_init, rng))};
}

std::uint32_t ship_random(std::optional<RngState>& lcg, ObjectId id,
                          std::optional<std::uint32_t>& rnd_init, RngState& rng) {
    if (!lcg) lcg = object_seed(id, rnd_init, rng);
    return draw(*lcg);
}

} // namespace saltmarch
