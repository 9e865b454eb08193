#include "formats/bytes.hpp"
#include "formats/image.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes stand in for the entry's width and height.
    if (size < 4) return 0;
    const auto mask = saltmarch::decode_mask({data + 4, size - 4}, saltmarch::le16(data),
                                             saltmarch::le16(data + 2));
    if (mask && mask->bits.size() < (std::size_t{mask->width} + 7) / 8 * mask->height)
        __builtin_trap();
    return 0;
}
