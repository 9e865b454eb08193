/*
 * Pins down the scene's number conversions: float to integer with saturation, floor, rounding,
 * cell division, wrapping arithmetic, ticks and two square root comparisons. Fixed tables give the
 * expected answers for chosen inputs, while the sweeps derive them from the standard library or
 * from the same functions evaluated at compile time. The sweeps crowd their values around powers
 * of two, where an integer type ends or a floating type stops holding fractions. Some loops read
 * their input through a volatile, so that the conversion or root happens in the run and is not
 * folded into a constant.
 */
#include "game/scene/numeric.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

namespace saltmarch {
namespace {

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_f = std::numeric_limits<float>::infinity();

// One float goes through three destination types, and each saturates at its own limits:
// 2147483648.0F is one too many for the signed type, fits the unsigned 32-bit type exactly and
// clamps to 255 in a byte. NaN has no nearest limit and gives 0.
TEST(SaturatingCast, TruncatesAndSaturates) {
    struct Row {
        std::string_view label;
        float value;
        std::int32_t as_i32;
        std::uint32_t as_u32;
        std::uint8_t as_u8;
    };
    // The signed minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int, so its negation would have a wider type.
    const Row rows[] = {
        {"zero", 0.0F, 0, 0, 0},
        {"fraction truncates toward zero", 2.9F, 2, 2, 2},
        {"negative fraction truncates toward zero", -2.9F, -2, 0, 0},
        {"nan", nan_f, 0, 0, 0},
        {"plus infinity", inf_f, 2147483647, 4294967295U, 255},
        {"minus infinity", -inf_f, -2147483647 - 1, 0, 0},
        {"just past i32 range", 2147483648.0F, 2147483647, 2147483648U, 255},
        {"i32 minimum exactly", -2147483648.0F, -2147483647 - 1, 0, 0},
        {"u32 top exactly", 4294967296.0F, 2147483647, 4294967295U, 255},
        {"u8 edge", 255.5F, 255, 255, 255},
        {"u8 beyond", 256.0F, 256, 256, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(saturating_cast<std::int32_t>(row.value), row.as_i32);
        EXPECT_EQ(saturating_cast<std::uint32_t>(row.value), row.as_u32);
        EXPECT_EQ(saturating_cast<std::uint8_t>(row.value), row.as_u8);
    }
    EXPECT_EQ(saturating_cast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
    // -128.9 lies below the type's minimum, but its whole part, -128, is still in range.
    EXPECT_EQ(saturating_cast<std::int8_t>(-128.9F), -128);
}

TEST(Rounding, FloorAndHalfAwayFromZero) {
    struct Row {
        std::string_view label;
        float value;
        std::int32_t floor;
        std::int32_t rounded;
    };
    const Row rows[] = {
        {"half up", 2.5F, 2, 3},
        {"half down", -2.5F, -3, -3},
        {"below half", 2.4999998F, 2, 2},
        {"minus a little", -0.1F, -1, 0},
        {"whole", -3.0F, -3, -3},
        {"nan", nan_f, 0, 0},
        {"huge", 1e20F, 2147483647, 2147483647},
        {"huge negative", -1e20F, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(saturating_floor<std::int32_t>(row.value), row.floor);
        EXPECT_EQ(round_half_away<std::int32_t>(row.value), row.rounded);
    }
}

// The floor and the rounding without the library calls, against the
// library's floor and round saturated, for every integer width they serve and
// both float widths, near every bound.
template <std::integral I, std::floating_point F>
void expect_floor_as_library(F value) {
    // The expected side is itself passed through saturating_cast, so these comparisons rest on
    // that function, which has its own table above. A NaN stays NaN through the library call and
    // is expected as 0.
    EXPECT_EQ(saturating_floor<I>(value), saturating_cast<I>(std::floor(value))) << value;
    EXPECT_EQ(round_half_away<I>(value), saturating_cast<I>(std::round(value))) << value;
}

template <std::floating_point F>
void expect_floors_as_library() {
    std::vector<F> values{0,     -0.0F, 0.5F, -0.5F,   1.5F,     -1.5F, 2.5F,
                          -2.5F, 1,     -1,   63.999F, -64.001F, 1e20F, -1e20F};
    // The largest value below a half, and a spread of ordinary values from
    // tiny to huge by their bit patterns.
    values.push_back(std::nextafter(F{0.5}, F{0}));
    // Adding a half to the largest value below a half gives exactly 1 after the sum is rounded to
    // the type. A rounding built as the floor of value plus a half would therefore answer 1 where
    // the library answers 0.
    values.push_back(-std::nextafter(F{0.5}, F{0}));
    // 0x7F800000 is the bit pattern of float infinity, so the loop stays on finite, non-negative
    // floats: about 27,000 of them, each added with both signs. For double these are the same
    // floats widened.
    for (std::uint32_t bits = 0; bits < 0x7F800000U; bits += 0x13579U) {
        const F value = static_cast<F>(std::bit_cast<float>(bits));
        values.insert(values.end(), {value, -value});
    }
    values.push_back(std::numeric_limits<F>::quiet_NaN());
    values.push_back(std::numeric_limits<F>::infinity());
    values.push_back(-std::numeric_limits<F>::infinity());
    values.push_back(std::numeric_limits<F>::denorm_min());
    values.push_back(-std::numeric_limits<F>::denorm_min());
    // 8, 31, 32, 63 and 64 are the powers where the integer types' ranges end. From 2^23 a float
    // has no fraction bits left, and from 2^24 it skips odd integers; 2^52 and 2^53 are the same
    // points for double.
    for (const F bound : {F{0x1p8}, F{0x1p23}, F{0x1p24}, F{0x1p31}, F{0x1p32}, F{0x1p52},
                          F{0x1p53}, F{0x1p63}, F{0x1p64}}) {
        for (const F edge : {bound, -bound}) {
            F below = edge;
            F above = edge;
            // Each pass moves one representable value further out on both sides, giving four
            // neighbours each way, and also tries those neighbours shifted by a half back towards
            // the edge.
            for (int k = 0; k < 4; ++k) {
                below = std::nextafter(below, -std::numeric_limits<F>::infinity());
                above = std::nextafter(above, std::numeric_limits<F>::infinity());
                values.insert(values.end(), {below, above, below + F{0.5}, above - F{0.5}});
            }
            values.push_back(edge);
        }
    }
    for (const F value : values) {
        expect_floor_as_library<std::int32_t>(value);
        expect_floor_as_library<std::int64_t>(value);
        expect_floor_as_library<std::uint32_t>(value);
        expect_floor_as_library<std::uint64_t>(value);
        expect_floor_as_library<std::uint8_t>(value);
    }
}

TEST(Rounding, FloorAndRoundAgreeWithTheLibraryAtEveryBound) {
    expect_floors_as_library<float>();
    expect_floors_as_library<double>();
}

// Every value near the bounds of the signed widths and of the halves, as a
// table made at compile time: there the conversions take the range checks
// alone, so a run's answers, which may go through the processor's own
// conversion, must match them.
template <std::floating_point F>
constexpr auto conversion_edges() {
    using Bits = std::conditional_t<std::same_as<F, float>, std::uint32_t, std::uint64_t>;
    constexpr int around = 3;
    const F bounds[] = {F{0.5},    F{1},      F{0x1p23}, F{0x1p24}, F{0x1p31},
                        F{0x1p32}, F{0x1p52}, F{0x1p53}, F{0x1p63}, F{0x1p64}};
    // Ten bounds, two signs and seven neighbours make 140 places, plus 8 for the extras below. The
    // size follows the bounds by itself, but the 8 must match the list of extras: one too many
    // writes past the array, which fails to compile in a constant, and one too few leaves a stray
    // zero.
    std::array<F, std::size(bounds) * 2 * (2 * around + 1) + 8> out{};
    std::size_t n = 0;
    for (const F bound : bounds) {
        const Bits bits = std::bit_cast<Bits>(bound);
        for (int k = -around; k <= around; ++k) {
            // For positive finite values, consecutive bit patterns are consecutive values, so
            // adding k moves k representable steps. A negative k wraps in the unsigned type and so
            // subtracts: 0.5F is 0x3F000000, and k = -1 gives 0x3EFFFFFF, the largest float below
            // a half.
            const F near = std::bit_cast<F>(static_cast<Bits>(bits + static_cast<Bits>(k)));
            out[n++] = near;
            out[n++] = -near;
        }
    }
    for (const F extra :
         {F{0}, -F{0}, std::numeric_limits<F>::quiet_NaN(), -std::numeric_limits<F>::quiet_NaN(),
          std::numeric_limits<F>::infinity(), -std::numeric_limits<F>::infinity(),
          std::numeric_limits<F>::denorm_min(), -std::numeric_limits<F>::denorm_min()})
        out[n++] = extra;
    return out;
}

template <std::integral I, std::floating_point F>
void expect_run_as_constant() {
    static constexpr auto values = conversion_edges<F>();
    struct Answers {
        I cast;
        I floor;
        I rounded;
    };
    // The rounding of a value that is not finite makes a NaN on its way,
    // which a constant may not hold: only finite values are rounded here.
    const auto finite = [](F v) {
        // NaN fails both comparisons and the infinities lie outside them, so no library
        // classification is needed in the constant.
        return v >= -std::numeric_limits<F>::max() && v <= std::numeric_limits<F>::max();
    };
    // Being constexpr, the table must be computed by the compiler. The I{0} stored for a value
    // that is not finite only fills the place: the loop below asks finite again and does not
    // compare it.
    static constexpr auto constant = [finite] {
        std::array<Answers, values.size()> out{};
        for (std::size_t k = 0; k < values.size(); ++k)
            out[k] = {saturating_cast<I>(values[k]), saturating_floor<I>(values[k]),
                      finite(values[k]) ? round_half_away<I>(values[k]) : I{0}};
        return out;
    }();
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Read through a volatile, so that the run converts it.
        volatile F held = values[k];
        const F value = held;
        SCOPED_TRACE(testing::Message() << value);
        EXPECT_EQ(saturating_cast<I>(value), constant[k].cast);
        EXPECT_EQ(saturating_floor<I>(value), constant[k].floor);
        if (finite(value)) {
            EXPECT_EQ(round_half_away<I>(value), constant[k].rounded);
        }
    }
}

TEST(SaturatingCast, RunsAsTheConstantChecksAtEveryBound) {
    expect_run_as_constant<std::int32_t, float>();
    expect_run_as_constant<std::int64_t, float>();
    expect_run_as_constant<std::int32_t, double>();
    expect_run_as_constant<std::int64_t, double>();
}

TEST(CellDivision, FloorsPixelsAndTruncatesOnRequest) {
    struct Row {
        std::string_view label;
        std::int32_t a;
        std::int32_t b;
        std::int32_t floor;
        std::int32_t trunc;
    };
    // Floor and truncation differ only when the quotient is negative and not whole: 7 / -2 is
    // -3.5, giving -4 and -3. The minimum divided by -1 would be 2147483648, which the type cannot
    // hold and which is undefined for the plain operator, so both must give the maximum.
    const Row rows[] = {
        {"positive", 130, 64, 2, 2},
        {"negative not whole", -1, 64, -1, 0},
        {"negative whole", -128, 64, -2, -2},
        {"negative divisor", 7, -2, -4, -3},
        {"both negative", -7, -2, 3, 3},
        {"overflowing quotient saturates", std::numeric_limits<std::int32_t>::min(), -1,
         std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(floor_div(row.a, row.b), row.floor);
        EXPECT_EQ(trunc_div(row.a, row.b), row.trunc);
    }
    // Cells are 64 wide, and cell k runs from 64k up to but not including 64(k + 1), on both sides
    // of zero: -65 falls in cell -2. The centre is 64k + 32, so cell 12 gives 768 + 32 = 800.
    EXPECT_EQ(cell_of(-0.5F), -1);
    EXPECT_EQ(cell_of(63.999F), 0);
    EXPECT_EQ(cell_of(64.0F), 1);
    EXPECT_EQ(cell_of(nan_f), 0);
    EXPECT_EQ(cell_of(3e12F), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cell_of(std::int32_t{-65}), -2);
    EXPECT_EQ(cell_centre(-1), -32.0F);
    EXPECT_EQ(cell_centre(12), 800.0F);
}

TEST(Wrapping, U32ArithmeticWrapsModulo2To32) {
    EXPECT_EQ(wrapping_add(0xFFFFFFFFU, 2U), 1U);
    EXPECT_EQ(wrapping_sub(1U, 2U), 0xFFFFFFFFU);
    EXPECT_EQ(wrapping_mul(0x10000U, 0x10000U), 0U);
}

// A tick is 0.04 seconds, so 2 seconds make 50 ticks, and 0.0199 seconds, or 0.4975 of a tick,
// round to 0.
TEST(Ticks, SecondsToWholeTicksRoundHalfAway) {
    struct Row {
        std::string_view label;
        float seconds;
        std::uint32_t ticks;
    };
    const Row rows[] = {
        {"phantom of two seconds", 2.0F, 50},
        // 0.02 is exactly half of 0.04 in float as well: a half tick rounds up.
        {"exactly half a tick", 0.02F, 1},
        {"just under half a tick", 0.0199F, 0},
        {"a spell's full length", 120.0F, 3000},
        {"negative saturates to 0", -1.0F, 0},
        {"nan gives 0", nan_f, 0},
        {"infinite saturates", inf_f, 4294967295U},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ticks_of_seconds(row.seconds), row.ticks);
    }
    EXPECT_EQ(seconds_of_ticks(3000), 120.0F);
}

// The root's tests without the root answer as the library's root does for
// every float within a wide band around each bound, and for the specials
// and the far ends of the range.
TEST(RootBounds, AgreeWithTheLibraryRootAroundEachBound) {
    const auto expect_around = [](float bound, auto test, auto by_root) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(bound);
        // Stepping the bit pattern visits 200,000 consecutive floats around the bound. ASSERT_EQ
        // returns from this lambda alone at the first mismatch, so one bad band reports once and
        // the other is still tried.
        for (std::uint32_t k = bits - 100000; k != bits + 100000; ++k) {
            // Read through a volatile, so that the run takes the root.
            volatile float held = std::bit_cast<float>(k);
            const float squared = held;
            ASSERT_EQ(test(squared), by_root(std::sqrt(squared))) << std::hexfloat << squared;
        }
    };
    const auto above_half = [](float root) { return root > 0.5F; };
    const auto at_least_24 = [](float root) { return root >= 24.0F; };
    expect_around(0.25F, root_above_half, above_half);
    expect_around(576.0F, root_at_least_24, at_least_24);
    // The root of -1 or of minus infinity is NaN, which compares false with both bounds, so the
    // tests must answer false for negative squares too.
    for (const float v :
         {0.0F, -0.0F, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
          -1.0F, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        volatile float held = v;
        const float squared = held;
        SCOPED_TRACE(testing::Message() << squared);
        EXPECT_EQ(root_above_half(squared), above_half(std::sqrt(squared)));
        EXPECT_EQ(root_at_least_24(squared), at_least_24(std::sqrt(squared)));
    }
    // The first square whose root lies above the half, and the one before.
    EXPECT_FALSE(root_above_half(std::nextafter(0.25F, 1.0F)));
    // One step above 0.25 is 2^-25, and the exact root then lies just under halfway between 0.5
    // and the next float, so it rounds back to 0.5. Two steps bring it close to 0.5 + 2^-24, the
    // next float, so the strict comparison first holds here.
    EXPECT_TRUE(root_above_half(std::nextafter(std::nextafter(0.25F, 1.0F), 1.0F)));
    EXPECT_FALSE(root_at_least_24(std::nextafter(576.0F, 0.0F)));
    EXPECT_TRUE(root_at_least_24(576.0F));
}

} // namespace
} // namespace saltmarch
