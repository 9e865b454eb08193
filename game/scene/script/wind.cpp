/*
 * Counts down to the next change of wind, or runs out a forced wind. The pending wind is drawn one
 * change ahead, so each change first promotes it and then draws its successor.
 */
#include "game/scene/script/wind.hpp"

#include "game/scene/rng.hpp"

#include <algorithm>
#include <cstdint>

namespace saltmarch {

void wind_step(Wind& wind, float dt) {
    // The normal count stands still during a forced phase.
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
    const std::uint32_t s1 = lcg_step(wind.rng);
    const std::uint32_t s2 = lcg_step(s1);
    const std::uint32_t s3 = lcg_step(s2);
    const std::uint32_t s4 = lcg_step(s3);
    wind.rng = s4;
    wind.period = static_cast<float>((s1 >> 16) % 10000U + 1500U);
    wind.strength = wind.next_strength;
    wind.direction = wind.next_direction;
    if ((s2 >> 16) % 100U < 5U) {
        wind.next_strength = (s3 >> 16) % 11U;
        wind.next_direction = (s4 >> 16) % 8U;
        return;
    }
    // Drifts up to two steps from the new strength: 5 gives 3 to 7. From 10, a draw of 12 wraps to
    // 1, which becomes 0.
    const std::int64_t base = wind.strength == 0 ? 1 : std::int64_t{wind.strength} - 2;
    std::int64_t v = base + (s3 >> 16) % 5U;
    if (v < 0) v = 11 - v;
    if (v >= 11) v -= 11;
    wind.next_strength =
        v == 1 ? 0U : static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, 10));
    // Adding 6 to 10 modulo 8 turns the heading by at most two either way.
    wind.next_direction = (wind.direction % 8U + 6U + (s4 >> 16) % 5U) % 8U;
}

} // namespace saltmarch
