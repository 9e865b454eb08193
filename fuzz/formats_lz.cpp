#include "formats/lz.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes stand in for an entry's unpacked size.
    const std::size_t hint =
        size >= 2 ? static_cast<std::size_t>(data[0] | (data[1] << 8)) * 64 : 0;
    auto out = saltmarch::lz_decompress({data, size}, hint);
    if (out && out->consumed > size) __builtin_trap();
    return 0;
}
