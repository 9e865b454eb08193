#include "game/scene/rng.hpp"

namespace saltmarch {

std::uint32_t ensure_rnd_init(std::optional<std::uint32_t>& rnd_init, std::uint32_t& rng) {
    if (!rnd_init) {
        std::uint32_t first = lcg_step(rng);
        std::uint32_t second = lcg_step(first);
        rnd_init = (first & 0xFFFF0000U) | (second >> 16);
        rng = second;
    }
    return *rnd_init;
}

std::uint32_t object_seed(ObjectId id, std::optional<std::uint32_t>& rnd_init, std::uint32_t& rng) {
    return id_seed(id, ensure_rnd_init(rnd_init, rng));
}

std::uint32_t ship_random(std::optional<std::uint32_t>& lcg, ObjectId id,
                          std::optional<std::uint32_t>& rnd_init, std::uint32_t& rng) {
    std::uint32_t state = lcg ? *lcg : object_seed(id, rnd_init, rng);
    std::uint32_t value = draw(state);
    lcg = state;
    return value;
}

} // namespace saltmarch
