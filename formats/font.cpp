/*
 * Decodes a font entry into atlas offsets, a transparent colour index and glyphs keyed by
 * character code. decode_font reads only the header and the glyph records and does not check the
 * atlas offsets. font_atlas takes its result with the same entry bytes, checks the one offset it
 * needs and passes the rest of the entry to the bitmap decoder.
 */
#include "formats/font.hpp"

#include "formats/try.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

constexpr std::size_t transparent_index_at = 66;
constexpr std::size_t glyph_count_at = 100;

} // namespace

Expected<FontData> decode_font(Bytes bytes) {
    FontData out;
    ByteReader r(bytes, "font");
    SALTMARCH_TRY(const std::uint16_t stored_count, r.read_u16());
    const auto count = static_cast<std::int16_t>(stored_count);
    // The count is taken as signed, so a stored 0xFFFF is -1 and is refused here.
    if (count <= 0 || count > 8) return invalid("font", fmt::format("{} atlases", count));
    for (std::int16_t i = 0; i < count; ++i) {
        SALTMARCH_TRY(const std::uint32_t offset, r.read_u32());
        out.atlas_offsets.push_back(offset);
    }
    if (bytes.size() <= transparent_index_at) return invalid("font", "truncated header");
    out.transparent_index = bytes[transparent_index_at];

    ByteReader header(bytes, "font header", glyph_count_at);
    SALTMARCH_TRY(const std::uint16_t glyph_count, header.read_u16());
    SALTMARCH_CHECK(header.take(2));
    SALTMARCH_CHECK(header.read_u16());
    SALTMARCH_CHECK(header.read_u16());
    SALTMARCH_TRY(out.header_word, header.read_u16());
    SALTMARCH_CHECK(header.read_u16());
    // The records start at byte 112 and take 10 bytes each; a later record replaces an earlier one
    // with the same code.
    for (std::uint16_t i = 0; i < glyph_count; ++i) {
        Glyph glyph;
        SALTMARCH_TRY(glyph.x, header.read_u16());
        SALTMARCH_TRY(glyph.y, header.read_u16());
        SALTMARCH_TRY(glyph.width, header.read_u16());
        SALTMARCH_TRY(glyph.height, header.read_u16());
        SALTMARCH_TRY(const std::uint16_t code, header.read_u16());
        if (i == 0) out.missing_glyph_width = glyph.width;
        // Codes past one byte cannot be typed; they are read and passed over.
        if (code < 256) out.glyphs[static_cast<std::uint8_t>(code)] = glyph;
    }
    return out;
}

Expected<BitmapImage> font_atlas(const FontData& font, Bytes bytes, std::size_t atlas) {
    if (atlas >= font.atlas_offsets.size()) {
        return invalid("font", fmt::format("no atlas {}", atlas));
    }
    const std::uint32_t offset = font.atlas_offsets[atlas];
    // An offset equal to the size passes and leaves an empty span, which fails when the bitmap
    // header is read.
    if (offset > bytes.size()) {
        return invalid("font", fmt::format("atlas offset {:#x} out of range", offset));
    }
    return decode_bitmap(bytes.subspan(offset));
}

} // namespace saltmarch
