#pragma once
// The pictures that belong to no object: the clouds and masks the map view
// and the overview paint unexplored and unwatched cells with, and the
// overview's marker sheets.

#include "formats/image.hpp"
#include "game/assets/image.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct FogPictures {
    Image cloud{};
    // By dark code and by fog code.
    std::vector<MaskImage> dark{};
    std::vector<MaskImage> fog{};
    std::optional<Image> small_cloud{};
    std::vector<MaskImage> small_dark{};
    std::vector<MaskImage> small_fog{};
    // The general sheet, then the town sheet.
    std::optional<std::pair<Image, Image>> marker_sheets{};
};

// Bit (row, column) of a mask; outside it 0.
inline bool mask_bit(const MaskImage& mask, std::uint32_t row, std::uint32_t column) {
    if (row >= mask.height || column >= mask.width) return false;
    std::size_t at = std::size_t{row} * ((std::size_t{mask.width} + 7) / 8) + column / 8;
    return at < mask.bits.size() && ((mask.bits[at] >> (7 - column % 8)) & 1) != 0;
}

} // namespace saltmarch
