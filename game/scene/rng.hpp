#pragma once
// The one kind of random-number generator of the simulation: a 32-bit linear
// congruential generator. There is no global state; every generator is an
// RngState held by the scene or by one of its records and advanced only by
// the code that owns it, so every machine draws the same values in the same
// order.

#include "game/scene/ids.hpp"

#include <compare>
#include <cstdint>
#include <optional>

namespace saltmarch {

// The state of one generator. It is made from a number only where a
// generator is seeded (the scene's constants, an object's seed, a saved
// game) and converts to none: a draw is taken with draw(), draw_below() or
// draw_between(), the raw state read as `value`.
struct RngState {
    std::uint32_t value = 0;

    constexpr RngState() = default;
    constexpr explicit RngState(std::uint32_t state) : value(state) {}

    friend constexpr auto operator<=>(RngState, RngState) = default;
};

inline constexpr std::uint32_t lcg_multiplier = 1103515245U;
inline constexpr std::uint32_t lcg_increment = 12345U;

// The scene's generators when a scene is built.
inline constexpr RngState initial_scene_rng{0x12345678U};
inline constexpr RngState initial_gull_rng{0x60115EEDU};

// One step: s × 1103515245 + 12345 modulo 2^32.
constexpr std::uint32_t lcg_step(std::uint32_t state) {
    return state * lcg_multiplier + lcg_increment;
}

// One step, then the upper 16 bits of the new state (0 to 65535); only these
// bits are ever used as a random value.
constexpr std::uint32_t draw(RngState& state) {
    state.value = lcg_step(state.value);
    return state.value >> 16;
}

// A draw modulo n. Callers clamp n to at least 1; an n of 0 draws as 1 (gives
// 0, still advancing the state) rather than dividing by zero.
constexpr std::uint32_t draw_below(RngState& state, std::uint32_t n) {
    std::uint32_t value = draw(state);
    return n == 0 ? 0 : value % n;
}

// lo + draw_below(hi - lo + 1), for lo <= hi.
constexpr std::int32_t draw_between(RngState& state, std::int32_t lo, std::int32_t hi) {
    // The width is taken modulo 2^32; the full range gives 0, where any draw
    // (below 65536) already fits.
    std::uint32_t width = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1U;
    std::uint32_t value = draw(state);
    if (width != 0) value %= width;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + value);
}

// The scene's base of per-object seeds, made on first need from two steps of
// the scene generator `rng`: (s1 & 0xFFFF0000) | (s2 >> 16); `rng` is left at
// s2. Once made it stays fixed.
std::uint32_t ensure_rnd_init(std::optional<std::uint32_t>& rnd_init, RngState& rng);

// The first state of an object's own generator: id × rnd_init.
RngState object_seed(ObjectId id, std::optional<std::uint32_t>& rnd_init, RngState& rng);

// A draw from a ship's own generator `lcg`, seeded with object_seed on its
// first draw.
std::uint32_t ship_random(std::optional<RngState>& lcg, ObjectId id,
                          std::optional<std::uint32_t>& rnd_init, RngState& rng);

} // namespace saltmarch
