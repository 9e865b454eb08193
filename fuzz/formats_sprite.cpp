/*
 * Decodes a sprite from arbitrary bytes and checks its box, pixels and mask against each other.
 */
#include "formats/image.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sprite = saltmarch::decode_sprite({data, size});
    if (!sprite) return 0;
    const std::size_t area = std::size_t{sprite->box_width} * sprite->box_height;
    // Both sizes must equal the area before the loop below indexes the two by it.
    if (sprite->pixels.size() != area || sprite->mask.size() != area) __builtin_trap();
    if (sprite->box_x + sprite->box_width > sprite->frame_width) __builtin_trap();
    for (std::size_t i = 0; i < area; ++i) {
        // Transparent pixels stay 0; the mask says only 0 or 1.
        if (sprite->mask[i] > 1 || (sprite->mask[i] == 0 && sprite->pixels[i] != 0))
            __builtin_trap();
    }
    return 0;
}
