#include "formats/archive.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto entries = saltmarch::parse_index({data, size});
    // Every entry takes at least 32 bytes of the index; more entries than
    // that means pages were read over and over.
    if (entries && entries->size() > size / 32) __builtin_trap();
    return 0;
}
