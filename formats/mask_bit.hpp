#pragma once
// Reading one pixel of a 1-bit mask: the fog's cell masks and the
// creatures' masks alike.

#include "formats/image.hpp"

#include <cstdint>

namespace saltmarch {

// The bit at (column, row) of a mask read with rows of ceil(row_width / 8)
// bytes: a picture's mask is read at the picture's width, which need not be
// the mask's own. Outside the row width, below the mask's rows or past its
// bytes it reads 0, so a short or odd-sized mask never reads beyond itself.
bool mask_bit(const MaskImage& mask, std::uint32_t row_width, std::int64_t column,
              std::int64_t row);

} // namespace saltmarch
