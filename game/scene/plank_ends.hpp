#pragma once
// Where a ship's plank meets its side, in pixels from the ship's corner: by
// class row (0, 1, 2 and 3, 4 and above), straight then turned, by facing.
// A port lays its plank there, and boarders fight there.

#include <array>
#include <cstdint>
#include <utility>

namespace saltmarch {

using PlankRow = std::array<std::pair<std::int8_t, std::int8_t>, 8>;

inline constexpr std::array<std::array<PlankRow, 2>, 4> plank_ends{{
    {{{{{19, 5}, {25, -8}, {3, -33}, {-13, -14}, {-29, 5}, {-6, 14}, {1, 7}, {10, 10}}},
      {{{19, 5}, {25, -8}, {19, -33}, {-13, -14}, {-29, 5}, {-6, 14}, {26, 12}, {10, 18}}}}},
    {{{{{20, 8}, {29, -3}, {10, -29}, {-10, 0}, {-26, 12}, {-2, 20}, {1, 18}, {14, 17}}},
      {{{23, 8}, {29, -3}, {20, -29}, {-10, 0}, {-26, 12}, {-2, 20}, {28, 18}, {14, 17}}}}},
    {{{{{31, 17}, {33, 2}, {7, -21}, {-6, 3}, {-22, 17}, {8, 22}, {10, 29}, {22, 26}}},
      {{{31, 17}, {32, 2}, {37, -21}, {-6, 3}, {-22, 17}, {8, 22}, {33, 29}, {22, 26}}}}},
    {{{{{22, 13}, {28, -3}, {9, -25}, {-9, -2}, {-21, 15}, {4, 26}, {6, 23}, {18, 18}}},
      {{{22, 13}, {28, -3}, {30, -25}, {-9, -2}, {-21, 15}, {4, 26}, {30, 22}, {18, 18}}}}},
}};

} // namespace saltmarch
