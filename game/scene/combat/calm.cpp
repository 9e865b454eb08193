/*
 * Holds the wind at a forced strength and direction while remembering the wind beneath it, and
 * places a value between two ends by time.
 */
#include "game/scene/combat/calm.hpp"

#include "game/scene/numeric.hpp"

#include <limits>

namespace saltmarch {

void force_wind(Wind& wind, std::uint32_t strength, std::uint32_t direction) {
    float t = wind.period * tick_seconds;
    std::uint32_t kept_strength = wind.strength;
    std::uint32_t kept_direction = wind.direction;
    // A wind already forced passes on the strength and direction saved before, so a second spell
    // does not save the first one's wind as the one to return to.
    if (wind.forced) {
        t -= wind.forced->left;
        kept_strength = wind.forced->strength;
        kept_direction = wind.forced->direction;
    }
    wind.forced = WindSpell{t, kept_strength, kept_direction};
    wind.strength = strength;
    wind.direction = direction;
}

void calm_wind(Wind& wind) {
    force_wind(wind, 0, no_wind_direction);
}

std::int32_t lerp_step(std::int32_t now, std::int32_t from_time, std::int32_t to_time,
                       std::int32_t start, std::int32_t end) {
    std::uint32_t elapsed =
        wrapping_sub(static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(from_time));
    std::uint32_t span =
        wrapping_sub(static_cast<std::uint32_t>(end), static_cast<std::uint32_t>(start));
    // From 0 to 100 over ticks 10 to 20, tick 15 gives 5 × 100 / 10 = 50.
    auto product = static_cast<std::int32_t>(wrapping_mul(elapsed, span));
    auto divisor = static_cast<std::int32_t>(
        wrapping_sub(static_cast<std::uint32_t>(to_time), static_cast<std::uint32_t>(from_time)));
    // Equal times would divide by zero.
    if (divisor == 0) return start;
    return static_cast<std::int32_t>(
        wrapping_add(static_cast<std::uint32_t>(start),
                     static_cast<std::uint32_t>(trunc_div(product, divisor))));
}

} // namespace saltmarch
