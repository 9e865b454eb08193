#include "formats/bytes.hpp"
#include "formats/image.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes stand in for the entry's cycle count.
    if (size < 2) return 0;
    const auto cycles =
        saltmarch::decode_palette_animation({data + 2, size - 2}, saltmarch::le16(data));
    if (!cycles) return 0;
    for (const auto& cycle : *cycles) {
        if (cycle.colours.empty()) __builtin_trap();
        (void)saltmarch::frame_at(cycle, 0xFFFFFFFF);
    }
    return 0;
}
