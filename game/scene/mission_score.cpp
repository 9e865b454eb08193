#include "game/scene/mission_score.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

// A ship's worth follows its amber price, but for the fire ships and the
// ship of the dead, which weigh less than they cost.
constexpr std::array<std::int64_t, ship_class_count> ship_weights{200, 400, 1100, 1300, 900, 800,
                                                                  700, 600, 600,  900,  600, 900};
constexpr std::array<std::int64_t, monster_class_count> creature_weights{700,  400,  200, 200, 600,
                                                                         1100, 1300, 800, 200, 900};

// The figures are 32- and 64-bit counts; the sum stays in range by
// saturating every step rather than wrapping.
std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? INT64_MIN : INT64_MAX;
    return sum;
}

std::int64_t times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return product;
}

std::int64_t signed_of(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                         : static_cast<std::int64_t>(value);
}

} // namespace

std::uint64_t mission_score(const Stats& stats) {
    std::int64_t s = 0;
    for (std::size_t k = 0; k < ship_class_count; ++k) {
        const std::int64_t net = std::int64_t{stats.ships_destroyed[k]} + stats.ships_boarded[k] -
                                 std::int64_t{stats.ships_lost[k]};
        s = add(s, times(ship_weights[k], net));
    }
    for (std::size_t m = 0; m < monster_class_count; ++m)
        s = add(s, times(creature_weights[m], stats.monsters_killed[m]));
    // fish × 20 / 100, without the product overflowing.
    s = add(s, add(times(signed_of(stats.fish_caught / 100), 20),
                   signed_of(stats.fish_caught % 100) * 20 / 100));
    s = add(s, signed_of(stats.amber_earned));
    s = add(s, times(600, stats.treasures_found));
    return static_cast<std::uint64_t>(std::max<std::int64_t>(s, 0) / 10);
}

} // namespace saltmarch
