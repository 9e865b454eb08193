/*
 * Turns one atlas of a font entry into coloured pixels and a glyph table. load_font reads the
 * entry, decodes it, takes out the atlas and colours it index by index, handing back the first
 * failure as an error chain. The two members only question the finished result.
 */
#include "game/assets/text_font.hpp"

#include <algorithm>

namespace saltmarch {

bool TextFont::has_glyphs() const {
    return std::ranges::any_of(glyphs, [](const auto& glyph) { return glyph.has_value(); });
}

std::uint32_t TextFont::atlas_height() const {
    // A font that was not filled has width 0, which must not reach the division. Otherwise 4096
    // pixels at width 256 give 16 rows.
    return atlas_width == 0 ? 0 : static_cast<std::uint32_t>(pixels.size() / atlas_width);
}

std::expected<TextFont, ErrorChain> load_font(const Archive& archive, std::string_view name,
                                              std::uint32_t atlas,
                                              const std::optional<Palette>& palette) {
    auto bytes = load_entry(archive, name, EntryKind::Font);
    if (!bytes) return std::unexpected(ErrorChain(std::move(bytes).error()));
    auto font = decode_font(*bytes);
    if (!font) return std::unexpected(ErrorChain(std::move(font).error()));
    auto image = context_loading_atlas(font_atlas(*font, *bytes, atlas), name, atlas);
    if (!image) return std::unexpected(std::move(image).error());

    const Palette& colours = palette ? *palette : image->palette;
    TextFont out;
    out.atlas_width = image->width;
    out.pixels.reserve(image->pixels.size());
    for (const std::uint8_t index : image->pixels) {
        // The key is compared by index, before the palette is asked, so another index of the same
        // colour stays opaque.
        if (index == font->transparent_index)
            out.pixels.emplace_back(std::nullopt);
        else
            out.pixels.emplace_back(packed_rgb(colours[index]));
    }
    for (const auto& [code, glyph] : font->glyphs) {
        out.glyphs[code] = glyph;
    }
    out.default_advance = font->missing_glyph_width;
    out.height = font->header_word;
    return out;
}

} // namespace saltmarch
