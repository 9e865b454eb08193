/*
 * Runs a hold on the wind down to its restore, or else counts toward the next change. Each change
 * puts the wind drawn last time in force and draws its successor, so next_strength and
 * next_direction run one change ahead.
 */
#include "game/scene/wind.hpp"

#include "game/scene/rng.hpp"

#include <algorithm>
#include <cstdint>

namespace saltmarch {

void wind_step(Wind& wind, float dt) {
    if (wind.forced) {
        auto& [left, strength, direction] = *wind.forced;
        if (left > dt) {
            left -= dt;
            return;
        }
        wind.strength = strength;
        wind.direction = direction;
        wind.forced.reset();
        return;
    }
    wind.elapsed += dt / 0.04F;
    if (wind.elapsed < wind.period) return;
    wind.elapsed = 0.0F;
    // Four draws every change, whichever of them it uses.
    const std::uint32_t r1 = draw(wind.rng);
    const std::uint32_t r2 = draw(wind.rng);
    const std::uint32_t r3 = draw(wind.rng);
    const std::uint32_t r4 = draw(wind.rng);
    wind.period = static_cast<float>(r1 % 10000U + 1500U);
    wind.strength = wind.next_strength;
    wind.direction = wind.next_direction;
    if (r2 % 100U < 5U) {
        wind.next_strength = r3 % 11U;
        wind.next_direction = r4 % 8U;
        return;
    }
    const std::int64_t base = wind.strength == 0 ? 1 : std::int64_t{wind.strength} - 2;
    std::int64_t v = base + r3 % 5U;
    // Strength wraps round its ends: from 1, v can be -1, which folds to 12, then 1, and so to 0;
    // from 10, a v of 11 becomes 0.
    if (v < 0) v = 11 - v;
    if (v >= 11) v -= 11;
    wind.next_strength =
        v == 1 ? 0U : static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 10));
    wind.next_direction = (wind.direction % 8U + 6U + r4 % 5U) % 8U;
}

} // namespace saltmarch
