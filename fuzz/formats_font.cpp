/*
 * Decodes a font from arbitrary bytes, then its atlases, of which there must be 1 to 8.
 */
#include "formats/font.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const saltmarch::Bytes bytes(data, size);
    const auto font = saltmarch::decode_font(bytes);
    if (!font) return 0;
    if (font->atlas_offsets.empty() || font->atlas_offsets.size() > 8) __builtin_trap();
    // The last index is one past the end on purpose.
    for (std::size_t i = 0; i <= font->atlas_offsets.size(); ++i) {
        (void)saltmarch::font_atlas(*font, bytes, i);
    }
    return 0;
}
