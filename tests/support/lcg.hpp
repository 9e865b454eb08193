#pragma once
// The simulation's generator written out once more for the tests, on its own
// and not through the simulation's helpers, so that a slip in one shows
// against the other: s × 1103515245 + 12345 modulo 2^32, a draw the upper 16
// bits of the new state.

#include <cstdint>

namespace saltmarch::test {

// The state after k steps.
constexpr std::uint32_t lcg_after(std::uint32_t s, int k = 1) {
    for (int i = 0; i < k; ++i)
        s = s * 1103515245U + 12345U;
    return s;
}

// The draw of the k-th step.
constexpr std::uint32_t lcg_value(std::uint32_t s, int k = 1) {
    return lcg_after(s, k) >> 16;
}

// The seed base made from two steps of a generator at s: the upper half of
// the first state and the upper half of the second.
constexpr std::uint32_t lcg_seed_base(std::uint32_t s) {
    const std::uint32_t s1 = lcg_after(s);
    return (s1 & 0xFFFF0000U) | (lcg_after(s1) >> 16);
}

// A generator of a test's own, for making input: draws modulo `range`.
struct Lcg {
    std::uint32_t state = 0;
    std::uint32_t next(std::uint32_t range) {
        state = lcg_after(state);
        return (state >> 16) % range;
    }
};

} // namespace saltmarch::test
