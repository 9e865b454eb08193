#include "game/scene/combat/fort_fire.hpp"

#include "game/scene/rng.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

namespace {

// A generator's state after n steps from s is a·s + c modulo 2^32, with a
// and c fixed by n. The twelve draws are taken three steps apart; with the
// maps of 3, 6, ..., 36 steps worked out once, each state is one multiply
// from the seed, instead of the end of a chain of 36 multiplies, and the
// answers are the chain's to the bit.
struct Jump {
    std::uint32_t times = 1;
    std::uint32_t plus = 0;
};

constexpr std::array<Jump, weapon_kind_count> every_third_step() {
    std::array<Jump, weapon_kind_count> jumps{};
    Jump at{};
    for (Jump& jump : jumps) {
        for (int k = 0; k < 3; ++k) {
            at.times = at.times * lcg_multiplier;
            at.plus = at.plus * lcg_multiplier + lcg_increment;
        }
        jump = at;
    }
    return jumps;
}

constexpr std::array<Jump, weapon_kind_count> jumps = every_third_step();

// The chain the jumps stand for, checked when the program is built.
constexpr bool jumps_follow_the_chain() {
    for (std::uint32_t seed : {0U, 1U, 0x12345678U, 0xFFFFFFFFU}) {
        RngState s{seed};
        for (std::size_t k = 0; k < jumps.size(); ++k) {
            draw(s);
            draw(s);
            draw(s);
            if (jumps[k].times * seed + jumps[k].plus != s.value) return false;
        }
    }
    return true;
}
static_assert(jumps_follow_the_chain());

} // namespace

void renew_fire_draws(FortFire& fire) {
    const std::uint32_t seed = fire.seed.value;
    for (std::size_t k = 0; k < jumps.size(); ++k)
        fire.draws[k] = (jumps[k].times * seed + jumps[k].plus) >> 16;
    fire.seed.value = jumps.back().times * seed + jumps.back().plus;
}

} // namespace saltmarch
