#pragma once
// The numeric rules every machine of a lockstep game must apply alike. A plain
// cast of a float outside the target's range is undefined behaviour (and a
// different number on every compiler), so game code converts only through
// these helpers.

#include "game/scene/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#define SALTMARCH_PROCESSOR_TRUNCATES 1
#endif

namespace saltmarch {

#ifdef SALTMARCH_PROCESSOR_TRUNCATES
namespace numeric_detail {

// The processor's truncating conversion to a signed 32- or 64-bit integer
// gives the type's minimum for a NaN and for every value out of range, and
// the exact truncation for every other value: any other answer is the
// truncation, and only the minimum needs the checks of the range. Those
// checks cost more than the conversion, and the tick converts in its
// hottest walks. A constant is worked out by the checks alone.
template <class I, class F>
inline constexpr bool processor_truncates =
    (std::same_as<I, std::int32_t> || std::same_as<I, std::int64_t>) &&
    (std::same_as<F, float> || std::same_as<F, double>);

template <class I, class F>
inline I processor_truncate(F value) {
    if constexpr (std::same_as<F, float>) {
        if constexpr (std::same_as<I, std::int32_t>)
            return _mm_cvttss_si32(_mm_set_ss(value));
        else
            return _mm_cvttss_si64(_mm_set_ss(value));
    } else {
        if constexpr (std::same_as<I, std::int32_t>)
            return _mm_cvttsd_si32(_mm_set_sd(value));
        else
            return _mm_cvttsd_si64(_mm_set_sd(value));
    }
}

} // namespace numeric_detail
#endif

// Float to integer, truncating toward zero; beyond the range the nearest end
// of it, NaN 0.
template <std::integral I, std::floating_point F>
constexpr I saturating_cast(F value) {
#ifdef SALTMARCH_PROCESSOR_TRUNCATES
    if constexpr (numeric_detail::processor_truncates<I, F>) {
        if !consteval {
            const I whole = numeric_detail::processor_truncate<I>(value);
            if (whole != std::numeric_limits<I>::min()) [[likely]]
                return whole;
        }
    }
#endif
    if (value != value) return 0;
    using Limits = std::numeric_limits<I>;
    // Both bounds are powers of two (or zero), so they are exact in F.
    constexpr F low = static_cast<F>(Limits::min());
    constexpr F high_excl = static_cast<F>(Limits::max() / 2 + 1) * F{2};
    if (value <= low) return Limits::min();
    if (value >= high_excl) return Limits::max();
    return static_cast<I>(value);
}

// Float to integer, rounding down. The same as saturating the floor, but
// without std::floor, which is a library call on the baseline x86-64 and sits
// in the tick's hottest walks: truncation is one above the floor only for a
// negative fraction, and a saturated minimum is the floor already.
template <std::integral I, std::floating_point F>
constexpr I saturating_floor(F value) {
#ifdef SALTMARCH_PROCESSOR_TRUNCATES
    if constexpr (numeric_detail::processor_truncates<I, F>) {
        if !consteval {
            const I whole = numeric_detail::processor_truncate<I>(value);
            if (whole != std::numeric_limits<I>::min()) [[likely]]
                return static_cast<F>(whole) > value ? static_cast<I>(whole - 1) : whole;
        }
    }
#endif
    const I whole = saturating_cast<I>(value);
    if (whole != std::numeric_limits<I>::min() && static_cast<F>(whole) > value)
        return static_cast<I>(whole - 1);
    return whole;
}

// Float to integer, rounding to the nearest whole number and a half away from
// zero (2.5 gives 3, -2.5 gives -3). The same as saturating std::round, which
// is a library call on the baseline x86-64: the fraction left by truncation
// is exact, so it tells whether to step away from zero, and a saturated end
// is the rounded answer already.
template <std::integral I, std::floating_point F>
constexpr I round_half_away(F value) {
    using Limits = std::numeric_limits<I>;
    const I whole = saturating_cast<I>(value);
    const F fraction = value - static_cast<F>(whole);
    if (fraction >= F{0.5} && whole != Limits::max()) return static_cast<I>(whole + 1);
    if (fraction <= F{-0.5} && whole != Limits::min()) return static_cast<I>(whole - 1);
    return whole;
}

// Integer division rounding toward minus infinity; b must not be 0. The one
// quotient that does not fit (minimum / -1) saturates.
constexpr std::int32_t floor_div(std::int32_t a, std::int32_t b) {
    if (b == -1 && a == std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    std::int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Integer division rounding toward zero, as the old game's arithmetic did;
// b must not be 0. The one quotient that does not fit saturates.
constexpr std::int32_t trunc_div(std::int32_t a, std::int32_t b) {
    if (b == -1 && a == std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return a / b;
}

inline constexpr std::int32_t cell_size = 64;

// The map cell holding a pixel coordinate: floor(coordinate / 64), saturating.
inline std::int32_t cell_of(float pixel) {
    return saturating_floor<std::int32_t>(pixel / static_cast<float>(cell_size));
}

// The cell of a whole-pixel coordinate.
constexpr std::int32_t cell_of(std::int32_t pixel) {
    return floor_div(pixel, cell_size);
}

// The pixel centre of a cell on one axis: cell × 64 + 32.
constexpr float cell_centre(std::int32_t cell) {
    return static_cast<float>(std::int64_t{cell} * cell_size + cell_size / 2);
}

// The pixel centre of a cell.
constexpr Point centre_of(Cell cell) {
    return {cell_centre(cell.x), cell_centre(cell.y)};
}

// The cell a pixel point lies in.
inline Cell point_cell(Point p) {
    return {cell_of(p.x), cell_of(p.y)};
}

// Whether `span` ticks from `from` have passed at `now`, without wrapping.
constexpr bool reached(std::uint32_t now, std::uint32_t from, std::uint32_t span) {
    return std::uint64_t{now} >= std::uint64_t{from} + span;
}

// The straight distance between two points.
inline float distance(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether std::sqrt(squared) > 0.5F, without the root. The float root is
// correctly rounded, so it lies above a half just where the square lies
// above the float after a quarter: the root of that float rounds back down
// to the half itself. A square not a number is above nothing, as its root.
// Sailing asks it of every ship with a route at each step.
constexpr bool root_above_half(float squared) {
    return squared > 0x1.000002p-2F;
}

// Whether std::sqrt(squared) >= 24.0F, without the root: the float below 576
// lies far enough under it that its root rounds below 24.
constexpr bool root_at_least_24(float squared) {
    return squared >= 576.0F;
}

// Whether two cells are at most `reach` apart on each axis.
inline bool within_reach(Cell a, Cell b, std::int64_t reach) {
    return std::llabs(std::int64_t{a.x} - b.x) <= reach &&
           std::llabs(std::int64_t{a.y} - b.y) <= reach;
}

// A 64-bit value held to the 32-bit range.
constexpr std::int32_t clamp_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Unsigned 32-bit arithmetic that wraps modulo 2^32 by definition; named so
// that a reader sees the wrap is meant.
constexpr std::uint32_t wrapping_add(std::uint32_t a, std::uint32_t b) {
    return a + b;
}
constexpr std::uint32_t wrapping_sub(std::uint32_t a, std::uint32_t b) {
    return a - b;
}
constexpr std::uint32_t wrapping_mul(std::uint32_t a, std::uint32_t b) {
    return a * b;
}

// One scene tick lasts 0.04 seconds.
inline constexpr float tick_seconds = 0.04F;

// A time in seconds as whole ticks: seconds / 0.04 rounded half away from zero,
// saturating at 0 and 4294967295.
inline std::uint32_t ticks_of_seconds(float seconds) {
    return round_half_away<std::uint32_t>(seconds / tick_seconds);
}

// Whole ticks as the seconds a timer stores: ticks × 0.04.
inline float seconds_of_ticks(std::uint32_t ticks) {
    return static_cast<float>(ticks) * tick_seconds;
}

} // namespace saltmarch
