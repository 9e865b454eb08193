#pragma once
// The figures a ship's way is made from, read by the sailing step and by
// ships closing in on a target alike.

#include <array>
#include <cstdint>

namespace saltmarch {

// Percent of top speed by wind strength 0 to 10 and the angle between wind
// and heading folded to 0 (astern) to 4.
inline constexpr std::array<std::array<std::int32_t, 5>, 11> wind_percent{{
    {60, 60, 60, 60, 60},
    {60, 60, 60, 60, 60},
    {60, 60, 60, 60, 60},
    {69, 66, 63, 60, 57},
    {77, 72, 66, 60, 54},
    {86, 77, 69, 60, 51},
    {94, 82, 71, 60, 49},
    {103, 88, 74, 60, 46},
    {111, 94, 77, 60, 43},
    {120, 100, 80, 60, 40},
    {125, 67, 28, 46, 62},
}};

} // namespace saltmarch
