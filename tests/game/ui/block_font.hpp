#pragma once
// A font whose every printable character is one solid block, so widths and
// the drawn pixels are plain to count.

#include "game/assets/text_font.hpp"

#include <cstdint>

namespace saltmarch::test {

inline TextFont block_font(std::uint16_t width, std::uint16_t height, std::uint32_t colour) {
    TextFont font;
    font.height = height;
    font.atlas_width = width;
    font.pixels.assign(std::size_t{width} * height, colour);
    font.spacing = 1;
    font.default_advance = width;
    for (int c = 32; c < 127; ++c)
        font.glyphs[c] = Glyph{0, 0, width, height};
    return font;
}

} // namespace saltmarch::test
