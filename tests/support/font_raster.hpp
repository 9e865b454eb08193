#pragma once
// Debian's DejaVu faces drawn with FreeType into the game's bitmap fonts: the
// Latin-1 characters 32 to 255 that a face has, hinted for one-bit pixels,
// packed into an atlas of cells one line high. A cell is the glyph's advance
// wide, less the one pixel of letter spacing the text drawing adds after
// every glyph, so that a text sets as the face sets it.

#include "formats/image.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

enum class TypeFace : std::uint8_t { Sans, SansBold, Mono, MonoBold };

// The face's file under /usr/share/fonts/truetype/dejavu (fonts-dejavu-core).
std::string type_face_file(TypeFace face);

struct RasterFont {
    std::uint16_t atlas_width = 0;
    std::uint16_t atlas_height = 0;
    // Ascender to descender, the height of every cell.
    std::uint16_t line_height = 0;
    // The space first, then every other character in code order.
    std::vector<GlyphRecord> glyphs{};
    // atlas_width × atlas_height pixels, top row first: 1 ink, 0 clear.
    ByteVec ink{};
};

// The face at a pixel size (its em); throws std::runtime_error naming the
// package when the face or FreeType fails.
RasterFont raster_font(TypeFace face, unsigned pixel_size);

// One colouring of the atlas: the ink's index, and the colour table stored
// with the atlas (256 entries; the font's own colours).
struct AtlasInk {
    std::uint8_t ink = 1;
    std::vector<Rgb> colours{};
    // When set, every clear pixel right of or below an ink pixel takes this
    // index: a shadow that keeps the letters apart from any ground.
    std::optional<std::uint8_t> shadow{};
};

// A Font entry of one atlas per colouring, the clear index 0 transparent,
// `height` the font's line height as the layout reads it, stored compressed.
EntryData raster_font_entry(std::string name, const RasterFont& font,
                            const std::vector<AtlasInk>& atlases, std::uint16_t height);

// The entry of `colours` nearest to `wanted` (squared distance, the lowest
// index of a tie), index 0 left out: it is the fonts' clear index.
std::uint8_t nearest_colour(const std::vector<Rgb>& colours, Rgb wanted);

} // namespace saltmarch::test
