#pragma once
// The game's bitmap fonts as the screen draws them: one atlas of a Font entry,
// already coloured, and its glyph rectangles. Drawing and measuring are the
// renderer's (game/render/text.hpp).

#include "formats/archive.hpp"
#include "formats/font.hpp"
#include "formats/image.hpp"
#include "game/assets/error_chain.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {

struct TextFont {
    // atlas_width pixels a row; none is transparent.
    std::vector<std::optional<std::uint32_t>> pixels;
    // By character code, as the entry gives them: drawing reads only the part
    // of a rectangle that lies inside the atlas.
    std::array<std::optional<Glyph>, 256> glyphs{};
    // The advance of a byte without a glyph.
    std::uint32_t default_advance = 0;
    std::uint32_t height = 0;
    std::uint32_t atlas_width = 0;
    std::int32_t spacing = 1;

    bool has_glyphs() const;
    std::uint32_t atlas_height() const;
};

// Atlas `atlas` of the Font entry `name`, coloured by `palette` (the game's)
// or, without one, by the atlas's own colours; the font's key index is
// transparent either way.
std::expected<TextFont, ErrorChain> load_font(const Archive& archive, std::string_view name,
                                              std::uint32_t atlas,
                                              const std::optional<Palette>& palette);

} // namespace saltmarch
