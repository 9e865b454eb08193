/*
 * Decodes UTF-8 text into the glyphs of a bitmap font and paints or measures them. Drawing and
 * both measurements walk the text through `each_character`, which takes one character at a time
 * from `text_character` and moves on by its byte length, so they agree on where characters begin.
 * `glyph_of` then finds the glyph or gives null; drawing and width fall back on the font's default
 * advance there, and height skips the character. Nothing is kept between calls.
 */
#include "game/render/text.hpp"

#include "formats/utf8.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// The glyph of a character, or none when it has none.
const Glyph* glyph_of(const TextFont& font, const TextCharacter& character) {
    if (!character.code) return nullptr;
    const auto& glyph = font.glyphs[*character.code];
    return glyph ? &*glyph : nullptr;
}

template <typename Visit>
void each_character(std::string_view text, Visit&& visit) {
    // The step is the character's own length, which is at least 1 even for a stray byte, so the
    // loop ends.
    for (std::size_t i = 0; i < text.size();) {
        const TextCharacter character = text_character(text, i);
        visit(character);
        i += character.length;
    }
}

} // namespace

TextCharacter text_character(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = utf8_sequence_length(text, i);
    // A stray byte stands for the Latin-1 letter it would be in the data.
    if (length == 0) return {lead, 1};
    // The shift leaves the payload bits of the lead byte: length 2 gives the mask 0x1F. For the
    // bytes C3 A9 that is 3, and the loop makes it (3 << 6) | 0x29 = 233, a valid glyph code.
    std::uint32_t point = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    // A point of 256 or more still takes its whole length, so its continuation bytes are not read
    // again as stray ones.
    if (point < 256) return {static_cast<std::uint8_t>(point), length};
    return {std::nullopt, length};
}

void draw_text(const TextFont& font, Canvas& canvas, std::int32_t x, std::int32_t y,
               std::int32_t scale, std::string_view text, std::int32_t right_limit) {
    if (text.empty() || !font.has_glyphs()) return;
    const std::int64_t s = scale <= 0 ? 1 : scale;
    const std::int64_t right = std::min<std::int64_t>(right_limit, canvas.width);
    // A canvas whose pixels fall short of its size is written only where it has them.
    const std::int64_t bottom =
        canvas.width == 0
            ? 0
            : std::min<std::int64_t>(canvas.height, canvas.pixels.size() / canvas.width);
    const std::int64_t atlas_height = font.atlas_height();
    // Positions are kept in 64 bits, so a long text or a large scale can run far past the 32-bit
    // range of `x` before clipping.
    std::int64_t pen = x;
    each_character(text, [&](const TextCharacter& character) {
        const Glyph* glyph = glyph_of(font, character);
        if (glyph == nullptr) {
            pen += s * (std::int64_t{font.spacing} + font.default_advance);
            return;
        }
        // Only the part of the rectangle inside the atlas has pixels.
        const std::int64_t rows =
            std::clamp<std::int64_t>(atlas_height - glyph->y, 0, glyph->height);
        const std::int64_t columns =
            std::clamp<std::int64_t>(std::int64_t{font.atlas_width} - glyph->x, 0, glyph->width);
        for (std::int64_t i = 0; i < rows; ++i) {
            const std::int64_t top = std::int64_t{y} + i * s;
            const std::int64_t row0 = std::max<std::int64_t>(top, 0);
            const std::int64_t row1 = std::min<std::int64_t>(top + s, bottom);
            if (row0 >= row1) continue;
            const std::size_t source =
                static_cast<std::size_t>(glyph->y + i) * font.atlas_width + glyph->x;
            for (std::int64_t j = 0; j < columns; ++j) {
                const auto& pixel = font.pixels[source + static_cast<std::size_t>(j)];
                if (!pixel) continue;
                const std::int64_t left = pen + j * s;
                // At scale 2 with the pen at 10, atlas column 3 covers canvas columns 16 and 17; a
                // right limit of 17 leaves just 16.
                const std::int64_t col0 = std::max<std::int64_t>(left, 0);
                const std::int64_t col1 = std::min<std::int64_t>(left + s, right);
                for (std::int64_t r = row0; r < row1; ++r) {
                    std::uint32_t* line = canvas.pixels.data() + r * std::int64_t{canvas.width};
                    // The max turns a square wholly outside the limits into an empty range;
                    // without it the end could lie before the start.
                    std::fill(line + col0, line + std::max(col0, col1), *pixel);
                }
            }
        }
        // The advance uses the glyph's full width even when the atlas cut some of its columns, so
        // the spacing of the text does not depend on clipping.
        pen += s * (std::int64_t{font.spacing} + glyph->width);
    });
}

std::uint32_t text_width(const TextFont& font, std::string_view text) {
    std::int64_t width = 0;
    std::int64_t count = 0;
    each_character(text, [&](const TextCharacter& character) {
        const Glyph* glyph = glyph_of(font, character);
        width += glyph != nullptr ? glyph->width : font.default_advance;
        ++count;
    });
    // Widths 5, 3 and 4 with spacing 1 give 12 + 2 = 14. An empty text stays at 0.
    if (count > 0) width += std::int64_t{font.spacing} * (count - 1);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(width, 0, UINT32_MAX));
}

std::uint32_t text_height(const TextFont& font, std::string_view text) {
    std::uint32_t height = 0;
    each_character(text, [&](const TextCharacter& character) {
        if (const Glyph* glyph = glyph_of(font, character)) {
            height = std::max<std::uint32_t>(height, glyph->height);
        }
    });
    return height;
}

} // namespace saltmarch
