#pragma once
// The old game's bitmap fonts: up to eight glyph atlases (whole bitmaps
// embedded in the entry) and a table of glyph rectangles by character code.

#include "formats/bytes.hpp"
#include "formats/image.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace saltmarch {

// A glyph's rectangle in its atlas, in pixels.
struct Glyph {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool operator==(const Glyph&) const = default;
};

struct FontData {
    // Byte offset of each atlas bitmap within the entry; 1 to 8 of them.
    std::vector<std::uint32_t> atlas_offsets;
    std::map<std::uint8_t, Glyph> glyphs;
    std::uint16_t header_word = 0;
    // The advance of a character without a glyph: the first record's width.
    std::uint16_t missing_glyph_width = 0;
    // The atlas colour index that is not drawn.
    std::uint8_t transparent_index = 0;
};

Expected<FontData> decode_font(Bytes bytes);
// Atlas i of the font, decoded from its offset to the end of the entry.
Expected<BitmapImage> font_atlas(const FontData& font, Bytes bytes, std::size_t atlas);

} // namespace saltmarch
