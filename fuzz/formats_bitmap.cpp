/*
 * Decodes the same bytes as an image and as a palette alone, and traps when the two disagree.
 */
#include "formats/image.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const saltmarch::Bytes bytes(data, size);
    const auto image = saltmarch::decode_bitmap(bytes);
    const auto palette = saltmarch::palette_from_bitmap(bytes);
    // Both readers accept exactly the same entries.
    if (image.has_value() != palette.has_value()) __builtin_trap();
    // The check above lets palette be dereferenced whenever image holds a value.
    if (image && (image->pixels.size() != std::size_t{image->width} * image->height ||
                  image->palette != *palette))
        __builtin_trap();
    return 0;
}
